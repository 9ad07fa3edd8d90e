// The download protocol: packets and the matching of the device's echo. Pure, no port.
#pragma once

#include <QByteArray>

#include "slots.h"

namespace talvix {
class LineList;
}

namespace talvix::editor::proto {

constexpr unsigned char STX = 0x02;
constexpr unsigned char ETX = 0x03;
constexpr unsigned char kStartCode = 0x17;
constexpr unsigned char kEndCode = 0x18;
constexpr unsigned char kSubstitute = 0x01;  // sent in place of 0xD8 (Ø)
constexpr unsigned char kOSlash = 0xD8;
constexpr int kMaxText = 20;     // text bytes in one packet
constexpr int kBufferSize = 40;  // txPacket and rxEcho

// STX code code ETX.
QByteArray commandPacket(unsigned char code);
// STX letter digit text ETX; the text is cut to its first 20 bytes and 0xD8 goes as 0x01.
QByteArray entryPacket(int slot, const QByteArray& text);
// An entry is sent when it has text; an empty one is skipped and the device keeps what it held.
bool shouldSend(const LineList& table, int slot);

// Reads the device's echo of one packet, byte by byte, up to and including the first ETX.
class EchoMatcher {
public:
    enum class Result { Incomplete, Match, Mismatch };

    // A new packet is outstanding: forget any partial echo.
    void start(const QByteArray& txPacket);
    // One byte of the echo. Match when the bytes before the first ETX agree with the packet's
    // first bytes (so an echo that ends early, or a lone ETX, matches). An echo that does not
    // fit the 40-byte buffer is a mismatch; the rest of it, up to its ETX, is skipped.
    Result feed(unsigned char byte);
    // No byte came within the per-byte time: the echo ends unmatched.
    void timeOut();
    // Part of an echo has been read and its ETX is still to come.
    bool inProgress() const { return m_count > 0 || m_skipping; }

private:
    QByteArray m_tx;
    unsigned char m_rx[kBufferSize] = {};
    int m_count = 0;
    bool m_skipping = false;
};

}  // namespace talvix::editor::proto
