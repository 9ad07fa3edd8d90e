#include "transcriptview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <cstdlib>

#include "text8bit.h"
#include "transcriptaccessible.h"

namespace talvix {

TranscriptView::TranscriptView(QWidget* parent) : QAbstractScrollArea(parent) {
    installTranscriptAccessibility();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_frameTimer.setSingleShot(true);
    m_barTimer.setSingleShot(true);
    connect(&m_barTimer, &QTimer::timeout, this, &TranscriptView::syncScrollBar);
    connect(&m_frameTimer, &QTimer::timeout, this, &TranscriptView::repaintChanged);
    updateMetrics();
}

QString TranscriptView::text() const { return fromCp1252(m_model.bytes()); }

QString TranscriptView::text(qsizetype start, qsizetype end) const {
    const qsizetype n = m_model.size();
    start = std::clamp<qsizetype>(start, 0, n);
    end = std::clamp<qsizetype>(end, start, n);
    return fromCp1252(QByteArray::fromRawData(m_model.bytes().constData() + start, end - start));
}

Transcript::Effect TranscriptView::receive(unsigned char byte) {
    const qsizetype before = m_model.size();
    const Transcript::Effect effect = m_model.apply(byte);
    // Appends (also of a zero byte) and deletions bring the end into view, unless the reader
    // scrolled up from it; a dropped 0x06 or a delete with nothing to delete leaves the view
    // where the reader put it.
    if ((effect == Transcript::Effect::Appended || effect == Transcript::Effect::Deleted ||
         effect == Transcript::Effect::Nothing) &&
        !m_readerScrolledUp)
        m_batch.wantsEnd = true;
    if (effect == Transcript::Effect::Deleted) m_selection.clampTo(m_model.size());
    if (effect == Transcript::Effect::Appended || effect == Transcript::Effect::Deleted) {
        if (!m_batch.active) {
            m_batch.active = true;
            m_batch.sizeBefore = m_batch.smallestSize = before;
        }
        m_batch.smallestSize = std::min(m_batch.smallestSize, m_model.size());
    }
    return effect;
}

void TranscriptView::endReceive() {
    if (m_batch.active) {
        const qsizetype from = m_batch.smallestSize;
        const int linesBefore = m_lines.lineCount();
        const int lineBefore = m_lines.lineOfOffset(from);
        const qsizetype lineStartBefore = m_lines.lineStart(lineBefore);
        const int stale = m_lines.update(m_model.bytes(), from, m_batch.sizeBefore);
        markStale(stale, std::max(linesBefore, m_lines.lineCount()) - 1,
                  stale == lineBefore && m_lines.lineStart(stale) == lineStartBefore &&
                      m_lines.lineOfOffset(from) == stale);
        notifyAccessibility(m_batch.sizeBefore, m_batch.smallestSize);
        m_batch.active = false;
    }
    // The newest text is brought into view after appends and after deletions alike. The scroll
    // bar follows with the next frame, like the text.
    if (!m_batch.wantsEnd) return;
    m_batch.wantsEnd = false;
    m_followEnd = true;
    scheduleRepaint();
}

void TranscriptView::markStale(int firstLine, int lastLine, bool sameLineStart) {
    // Content coordinates: y from the top of line 0; the frame moves them to the viewport.
    const int width = viewport()->width();
    const int top = firstLine * m_lineHeight;
    int left = 0;
    int right = width;
    if (sameLineStart) {
        // The bytes before the change kept their place on that line: the pixels left of it
        // stay, except where a new glyph reaches beyond its cell.
        const char* b = m_model.bytes().constData();
        const qsizetype start = m_lines.lineStart(firstLine);
        const qsizetype from = m_batch.smallestSize;
        const qsizetype end = m_model.size();
        const qreal cell = m_glyphs.advance();
        if (firstLine == lastLine && m_batch.sizeBefore == from &&
            m_glyphs.canDraw(b + start, b + end)) {
            // An append on the last line: just the new glyphs' pixels. Glyphs typed one after
            // another then touch without overlapping, and the screen takes each new one
            // without first waiting for the one before to be shown.
            const auto [l, r] =
                m_glyphs.span(kMargin, b + start, int(from - start), int(end - start));
            left = std::max(0, l);
            right = std::min(width, r);
        } else if (m_glyphs.canDraw(b + start, b + from)) {
            // After a deletion the old text may have reached further: to the right edge.
            left = std::max(0, int(kMargin + (from - start - 1) * cell));
        }
    }
    m_staleRegion += QRect(left, top, right - left, m_lineHeight);
    if (lastLine > firstLine)
        m_staleRegion += QRect(0, top + m_lineHeight, width, (lastLine - firstLine) * m_lineHeight);
}

void TranscriptView::scheduleRepaint() {
    if (m_frameTimer.isActive()) return;
    const qint64 since = m_sinceLastPaint.isValid() ? m_sinceLastPaint.elapsed() : m_frameMs;
    if (since >= m_frameMs)
        repaintChanged();
    else
        m_frameTimer.start(int(m_frameMs - since));
}

void TranscriptView::repaintChanged() {
    if (m_followEnd) {
        m_topLine = endTop();
        m_followEnd = false;
        // The scroll bar follows a few times a second: while text streams in, redrawing it with
        // every frame would cost more than the text itself.
        constexpr int kBarMs = 200;
        const qint64 since = m_barSynced.isValid() ? m_barSynced.elapsed() : kBarMs;
        if (since >= kBarMs)
            syncScrollBar();
        else if (!m_barTimer.isActive())
            m_barTimer.start(int(kBarMs - since));
    }
    const int first = firstVisibleLine();
    // The view scrolled since the last paint: move what is on screen and paint only what the
    // move uncovers, unless it moved by a whole page or more.
    if (m_topLineOnScreen >= 0 && m_topLineOnScreen != first) {
        const int delta = m_topLineOnScreen - first;
        if (std::abs(delta) < visibleLineCount()) {
            viewport()->scroll(0, delta * m_lineHeight);
            m_topLineOnScreen = first;
        }
    }
    // Of what is on screen, only what changed needs painting: usually the last few glyphs.
    if (m_topLineOnScreen == first) {
        if (!m_staleRegion.isEmpty())
            viewport()->update(m_staleRegion.translated(0, -first * m_lineHeight) &
                               viewport()->rect());
    } else {
        viewport()->update();
    }
    m_staleRegion = QRegion();
}

void TranscriptView::scrollContentsBy(int, int) {
    // The reader moved the scroll bar; the view follows with the next frame. Away from the end,
    // new text no longer brings the end into view; back at the end, it does again.
    if (m_settingBar) return;
    m_topLine = verticalScrollBar()->value();
    m_readerScrolledUp = m_topLine < endTop();
    scheduleRepaint();
}

int TranscriptView::endTop() const { return std::max(0, visualLineCount() - visibleLineCount()); }

void TranscriptView::syncScrollBar() {
    m_barTimer.stop();
    m_settingBar = true;
    updateScrollBar();
    m_topLine = std::clamp(m_topLine, 0, endTop());
    verticalScrollBar()->setValue(m_topLine);
    m_settingBar = false;
    m_barSynced.start();
}

void TranscriptView::notifyAccessibility(qsizetype oldSize, qsizetype minSize) {
    if (!QAccessible::isActive()) return;
    if (oldSize > minSize) {
        QAccessibleTextRemoveEvent ev(this, int(minSize), QString(oldSize - minSize, QChar(' ')));
        QAccessible::updateAccessibility(&ev);
    }
    if (m_model.size() > minSize) {
        QAccessibleTextInsertEvent ev(this, int(minSize), text(minSize, m_model.size()));
        QAccessible::updateAccessibility(&ev);
    }
}

void TranscriptView::updateMetrics() {
    const QFontMetrics fm(font());
    m_glyphs.setFont(font());
    m_cellWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
    m_lineHeight = std::max(1, fm.lineSpacing());
    m_ascent = fm.ascent();
    const int cols = std::max(1, (viewport()->width() - 2 * kMargin) / m_cellWidth);
    if (cols != m_lines.columns() || m_forceRewrap) {
        m_forceRewrap = false;
        m_lines.rewrap(m_model.bytes(), cols);
        viewport()->update();
    }
    syncScrollBar();
}

int TranscriptView::visibleLineCount() const {
    return std::max(1, viewport()->height() / m_lineHeight);
}

int TranscriptView::firstVisibleLine() const { return m_followEnd ? endTop() : m_topLine; }

bool TranscriptView::endInView() const {
    const int last = visualLineCount() - 1;
    return last >= firstVisibleLine() && last < firstVisibleLine() + visibleLineCount();
}

void TranscriptView::updateScrollBar() {
    const int visible = visibleLineCount();
    QScrollBar* sb = verticalScrollBar();
    sb->setPageStep(visible);
    sb->setSingleStep(1);
    sb->setRange(0, std::max(0, visualLineCount() - visible));
}

void TranscriptView::scrollToEnd() {
    m_readerScrolledUp = false;
    m_topLine = endTop();
    syncScrollBar();
    scheduleRepaint();
}

QRect TranscriptView::characterRect(qsizetype offset) const {
    if (offset < 0 || offset > m_model.size()) return QRect();
    const int line = lineOfOffset(offset);
    const int row = line - firstVisibleLine();
    const int col = int(offset - m_lines.lineStart(line));
    return QRect(kMargin + col * m_cellWidth, row * m_lineHeight, m_cellWidth, m_lineHeight);
}

qsizetype TranscriptView::offsetAt(const QPoint& p) const {
    const int line =
        std::clamp(firstVisibleLine() + p.y() / m_lineHeight, 0, visualLineCount() - 1);
    const qsizetype start = m_lines.lineStart(line);
    const qsizetype end = m_lines.lineEnd(line, m_model.size());
    return std::clamp<qsizetype>(start + std::max(0, (p.x() - kMargin) / m_cellWidth), start, end);
}

void TranscriptView::scrollToOffset(qsizetype offset) {
    const int line = lineOfOffset(offset);
    const int top = firstVisibleLine();
    if (line >= top && line < top + visibleLineCount()) return;
    m_followEnd = false;
    m_topLine = line < top ? line : line - visibleLineCount() + 1;
    syncScrollBar();
    scheduleRepaint();
}

void TranscriptView::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    const QByteArray& b = m_model.bytes();
    const qsizetype n = b.size();
    const int first = firstVisibleLine();
    const int last =
        std::min(visualLineCount(), first + (e->rect().bottom() + 1) / m_lineHeight + 1);
    const QRect dirty = e->rect();
    const qreal cell = m_glyphs.advance();
    for (int i = first + dirty.top() / m_lineHeight; i < last; ++i) {
        const qsizetype s = m_lines.lineStart(i);
        const qsizetype e = m_lines.lineTextEnd(i, b);
        // Each line stays within its own row: a glyph that reaches higher or lower (an accent
        // from a fallback face) would otherwise be drawn by a full repaint and not by a repaint
        // of the changed lines, and the screen would depend on how it was painted.
        const int top = (i - first) * m_lineHeight;
        p.setClipRect(QRect(0, top, viewport()->width(), m_lineHeight));
        // Only the cells the repaint touches, and one more on either side for glyphs that reach
        // into their neighbours.
        const int len = int(e - s);
        const int from = std::clamp(int((dirty.left() - kMargin) / cell) - 1, 0, len);
        const int to = std::clamp(int((dirty.right() - 1) / cell) + 2, from, len);
        drawLineText(p, s, e, top, from, to);
        drawSelection(p, i, s, e, top);
    }
    ++m_paintCount;
    m_topLineOnScreen = first;
    m_sinceLastPaint.start();
    emit painted();
}

