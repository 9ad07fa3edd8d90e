// Drawing transcript bytes straight as glyphs of one monospaced face, without laying the text out
// again for every paint: each byte's glyph is looked up once per font. Bytes whose character the
// face lacks, or whose glyph is wider or narrower than the others, are not drawn this way; a
// line holding one is laid out as text (see canDraw()).
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <array>
#include <utility>

class QPainter;

namespace talvix {

class GlyphRow {
public:
    // The character shown for a byte (line breaks are not drawn).
    static QChar displayChar(unsigned char byte);

    void setFont(const QFont& font);
    // Width of one cell, as laid-out text advances.
    qreal advance() const { return m_advance; }
    // Whether every byte of [begin, end) can be drawn as a glyph in its cell.
    bool canDraw(const char* begin, const char* end) const;
    // The columns of pixels that bytes [from, to) of a line touch when drawn, the line's first
    // byte at x = x0: their cells, and the ink of any glyph that reaches beyond its cell, with
    // a pixel more for hinting. Only for bytes canDraw() accepts.
    std::pair<int, int> span(qreal x0, const char* line, int from, int to) const;
    // Draws bytes [from, to) of a line, the line's first byte at x = 0 of origin's baseline.
    void draw(QPainter& p, const QPointF& origin, const char* line, int from, int to) const;

private:
    QRawFont m_raw;
    qreal m_advance = 1;
    std::array<quint32, 256> m_glyph{};
    std::array<bool, 256> m_direct{};
    std::array<qreal, 256> m_inkLeft{}, m_inkRight{};  // the ink's extent from the cell's left
};

}  // namespace talvix
