/*
 * Simulates a device on a pseudo-terminal master. Queued bytes leave through pump, either all at
 * once or paced against the wall clock, and a timer and a write notifier call pump again until the
 * queue is empty. Bytes the program writes are split into STX..ETX packets, which fill the table
 * and may be echoed back. The descriptor m_fd is the shared state: dropLink sets it to -1, so code
 * after signals and answers checks it again. open must succeed before anything is sent; bringBack
 * opens a new terminal and resumes the queue.
 */
#include "simdevice.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include "pty.h"
#include "text8bit.h"

namespace talvix::sim {

SimDevice::SimDevice(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &SimDevice::pump);
}

SimDevice::~SimDevice() {
    if (m_fd >= 0) pty::closeMaster(m_fd);
    if (!m_link.isEmpty()) QFile::remove(m_link);
}

bool SimDevice::open(QString* error) {
    QString err;
    // On failure m_fd stays -1, so no notifiers or link are made and pump does nothing.
    m_fd = pty::openMaster(&m_path, &err);
    if (m_fd < 0) {
        if (error) *error = err;
        return false;
    }
    attachNotifiers();
    pointLink();
    return true;
}

void SimDevice::attachNotifiers() {
    // Both notifiers watch one descriptor. The write notifier starts disabled and is enabled only
    // while a write falls short, so pump is not called on every idle writable event.
    m_writeNotifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &SimDevice::pump);
    m_readNotifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &SimDevice::onReadable);
}

bool SimDevice::bringBack(QString* error) {
    // An open link counts as already back: no new terminal and no linkBack signal.
    if (m_fd >= 0) return true;
    if (!open(error)) return false;
    emit linkBack();
    pump();  // the rest of the queue, once a program opens the port
    return true;
}

void SimDevice::setStableLink(const QString& path) {
    m_link = path;
    pointLink();
}

void SimDevice::pointLink() {
    if (m_link.isEmpty()) return;
    if (m_fd < 0) {
        QFile::remove(m_link);
        return;
    }
    // Made beside it and renamed over it, so that the name never points nowhere while up.
    const QString fresh = m_link + QStringLiteral(".new");
    // A leftover .new file would make QFile::link fail, so it is removed first.
    QFile::remove(fresh);
    if (QFile::link(m_path, fresh)) pty::renameOver(fresh, m_link);
}

bool SimDevice::peerConnected() const { return m_fd >= 0 && pty::peerOpen(m_fd); }

void SimDevice::setRate(int bytesPerSecond) {
    m_rate = qMax(0, bytesPerSecond);
    m_rateStartMs = 0;
}

void SimDevice::send(const QByteArray& bytes) {
    m_queue.append(bytes);
    pump();
}

void SimDevice::pump() {
    if (m_fd < 0) return;
    // The queue is reset only once it is drained. allSent fires each time pump finds nothing
    // pending, including after a send of empty bytes.
    if (pending() == 0) {
        m_timer->stop();
        if (m_writeNotifier) m_writeNotifier->setEnabled(false);
        m_queue.clear();
        m_queuePos = 0;
        m_rateStartMs = 0;  // text sent later is paced from when it is sent
        emit allSent();
        return;
    }
    // Checked every 50 ms while no program holds the port. Pacing restarts when one opens it, so
    // the waiting time does not come out as a burst.
    if (m_waitForPeer && !peerConnected()) {
        if (m_writeNotifier) m_writeNotifier->setEnabled(false);
        m_rateStartMs = 0;
        m_timer->start(50);
        return;
    }
    // A partial write arms the write notifier to resume later; a complete write calls pump once
    // more to reach the empty-queue branch.
    if (m_rate == 0) {
        m_timer->stop();
        writeSome(pending());
        if (m_fd >= 0 && pending() > 0)
            m_writeNotifier->setEnabled(true);
        else if (m_fd >= 0 && pending() == 0)
            pump();
        return;
    }
    // Paced: as many bytes as the rate allows since the pacing began.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_rateStartMs == 0) {
        m_rateStartMs = now;
        m_rateSentAtStart = m_sent;
    }
    // Bytes owed since pacing began, plus one so that a byte goes out at once. At 50 bytes/s, 120
    // ms in with 4 sent: 120*50/1000 + 1 - 4 = 3.
    const qint64 due = (now - m_rateStartMs) * m_rate / 1000 + 1 - (m_sent - m_rateSentAtStart);
    if (due > 0) writeSome(due);
    // Slots of bytesSent may have dropped the link.
    if (m_fd < 0) return;
    if (pending() == 0) {
        pump();
        return;
    }
    // Fast rates go out in small bursts every 10 ms, as a serial driver delivers them.
    const int interval = m_rate >= 100 ? 10 : 1000 / m_rate;
    if (!m_timer->isActive() || m_timer->interval() != interval) m_timer->start(interval);
}

void SimDevice::writeSome(qint64 maxBytes) {
    const qint64 n = qMin(maxBytes, pending());
    if (n <= 0) return;
    const qint64 w = pty::writeSome(m_fd, m_queue.constData() + m_queuePos, n);
    if (w > 0) {
        m_queuePos += w;
        m_sent += w;
        emit bytesSent(w);
    }
    if (m_writeNotifier) m_writeNotifier->setEnabled(w < n);
}

