// One download of the vocabulary table to the device over an open port: the start packet when
// asked for, one packet for each entry that has text, in slot order, then the end packet. Each
// packet waits for the device's echo or for one second on the event loop, so the program stays
// usable meanwhile. No window: the editor starts it and shows how it ended.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "protocol.h"

class QEventLoop;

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
        NoAnswer,   // a packet's echo did not come within a second
        LinkLost,   // the port failed during the download; see lostReason()
        Cancelled,  // cancel() was called
        Stopped,    // stop() was called: the end packet went, unawaited
    };

    // Reads the port's received bytes from now on: echoes during a download, nothing else.
    explicit Download(ComPort& port, QObject* parent = nullptr);
    ~Download() override;

    // Runs a whole download; returns when it has ended. The port must be open. Not reentrant:
    // a call while one runs returns Cancelled at once.
    Outcome run(const LineList& table, const LineList& originalStrings, bool startPacket);
    bool running() const { return m_running; }

    // Ends a running download at once (the window closes).
    void cancel();
    // The user stops a running download: no further entry is written, the echo being waited
    // for is not waited for, and the end packet is written without waiting for its echo.
    void stop();
    // The port failed. True when a running download ended because of it.
    bool linkLost(const QString& reason);
    QString lostReason() const { return m_lostReason; }

    // The packet last written, and whether it still waits for its echo.
    const QByteArray& txPacket() const { return m_txPacket; }
    bool awaitingAck() const { return awaitingAck_ == 1; }
    bool ackTimerActive() const { return ackTimer.isActive(); }

signals:
    // After each entry packet was answered: entries sent so far, and how many will be.
    void progress(int sent, int total);
    // A packet is about to be written: the slot of its entry (-1 for the start and end
    // packets), its number from 1, and how many packets the download has.
    void sending(int slot, int packet, int packets);

private:
    void ComPort1RxChar(int count);
    void ackTimerTimer();
    void sendAndWait(const QByteArray& packet);
    int SendEntryPacket(int slot, const LineList& table);
    void SendCommandPacket(unsigned char code);
    void quitWait();

    ComPort& m_port;
    proto::EchoMatcher m_echo;
    QByteArray m_txPacket;
    // The flags of one exchange, 0 or 1.
    int awaitingAck_ = 0;
    int ackReceived = 0;
    int ackTimedOut = 0;
    QTimer ackTimer;         // one second for the whole echo
    QTimer m_echoByteTimer;  // 100 ms for each further byte of an echo
    QEventLoop* m_wait = nullptr;
    bool m_running = false;
    bool m_broken = false;   // cancelled, or the link went
    bool m_stopped = false;  // the user stopped it
    QString m_lostReason;
};

}  // namespace talvix::editor
