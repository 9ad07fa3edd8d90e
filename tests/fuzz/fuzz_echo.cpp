// Echo matching: any bytes from the device, never an overflow, and a match only for an echo that
// agrees with the packet up to its ETX.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "protocol.h"

using namespace talvix::editor::proto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first bytes choose the packet: a slot and a text of up to 30 bytes.
    const int slot = data[0] % 260;
    const size_t textLen = std::min<size_t>(data[1] % 31, size - 2);
    const QByteArray text(reinterpret_cast<const char*>(data + 2), qsizetype(textLen));
    const QByteArray packet = entryPacket(slot, text);
    if (packet.size() > kMaxText + 4) __builtin_trap();
    EchoMatcher m;
    m.start(packet);
    QByteArray echo;
    for (size_t i = 2 + textLen; i < size; ++i) {
        const unsigned char b = data[i];
        if (b == 0xFF) {  // a per-byte time-out
            m.timeOut();
            echo.clear();
            continue;
        }
        const EchoMatcher::Result r = m.feed(b);
        if (b != ETX) {
            echo.append(char(b));
            continue;
        }
        if (r == EchoMatcher::Result::Match) {
            if (echo.size() > packet.size() || !packet.startsWith(echo)) __builtin_trap();
        } else if (r == EchoMatcher::Result::Mismatch) {
            if (echo.size() < kBufferSize && echo.size() <= packet.size() &&
                packet.startsWith(echo))
                __builtin_trap();
        }
        echo.clear();
    }
    return 0;
}
