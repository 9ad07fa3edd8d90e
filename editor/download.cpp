/*
 * Runs a table download as a chain of exchanges. send() writes a packet, starts ackTimer and sets
 * awaitingAck. The exchange ends on a matched echo or on the time-out, or right after the write
 * for an unawaited packet or after a stop, cancel or link loss. exchangeEnded() picks each next
 * step, from the start packet through the entries in slot order to the end packet. finish() turns
 * the shared flags into an Outcome.
 */
#include "download.h"

#include "comport.h"
#include "errors.h"
#include "linelist.h"

namespace talvix::editor {

// Every handler except the byte-gap timer runs inside guarded(). The 100 ms gap timer only hands
// its time-out to the echo matcher. The exchange itself ends on a match or on ackTimer.
Download::Download(ComPort& port, QObject* parent) : QObject(parent), m_port(port) {
    connect(&m_port, &ComPort::rxChar, this,
            [this](int count) { guarded([this, count] { ComPort1RxChar(count); }); });
    ackTimer.setObjectName(QStringLiteral("ackTimer"));
    ackTimer.setTimerType(Qt::PreciseTimer);  // a full second, not up to 5 % less
    ackTimer.setSingleShot(true);
    connect(&ackTimer, &QTimer::timeout, this, [this] { guarded([this] { ackTimerTimer(); }); });
    m_echoByteTimer.setSingleShot(true);
    m_echoByteTimer.setInterval(100);
    connect(&m_echoByteTimer, &QTimer::timeout, this, [this] { m_echo.timeOut(); });
}

// Example: three slots pass shouldSend and a start packet is asked for. Then m_total is 3 and
// m_packets is 3 + 1 + 1 = 5: the start packet is number 1, the entries are 2 to 4 and the end
// packet is 5.
bool Download::start(const LineList& table, bool startPacket) {
    if (m_running) return false;  // downloads never nest
    m_running = true;
    m_broken = false;
    m_stopped = false;
    m_lostReason.clear();
    ackReceived = 0;
    ackTimedOut = 0;
    m_table = &table;
    m_nextSlot = 0;
    m_packet = 0;
    m_sent = 0;
    m_total = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        if (proto::shouldSend(table, slot)) ++m_total;
    m_packets = m_total + (startPacket ? 1 : 0) + 1;
    if (startPacket) {
        m_phase = Phase::StartPacket;
        emit sending(-1, ++m_packet, m_packets);
        send(proto::commandPacket(proto::kStartCode), true);
    } else {
        m_phase = Phase::Entries;
        sendNextEntry();
    }
    return true;
}

void Download::stop() {
    if (!m_running) return;
    m_stopped = true;
    if (awaitingAck == 1) exchangeEnded();
}

// With no lost reason, finish() reports Cancelled, and no end packet is written.
void Download::cancel() {
    if (!m_running) return;
    m_broken = true;
    if (awaitingAck == 1) exchangeEnded();
}

// Returns true only while running, so the caller leaves the message to finished(). An empty reason
// gives Cancelled, not LinkLost.
bool Download::linkLost(const QString& reason) {
    if (!m_running) return false;
    m_broken = true;
    m_lostReason = reason;
    if (awaitingAck == 1) exchangeEnded();
    return true;
}

// awaitingAck is set before the write so that a link loss raised during the write ends this
// exchange. The check afterwards keeps exchangeEnded from running twice for one packet.
void Download::send(const QByteArray& packet, bool awaited) {
    m_txPacket = packet;
    m_echo.start(packet);
    awaitingAck = 1;
    ackTimer.start(m_echoTimeoutMs);
    m_port.write(packet.constData(), packet.size());
    // The write may have failed the link, which ended the exchange already.
    if (awaitingAck == 1 && (!awaited || m_broken || m_stopped)) exchangeEnded();
}

void Download::exchangeEnded() {
    awaitingAck = 0;
    ackTimer.stop();
    m_echoByteTimer.stop();
    if (m_broken) return finish();
    switch (m_phase) {
        case Phase::StartPacket:
            // A start packet that was not answered ends the download: no entry, no end packet.
            if (ackTimedOut == 1) return finish();
            m_phase = Phase::Entries;
            return sendNextEntry();
        case Phase::Entries:
            // progress counts only entries whose echo came.
            if (ackTimedOut == 1 || m_stopped) return sendEndPacket();
            emit progress(++m_sent, m_total);
            return sendNextEntry();
        case Phase::EndPacket:
            return finish();
    }
}

// The flags are reset for each entry, so sendEndPacket sees only the last exchange. Before the
// first entry they still hold the start packet's result.
void Download::sendNextEntry() {
    while (m_nextSlot < kSlots && !proto::shouldSend(*m_table, m_nextSlot)) ++m_nextSlot;
    if (m_nextSlot >= kSlots || m_stopped) return sendEndPacket();
    const int slot = m_nextSlot++;
    emit sending(slot, ++m_packet, m_packets);
    ackReceived = 0;
    ackTimedOut = 0;
    send(proto::entryPacket(slot, m_table->get(slot)), true);
}

void Download::sendEndPacket() {
    m_phase = Phase::EndPacket;
    emit sending(-1, m_packets, m_packets);
    // After an answered exchange, a time-out or a stop the end packet is written and not waited
    // for; only a download that sent nothing before it waits for its echo.
    send(proto::commandPacket(proto::kEndCode), ackReceived == 0 && ackTimedOut == 0);
}

// m_running is cleared before finished() is emitted, so a handler may start another download.
void Download::finish() {
    m_running = false;
    m_table = nullptr;
    Outcome outcome = Outcome::Done;
    if (m_broken)
        outcome = m_lostReason.isEmpty() ? Outcome::Cancelled : Outcome::LinkLost;
    else if (m_stopped)
        outcome = Outcome::Stopped;
    else if (ackTimedOut == 1)
        outcome = Outcome::NoAnswer;
    emit finished(outcome);
}

// Bytes that arrive outside an exchange are read and dropped, so they cannot later be taken as an
// echo. An echo still incomplete after the available bytes restarts the 100 ms gap timer.
void Download::ComPort1RxChar(int count) {
    if (awaitingAck != 1) {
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
            exchangeEnded();
            return;
        }
    }
    if (m_echo.inProgress()) m_echoByteTimer.start();
}

// A time-out that fires after the exchange has already ended is ignored.
void Download::ackTimerTimer() {
    if (awaitingAck != 1) return;
    ackTimedOut = 1;
    exchangeEnded();
}

}  // namespace talvix::editor
