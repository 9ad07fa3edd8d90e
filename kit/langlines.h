// The lines of lang.def after line 30, the last one the first programs read: the texts of the
// features added since, all numbered here. Each has built-in English, shown where its line is
// missing or empty, so that a lang.def written for the first programs still works. A new text
// takes the next free number here and a row in the README's table of lang.def lines.
#pragma once

#include <QString>

#include "linelist.h"

namespace talvix {

namespace langline {
enum : int {
    // The viewer's status line. %1 is the port's name, %2 the time the link was lost.
    StatusNotConnected = 31,
    StatusConnected = 32,
    StatusLinkLost = 33,
    // The viewer's File menu: the Speak command, and its tooltip where no engine speaks.
    MenuSpeak = 34,
    SpeakUnavailable = 35,
    // The editor's download progress: %1 the entry ("B3"), %2 the packet, %3 the packets; the
    // start and end packets have no entry (%1 and %2 of the second text are packet and packets).
    DownloadEntry = 36,
    DownloadPacket = 37,
    DownloadStop = 38,
    // The first number not yet taken.
    End = 39,
};
}  // namespace langline

// Built-in English of a line from 31 on; empty for other lines.
QString builtInText(int line);
// The text of a line from 31 on: lang.def's where it has one, else the built-in text.
QString langTextOr(const LineList& lang, int line);
// A text with %1, %2 ... replaced by the given values, each once and as it stands. A translation
// that leaves a mark out, or repeats one, does no harm.
QString fillIn(QString text, const QStringList& values);

}  // namespace talvix
