// The viewer's speech end to end, on the real engine and a real sound server: the simulated
// device spells phrases while speech is on, and the sound server's sink is recorded meanwhile.
// Checks that sound came out after each phrase ended and none while it was being spelled, and
// prints the time from a phrase's last byte to its first sound and the viewer's CPU meanwhile
// (this process: the viewer, and the simulated device, which spells a byte now and then).
// Run by speech_check.sh, which starts a PulseAudio server of its own with a null sink.
// Usage: speech_check SINK [phrases]
// Platform file (POSIX: pseudo-terminals; Linux: CPU from /proc).
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "comport.h"
#include "connectbox.h"
#include "cpuclock.h"
#include "errors.h"
#include "findcontrol.h"
#include "simdevice/simdevice.h"
#include "speech.h"
#include "transcriptview.h"
#include "viewerwindow.h"

namespace {
constexpr int kRate = 16000;  // samples a second, mono, 16 bit
constexpr int kWindow = kRate / 100;
constexpr int kLoud = 400;  // a sample above this in a 10 ms window is sound, not silence

void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: speech_check SINK [phrases]\n");
        return 2;
    }
    const QString sink = QString::fromLocal8Bit(argv[1]);
    const int phrases = argc > 2 ? std::atoi(argv[2]) : 1;
    talvix::setMessageHook([](const QString&, const QString&, const QString& text) {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    });
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    talvix::writeFileAtomic(QStringLiteral("cfg.def"), "\r\n\r\n\r\n1");  // speech on

    talvix::viewer::TForm1 form;
    form.resize(1280, 800);  // as maximised on a small screen
    form.show();
    if (!form.speech().isOn()) {
        std::printf("FAIL: speech did not come on (engine \"%s\")\n",
                    qPrintable(talvix::viewer::Speech::engineName()));
        return 1;
    }

    // The engine starts on a thread of its own; the display goes on meanwhile. The longest
    // the event loop went without running a 10 ms timer shows that.
    {
        QElapsedTimer started, sinceTick;
        started.start();
        sinceTick.start();
        qint64 longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { longest = std::max(longest, sinceTick.restart()); });
        tick.start(10);
        QEventLoop ready;
        QObject::connect(&form.speech(), &talvix::viewer::Speech::ready, &ready, &QEventLoop::quit);
        QObject::connect(&form.speech(), &talvix::viewer::Speech::failed, &ready,
                         &QEventLoop::quit);
        QTimer::singleShot(60000, &ready, &QEventLoop::quit);
        ready.exec();
        if (!form.speech().isOn()) {
            std::printf("FAIL: the speech engine did not start\n");
            return 1;
        }
        std::printf(
            "engine started in %.2f s; the event loop was never held up longer than %lld "
            "ms meanwhile\n",
            started.nsecsElapsed() / 1e9, static_cast<long long>(longest));
    }

    // The sink's monitor, recorded from now on; its samples are counted from this moment.
    QProcess rec;
    QByteArray audio;
    QObject::connect(&rec, &QProcess::readyReadStandardOutput,
                     [&] { audio += rec.readAllStandardOutput(); });
    rec.start(QStringLiteral("parec"), {"-d", sink + QStringLiteral(".monitor"), "--format=s16le",
                                        "--rate=16000", "--channels=1", "--latency-msec=10"});
    if (!rec.waitForStarted(5000)) {
        std::printf("FAIL: parec did not start\n");
        return 1;
    }
    QElapsedTimer clock;  // the recording's time
    clock.start();
    auto soundAt = [&](double fromS, double toS) {  // the first loud moment in [from, to), or -1
        const qsizetype n = audio.size() / 2;
        const auto* s = reinterpret_cast<const qint16*>(audio.constData());
        for (qsizetype w = qsizetype(fromS * kRate); w + kWindow <= n && w < toS * kRate;
             w += kWindow)
            for (int i = 0; i < kWindow; ++i)
                if (std::abs(s[w + i]) > kLoud) return double(w) / kRate;
        return -1.0;
    };
    auto loudSeconds = [&](double fromS) {
        const qsizetype n = audio.size() / 2;
        const auto* s = reinterpret_cast<const qint16*>(audio.constData());
        int loud = 0;
        for (qsizetype w = qsizetype(fromS * kRate); w + kWindow <= n; w += kWindow)
            for (int i = 0; i < kWindow; ++i)
                if (std::abs(s[w + i]) > kLoud) {
                    ++loud;
                    break;
                }
        return loud / 100.0;
    };
    pause(1000);  // the recording runs

    talvix::sim::SimDevice dev;
    if (!dev.open()) return 1;
    dev.setRate(10);  // a person spelling
    talvix::control<talvix::LimitedEdit>(form.connectBox(), "Edit2")->setText(dev.portPath());
    form.connectBox().Image1Click();
    int failures = 0;
    double latencySum = 0, latencyMax = 0, cpuSum = 0, busySum = 0;
    const QByteArray phrase = "Hello, a cup of tea please.";
    for (int p = 0; p < phrases; ++p) {
        const qsizetype want = form.transcriptView().transcript().size() + phrase.size();
        const double spellStart = clock.nsecsElapsed() / 1e9;
        const double cpu0 = talvix::cpuclock::scheduledSeconds();
        dev.send(phrase);
        QEventLoop spelled;  // until the phrase's last byte is on the screen; nothing polls
        QObject::connect(&form.transcriptView(), &talvix::TranscriptView::painted, &spelled, [&] {
            if (form.transcriptView().transcript().size() >= want) spelled.quit();
        });
        QTimer::singleShot(20000, &spelled, &QEventLoop::quit);
        spelled.exec();
        const double lastByte = clock.nsecsElapsed() / 1e9;
        QEventLoop spoken;
        QObject::connect(&form.speech(), &talvix::viewer::Speech::allSpoken, &spoken,
                         &QEventLoop::quit);
        QTimer::singleShot(20000, &spoken, &QEventLoop::quit);
        spoken.exec();
        pause(500);  // the last samples reach the recording
        const double cpu = talvix::cpuclock::scheduledSeconds() - cpu0;
        const double end = clock.nsecsElapsed() / 1e9;
        // The recording started a little after its clock: a sample's moment is its time in the
        // recording plus that delay, which is how far the recording is behind the clock now.
        audio += rec.readAllStandardOutput();
        const double delay = std::max(0.0, end - double(audio.size() / 2) / kRate);
        // While the phrase was being spelled: silence (a little slack for the recording's own
        // delay at the start).
        const double early = soundAt(spellStart + 0.1 - delay, lastByte - delay);
        const double firstSample = soundAt(lastByte - delay, end);
        const double first = firstSample < 0 ? -1 : firstSample + delay;
        const double loud = loudSeconds(lastByte - delay);
        if (early >= 0) {
            std::printf("FAIL: phrase %d: sound %.2f s before its last byte\n", p + 1,
                        lastByte - early);
            ++failures;
        }
        if (first < 0 || loud < 0.3 || loud > 10) {
            std::printf("FAIL: phrase %d: %.2f s of sound after its last byte\n", p + 1, loud);
            ++failures;
            continue;
        }
        latencySum += first - lastByte;
        latencyMax = std::max(latencyMax, first - lastByte);
        cpuSum += cpu;
        busySum += end - spellStart;
        std::printf(
            "phrase %d: spelled in %.2f s; first sound %.3f s after its last byte; %.2f s "
            "of sound; viewer CPU %.2f %% of a core\n",
            p + 1, lastByte - spellStart, first - lastByte, loud, 100 * cpu / (end - spellStart));
        std::fflush(stdout);
    }
    rec.terminate();
    rec.waitForFinished(3000);
    if (failures == 0 && phrases > 1)
        std::printf(
            "last byte to first sound: mean %.3f s, max %.3f s; viewer CPU while spelling "
            "and speaking: %.2f %% of a core\n",
            latencySum / phrases, latencyMax, 100 * cpuSum / busySum);
    return failures == 0 ? 0 : 1;
}
