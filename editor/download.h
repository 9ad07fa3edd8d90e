// One download of the vocabulary table to the device over an open port: the start packet when
// asked for, one packet for each entry that has text, in slot order, then the end packet. Each
// packet waits for the device's echo or for the echo time-out (one second). No window and no
// waiting of its own: start() returns at once, the port's and the timers' signals drive the
// download on, and finished() tells how it ended.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "protocol.h"

namespace talvix {
class ComPort;
class LineList;
}  // namespace talvix

namespace talvix::editor {

class Download : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Done,       // every packet was sent (the end packet is not waited for once sent)
        NoAnswer,   // a packet's echo did not come within the time-out
        LinkLost,   // the port failed during the download; see lostReason()
        Cancelled,  // cancel() was called
        Stopped,    // stop() was called: the end packet went, unawaited
    };
    Q_ENUM(Outcome)

    // Reads the port's received bytes from now on: echoes during a download, nothing else.
    explicit Download(ComPort& port, QObject* parent = nullptr);

    // Starts a download of the table, which must outlive it; the port must be open. Returns at
    // once; false, with nothing started, while a download runs: downloads never nest.
    bool start(const LineList& table, bool startPacket);
    bool running() const { return m_running; }

    // Ends a running download at once (the window closes).
    void cancel();
    // The user stops a running download: no further entry is written, the echo being waited
    // for is not waited for, and the end packet is written without waiting for its echo.
    void stop();
    // The port failed. True when a running download ended because of it.
    bool linkLost(const QString& reason);
    QString lostReason() const { return m_lostReason; }

    // How long an echo is waited for: one second, unless a test makes it shorter.
    void setEchoTimeout(int ms) { m_echoTimeoutMs = ms; }

    // The packet last written, and whether it still waits for its echo.
    const QByteArray& txPacket() const { return m_txPacket; }
    bool waitsForEcho() const { return awaitingAck == 1; }
    bool ackTimerActive() const { return ackTimer.isActive(); }

signals:
    // After each entry packet was answered: entries sent so far, and how many will be.
    void progress(int sent, int total);
    // A packet is about to be written: the slot of its entry (-1 for the start and end
    // packets), its number from 1, and how many packets the download has.
    void sending(int slot, int packet, int packets);
    // The download has ended.
    void finished(Download::Outcome outcome);

private:
    // Which packet the exchange under way belongs to.
    enum class Phase { StartPacket, Entries, EndPacket };

    void ComPort1RxChar(int count);
    void ackTimerTimer();
    void send(const QByteArray& packet, bool awaited);
    void exchangeEnded();
    void sendNextEntry();
    void sendEndPacket();
    void finish();

    ComPort& m_port;
    proto::EchoMatcher m_echo;
    QByteArray m_txPacket;
    // The flags of one exchange, 0 or 1.
    int awaitingAck = 0;
    int ackReceived = 0;
    int ackTimedOut = 0;
    QTimer ackTimer;         // the time-out for the whole echo
    QTimer m_echoByteTimer;  // 100 ms for each further byte of an echo
    int m_echoTimeoutMs = 1000;
    bool m_running = false;
    bool m_broken = false;   // cancelled, or the link went
    bool m_stopped = false;  // the user stopped it
    QString m_lostReason;

    // Where the download stands.
    const LineList* m_table = nullptr;
    Phase m_phase = Phase::StartPacket;
    int m_nextSlot = 0;  // the first slot not yet considered
    int m_packet = 0;    // packets written so far
    int m_packets = 0;   // packets the download has
    int m_sent = 0;      // entries answered so far
    int m_total = 0;     // entries to send
};

}  // namespace talvix::editor
