/*
 * Builds download packets and checks the device's echo of each, with no port access: a caller
 * calls start for every packet sent, then feeds received bytes until Match or Mismatch, or calls
 * timeOut when bytes stop.
 */
#include "protocol.h"

#include <cstring>

#include "linelist.h"

namespace talvix::editor::proto {

QByteArray commandPacket(unsigned char code) {
    QByteArray p;
    p.append(char(STX)).append(char(code)).append(char(code)).append(char(ETX));
    return p;
}

QByteArray entryPacket(int slot, const QByteArray& text) {
    QByteArray p;
    p.reserve(kMaxText + 4);
    p.append(char(STX)).append(entryKey(slot));
    const QByteArray cut = text.left(kMaxText);
    for (char c : cut) p.append(uchar(c) == kOSlash ? char(kSubstitute) : c);
    p.append(char(ETX));
    return p;
}

bool shouldSend(const LineList& table, int slot) { return !table.get(slot).isEmpty(); }

void EchoMatcher::start(const QByteArray& txPacket) {
    m_tx = txPacket;
    m_count = 0;
    m_skipping = false;
}

EchoMatcher::Result EchoMatcher::feed(unsigned char byte) {
    if (m_skipping) {
        if (byte == ETX) m_skipping = false;
        return byte == ETX ? Result::Mismatch : Result::Incomplete;
    }
    if (byte != ETX) {
        // At most 39 bytes fit before the ETX; a 40th switches to skipping, which ends as Mismatch
        // at the next ETX.
        if (m_count == kBufferSize - 1) {
            // No room left for the ETX: this echo cannot be the packet's.
            m_count = 0;
            m_skipping = true;
            return Result::Incomplete;
        }
        m_rx[m_count++] = byte;
        return Result::Incomplete;
    }
    const int n = m_count;  // bytes before the ETX
    m_count = 0;
    // Only the received bytes are compared with the packet's start, STX included: for a five-byte
    // packet an echo of its first four bytes matches, while an echo longer than the packet never
    // does.
    const bool match = n <= m_tx.size() && std::memcmp(m_rx, m_tx.constData(), size_t(n)) == 0;
    return match ? Result::Match : Result::Mismatch;
}

void EchoMatcher::timeOut() {
    m_count = 0;
    m_skipping = false;
}

}  // namespace talvix::editor::proto
