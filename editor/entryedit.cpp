#include "entryedit.h"

#include "text8bit.h"

namespace talvix::editor {

QValidator::State EntryValidator::validate(QString& input, int& pos) const {
    (void)pos;
    // No more than 20 typed characters; a longer text set by the program stays whole and can
    // still be shortened.
    if (input.size() > kMaxTyped && input.size() > lengthBefore) return Invalid;
    for (QChar& c : input) {
        unsigned char b;
        if (!charToCp1252(c, &b)) return Invalid;  // the device stores single bytes
        if (upperCase) c = upperCp1252(c);
    }
    return Acceptable;
}

EntryEdit::EntryEdit(QWidget* parent) : QLineEdit(parent), m_validator(new EntryValidator(this)) {
    setValidator(m_validator);
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_validator->lengthBefore = int(t.size()); });
    connect(this, &QLineEdit::textEdited, this, [this] { m_changedByUser = true; });
}

void EntryEdit::setProgramText(const QString& text) {
    m_validator->lengthBefore = int(text.size());
    setText(text);
    m_changedByUser = false;
}

}  // namespace talvix::editor
