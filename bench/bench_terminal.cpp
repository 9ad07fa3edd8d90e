// The viewer against a plain terminal on the same stream: CPU as a share of one core of the
// viewer (this process, its window shown and connected) and of `xterm -e cat` (xterm and its
// cat), each fed by a simulated device of its own with the same text at the same rate: idle, a
// person spelling (10 bytes/s) and the line rate (3840 bytes/s). Each side has an X server of
// its own (Xvfb), whose CPU is shown too: xterm leaves the drawing of its glyphs to the server,
// Qt draws them itself and hands the server finished pixels, so only the sum compares like with
// like. Needs Xvfb and xterm: bench/bench_terminal.sh installs them where they are missing.
// Platform file (POSIX; process CPU from Linux /proc).
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "benchutil.h"
#include "connectbox.h"
#include "errors.h"
#include "transcriptview.h"
#include "viewerwindow.h"

using Form = talvix::viewer::TForm1;

namespace {

// Sleeps on the event loop for a while; nothing polls meanwhile.
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU seconds used so far by a process, all its threads, and the processes it started, as the
// scheduler counts them (see scheduledSeconds()).
double processTreeSeconds(qint64 root, bool withChildren = true) {
    double total = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& p : pids) {
        bool ok = false;
        const qint64 pid = p.toLongLong(&ok);
        if (!ok) continue;
        if (pid != root) {
            if (!withChildren) continue;
            QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray stat = f.readAll();
            // The parent follows the command name, which is in parentheses and may hold spaces.
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (fields.size() < 2 || fields[1].toLongLong() != root) continue;
        }
        total += talvix::bench::scheduledSeconds(pid);
    }
    return total;
}

struct Device {
    QProcess sim;
    QString port;
    Device(const QString& textFile, int rate) {
        QStringList options{"--rate", QString::number(rate)};
        if (textFile.isEmpty())
            options << "--echo";  // connected, sends nothing
        else
            options << "--repeat"
                    << "--file" << textFile;
        port = talvix::bench::startDevice(sim, options);
    }
    ~Device() {
        sim.kill();
        sim.waitForFinished();
    }
};

struct Figures {
    double viewer = 0, terminal = 0;
    double viewerUser = 0;  // of which in user space
    double viewerServer = 0, terminalServer = 0;
};

// An X server of its own (Xvfb) on a free display; its number once started, else -1.
struct XServer {
    QProcess proc;
    int display = -1;
    XServer() {
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -displayfd 1: the server picks a free display and writes its number to fd 1.
        proc.start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-screen", "0", "1400x1000x24", "-nolisten", "tcp"});
        if (proc.waitForReadyRead(10000)) display = proc.readLine().trimmed().toInt();
    }
    ~XServer() {
        proc.terminate();
        proc.waitForFinished(3000);
    }
    QString name() const { return QStringLiteral(":%1").arg(display); }
};

