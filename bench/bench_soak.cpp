// Soak: the simulated device types at the line rate (3840 bytes/s) into the real viewer for a
// while (default 600 s; first argument in seconds). Prints the resident memory every 30 s next to
// the transcript's own size: apart from the transcript, memory should stay flat.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>

#include "benchutil.h"
#include "comport.h"
#include "connectbox.h"
#include "errors.h"
#include "transcriptview.h"
#include "viewerwindow.h"

namespace {
// Reads the named field of the process status through talvix::bench::statusKb; the value is
// printed as KB in the table below.
long rssKb() { return talvix::bench::statusKb("VmRSS:"); }
}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    talvix::setAppTitle("Talvix PC");
    talvix::setMessageHook([](const QString&, const QString&, const QString& t) {
        // Message boxes whose text starts with "Cannot open file" are dropped; every other box
        // text goes to stderr.
        if (!t.startsWith("Cannot open file")) std::fprintf(stderr, "box: %s\n", qPrintable(t));
    });
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    QTemporaryFile text;
    text.open();
    static const char words[] = "I would like to go outside now, please open the window. ";
    QByteArray chunk;
    // Builds text until it holds at least 3840 * (seconds + 10) bytes: for the default 600 s that
    // is 2,342,400 bytes, ten seconds more than the run consumes. A CR LF follows every second
    // sentence (odd i).
    for (int i = 0; chunk.size() < 3840 * (seconds + 10); ++i) {
        chunk.append(words);
        if (i % 2) chunk.append("\r\n");
    }
    text.write(chunk);
    text.flush();
    QProcess sim;
    const QString port =
        talvix::bench::startDevice(sim, {"--rate", "3840", "--file", text.fileName()});
    // An empty port means the device could not be started; the program exits with 1 before any
    // window exists.
    if (port.isEmpty()) return 1;

    talvix::viewer::TForm1 form;
    form.resize(1280, 800);
    form.show();
    talvix::control<talvix::LimitedEdit>(form.connectBox(), "Edit2")->setText(port);
    form.connectBox().Image1Click();
    // The baseline is taken after connecting. The last column subtracts it and the transcript's
    // size in whole KB, so memory that grows apart from the transcript shows up there.
    const long startRss = rssKb();
    std::printf("  time   transcript   RSS (KB)   RSS - start - transcript (KB)\n");
    QElapsedTimer t;
    t.start();
    auto sample = [&] {
        const long rss = rssKb();
        const long transcriptKb = long(form.transcriptView().transcript().size() / 1024);
        std::printf("%5llds %10lld B %10ld %12ld\n", static_cast<long long>(t.elapsed() / 1000),
                    static_cast<long long>(form.transcriptView().transcript().size()), rss,
                    rss - startRss - transcriptKb);
        std::fflush(stdout);
    };
    QTimer every;
    QObject::connect(&every, &QTimer::timeout, sample);
    every.start(30000);
    // The final sample comes from this single shot, then app.exec() returns. The 30 s timer and
    // this single shot both fire only inside that event loop.
    QTimer::singleShot(seconds * 1000, &app, [&] {
        sample();
        app.quit();
    });
    app.exec();
    sim.kill();
    sim.waitForFinished();
    return 0;
}
