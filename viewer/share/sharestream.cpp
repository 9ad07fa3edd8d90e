/*
 * Turns the transcript's edits into numbered changes and JSON messages for readers. touched()
 * records deletions as they happen, and take() closes a change by remembering where it cut the
 * text. changeMessage() and resumeMessage() then send from that cut, or from a remembered one, to
 * the transcript's end. A returning reader within kRemembered changes gets only what it lacks;
 * anyone else is reset to the last kWindow bytes.
 */
#include "sharestream.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QString>
#include <algorithm>

namespace talvix::share {

ShareStream::ShareStream(CharMap map, QByteArray run) : m_map(map), m_run(std::move(run)) {}

QByteArray ShareStream::newRun() {
    // Tells a reader that the viewer started again and counts its changes from nought.
    return QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

void ShareStream::touched(qsizetype length) { m_shortest = std::min(m_shortest, length); }

bool ShareStream::take(const QByteArray& transcript) {
    // The cut is the lowest length reached since the last change. At 10 bytes, deleting down to 7
    // and typing up to 9 gives cut 7, while only typing from 10 to 12 gives cut 10.
    const qsizetype cut = std::min(m_shortest, transcript.size());
    if (cut == m_length && cut == transcript.size()) return false;
    ++m_seq;
    m_cuts.push_back(cut);
    if (qsizetype(m_cuts.size()) > kRemembered) m_cuts.pop_front();
    m_length = m_shortest = transcript.size();
    return true;
}

QByteArray ShareStream::changeMessage(const QByteArray& transcript) const {
    const qsizetype cut = m_cuts.empty() ? 0 : m_cuts.back();
    const qsizetype windowStart = std::max<qsizetype>(0, transcript.size() - kWindow);
    return cut < windowStart ? message(transcript, windowStart, true)
                             : message(transcript, cut, false);
}

QByteArray ShareStream::resumeMessage(const QByteArray& transcript,
                                      const ReaderPlace& place) const {
    const qsizetype windowStart = std::max<qsizetype>(0, transcript.size() - kWindow);
    const qint64 oldest = m_seq - qint64(m_cuts.size());  // the oldest place still known
    if (place.run != m_run || place.seq < oldest || place.seq > m_seq || place.length < 0)
        return message(transcript, windowStart, true);
    // The reader's text and the transcript agree up to the lowest cut since its change.
    qsizetype at = qsizetype(std::min<qint64>(place.length, transcript.size()));
    // Change s sits at index s-oldest-1. Example: m_seq 5 with three cuts gives oldest 2, so a
    // reader at change 3 with 40 bytes checks the cuts of changes 4 and 5; if those are 50 and 35,
    // it resumes at 35.
    for (qint64 s = place.seq + 1; s <= m_seq; ++s)
        at = std::min(at, m_cuts[size_t(s - oldest - 1)]);
    return at < windowStart ? message(transcript, windowStart, true)
                            : message(transcript, at, false);
}

QByteArray ShareStream::message(const QByteArray& transcript, qsizetype at, bool reset) const {
    QString text(transcript.size() - at, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = at; i < transcript.size(); ++i) {
        const uchar b = uchar(transcript[i]);
        *out++ = b == '\r' || b == '\n' ? QChar(b) : m_map(b);
    }
    QJsonObject o{{QStringLiteral("run"), QString::fromLatin1(m_run)},
                  {QStringLiteral("seq"), m_seq},
                  {QStringLiteral("at"), qint64(at)},
                  {QStringLiteral("text"), text},
                  {QStringLiteral("reset"), reset}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

}  // namespace talvix::share
