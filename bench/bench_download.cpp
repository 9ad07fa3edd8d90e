// Download benchmark: the real editor window sends a full table (260 entries of 20 characters)
// to the simulated device, which runs as a process of its own and echoes at once; then the
// editor's CPU while it waits out a silent device. Run: build/bin/bench_download (offscreen).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "benchutil.h"
#include "comport.h"
#include "connectbox.h"
#include "download.h"
#include "editorwindow.h"
#include "errors.h"

using Form = talvix::editor::TForm1;
using talvix::bench::cpuSeconds;
using talvix::bench::startDevice;

namespace {
void connectTo(Form& form, const QString& port) {
    talvix::control<talvix::LimitedEdit>(form.connectBox(), "Edit2")->setText(port);
    form.connectBox().Image1Click();
}

// Clicks the download picture; returns when the download has ended.
void downloadAndWait(Form& form) {
    QEventLoop loop;
    QObject::connect(&form.download(), &talvix::editor::Download::finished, &loop,
                     &QEventLoop::quit);
    form.downLoadClick();
    if (form.downloading()) loop.exec();
}
}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    talvix::setAppTitle("Talvix Vocababulary");
    int messages = 0;
    // The folder has no cfg.def or lang.def; only the download's own messages count.
    talvix::setMessageHook([&messages](const QString& kind, const QString&, const QString&) {
        if (kind == QLatin1String("message")) ++messages;
    });
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    {
        QProcess sim;
        const QString port = startDevice(sim, {"--echo"});
        Form form;
        form.show();
        connectTo(form, port);
        for (int slot = 0; slot < 260; ++slot)
            form.table().lines().put(slot, QByteArray(20, char('A' + slot % 26)));
        const int runs = 5;
        double best = 1e9, total = 0;
        for (int i = 0; i < runs; ++i) {
            form.table().needStartPacket();  // 262 packets, 261 of them awaited
            QElapsedTimer t;
            t.start();
            downloadAndWait(form);
            const double s = t.nsecsElapsed() / 1e9;
            best = std::min(best, s);
            total += s;
        }
        std::printf(
            "full table (260 x 20 characters, 262 packets), instant echo: best %.3f s, mean "
            "%.3f s, %.3f ms per packet; timeout messages: %d\n",
            best, total / runs, 1000 * total / runs / 262, messages);
        sim.kill();
        sim.waitForFinished();
    }
    {
        QProcess sim;
        const QString port = startDevice(sim, {"--never-answer"});
        Form form;
        form.show();
        connectTo(form, port);
        form.table().lines().put(0, "HELLO");
        const double c0 = cpuSeconds();
        QElapsedTimer t;
        t.start();
        downloadAndWait(form);  // the start packet waits out its second
        const double wall = t.nsecsElapsed() / 1e9;
        std::printf(
            "silent device: the download ended after %.3f s, using %.2f %% of a core while "
            "it waited\n",
            wall, 100 * (cpuSeconds() - c0) / wall);
        sim.kill();
        sim.waitForFinished();
    }
    return 0;
}
