// Platform file (POSIX; memory figures from Linux /proc). What the benchmarks share: process CPU
// time and memory, and the simulated device as a process of its own (so that its work is not
// counted as the program's).
#pragma once

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "cpuclock.h"
#include "findcontrol.h"

namespace talvix::bench {

// CPU seconds in user space used by this process so far.
inline double userSeconds() {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6;
}

// CPU seconds (user and system) used by this process so far.
inline double cpuSeconds() {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

using cpuclock::scheduledSeconds;

// Words, as text to send: with a CR LF every 60 characters (lineBreaks) or none; size bytes.
inline QByteArray sampleText(qsizetype size, bool lineBreaks = true) {
    static const char words[] = "the quick brown fox jumps over a lazy dog and then ";
    QByteArray out;
    out.reserve(size + 1);
    for (int col = 0; out.size() < size;)
        for (const char* p = words; *p && out.size() < size; ++p) {
            out.append(*p);
            if (lineBreaks && ++col == 60) {
                out.append("\r\n");
                col = 0;
            }
        }
    out.truncate(size);
    return out;
}

// Runs the event loop until done() or the time is up; the loop sleeps meanwhile.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QTimer tick;  // wakes the loop to look at done() again
    tick.start(5);
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// A field of /proc/self/status in KB ("VmRSS:", "VmHWM:"); -1 where there is none.
inline long statusKb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long v = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) v = std::atol(line + n);
    std::fclose(f);
    return v;
}

// Starts talvix-sim (beside this program) with the given options; returns its port, or an empty
// text when it did not start.
inline QString startDevice(QProcess& sim, const QStringList& options) {
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/talvix-sim"), options);
    if (!sim.waitForReadyRead(5000)) return QString();
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

}  // namespace talvix::bench
