/*
 * Builds per-font tables for all 256 byte values once in setFont: glyph index, ink extent and
 * whether the byte may be drawn straight; canDraw, span and draw then only read those tables.
 * Until a setFont succeeds every byte is refused, since each early return leaves m_direct all
 * false.
 */
#include "glyphrow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "text8bit.h"

namespace talvix {

QChar GlyphRow::displayChar(unsigned char b) {
    if (b == '\t') return QLatin1Char(' ');
    if (b < 0x20) return QChar(0x25A1);  // a box, as a text box shows a control character
    return cp1252ToChar(b);
}

void GlyphRow::setFont(const QFont& font) {
    m_raw = QRawFont::fromFont(font);
    m_direct.fill(false);
    if (!m_raw.isValid()) return;
    QVector<QChar> chars(256);
    for (int b = 0; b < 256; ++b) chars[b] = displayChar(uchar(b));
    const QVector<quint32> glyphs = m_raw.glyphIndexesForString(QString(chars.constData(), 256));
    // A font that does not give one glyph per character leaves every byte refused.
    if (glyphs.size() != 256) return;
    const QVector<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
    // The advance of 'M' is the cell width all drawn bytes must share.
    m_advance = advances.value('M').x();
    if (m_advance <= 0) return;
    // Laid-out text may treat a character unlike its plain glyph (a soft hyphen, a format
    // character, is not shown): such bytes are left to the layout too.
    const QFontMetricsF fm(font);
    for (int b = 0; b < 256; ++b) {
        m_glyph[b] = glyphs[b];
        const QRectF ink = m_raw.boundingRect(glyphs[b]);
        m_inkLeft[b] = ink.isEmpty() ? 0 : ink.left();
        m_inkRight[b] = ink.isEmpty() ? 0 : ink.right();
        // Glyph 0 means the face lacks the character; both the raw and the laid-out advance must
        // equal the cell, or drawing straight would misplace the bytes after it.
        m_direct[b] = glyphs[b] != 0 && chars[b].category() != QChar::Other_Format &&
                      qFuzzyCompare(advances[b].x(), m_advance) &&
                      qFuzzyCompare(fm.horizontalAdvance(chars[b]), m_advance);
    }
}

bool GlyphRow::canDraw(const char* begin, const char* end) const {
    for (const char* c = begin; c < end; ++c)
        if (!m_direct[uchar(*c)]) return false;
    return true;
}

std::pair<int, int> GlyphRow::span(qreal x0, const char* line, int from, int to) const {
    int left = qRound(x0 + from * m_advance);
    int right = qRound(x0 + to * m_advance);
    for (int i = from; i < to; ++i) {
        const uchar b = uchar(line[i]);
        const qreal x = x0 + i * m_advance;
        // Example: x0 0, advance 8, byte 2 with ink reaching 9 from its cell gives right ceil(16 +
        // 9) + 1 = 26, beyond the cell edge at 24.
        left = std::min(left, int(std::floor(x + m_inkLeft[b])) - 1);
        right = std::max(right, int(std::ceil(x + m_inkRight[b])) + 1);
    }
    return {left, right};
}

void GlyphRow::draw(QPainter& p, const QPointF& origin, const char* line, int from, int to) const {
    if (to <= from) return;
    QVector<quint32> glyphs(to - from);
    QVector<QPointF> positions(to - from);
    for (int i = from; i < to; ++i) {
        glyphs[i - from] = m_glyph[uchar(line[i])];
        // Positions count from the line's byte 0, so a run starting at from > 0 still lands in its
        // own cells.
        positions[i - from] = QPointF(i * m_advance, 0);
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p.drawGlyphRun(origin, run);
}

}  // namespace talvix
