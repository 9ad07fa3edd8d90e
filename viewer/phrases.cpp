/*
 * Turns what the transcript received into phrases to speak. Both received() and silence() end a
 * phrase through finish(), which runs the collected bytes through spoken() and empties m_phrase,
 * so no character is spoken twice.
 */
#include "phrases.h"

#include "text8bit.h"

namespace talvix::viewer {

QByteArray PhraseRules::received(unsigned char byte, Transcript::Effect effect) {
    switch (effect) {
        case Transcript::Effect::Deleted:
            // What was spoken stays spoken; a deletion reaches only the phrase not yet finished.
            if (!m_phrase.isEmpty()) m_phrase.chop(1);
            return QByteArray();
        case Transcript::Effect::Appended:
            // A line break ends the phrase without joining it, while ".", "?" and "!" are appended
            // first, so "Hi?" is spoken with its question mark.
            if (byte == '\r' || byte == '\n') return finish();
            m_phrase.append(char(byte));
            if (byte == '.' || byte == '?' || byte == '!') return finish();
            return QByteArray();
        default:
            return QByteArray();
    }
}

QByteArray PhraseRules::silence() { return finish(); }

QByteArray PhraseRules::finish() {
    const QByteArray text = spoken(m_phrase);
    m_phrase.clear();
    return text;
}

QByteArray PhraseRules::spoken(const QByteArray& phrase) {
    QByteArray out;
    out.reserve(phrase.size());
    bool hasWord = false;
    for (char c : phrase) {
        const uchar b = uchar(c);
        // Control bytes, DEL, space and the no-break space (0xA0 in Windows-1252) each become at
        // most one space, never at the start: "\tA  b\n" gives "A b".
        if (b < 0x20 || b == 0x7F || b == ' ' || b == 0xA0) {
            if (!out.isEmpty() && !out.endsWith(' ')) out.append(' ');
            continue;
        }
        out.append(c);
        // Only letters and digits count, so a phrase such as "..." or "?!" alone says nothing.
        if (cp1252ToChar(b).isLetterOrNumber()) hasWord = true;
    }
    if (out.endsWith(' ')) out.chop(1);
    return hasWord ? out : QByteArray();
}

}  // namespace talvix::viewer