void SimDevice::onReadable() {
    QByteArray buf;
    const qint64 n = pty::readSome(m_fd, &buf);
    if (n > 0) {
        m_received.append(buf);
        emit received(buf);
        takeBytes(buf);
    } else if (n < 0) {
        // No program holds the port: nothing to read until one opens it again.
        m_readNotifier->setEnabled(false);
        // The lambda checks the notifier because dropLink may have deleted it in the meantime.
        QTimer::singleShot(50, this, [this] {
            if (m_readNotifier) m_readNotifier->setEnabled(true);
        });
    }
}

void SimDevice::dropLink() {
    if (m_fd < 0) return;
    m_timer->stop();
    // The notifiers go before the descriptor closes, so none of them watches a closed descriptor.
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    delete m_readNotifier;
    m_readNotifier = nullptr;
    pty::closeMaster(m_fd);
    m_fd = -1;
    pointLink();
    emit linkDropped();
}

void SimDevice::takeBytes(const QByteArray& bytes) {
    for (char c : bytes) {
        if (!m_inPacket) {
            // Bytes before an STX are dropped. A later STX inside a packet is kept as data and
            // does not start a new packet.
            if (c != 0x02) continue;  // outside a packet: ignored
            m_inPacket = true;
            m_partial.clear();
        }
        m_partial.append(c);
        if (c == 0x03) {
            m_inPacket = false;
            const QByteArray packet = m_partial;
            m_packets.append(packet);
            // Only packets shaped STX, letter, digit, text, ETX write the table. For example,
            // "\x02B3HI\x03" stores "HI" at slot kEntriesPerLetter + 3.
            if (packet.size() >= 4 && packet[1] >= 'A' && packet[1] <= 'Z' && packet[2] >= '0' &&
                packet[2] <= '9') {
                QByteArray text = packet.mid(3, packet.size() - 4);
                text.replace('\x01', '\xD8');
                m_table[(packet[1] - 'A') * kEntriesPerLetter + (packet[2] - '0')] = text;
            }
            emit packetReceived(packet);
            // Slots or answer may have dropped the link; the rest of the bytes is then abandoned.
            if (m_fd < 0) return;
            answer(packet);
            if (m_fd < 0) return;
        }
    }
}

void SimDevice::answer(const QByteArray& packet) {
    // The count is 1-based, because m_packets already holds this packet.
    const int number = int(m_packets.size());
    // With dropAfterPackets at 2, the link goes on the second packet, with no echo.
    if (m_echo.dropAfterPackets >= 0 && number >= m_echo.dropAfterPackets) {
        dropLink();
        return;
    }
    if (!m_echo.enabled) return;
    // With answerFirst at 3, only packets 1 to 3 are echoed.
    if (m_echo.answerFirst >= 0 && number > m_echo.answerFirst) return;
    QByteArray echo = m_echo.etxOnly ? QByteArray(1, '\x03') : packet;
    // XOR with 0x20 changes the letter byte after STX. A lone ETX is never corrupted because it is
    // one byte long.
    if (number == m_echo.corruptPacket && echo.size() > 2) echo[1] = char(echo[1] ^ 0x20);
    echo.append(m_echo.strayAfterEcho);
    // Echoes go out unpaced: the rate is set to 0 around send and then restored, both for an
    // immediate echo and for a delayed one.
    const int saved = m_rate;
    if (m_echo.delayMs > 0) {
        QTimer::singleShot(m_echo.delayMs, this, [this, echo] {
            const int r = m_rate;
            m_rate = 0;
            send(echo);
            m_rate = r;
        });
        return;
    }
    m_rate = 0;
    send(echo);
    m_rate = saved;
}

QByteArray SimDevice::tableFile() const {
    QByteArray out;
    // Empty slots still end with CR LF, so the file has one line for each slot.
    for (const QByteArray& e : m_table) out.append(e).append("\r\n");
    return out;
}

QByteArray parseEscapes(const QString& text) {
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar e = text[++i];
            switch (e.unicode()) {
                case 'd':
                    out.append(char(0x7F));
                    continue;
                case 'a':
                    out.append(char(0x06));
                    continue;
                case 'r':
                    out.append('\r');
                    continue;
                case 'n':
                    out.append('\n');
                    continue;
                case 't':
                    out.append('\t');
                    continue;
                case '\\':
                    out.append('\\');
                    continue;
                case 'x':
                    // A malformed or cut-short \x writes a literal backslash and x; the characters
                    // after them are read as ordinary text.
                    if (i + 2 < text.size() + 0) {
                        bool ok = false;
                        const int v = text.mid(i + 1, 2).toInt(&ok, 16);
                        if (ok) {
                            out.append(char(v));
                            i += 2;
                            continue;
                        }
                    }
                    out.append("\\x");
                    continue;
                default:
                    out.append('\\');
                    // For an unknown escape the backslash is kept, and the index steps back so the
                    // next character is read as plain text.
                    --i;
                    continue;
            }
        }
        unsigned char b;
        // Characters that have no Windows-1252 byte become '?'.
        if (charToCp1252(c, &b))
            out.append(char(b));
        else
            out.append('?');
    }
    return out;
}

}  // namespace talvix::sim
