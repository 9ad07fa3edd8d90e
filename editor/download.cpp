#include "download.h"

#include <QEventLoop>
#include <QScopeGuard>

#include "comport.h"
#include "errors.h"
#include "linelist.h"

namespace talvix::editor {

Download::Download(ComPort& port, QObject* parent) : QObject(parent), m_port(port) {
    connect(&m_port, &ComPort::rxChar, this,
            [this](int count) { guarded([this, count] { ComPort1RxChar(count); }); });
    ackTimer.setObjectName(QStringLiteral("ackTimer"));
    ackTimer.setTimerType(Qt::PreciseTimer);  // a full second, not up to 5 % less
    ackTimer.setInterval(1000);
    connect(&ackTimer, &QTimer::timeout, this, [this] { guarded([this] { ackTimerTimer(); }); });
    m_echoByteTimer.setSingleShot(true);
    m_echoByteTimer.setInterval(100);
    connect(&m_echoByteTimer, &QTimer::timeout, this, [this] { m_echo.timeOut(); });
}

Download::~Download() { quitWait(); }

Download::Outcome Download::run(const LineList& table, const LineList& originalStrings,
                                bool startPacket) {
    if (m_running) return Outcome::Cancelled;  // downloads never nest
    m_running = true;
    m_broken = false;
    m_stopped = false;
    m_lostReason.clear();
    ackReceived = 0;
    ackTimedOut = 0;
    // Whatever ends the download, nothing stays waiting.
    const auto done = qScopeGuard([this] {
        awaitingAck_ = 0;
        ackTimer.stop();
        m_echoByteTimer.stop();
        m_running = false;
    });

    int total = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        if (proto::shouldSend(table, originalStrings, slot)) ++total;
    const int packets = total + (startPacket ? 1 : 0) + 1;
    int packet = 0;
    if (startPacket) {
        emit sending(-1, ++packet, packets);
        SendCommandPacket(proto::kStartCode);
    }
    // A start packet that was not answered ends the download there: no entry, no end packet.
    if (ackTimedOut == 0 && !m_broken) {
        int sent = 0;
        for (int slot = 0; slot < kSlots && !m_stopped; ++slot) {
            if (!proto::shouldSend(table, originalStrings, slot)) continue;
            emit sending(slot, ++packet, packets);
            if (SendEntryPacket(slot, table) == 1 || m_broken) break;
            if (m_stopped) break;  // the entry was written; its echo is not waited for
            emit progress(++sent, total);
        }
        // After an entry's timeout or a stop the end packet is still written, and not waited
        // for.
        if (!m_broken) {
            emit sending(-1, packets, packets);
            SendCommandPacket(proto::kEndCode);
        }
    }
    if (m_broken) return m_lostReason.isEmpty() ? Outcome::Cancelled : Outcome::LinkLost;
    if (m_stopped) return Outcome::Stopped;
    return ackTimedOut == 1 ? Outcome::NoAnswer : Outcome::Done;
}

void Download::stop() {
    if (!m_running) return;
    m_stopped = true;
    quitWait();
}

void Download::cancel() {
    if (!m_running) return;
    m_broken = true;
    quitWait();
}

bool Download::linkLost(const QString& reason) {
    if (!m_running) return false;
    m_broken = true;
    m_lostReason = reason;
    quitWait();
    return true;
}

void Download::sendAndWait(const QByteArray& packet) {
    m_txPacket = packet;
    m_echo.start(packet);
    awaitingAck_ = 1;
    ackTimer.start(1000);
    m_port.write(packet.constData(), packet.size());
    // Wait for the echo or the timer: the event loop sleeps until the next event.
    if (ackReceived == 0 && ackTimedOut == 0 && !m_broken && !m_stopped) {
        QEventLoop loop;
        m_wait = &loop;
        loop.exec();
        m_wait = nullptr;
    }
    awaitingAck_ = 0;
    ackTimer.stop();
    m_echoByteTimer.stop();
}

int Download::SendEntryPacket(int slot, const LineList& table) {
    ackReceived = 0;
    ackTimedOut = 0;
    sendAndWait(proto::entryPacket(slot, table.get(slot)));
    return ackTimedOut;
}

void Download::SendCommandPacket(unsigned char code) {
    // The flags are not cleared here: after an acknowledged exchange the end packet is written
    // and not waited for.
    sendAndWait(proto::commandPacket(code));
}

void Download::quitWait() {
    if (m_wait) m_wait->quit();
}

void Download::ComPort1RxChar(int count) {
    if (awaitingAck_ != 1) {
        QByteArray drop(count, Qt::Uninitialized);
        m_port.read(drop.data(), count);
        return;
    }
    m_echoByteTimer.stop();
    char c;
    while (m_port.read(&c, 1) == 1) {
        if (m_echo.feed(uchar(c)) == proto::EchoMatcher::Result::Match) {
            ackReceived = 1;
            // Anything after the acknowledgement is not the next packet's echo.
            m_port.readAll();
            quitWait();
            return;
        }
    }
    if (m_echo.inProgress()) m_echoByteTimer.start();
}

void Download::ackTimerTimer() {
    ackTimedOut = 1;
    ackTimer.stop();
    ackTimer.setInterval(1000);
    quitWait();
}

}  // namespace talvix::editor
