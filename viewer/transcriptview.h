// The transcript control: shows the transcript in large monospaced type, wrapped at word
// boundaries. Only the visible lines are laid out and painted, and the wrap is kept up to date
// incrementally, so the cost of a received byte does not depend on the transcript's length.
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTimer>
#include <vector>

#include "transcript.h"

namespace talvix {

class TranscriptView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TranscriptView(QWidget* parent = nullptr);

    const Transcript& transcript() const { return m_model; }
    // The transcript as display text (Windows-1252).
    QString text() const;
    QString text(qsizetype start, qsizetype end) const;

    // Receiving: receive() applies one byte; endReceive() lays out what changed, keeps the end
    // in view and schedules one repaint.
    Transcript::Effect receive(unsigned char byte);
    void endReceive();

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Caret position: the caret follows the last character.
    qsizetype cursorPosition() const { return m_model.size(); }

    // Layout queries (visual lines after wrapping).
    int visualLineCount() const { return int(m_starts.size()); }
    int firstVisibleLine() const;
    int visibleLineCount() const;
    bool endInView() const;
    int columns() const { return m_cols; }
    int lineHeight() const { return m_lineHeight; }
    qsizetype lineStart(int line) const { return m_starts[size_t(line)]; }
    int lineOfOffset(qsizetype offset) const;
    QRect characterRect(qsizetype offset) const;
    qsizetype offsetAt(const QPoint& viewportPoint) const;
    void scrollToOffset(qsizetype offset);

    quint64 paintCount() const { return m_paintCount; }
    // Shortest time between two repaints while bytes stream in (16 ms: one frame).
    void setFrameInterval(int ms) { m_frameMs = ms; }

signals:
    void painted();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateMetrics();
    void relayout(qsizetype from);
    void wrapFrom(qsizetype start);
    void updateScrollBar();
    void scrollToEnd();
    int endTop() const;
    void syncScrollBar();
    void notifyAccessibility(qsizetype oldSize, qsizetype minSize);
    void scheduleRepaint();
    void repaintChanged();

    Transcript m_model;
    std::vector<qsizetype> m_starts{0};
    qsizetype m_dirtyFrom = -1;    // first offset changed since the last layout
    qsizetype m_batchOldSize = 0;  // size when the pending changes began
    qsizetype m_batchMinSize = 0;  // smallest size reached by the pending changes
    bool m_readOnly = false;
    int m_cols = 1;
    int m_cellWidth = 1;
    int m_lineHeight = 1;
    int m_ascent = 0;
    quint64 m_paintCount = 0;
    // At most one repaint per frame, however often bytes arrive.
    QElapsedTimer m_sinceLastPaint;
    QTimer m_frameTimer;
    int m_firstChangedLine = -1;  // first visual line to repaint; -1 when nothing pending
    int m_paintedScroll = -1;     // scroll position of the last paint
    bool m_endRequested = false;  // the events since the last endReceive want the end in view
    bool m_endPending = false;    // the view goes to the end at the next frame
    int m_frameMs = 16;
    int m_top = 0;                // first visible line
    bool m_syncingBar = false;
    QElapsedTimer m_barSynced;  // when the scroll bar last took m_top
    QTimer m_barTimer;
};

}  // namespace talvix