// One phase: a fresh device for each side, both connected, then CPU over the given seconds.
Figures measure(Form& form, const XServer& viewerServer, const XServer& terminalServer,
                const QString& textFile, int rate, int seconds) {
    Device forViewer(textFile, rate), forTerminal(textFile, rate);
    if (forViewer.port.isEmpty() || forTerminal.port.isEmpty()) {
        std::printf("cannot start talvix-sim\n");
        std::exit(1);
    }
    talvix::control<talvix::LimitedEdit>(form.connectBox(), "Edit2")->setText(forViewer.port);
    form.connectBox().Image1Click();
    QProcess xterm;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), terminalServer.name());
    xterm.setProcessEnvironment(env);
    xterm.start(QStringLiteral("xterm"),
                {"-fa", "Liberation Mono", "-fs", "35", "-geometry", "40x14+0+0", "-e", "sh", "-c",
                 "stty raw -echo <\"$0\" && exec cat \"$0\"", forTerminal.port});
    if (!xterm.waitForStarted(5000)) {
        std::printf("cannot start xterm\n");
        std::exit(1);
    }
    pause(2000);  // both sides running, start-up over
    const qint64 self = QCoreApplication::applicationPid();
    const qint64 xs = viewerServer.proc.processId(), ts = terminalServer.proc.processId();
    // The viewer's count is of this process alone: the simulated devices, the servers and xterm
    // are its children. Reading /proc costs this process a little, so the viewer's count is
    // read innermost.
    const double ts0 = processTreeSeconds(ts, false), xs0 = processTreeSeconds(xs, false);
    const double t0 = processTreeSeconds(xterm.processId());
    const double v0 = processTreeSeconds(self, false), u0 = talvix::bench::userSeconds();
    QElapsedTimer wall;
    wall.start();
    pause(seconds * 1000);
    const double u1 = talvix::bench::userSeconds(), v1 = processTreeSeconds(self, false);
    const double secs = wall.nsecsElapsed() / 1e9;
    const double t1 = processTreeSeconds(xterm.processId());
    const double xs1 = processTreeSeconds(xs, false), ts1 = processTreeSeconds(ts, false);
    auto share = [secs](double a, double b) { return 100 * (b - a) / secs; };
    Figures f{share(v0, v1), share(t0, t1), share(u0, u1), share(xs0, xs1), share(ts0, ts1)};
    xterm.terminate();
    xterm.waitForFinished(3000);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    // Two servers, started before the application so that it opens its windows on the first.
    XServer viewerServer, terminalServer;
    if (viewerServer.display < 0 || terminalServer.display < 0) {
        std::printf("cannot start Xvfb\n");
        return 1;
    }
    qputenv("DISPLAY", viewerServer.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    talvix::setMessageHook([](const QString&, const QString&, const QString& text) {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    });
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QFile text(dir.filePath(QStringLiteral("stream.txt")));
    text.open(QIODevice::WriteOnly);
    text.write(talvix::bench::sampleText(3840 * 60));
    text.close();

    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 2;
    const int only = argc > 3 ? std::atoi(argv[3]) : -1;  // one phase: 0 idle, 1 person, 2 line
    Form form;
    // As shown maximised on a 1300 x 900 desktop (a window manager would do that).
    form.setGeometry(0, 0, 1300, 900);
    form.show();
    pause(500);
    struct Phase {
        const char* name;
        int rate;
        bool idle;
    };
    const Phase phases[] = {
        {"idle, connected", 10, true},
        {"a person spelling, 10 bytes/s", 10, false},
        {"line rate, 3840 bytes/s", 3840, false},
    };
    std::printf(
        "CPU as a share of one core over %d s: the program alone, and with its X server\n"
        "  viewer: this process; terminal: xterm -fs 35 with its cat\n",
        seconds);
    auto ratio = [](double a, double b) {
        return b > 0 ? QString::number(a / b, 'f', 2)
                     : QString::fromLatin1(a > 0 ? "above (terminal 0)" : "1.00 (both 0)");
    };
    for (const Phase& p : phases) {
        if (only >= 0 && &p != &phases[only]) continue;
        for (int run = 0; run < runs; ++run) {
            const Figures f = measure(form, viewerServer, terminalServer,
                                      p.idle ? QString() : text.fileName(), p.rate, seconds);
            std::printf(
                "  %-30s run %d\n"
                "    alone:       viewer %5.2f %% (user %.2f), terminal %5.2f %%, ratio %s\n"
                "    with server: viewer %5.2f %%, terminal %5.2f %%, ratio %s\n",
                p.name, run + 1, f.viewer, f.viewerUser, f.terminal,
                qPrintable(ratio(f.viewer, f.terminal)), f.viewer + f.viewerServer,
                f.terminal + f.terminalServer,
                qPrintable(ratio(f.viewer + f.viewerServer, f.terminal + f.terminalServer)));
            std::fflush(stdout);
        }
    }
    return 0;
}
