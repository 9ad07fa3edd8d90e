// The transcript control: shows the transcript in large monospaced type, wrapped at word
// boundaries. Only the visible lines are laid out and painted, and the wrap is kept up to date
// incrementally, so the cost of a received byte does not depend on the transcript's length.
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>
#include <vector>

#include "glyphrow.h"
#include "lineindex.h"
#include "textselection.h"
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

    // The reader's selection: the mouse (drag; a double click takes a word), Ctrl+A and the
    // context menu select; Ctrl+C and the menu's Copy put the selected text on the clipboard.
    // Typing never changes the transcript, and text that arrives leaves the selection as it is.
    const TextSelection& selection() const { return m_selection; }
    void select(qsizetype start, qsizetype end);
    void selectAll();
    QString selectedText() const;
    void copy() const;

    // Whether new text brings the end into view: unless the reader scrolled up from it.
    bool followsNewText() const { return !m_readerScrolledUp; }

    // Caret position: the caret follows the last character.
    qsizetype cursorPosition() const { return m_model.size(); }

    // Layout queries (visual lines after wrapping).
    int visualLineCount() const { return m_lines.lineCount(); }
    int firstVisibleLine() const;
    int visibleLineCount() const;
    bool endInView() const;
    int columns() const { return m_lines.columns(); }
    int lineHeight() const { return m_lineHeight; }
    qsizetype lineStart(int line) const { return m_lines.lineStart(line); }
    int lineOfOffset(qsizetype offset) const { return m_lines.lineOfOffset(offset); }
    QRect characterRect(qsizetype offset) const;
    qsizetype offsetAt(const QPoint& viewportPoint) const;
    void scrollToOffset(qsizetype offset);

    // Pixels between the view's left edge and the first column (and right of the last).
    static constexpr int kMargin = 2;

    quint64 paintCount() const { return m_paintCount; }
    // Shortest time between two repaints while bytes stream in (25 ms: at most 40 a second,
    // more than the eye can read and fewer flushes to the screen).
    void setFrameInterval(int ms) { m_frameMs = ms; }

signals:
    void painted();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateMetrics();
    void updateScrollBar();
    void scrollToEnd();
    int endTop() const;
    void syncScrollBar();
    void notifyAccessibility(qsizetype oldSize, qsizetype minSize);
    void markStale(int firstLine, int lastLine, bool sameLineStart);
    void scheduleRepaint();
    void repaintChanged();
    // Draws cells [from, to) of a line's text [s, e), its top at y = top.
    void drawLineText(QPainter& p, qsizetype s, qsizetype e, int top, int from, int to);
    // The selected part of a line, highlighted over what drawLineText() drew.
    void drawSelection(QPainter& p, int line, qsizetype s, qsizetype e, int top);
    // The selection changed from `before`: the lines whose highlight changed are repainted.
    void selectionChanged(std::pair<qsizetype, qsizetype> before);
    // The offset between the two cells nearest a point of the viewport.
    qsizetype offsetNear(const QPoint& viewportPoint) const;

    // How the state fits together:
    // - m_lines always describes m_model as it was at the last endReceive(); between receive()
    //   and endReceive() the bytes run ahead and m_batch says how.
    // - What the viewport shows is the lines from firstVisibleLine() on: the last lines when
    //   m_followEnd is set, else from m_topLine. m_followEnd is set by a batch that appended or
    //   deleted and is folded into m_topLine at the next frame.
    // - The pixels on screen show the lines from m_topLineOnScreen on, as they were when last
    //   painted, except within m_staleRegion (in content coordinates: y from the top of line 0),
    //   which covers every pixel whose line changed since: from the first changed glyph of the
    //   first stale line to the end of the last line before or after the change. A frame moves
    //   the pixels when the top line changed by less than a page and repaints the stale region,
    //   so the screen always ends up as a full repaint would.
    // - The scroll bar trails m_topLine by up to 200 ms; while it is being set from here,
    //   m_settingBar keeps its change from counting as the reader's scroll.
    // - The selection is drawn with the lines it covers; a change of it makes those lines stale.
    Transcript m_model;
    LineIndex m_lines;
    TextSelection m_selection;
    bool m_selecting = false;         // the left button is down and drags a selection
    bool m_readerScrolledUp = false;  // the reader scrolled away from the end
    GlyphRow m_glyphs;                // the font's glyph for each byte
    struct Batch {
        bool active = false;         // bytes changed the transcript since the last endReceive
        qsizetype sizeBefore = 0;    // its size when the batch began
        qsizetype smallestSize = 0;  // the smallest size it reached: the first changed offset
        bool wantsEnd = false;       // an append or a deletion: the end comes into view
    } m_batch;
    int m_cellWidth = 1;
    int m_lineHeight = 1;
    int m_ascent = 0;
    quint64 m_paintCount = 0;
    // At most one repaint per frame, however often bytes arrive.
    QElapsedTimer m_sinceLastPaint;
    QTimer m_frameTimer;
    int m_frameMs = 25;
    QRegion m_staleRegion;
    int m_topLineOnScreen = -1;  // -1: nothing painted yet
    bool m_followEnd = false;
    bool m_forceRewrap = false;  // the font changed: wrap again even at the same width
    int m_topLine = 0;
    bool m_settingBar = false;
    QElapsedTimer m_barSynced;  // when the scroll bar last took m_topLine
    QTimer m_barTimer;
};

}  // namespace talvix