void TranscriptView::drawLineText(QPainter& p, qsizetype s, qsizetype e, int top, int from,
                                  int to) {
    const char* b = m_model.bytes().constData();
    if (m_glyphs.canDraw(b + s, b + e)) {
        m_glyphs.draw(p, QPointF(kMargin, top + m_ascent), b + s, from, to);
        return;
    }
    // A byte the glyph table cannot draw: the whole line is laid out as text.
    QString line(e - s, Qt::Uninitialized);
    for (qsizetype j = s; j < e; ++j) line[j - s] = GlyphRow::displayChar(uchar(b[j]));
    p.drawText(kMargin, top + m_ascent, line);
}

void TranscriptView::drawSelection(QPainter& p, int line, qsizetype s, qsizetype e, int top) {
    if (m_selection.isEmpty()) return;
    const auto [first, last] = m_selection.range();
    const qsizetype from = std::max(first, s);
    const qsizetype to = std::min(last, m_lines.lineEnd(line, m_model.size()));
    if (from >= to) return;
    // The selected text's cells, and one more where the line's break is selected too.
    const qsizetype cells = std::min(to, e) - from + (to > e ? 1 : 0);
    const qreal cell = m_glyphs.advance();
    const int left = kMargin + qFloor((from - s) * cell);
    const int right = kMargin + qCeil((from - s + cells) * cell);
    const QRect r(left, top, right - left, m_lineHeight);
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.fillRect(r, palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
    const int len = int(e - s);
    drawLineText(p, s, e, top, std::clamp(int(from - s) - 1, 0, len),
                 std::clamp(int(from - s + cells) + 1, 0, len));
    p.restore();
}

void TranscriptView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    const bool atEnd = m_followEnd || m_topLine >= endTop();
    updateMetrics();
    if (atEnd) scrollToEnd();
}

void TranscriptView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        m_forceRewrap = true;
        updateMetrics();
        scrollToEnd();
        viewport()->update();
    }
}

void TranscriptView::keyPressEvent(QKeyEvent* e) {
    // The transcript is never edited from the keyboard; only selecting, copying and the scroll
    // keys act.
    if (e == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    if (e == QKeySequence::Copy) {
        copy();
        return;
    }
    switch (e->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (e->key() == Qt::Key_Home) {
                m_followEnd = false;
                m_topLine = 0;
                m_readerScrolledUp = endTop() > 0;
                syncScrollBar();
                scheduleRepaint();
            } else if (e->key() == Qt::Key_End)
                scrollToEnd();
            else
                QAbstractScrollArea::keyPressEvent(e);
            return;
        default:
            e->ignore();
    }
}

}  // namespace talvix
