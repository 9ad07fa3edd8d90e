/*
 * Implements the parts of TextSelection that need the transcript's bytes: selecting a word,
 * keeping offsets within a shortened text, and converting a byte range for the clipboard.
 */
#include "textselection.h"

#include <algorithm>

#include "text8bit.h"

namespace talvix {
namespace {
bool isWordByte(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }
}  // namespace

void TextSelection::selectWord(const QByteArray& text, qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    // In "ab cd", offset 2 (the space) follows 'b', so "ab" [0,2) is selected. Offset 5, the end,
    // selects "cd" [3,5).
    if (offset == text.size() || !isWordByte(text[offset])) {
        if (offset == 0 || !isWordByte(text[offset - 1])) {
            startAt(offset);
            return;
        }
        --offset;  // just after a word: that word
    }
    qsizetype start = offset, end = offset;
    while (start > 0 && isWordByte(text[start - 1])) --start;
    while (end < text.size() && isWordByte(text[end])) ++end;
    m_anchor = start;
    m_position = end;
}

void TextSelection::clampTo(qsizetype size) {
    m_anchor = std::min(m_anchor, size);
    m_position = std::min(m_position, size);
}

QString TextSelection::clipboardText(const QByteArray& text, qsizetype start, qsizetype end) {
    start = std::clamp<qsizetype>(start, 0, text.size());
    // Clamping end to at least start makes a reversed or out-of-range pair give an empty string.
    end = std::clamp<qsizetype>(end, start, text.size());
    QString out = fromCp1252(text.mid(start, end - start));
    // CR LF is replaced before lone CRs, so that pair becomes one line break rather than two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

}  // namespace talvix
