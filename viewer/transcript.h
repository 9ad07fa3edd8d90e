// The transcript: the bytes spelled on the device, as held and saved.
#pragma once

#include <QByteArray>

namespace talvix {

class Transcript {
public:
    static constexpr unsigned char kAck = 0x06;     // dropped
    static constexpr unsigned char kDelete = 0x7F;  // removes the last character

    enum class Effect {
        Dropped,        // 0x06
        Deleted,        // 0x7F removed one character
        DeleteOnEmpty,  // 0x7F with nothing to remove
        Appended,       // one character added
        Nothing,        // 0x00: adds nothing, but counts as an append for caret and read-only
    };

    // Applies one received byte. Appending is amortised O(1), deleting O(1).
    Effect apply(unsigned char byte);

    const QByteArray& bytes() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }

private:
    QByteArray m_bytes;
};

}  // namespace talvix
