/*
 * Keeps a line edit to Windows-1252 characters, a length limit and optional capitals. The
 * validator refuses a change that adds a character with no byte, or that grows the text past both
 * the limit and its previous length, and it capitalises what it lets through. The edit feeds it
 * that previous length from textChanged. Pastes from keys, the menu, a middle click and foreign
 * drops all go through insertTyped, which cuts them to the room left, and typed or input-method
 * text is capitalised before QLineEdit sees it.
 */
#include "limitededit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>

#include "text8bit.h"

namespace talvix {

QValidator::State LimitedEditValidator::validate(QString& input, int& pos) const {
    (void)pos;
    // Growth past the limit is refused but shrinking is not: with a limit of 10 and 14 characters
    // shown, deleting to 13 passes, while typing to 15 fails.
    if (input.size() > limit && input.size() > lengthBefore) return Invalid;
    for (QChar& c : input) {
        unsigned char b;
        if (!charToCp1252(c, &b)) return Invalid;
        // Input that did not pass through the field's own handlers (a drop) still ends up in
        // capitals.
        if (upperCase) c = upperCp1252(c);
    }
    return Acceptable;
}

LimitedEdit::LimitedEdit(int typedLimit, QWidget* parent)
    : QLineEdit(parent), m_validator(new LimitedEditValidator(this)) {
    m_validator->limit = typedLimit;
    setValidator(m_validator);
    // Records the length after each change, which is the baseline the next validate compares
    // against.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_validator->lengthBefore = int(t.size()); });
}

QString LimitedEdit::typedForm(const QString& text) const {
    if (!upperCase()) return text;
    QString out = text;
    for (QChar& c : out) c = upperCp1252(c);
    return out;
}

void LimitedEdit::setUpperCase(bool on) { m_validator->upperCase = on; }

void LimitedEdit::setProgramText(const QString& text) {
    const QString shown = typedForm(text);
    // The baseline is set before setText, so text longer than the limit counts as the starting
    // length.
    m_validator->lengthBefore = int(shown.size());
    setText(shown);
}

bool LimitedEdit::insertTyped(const QString& typed) {
    QString s = typedForm(typed);
    // A paste of several lines keeps the first, as a single-line field does.
    const qsizetype brk = s.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (brk >= 0) s.truncate(brk);
    bool ok = true;
    // The bytes are discarded; the call only checks that every character has one.
    toCp1252(s, &ok);
    if (!ok) return false;
    // Room is the limit minus what stays once the selection is replaced, never below zero. With a
    // limit of 8 and ABCDEF with CD selected, kept is 4 and room is 4, so pasting 123456 inserts
    // 1234.
    const qsizetype kept = text().size() - selectedText().size();
    const qsizetype room = std::max<qsizetype>(0, qsizetype(typedLimit()) - kept);
    if (s.size() > room) s.truncate(room);
    // An empty remainder still deletes a selection; with no selection nothing is inserted.
    if (!s.isEmpty() || hasSelectedText()) insert(s);
    return true;
}

void LimitedEdit::pasteTyped() {
    if (isReadOnly()) return;
    const QString clip = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (!clip.isEmpty()) insertTyped(clip);
}

void LimitedEdit::pasteTypedAt(const QPoint& pos, const QString& text) {
    if (isReadOnly() || text.isEmpty()) return;
    // Deselecting first makes the text go in at the point instead of replacing the selection.
    deselect();
    setCursorPosition(cursorPositionAt(pos));
    insertTyped(text);
}

void LimitedEdit::mouseReleaseEvent(QMouseEvent* e) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (e->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        if (rect().contains(e->position().toPoint()))
            pasteTypedAt(e->position().toPoint(), clipboard->text(QClipboard::Selection));
        // Accepted even when released outside the field, so QLineEdit's own middle-click paste
        // does not run as well.
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void LimitedEdit::dropEvent(QDropEvent* e) {
    // Text moved within the field keeps its length: the field's own drop handles it.
    if (e->source() == this || !e->mimeData()->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(e);
        return;
    }
    pasteTypedAt(e->position().toPoint(), e->mimeData()->text());
    e->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void LimitedEdit::keyPressEvent(QKeyEvent* e) {
    if (e == QKeySequence::Paste) {
        pasteTyped();
        e->accept();
        return;
    }
    const QString upper = typedForm(e->text());
    // Only events whose text changes under typedForm are rebuilt. The copy keeps every other
    // property, and its acceptance is passed back to the original.
    if (upper != e->text()) {
        // Capitals as they are typed: the field's undo history stays whole.
        QKeyEvent capital(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                          e->nativeVirtualKey(), e->nativeModifiers(), upper, e->isAutoRepeat(),
                          quint16(e->count()));
        QLineEdit::keyPressEvent(&capital);
        e->setAccepted(capital.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void LimitedEdit::inputMethodEvent(QInputMethodEvent* e) {
    const QString upper = typedForm(e->commitString());
    if (upper != e->commitString()) {
        // The preedit, attributes and replacement range are kept; only the commit string is
        // capitalised.
        QInputMethodEvent capital(e->preeditString(), e->attributes());
        capital.setCommitString(upper, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&capital);
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

void LimitedEdit::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Paste from the menu keeps what fits, as Ctrl+V does.
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) {
            // Every connection of the standard paste action is dropped, so only pasteTyped runs.
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, &LimitedEdit::pasteTyped);
        }
    }
    // popup returns at once; the delete-on-close attribute set above frees the menu when it
    // closes.
    menu->popup(e->globalPos());
}

}  // namespace talvix
