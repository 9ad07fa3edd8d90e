// The vocabulary table the editor holds, with its rules and no widgets: which entries a letter
// shows, how a field's text is committed, what an Open replaces, and when the next download
// starts with the start packet.
#pragma once

#include <QByteArray>
#include <QList>

#include "linelist.h"
#include "slots.h"

namespace talvix::editor {

class VocabTable {
public:
    VocabTable();

    // One entry per line, in slot order (A0 .. Z9); a file may hold fewer or more lines.
    const LineList& lines() const { return m_lines; }
    LineList& lines() { return m_lines; }
    QByteArray entry(int slot) const { return m_lines.get(slot); }

    // The ten entries a letter shows (0 = A); missing lines are empty.
    QList<QByteArray> letter(int letter) const;
    // Field k of a letter was changed: its text becomes that entry. A short table grows to
    // take the entry rather than losing it.
    void commit(int letter, int k, const QByteArray& text);

    // An opened file's text replaces the table; the close then writes back to that file.
    void open(const QByteArray& fileText);
    bool openedFromFile() const { return fileOpenedFlag; }

    // The first download after needStartPacket() or an Open begins with the start packet. A
    // fresh table has none due: the window asks for it once its settings are read.
    bool startPacketDue() const { return startPacketFlag; }
    void needStartPacket() { startPacketFlag = true; }
    // A download begins: tells whether it sends the start packet; later ones do not.
    bool takeStartPacket();

private:
    LineList m_lines;
    bool fileOpenedFlag = false;
    bool startPacketFlag = false;
};

}  // namespace talvix::editor
