// The vocabulary table's slots, as the editor, the device and its simulation number them: 26
// letters of ten entries, slot = letter x 10 + digit, keyed "A0" .. "Z9".
#pragma once

#include <QByteArray>

namespace talvix {

constexpr int kLetters = 26;
constexpr int kEntriesPerLetter = 10;
constexpr int kSlots = kLetters * kEntriesPerLetter;  // 260

// The entry key of a slot: its letter and digit ("A0" .. "Z9").
inline QByteArray entryKey(int slot) {
    const char key[2] = {char('A' + slot / kEntriesPerLetter),
                         char('0' + slot % kEntriesPerLetter)};
    return QByteArray(key, 2);
}

}  // namespace talvix
