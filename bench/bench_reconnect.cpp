// How soon the viewer follows a device that comes back: the simulated device drops its link, is
// away for a while, and comes back on a new pseudo-terminal behind the same stable name. Prints,
// for each return, the time from the device being back to its first byte painted on the screen,
// and the viewer's CPU while the device was away (it tries the name about once a second).
// Run: build/bin/bench_reconnect [returns] [seconds away]  (offscreen unless told otherwise).
// Platform file (POSIX; the simulated device on pseudo-terminals, CPU from Linux /proc).
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchutil.h"
#include "comport.h"
#include "connectbox.h"
#include "errors.h"
#include "reconnect.h"
#include "transcriptview.h"
#include "viewerwindow.h"

using Form = talvix::viewer::TForm1;

namespace {
using talvix::bench::waitUntil;
}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    talvix::setMessageHook([](const QString&, const QString&, const QString& text) {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    });
    const int returns = argc > 1 ? std::atoi(argv[1]) : 5;
    const int awayMs = (argc > 2 ? std::atoi(argv[2]) : 3) * 1000;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString link = dir.filePath(QStringLiteral("talvix-port"));

    Form form;
    form.resize(1280, 800);
    form.show();
    std::vector<double> delays, awayCpu;
    for (int i = 0; i < returns; ++i) {
        // Five bytes, the drop, and the rest once the link is back.
        QProcess sim;
        sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/talvix-sim"),
                  {"--link", link, "--drop-after", "5", "--return-after", QString::number(awayMs),
                   "--text", "Hello again", "--rate", "50"});
        if (!sim.waitForReadyRead(5000)) {
            std::printf("cannot start talvix-sim\n");
            return 1;
        }
        talvix::control<talvix::LimitedEdit>(form.connectBox(), "Edit2")->setText(link);
        form.connectBox().Image1Click();
        if (!waitUntil([&] { return form.reconnector().active(); }, 5000)) {
            std::printf("the device did not drop its link\n");
            return 1;
        }
        // Bytes still on their way when the link went are lost with it, as over the air.
        const qsizetype before = form.transcriptView().transcript().size();
        const double c0 = talvix::bench::scheduledSeconds();
        QElapsedTimer away;
        away.start();
        qint64 backAt = 0;
        QObject::connect(&sim, &QProcess::readyReadStandardError, [&] {
            while (sim.canReadLine()) {
                const QByteArray line = sim.readLine();
                const int at = line.indexOf("link back at ");
                if (at >= 0) backAt = line.mid(at + 13).split(' ').value(0).toLongLong();
            }
        });
        sim.setReadChannel(QProcess::StandardError);
        {
            // Nothing of this program wakes meanwhile: the CPU is the viewer's own.
            QEventLoop awayLoop;
            QObject::connect(&sim, &QProcess::readyReadStandardError, &awayLoop, [&] {
                if (backAt) awayLoop.quit();
            });
            QTimer::singleShot(awayMs + 5000, &awayLoop, &QEventLoop::quit);
            awayLoop.exec();
        }
        awayCpu.push_back(100 * (talvix::bench::scheduledSeconds() - c0) /
                          (away.nsecsElapsed() / 1e9));
        qint64 paintedAt = 0;
        const auto c =
            QObject::connect(&form.transcriptView(), &talvix::TranscriptView::painted, [&] {
                if (!paintedAt && form.transcriptView().transcript().size() > before)
                    paintedAt = QDateTime::currentMSecsSinceEpoch();
            });
        waitUntil([&] { return paintedAt != 0; }, 10000);
        QObject::disconnect(c);
        if (!paintedAt || !backAt) {
            std::printf("return %d: no byte after the return\n", i + 1);
            return 1;
        }
        delays.push_back(double(paintedAt - backAt) / 1000);
        std::printf(
            "return %d: first byte on screen %.3f s after the device was back; CPU while "
            "away %.3f %% of a core\n",
            i + 1, delays.back(), awayCpu.back());
        std::fflush(stdout);
        sim.kill();
        sim.waitForFinished();
        form.comPort().setConnected(false);
    }
    std::sort(delays.begin(), delays.end());
    std::printf(
        "back to first byte on screen: median %.3f s, max %.3f s (%d returns, %.0f s away "
        "each)\n",
        delays[delays.size() / 2], delays.back(), returns, awayMs / 1000.0);
    return 0;
}
