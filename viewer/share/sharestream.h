// What readers of the shared transcript are sent: the transcript's changes as messages that
// carry offsets, so that a reader who comes late, or whose connection dropped, takes up exactly
// where it stands, without a lost or doubled character. No sockets here.
//
// Every message is one JSON object:
//   {"run": R, "seq": S, "at": P, "text": T, "reset": true|false}
// meaning: keep your text before offset P (offsets count the transcript's bytes from its start),
// drop the rest, and append T; you now hold change S of run R. With "reset" the reader first
// drops all it holds, and its text begins at P. T is the transcript as the viewer shows it: one
// character for each byte, CR and LF kept as they are.
#pragma once

#include <QByteArray>
#include <QChar>
#include <deque>

namespace talvix::share {

// The character shown for a transcript byte other than CR and LF.
using CharMap = QChar (*)(unsigned char);

// Where a reader stands: the run it read, the last change it holds and how long its text is.
struct ReaderPlace {
    QByteArray run;
    qint64 seq = -1;
    qint64 length = -1;
};

class ShareStream {
public:
    // A late reader gets the transcript's last this many characters.
    static constexpr qsizetype kWindow = 100000;
    // How many changes are remembered for readers who come back.
    static constexpr qsizetype kRemembered = 8192;

    explicit ShareStream(CharMap map, QByteArray run = newRun());

    // The transcript was as short as this since the last change was taken (a deletion).
    void touched(qsizetype length);
    // Takes what changed since the last call as the next change; false when nothing did.
    bool take(const QByteArray& transcript);
    // The last change taken, for every reader who holds the change before it.
    QByteArray changeMessage(const QByteArray& transcript) const;
    // What a reader at this place is sent to hold the transcript as it stands (a new reader has
    // an empty place).
    QByteArray resumeMessage(const QByteArray& transcript, const ReaderPlace& place) const;

    const QByteArray& run() const { return m_run; }
    qint64 seq() const { return m_seq; }

    static QByteArray newRun();

private:
    QByteArray message(const QByteArray& transcript, qsizetype at, bool reset) const;

    CharMap m_map;
    QByteArray m_run;
    qint64 m_seq = 0;
    qsizetype m_length = 0;        // the transcript's length at the last change
    qsizetype m_shortest = 0;      // the shortest length since
    std::deque<qsizetype> m_cuts;  // for changes m_seq - size + 1 ... m_seq: where each cut
};

}  // namespace talvix::share
