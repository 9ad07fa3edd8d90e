/*
 * Tracks whether the field's text came from user editing, marked on textEdited, or from the
 * program, which clears the mark.
 */
#include "entryedit.h"

namespace talvix::editor {

EntryEdit::EntryEdit(QWidget* parent) : LimitedEdit(kMaxTyped, parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { m_changedByUser = true; });
}

void EntryEdit::setProgramText(const QString& text) {
    LimitedEdit::setProgramText(text);
    m_changedByUser = false;
}

}  // namespace talvix::editor
