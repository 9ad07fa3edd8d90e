// The part of the transcript the reader selected, to copy it: byte offsets, from the anchor
// where the selection began to the position where it ends. No widgets: the view turns pointer
// and keys into these steps and draws what selected() says.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

namespace talvix {

class TextSelection {
public:
    // The selected bytes [first, second); empty when both are equal.
    std::pair<qsizetype, qsizetype> range() const {
        return {std::min(m_anchor, m_position), std::max(m_anchor, m_position)};
    }
    bool isEmpty() const { return m_anchor == m_position; }

    void clear() { m_anchor = m_position = 0; }
    // A press starts a selection at an offset; a drag moves its end.
    void startAt(qsizetype offset) { m_anchor = m_position = offset; }
    void extendTo(qsizetype offset) { m_position = offset; }
    void selectAll(qsizetype size) {
        m_anchor = 0;
        m_position = size;
    }
    // The word that holds the byte at offset (or ends just before it): a run of bytes other than
    // spaces, tabs and line breaks. Nothing is selected on a space.
    void selectWord(const QByteArray& text, qsizetype offset);
    // The transcript was cut to size bytes (a deletion): the selection keeps what is left.
    void clampTo(qsizetype size);

    // The selected bytes as the clipboard takes them: Windows-1252 decoded, CR LF, a lone CR and
    // a lone LF each one line break.
    static QString clipboardText(const QByteArray& text, qsizetype start, qsizetype end);

private:
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
};

}  // namespace talvix
