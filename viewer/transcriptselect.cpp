// Selecting and copying in the transcript view: the mouse, Ctrl+A, Ctrl+C and the context menu.
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

#include "transcriptview.h"

namespace talvix {

// Moving the point half a cell to the right means a click on a cell's right half gives the
// boundary after it. With a cell width of 20 and x = 15, this gives 25, and (25 − 2) / 20 = 1;
// with x = 10 it gives 20, and (18) / 20 = 0.
qsizetype TranscriptView::offsetNear(const QPoint& p) const {
    return offsetAt(QPoint(p.x() + m_cellWidth / 2, p.y()));
}

// Both ends are clamped to [0, size], so calls from the menu or a screen reader cannot reach past
// the text. The previous range is kept so that selectionChanged() can repaint the difference.
void TranscriptView::select(qsizetype start, qsizetype end) {
    const auto before = m_selection.range();
    const qsizetype n = m_model.size();
    m_selection.startAt(std::clamp<qsizetype>(start, 0, n));
    m_selection.extendTo(std::clamp<qsizetype>(end, 0, n));
    selectionChanged(before);
}

void TranscriptView::selectAll() { select(0, m_model.size()); }

QString TranscriptView::selectedText() const {
    const auto [first, last] = m_selection.range();
    return TextSelection::clipboardText(m_model.bytes(), first, last);
}

// With an empty selection, the clipboard keeps what it held.
void TranscriptView::copy() const {
    if (!m_selection.isEmpty()) QGuiApplication::clipboard()->setText(selectedText());
}

// Both the old and the new range are repainted, and an empty range is skipped. Before (10, 20) and
// after (15, 30) give low 10 and high 30, so the lines from offset 10 to offset 30 become stale.
// If both ranges are empty, low stays −1 and nothing is painted.
void TranscriptView::selectionChanged(std::pair<qsizetype, qsizetype> before) {
    const auto after = m_selection.range();
    if (after == before) return;
    qsizetype low = -1, high = -1;
    for (const auto& [first, last] : {before, after}) {
        if (first == last) continue;
        low = low < 0 ? first : std::min(low, first);
        high = std::max(high, last);
    }
    if (low >= 0 && visualLineCount() > 0) {
        markStale(lineOfOffset(low), lineOfOffset(high), false);
        scheduleRepaint();
    }
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent ev(this, int(after.first), int(after.second));
        QAccessible::updateAccessibility(&ev);
    }
}

// Shift extends from the existing anchor, while a plain press starts a new selection there;
// m_selecting lets the moves that follow extend it.
void TranscriptView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    const auto before = m_selection.range();
    const qsizetype at = offsetNear(e->position().toPoint());
    if (e->modifiers() & Qt::ShiftModifier)
        m_selection.extendTo(at);
    else
        m_selection.startAt(at);
    m_selecting = true;
    selectionChanged(before);
}

// A move with no drag in progress goes to the base class.
void TranscriptView::mouseMoveEvent(QMouseEvent* e) {
    if (!m_selecting) return QAbstractScrollArea::mouseMoveEvent(e);
    const auto before = m_selection.range();
    m_selection.extendTo(offsetNear(e->position().toPoint()));
    selectionChanged(before);
}

void TranscriptView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(e);
    m_selecting = false;
    // Where the system has a selection clipboard (X11), the selected text goes there too.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && !m_selection.isEmpty())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// This uses offsetAt() instead of offsetNear(), so the word is the one under the clicked cell.
// Ending the drag here keeps the moves that follow from extending the word selection.
void TranscriptView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(e);
    const auto before = m_selection.range();
    m_selection.selectWord(m_model.bytes(), offsetAt(e->position().toPoint()));
    m_selecting = false;
    selectionChanged(before);
}

// The enabled state is taken when the menu opens: Copy needs a selection and Select All needs a
// non-empty transcript. The menu deletes itself on close, and popup() returns without waiting.
void TranscriptView::contextMenuEvent(QContextMenuEvent* e) {
    // Qt's own words, so that they follow Qt's translation like any text field's menu.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyAction = menu->addAction(
        QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, &TranscriptView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(!m_selection.isEmpty());
    copyAction->setObjectName(QStringLiteral("edit-copy"));
    QAction* all = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"),
                                   this, &TranscriptView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(m_model.size() > 0);
    all->setObjectName(QStringLiteral("select-all"));
    menu->popup(e->globalPos());
}

}  // namespace talvix
