// Platform file (Linux /proc). The CPU time of a process as the scheduler counts it, for the
// benchmarks and the speech check.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace talvix::cpuclock {

// CPU seconds used by all threads of a process (this one by default) so far, as the scheduler
// counts them in nanoseconds (Linux /proc/PID/task/*/schedstat): exact where a program runs for
// well under a clock tick now and then, which getrusage misses or overcounts. 0 where there is
// no such file.
inline double scheduledSeconds(qint64 pid = -1) {
    double total = 0;
    const QString tasks =
        pid < 0 ? QStringLiteral("/proc/self/task") : QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& t : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + QLatin1Char('/') + t + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().split(' ').value(0).toLongLong() / 1e9;
    }
    return total;
}

}  // namespace talvix::cpuclock
