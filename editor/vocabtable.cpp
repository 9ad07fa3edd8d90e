#include "vocabtable.h"

#include "protocol.h"

namespace talvix::editor {

QByteArray entryKey(int slot) {
    return QByteArray(1, char('A' + slot / 10)) + char('0' + slot % 10);
}

VocabTable::VocabTable()
    : m_lines(QByteArray("\r\n").repeated(kSlots)), m_originalStrings(QByteArray("\r\n")) {}

QList<QByteArray> VocabTable::letter(int letter) const {
    QList<QByteArray> entries;
    for (int k = 0; k < 10; ++k) entries << m_lines.get(letter * 10 + k);
    return entries;
}

void VocabTable::commit(int letter, int k, const QByteArray& text) {
    const int slot = letter * 10 + k;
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
