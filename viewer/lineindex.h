// Which bytes of the transcript stand on which display line: the transcript wrapped at word
// boundaries to a number of columns, with CR LF, a lone CR and a lone LF each ending a line.
// Kept up to date incrementally: after a change at some offset only the lines that can depend on
// it are wrapped again, so the cost of a received byte does not depend on the transcript's
// length. No widgets: the view asks it where lines start and which lines a change touched.
#pragma once

#include <QByteArray>
#include <vector>

namespace talvix {

class LineIndex {
public:
    // Wraps text anew at the given number of columns (at least 1).
    void rewrap(const QByteArray& text, int columns);

    // The text, oldSize bytes long at the last update, changed from offset `from` on (bytes
    // appended or removed at the end, or both); text is the text as it is now. Returns the first
    // display line whose content may differ from before: the line that held or holds the change, or
    // an earlier one whose end moved (a word that wrapped to the next line leaves its old place).
    int update(const QByteArray& text, qsizetype from, qsizetype oldSize);

    int columns() const { return m_columns; }
    int lineCount() const { return int(m_starts.size()); }
    qsizetype lineStart(int line) const { return m_starts[size_t(line)]; }
    // Offset just past the line's last byte (line breaks included); textSize for the last line.
    qsizetype lineEnd(int line, qsizetype textSize) const {
        return size_t(line) + 1 < m_starts.size() ? m_starts[size_t(line) + 1] : textSize;
    }
    // Offset just past the line's last byte that is not a line break: where its text ends.
    qsizetype lineTextEnd(int line, const QByteArray& text) const;
    // The line that holds offset (the last line for the end of the text).
    int lineOfOffset(qsizetype offset) const;

private:
    void wrapFrom(const QByteArray& text, qsizetype start);

    // m_starts[i] is the offset of the first byte of display line i; m_starts[0] == 0 and the
    // offsets rise strictly, except that the last line may start at the end of the text (an
    // empty line after a break).
    std::vector<qsizetype> m_starts{0};
    int m_columns = 1;
};

}  // namespace talvix
