// An entry field of the vocabulary editor: at most 20 typed characters, each one a character the
// device can store (Windows-1252), upper case once switched on.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace talvix::editor {

class EntryValidator : public QValidator {
public:
    EntryValidator(QLineEdit* edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString& input, int& pos) const override;
    bool upperCase = false;
    static constexpr int kMaxTyped = 20;

private:
    QLineEdit* m_edit;
};

class EntryEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit EntryEdit(QWidget* parent = nullptr);
    void setUpperCase(bool on) { m_validator->upperCase = on; }
    bool upperCase() const { return m_validator->upperCase; }

private:
    EntryValidator* m_validator;
};

}  // namespace talvix::editor
