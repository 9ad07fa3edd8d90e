// An entry field of the vocabulary editor: at most 20 typed characters, each one a character the
// device can store (Windows-1252), upper case once switched on.
#pragma once

#include "limitededit.h"

namespace talvix::editor {

class EntryEdit : public LimitedEdit {
    Q_OBJECT
public:
    static constexpr int kMaxTyped = 20;

    explicit EntryEdit(QWidget* parent = nullptr);

    // The changed-by-user mark: set by typing, pasting, cutting or undoing; cleared when the
    // program sets the text.
    bool changedByUser() const { return m_changedByUser; }
    void setProgramText(const QString& text);

private:
    bool m_changedByUser = false;
};

}  // namespace talvix::editor
