#include "transcript.h"

namespace talvix {

Transcript::Effect Transcript::apply(unsigned char byte) {
    switch (byte) {
        case kAck:
            return Effect::Dropped;
        case kDelete:
            if (m_bytes.isEmpty()) return Effect::DeleteOnEmpty;
            m_bytes.chop(1);
            return Effect::Deleted;
        case 0x00:
            // Text ends at a zero byte: appending one changes nothing.
            return Effect::Nothing;
        default:
            m_bytes.append(char(byte));
            return Effect::Appended;
    }
}

}  // namespace talvix
