/*
 * Keeps entries in a line list at slot letter × 10 + field, with the flags for Open and the start
 * packet.
 */
#include "vocabtable.h"

#include "protocol.h"

namespace talvix::editor {

VocabTable::VocabTable() : m_lines(QByteArray("\r\n").repeated(kSlots)) {}

QList<QByteArray> VocabTable::letter(int letter) const {
    QList<QByteArray> entries;
    for (int k = 0; k < kEntriesPerLetter; ++k)
        entries << m_lines.get(letter * kEntriesPerLetter + k);
    return entries;
}

void VocabTable::commit(int letter, int k, const QByteArray& text) {
    const int slot = letter * kEntriesPerLetter + k;
    // Padding first lets a short table gain empty lines up to the slot; letter 1, field 3 writes
    // slot 13.
    m_lines.padTo(slot + 1);
    m_lines.put(slot, text);
}

void VocabTable::open(const QByteArray& fileText) {
    m_lines.setText(fileText);
    startPacketFlag = true;
    fileOpenedFlag = true;
}

bool VocabTable::takeStartPacket() {
    const bool due = startPacketFlag;
    startPacketFlag = false;
    return due;
}

}  // namespace talvix::editor
