// A single-line field for text that is kept as 8-bit bytes (Windows-1252): characters that have
// no byte there are refused as they are typed, at most typedLimit() characters can be typed,
// and in upper-case mode letters become capitals as they come in. Text set by the program is
// shown whole, even when it is longer than the limit; the user can shorten it but not lengthen
// it. A paste that is too long keeps the characters that fit, whether it comes from Ctrl+V, the
// context menu, a middle click (the selection on X11) or a drop. Typing, pasting and undo keep
// the field's undo history.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace talvix {

class LimitedEditValidator : public QValidator {
public:
    explicit LimitedEditValidator(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
    int limit = 32767;
    int lengthBefore = 0;  // length of the text before the change being validated
    bool upperCase = false;
};

class LimitedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LimitedEdit(int typedLimit, QWidget* parent = nullptr);

    int typedLimit() const { return m_validator->limit; }
    void setUpperCase(bool on);
    bool upperCase() const { return m_validator->upperCase; }

    // Shows text as the program has it (in capitals in upper-case mode), whatever its length.
    void setProgramText(const QString& text);

    // Inserts text at the cursor as a paste does: in capitals in upper-case mode and cut to
    // the room left under the limit. Returns false (and inserts nothing) when a character has
    // no Windows-1252 byte.
    bool insertTyped(const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QString typedForm(const QString& text) const;
    void pasteTyped();
    // A paste at a point of the field, as a middle click or a drop makes it.
    void pasteTypedAt(const QPoint& pos, const QString& text);

    LimitedEditValidator* m_validator;
};

}  // namespace talvix
