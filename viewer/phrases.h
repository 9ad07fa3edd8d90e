// When the transcript's text is spoken, and what: the phrase rules, without timers or audio.
// A phrase ends at ".", "?" or "!", at a line break, or when nothing has arrived for a while (the
// caller's timer calls silence()). Deletions before the phrase ends take back its last
// characters; a phrase deleted completely says nothing. Control characters are not spoken.
#pragma once

#include <QByteArray>

#include "transcript.h"

namespace talvix::viewer {

class PhraseRules {
public:
    // A byte the transcript received and what it did with it. Returns the phrase it ended
    // (Windows-1252, ready to speak), or an empty text.
    QByteArray received(unsigned char byte, Transcript::Effect effect);
    // Nothing arrived for a while: the phrase so far ends. Returns it, or an empty text.
    QByteArray silence();
    // Whether characters wait for the end of their phrase.
    bool pending() const { return !m_phrase.isEmpty(); }

    // The phrase as it will be spoken: control characters become spaces, spaces are folded,
    // and a phrase without a letter or a digit says nothing (empty).
    static QByteArray spoken(const QByteArray& phrase);

private:
    QByteArray finish();
    QByteArray m_phrase;  // the characters since the last phrase ended, as the transcript has them
};

}  // namespace talvix::viewer
