#include "lineindex.h"

#include <algorithm>

namespace talvix {
namespace {
bool isBreak(char c) { return c == '\r' || c == '\n'; }
}  // namespace

void LineIndex::rewrap(const QByteArray& text, int columns) {
    m_columns = std::max(1, columns);
    m_starts.assign(1, 0);
    wrapFrom(text, 0);
}

qsizetype LineIndex::lineTextEnd(int line, const QByteArray& text) const {
    const qsizetype start = lineStart(line);
    qsizetype end = lineEnd(line, text.size());
    while (end > start && isBreak(text[end - 1])) --end;
    return end;
}

int LineIndex::lineOfOffset(qsizetype offset) const {
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return it == m_starts.begin() ? 0 : int(it - m_starts.begin()) - 1;
}

int LineIndex::update(const QByteArray& text, qsizetype from, qsizetype oldSize) {
    // A line's end depends only on its first m_columns + 1 bytes (and the byte after a CR), so
    // only the lines whose reach includes the change are wrapped again.
    size_t k = size_t(lineOfOffset(from));
    while (k > 0 && m_starts[k - 1] + m_columns + 2 >= from) --k;
    const std::vector<qsizetype> before(m_starts.begin() + qsizetype(k), m_starts.end());
    m_starts.resize(k + 1);
    wrapFrom(text, m_starts[k]);
    const size_t oldLine =
        k + size_t(std::upper_bound(before.begin(), before.end(), from) - before.begin()) - 1;
    // The line that holds the change now, and the one that held a byte now removed.
    size_t changed = size_t(lineOfOffset(from));
    if (from < oldSize) changed = std::min(changed, oldLine);
    // Lines before those hold only bytes before the change: they are as they were unless
    // their end moved.
    for (size_t i = 0; k + i < changed; ++i) {
        const qsizetype oldEnd = i + 1 < before.size() ? before[i + 1] : oldSize;
        const qsizetype newEnd = k + i + 1 < m_starts.size() ? m_starts[k + i + 1] : text.size();
        if (oldEnd != newEnd) {
            changed = k + i;
            break;
        }
    }
    return int(changed);
}

void LineIndex::wrapFrom(const QByteArray& text, qsizetype s) {
    const char* d = text.constData();
    const qsizetype n = text.size();
    qsizetype pos = s, lastSpace = -1;
    int col = 0;
    while (pos < n) {
        const char c = d[pos];
        if (isBreak(c)) {
            qsizetype next = pos + 1;
            if (c == '\r' && next < n && d[next] == '\n') ++next;
            m_starts.push_back(next);
            s = pos = next;
            col = 0;
            lastSpace = -1;
            continue;
        }
        if (col == m_columns) {
            qsizetype brk;
            if (c == ' ')
                brk = pos + 1;  // the space that does not fit ends the line
            else if (lastSpace > s)
                brk = lastSpace;  // the word moves to the next line
            else
                brk = pos;  // a word longer than a line is cut
            m_starts.push_back(brk);
            s = pos = brk;
            col = 0;
            lastSpace = -1;
            continue;
        }
        if (c == ' ') lastSpace = pos + 1;
        ++col;
        ++pos;
    }
}

}  // namespace talvix
