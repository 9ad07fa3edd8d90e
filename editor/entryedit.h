// An entry field of the vocabulary editor: at most 20 typed characters, each one a character the
// device can store (Windows-1252), upper case once switched on.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace talvix::editor {

class EntryValidator : public QValidator {
public:
    explicit EntryValidator(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
    bool upperCase = false;
    int lengthBefore = 0;  // length of the text before the change being validated
    static constexpr int kMaxTyped = 20;
};

class EntryEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit EntryEdit(QWidget* parent = nullptr);
    void setUpperCase(bool on) { m_validator->upperCase = on; }
    bool upperCase() const { return m_validator->upperCase; }

    // The changed-by-user mark: set by typing, pasting, cutting or undoing; cleared when the
    // program sets the text.
    bool changedByUser() const { return m_changedByUser; }
    void setProgramText(const QString& text);

private:
    EntryValidator* m_validator;
    bool m_changedByUser = false;
};

}  // namespace talvix::editor
