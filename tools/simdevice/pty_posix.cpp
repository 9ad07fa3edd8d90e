// Platform file: pseudo-terminals on Linux and other POSIX systems.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include "pty.h"

namespace talvix::sim::pty {

int openMaster(QString* slavePath, QString* error) {
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
        if (error) *error = QString::fromLocal8Bit(strerror(errno));
        if (fd >= 0) ::close(fd);
        return -1;
    }
    const char* name = ptsname(fd);
    if (!name) {
        if (error) *error = QString::fromLocal8Bit(strerror(errno));
        ::close(fd);
        return -1;
    }
    *slavePath = QString::fromLocal8Bit(name);
    // Raw line settings, so that bytes pass unchanged even before a program sets its own.
    struct termios t;
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // Open and close the slave once: from then on the master reports a hang-up exactly while no
    // program holds the port (before the first open it reports none).
    const int slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave >= 0) ::close(slave);
    return fd;
}

namespace {
int g_terminatePipe[2] = {-1, -1};
void onTerminate(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_terminatePipe[1], &c, 1);
}
}  // namespace

void quitOnTerminate() {
    if (g_terminatePipe[0] >= 0 || ::pipe(g_terminatePipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_terminatePipe[0], QSocketNotifier::Read,
                                         QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool renameOver(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void closeMaster(int fd) {
    if (fd >= 0) ::close(fd);
}

bool peerOpen(int fd) {
    struct pollfd p {
        fd, POLLOUT, 0
    };
    if (poll(&p, 1, 0) < 0) return false;
    return !(p.revents & POLLHUP);
}

qint64 writeSome(int fd, const char* data, qint64 count) {
    const ssize_t n = ::write(fd, data, size_t(count));
    return n < 0 ? 0 : qint64(n);
}

qint64 readSome(int fd, QByteArray* out) {
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) return errno == EAGAIN ? 0 : -1;
    out->append(buf, int(n));
    return qint64(n);
}

}  // namespace talvix::sim::pty
