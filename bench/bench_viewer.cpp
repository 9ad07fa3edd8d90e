// Viewer benchmark: the real main window, fed by the simulated device over a pseudo-terminal.
// Prints ingest throughput for two kinds of text at three transcript sizes, memory, byte-to-
// screen delay and CPU use at the line rate. Run: build/bin/bench_viewer (offscreen).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "benchutil.h"
#include "comport.h"
#include "connectbox.h"
#include "errors.h"
#include "simdevice/simdevice.h"
#include "transcriptview.h"
#include "viewerwindow.h"

using talvix::sim::SimDevice;
using Form = talvix::viewer::TForm1;

namespace {

// Sleeps in processEvents until done() holds or timeoutMs passes. The tick timer wakes the loop at
// least every tickMs, so both checks run even when no other event arrives. It does not report
// which of the two ended the wait; callers look again themselves.
void waitFor(const std::function<bool()>& done, int timeoutMs = 600000, int tickMs = 5) {
    QElapsedTimer t;
    t.start();
    QTimer tick;  // wakes the wait to look at done() again; the wait itself sleeps
    tick.start(tickMs);
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

long rssKb(const char* field) { return talvix::bench::statusKb(field); }
using talvix::bench::cpuSeconds;

// A fresh window connected to an in-process SimDevice. The device must be open before its
// portPath() goes into Edit2 and Image1Click() connects.
struct Session {
    Form form;
    SimDevice dev;
    Session() {
        form.resize(1280, 800);
        form.show();
        dev.open();
        talvix::control<talvix::LimitedEdit>(form.connectBox(), "Edit2")->setText(dev.portPath());
        form.connectBox().Image1Click();
    }
    // Puts bytes straight into the transcript view, with no device, so a run starts at a given
    // transcript size; endReceive() closes the batch.
    void prefill(const QByteArray& text) {
        for (char c : text) form.transcriptView().receive(uchar(c));
        form.transcriptView().endReceive();
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    talvix::setAppTitle("Talvix PC");
    talvix::setMessageHook([](const QString&, const QString&, const QString& text) {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    });
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // 2 MiB, 2,097,152 bytes per ingest run.
    const qsizetype burst = 2 * 1024 * 1024;
    const long startRss = rssKb("VmRSS:");

    // Matches one part name exactly; any other non-empty value runs nothing.
    const QByteArray only = qgetenv("BENCH_ONLY");  // ingest, delay, cpu; empty runs all
    auto part = [&only](const char* name) { return only.isEmpty() || only == name; };
    if (part("ingest")) {
        std::printf("ingest while the device sends as fast as it can (%lld bytes per run)\n",
                    static_cast<long long>(burst));
        for (bool lines : {true, false}) {
            double base = 0;
            // Zero comes first, so base holds that run's throughput before the larger transcripts
            // are compared with it: for example, 10 MB/s at 0 MB and 8 MB/s at 10 MB prints 80 %.
            for (qsizetype pre : {qsizetype(0), qsizetype(1) << 20, qsizetype(10) << 20}) {
                Session s;
                s.prefill(talvix::bench::sampleText(pre, lines));
                const QByteArray text = talvix::bench::sampleText(burst, lines);
                QElapsedTimer t;
                t.start();
                s.dev.send(text);
                // Ends once the transcript holds the prefill plus the whole burst, or after the
                // default 600 s.
                waitFor([&] { return s.form.transcriptView().transcript().size() >= pre + burst; });
                const double secs = t.nsecsElapsed() / 1e9;
                // Decimal megabytes; the line-rate multiple is bytes per second over 3840, so 3.84
                // MB/s prints as 1000 x.
                const double mbps = burst / secs / 1e6;
                if (pre == 0) base = mbps;
                std::printf(
                    "  %-14s transcript %5.1f MB: %7.2f MB/s (%.0f x line rate, %3.0f %% of 0 "
                    "MB)\n",
                    lines ? "60-char lines" : "no breaks", pre / 1048576.0, mbps, mbps * 1e6 / 3840,
                    100 * mbps / base);
                // True only for the last run of both loops, so memory is printed once. VmHWM is
                // the peak resident size.
                if (pre == (qsizetype(10) << 20) && !lines)
                    std::printf(
                        "  memory at 10 MB: VmHWM %ld KB, %ld KB above start-up RSS %ld KB\n",
                        rssKb("VmHWM:"), rssKb("VmHWM:") - startRss, startRss);
            }
        }
    }

    if (part("delay")) {
        Session s;
        s.prefill(talvix::bench::sampleText(1 << 20, false));
        std::vector<double> delays;
        for (int i = 0; i < 60; ++i) {
            // The delay is the time from the send until paintCount() rises past its value before
            // the send. If no paint comes, the wait ends at 5000 ms and that value is recorded.
            const quint64 paints = s.form.transcriptView().paintCount();
            QElapsedTimer t;
            t.start();
            s.dev.send("x");
            waitFor([&] { return s.form.transcriptView().paintCount() > paints; }, 5000);
            delays.push_back(t.nsecsElapsed() / 1e6);
            QTimer wait;
            // Spaces the sends at least 30 ms apart, counted from each send's start.
            waitFor([&] { return t.elapsed() > 30; });
        }
        std::sort(delays.begin(), delays.end());
        // With 60 samples, the median is index 30 and the 95th is index 57.
        std::printf(
            "byte written to character painted: median %.2f ms, 95th %.2f ms, max %.2f ms\n",
            delays[delays.size() / 2], delays[delays.size() * 95 / 100], delays.back());
    }

    if (part("cpu")) {
        // The device runs as a process of its own, so the figures are the viewer's alone.
        const int seconds = 10;
        QTemporaryFile textFile;
        textFile.open();
        textFile.write(talvix::bench::sampleText(3840 * seconds, true));
        textFile.flush();
        QProcess sim;
        const QString port =
            talvix::bench::startDevice(sim, {"--rate", "3840", "--file", textFile.fileName()});
        if (port.isEmpty()) {
            std::printf("cannot start talvix-sim\n");
            return 1;
        }
        Form form;
        form.resize(1280, 800);
        form.show();
        // An always-false condition just runs the event loop for the timeout. It lets the shown
        // window settle for 500 ms, then measures idle CPU over 3000 ms. The 100 ms tick wakes the
        // wait less often, so less of the wait's own CPU is counted.
        waitFor([] { return false; }, 500);
        double c0 = cpuSeconds();
        QElapsedTimer t;
        t.start();
        waitFor([] { return false; }, 3000, 100);
        std::printf("CPU while shown and idle: %.2f %% of a core\n",
                    100 * (cpuSeconds() - c0) / (t.nsecsElapsed() / 1e9));
        talvix::control<talvix::LimitedEdit>(form.connectBox(), "Edit2")->setText(port);
        form.connectBox().Image1Click();
        // Measure the middle of the stream: the device waits for the port to open, then sends.
        waitFor([&] { return form.transcriptView().transcript().size() > 3840; });
        const qsizetype startSize = form.transcriptView().transcript().size();
        const quint64 startPaints = form.transcriptView().paintCount();
        c0 = cpuSeconds();
        t.start();
        // Stops at 3840 * 9 = 34,560 bytes, short of the file's 38,400, so the whole measured span
        // falls while the device is still sending.
        waitFor([&] { return form.transcriptView().transcript().size() >= 3840 * (seconds - 1); },
                60000, 100);
        const double wall = t.nsecsElapsed() / 1e9;
        // The rate is the bytes received since startSize divided by the wall time, and repaints
        // are counted the same way.
        std::printf(
            "CPU at the line rate (%.0f bytes/s over %.1f s, %.0f repaints/s): %.2f %% of a "
            "core\n",
            (form.transcriptView().transcript().size() - startSize) / wall, wall,
            (form.transcriptView().paintCount() - startPaints) / wall,
            100 * (cpuSeconds() - c0) / wall);
        sim.kill();
        sim.waitForFinished();
    }
    return 0;
}
