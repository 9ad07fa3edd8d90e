// Pseudo-terminal access for the simulated device (platform file: POSIX only).
#pragma once

#include <QByteArray>
#include <QString>

namespace talvix::sim::pty {

// Opens a master whose slave path goes to *slavePath; returns the descriptor or -1.
int openMaster(QString* slavePath, QString* error);
void closeMaster(int fd);
// True while some program has the slave side open.
bool peerOpen(int fd);
// Non-blocking write; returns bytes written (0 when the link is full).
qint64 writeSome(int fd, const char* data, qint64 count);
// Ends the application's event loop when the process is asked to end (SIGTERM, SIGINT), so
// that the device tidies up after itself (its stable link) as it ends.
void quitOnTerminate();
// Renames from over to (replacing to at once); false when that fails.
bool renameOver(const QString& from, const QString& to);
// Non-blocking read of what is there; -1 when no program holds the slave.
qint64 readSome(int fd, QByteArray* out);

}  // namespace talvix::sim::pty
