// A simulated Talvix device on a pseudo-terminal pair: a program opens portPath() as its serial
// port; the device spells bytes into it at a chosen rate.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "slots.h"

class QSocketNotifier;
class QTimer;

namespace talvix::sim {

class SimDevice : public QObject {
    Q_OBJECT
public:
    explicit SimDevice(QObject* parent = nullptr);
    ~SimDevice() override;

    // Creates the pseudo-terminal pair. Returns false (with *error) when that fails.
    bool open(QString* error = nullptr);
    bool isOpen() const { return m_fd >= 0; }
    // The path a program opens, for example /dev/pts/3.
    QString portPath() const { return m_path; }
    // Whether a program has the port open.
    bool peerConnected() const;

    // Bytes per second; 0 sends as fast as the link takes them.
    void setRate(int bytesPerSecond);
    int rate() const { return m_rate; }
    // Queues bytes to spell. Sending starts at once (or when a program opens the port, with
    // waitForPeer).
    void send(const QByteArray& bytes);
    void setWaitForPeer(bool wait) { m_waitForPeer = wait; }
    qint64 pending() const { return m_queue.size() - m_queuePos; }
    qint64 sentCount() const { return m_sent; }

    // Drops the link: the port vanishes as when the Bluetooth link is lost. What was not sent
    // yet stays queued.
    void dropLink();
    // The link comes back on a new pseudo-terminal (as a device that was switched off and on);
    // the queued bytes go out once a program opens it. False (with *error) when that fails.
    bool bringBack(QString* error = nullptr);

    // A stable name for the port, as /dev/serial/by-id/... or a bound /dev/rfcomm0 is: a symbolic
    // link to the current pseudo-terminal, made now and whenever the link comes back, and removed
    // while the link is down. Empty: none.
    void setStableLink(const QString& path);
    QString stableLink() const { return m_link; }

    // Taking a download: every packet (STX .. ETX) the program writes is echoed back, with the
    // faults a test asks for.
    struct EchoOptions {
        bool enabled = false;
        int delayMs = 0;            // answer after this long
        int answerFirst = -1;       // answer only the first N packets (-1: all)
        int corruptPacket = -1;     // 1-based number of the packet whose echo is corrupted
        int dropAfterPackets = -1;  // the link goes after the Nth packet arrived
        bool etxOnly = false;       // answer with a lone ETX
        QByteArray strayAfterEcho;  // bytes sent after each echo
    };
    void setEcho(const EchoOptions& options) { m_echo = options; }
    // Packets received, in order, as they came.
    const QList<QByteArray>& packets() const { return m_packets; }
    // Every byte the program wrote.
    const QByteArray& receivedBytes() const { return m_received; }
    // The device's vocabulary: kSlots entries, Ø restored from its substitute byte.
    const QList<QByteArray>& table() const { return m_table; }
    // The table as a vocabulary file (one line a slot, CR LF).
    QByteArray tableFile() const;

signals:
    // Bytes left the device (count written in this step).
    void bytesSent(qint64 count);
    // Every queued byte has been written.
    void allSent();
    // Bytes the program wrote to the device.
    void received(const QByteArray& bytes);
    void linkDropped();
    void linkBack();
    void packetReceived(const QByteArray& packet);

private:
    void pump();
    void attachNotifiers();
    void pointLink();
    void writeSome(qint64 maxBytes);
    void onReadable();
    void takeBytes(const QByteArray& bytes);
    void answer(const QByteArray& packet);

    int m_fd = -1;
    QString m_path;
    QString m_link;
    int m_rate = 0;
    bool m_waitForPeer = false;
    QByteArray m_queue;
    qint64 m_queuePos = 0;
    qint64 m_sent = 0;
    QTimer* m_timer;
    QSocketNotifier* m_writeNotifier = nullptr;
    QSocketNotifier* m_readNotifier = nullptr;
    qint64 m_rateStartMs = 0;
    qint64 m_rateSentAtStart = 0;
    EchoOptions m_echo;
    QByteArray m_received;
    QByteArray m_partial;
    bool m_inPacket = false;
    QList<QByteArray> m_packets;
    QList<QByteArray> m_table = QList<QByteArray>(kSlots);
};

// Parses the escapes of the simulator's text: \d delete (0x7F), \a acknowledge (0x06), \r, \n,
// \t, \xHH, \\ ; everything else as it stands (UTF-8 input is sent as Windows-1252 where it can).
QByteArray parseEscapes(const QString& text);

}  // namespace talvix::sim
