// Sharing benchmark: the real viewer window, fed by the simulated device at the line rate, with
// sharing off and then shared with 1, 10 and 50 readers. Prints the CPU that sharing adds to the
// viewer and the delay from a byte reaching the viewer to each reader having it (p50, p99).
// The readers are a second process (this program with --readers), so their work is not counted.
// Run: build/bin/bench_share (offscreen).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "benchutil.h"
#include "comport.h"
#include "connectbox.h"
#include "errors.h"
#include "shareserver.h"
#include "transcriptview.h"
#include "viewerwindow.h"

using Form = talvix::viewer::TForm1;

namespace {

constexpr int kRate = 3840;  // bytes a second: the line rate
constexpr int kSeconds = 10;

qint64 nowNs() {
    // The same clock in both processes.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

using talvix::bench::waitUntil;

// The readers' process: N readers of the page; each message's end offset and time, written to
// the file when it is told to stop (a line on its standard input).
int runReaders(int n, const QString& url, const QString& out) {
    std::vector<std::unique_ptr<QWebSocket>> readers;
    QByteArray log;
    for (int i = 0; i < n; ++i) {
        auto ws = std::make_unique<QWebSocket>();
        QObject::connect(ws.get(), &QWebSocket::textMessageReceived, [&log, i](const QString& m) {
            const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object();
            const qint64 end = o.value(QStringLiteral("at")).toInteger() +
                               o.value(QStringLiteral("text")).toString().size();
            log += QByteArray::number(i) + ' ' + QByteArray::number(end) + ' ' +
                   QByteArray::number(nowNs()) + '\n';
        });
        ws->open(QUrl(url));
        readers.push_back(std::move(ws));
    }
    QSocketNotifier stop(0, QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, [&] {
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        f.write(log);
        f.close();
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

struct Figures {
    double cpu = 0;  // % of a core
    double p50 = 0, p99 = 0;
    qsizetype delays = 0;
};

Figures measure(int readers) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    const QByteArray code = "BenchmarkCode0123456789";
    QFile cfg(QStringLiteral("cfg.def"));
    cfg.open(QIODevice::WriteOnly);
    cfg.write("\r\n\r\n\r\n\r\n" + QByteArray(readers ? "1" : "0") + "\r\n" +
              QByteArray::number(port) + "\r\n" + code);
    cfg.close();

    QTemporaryFile textFile;
    textFile.open();
    textFile.write(talvix::bench::sampleText(kRate * (kSeconds + 3)));
    textFile.flush();
    QProcess sim;
    const QString device = talvix::bench::startDevice(
        sim, {"--rate", QString::number(kRate), "--file", textFile.fileName()});
    Form form;
    form.resize(1280, 800);
    form.show();
    QProcess reader;
    const QString log = dir.filePath(QStringLiteral("readers.log"));
    if (readers) {
        reader.start(
            QCoreApplication::applicationFilePath(),
            {"--readers", QString::number(readers),
             QStringLiteral("ws://127.0.0.1:%1/%2/stream").arg(port).arg(QLatin1String(code)),
             log});
        waitUntil([&] { return form.shareServer().readerCount() == readers; }, 10000);
    }
    // When each byte reached the viewer: after its handler ran.
    std::vector<std::pair<qsizetype, qint64>> arrivals;
    QObject::connect(&form.comPort(), &talvix::ComPort::rxChar, &form, [&] {
        arrivals.emplace_back(form.transcriptView().transcript().size(), nowNs());
    });
    talvix::control<talvix::LimitedEdit>(form.connectBox(), "Edit2")->setText(device);
    form.connectBox().Image1Click();
    waitUntil([&] { return form.transcriptView().transcript().size() > kRate; }, 20000);
    const double c0 = talvix::bench::scheduledSeconds();
    QElapsedTimer t;
    t.start();
    waitUntil([&] { return form.transcriptView().transcript().size() >= kRate * kSeconds; }, 60000);
    Figures f;
    f.cpu = 100 * (talvix::bench::scheduledSeconds() - c0) / (t.nsecsElapsed() / 1e9);
    sim.kill();
    sim.waitForFinished();
    if (!readers) return f;
    waitUntil([] { return false; }, 300);  // the last changes go out
    reader.write("stop\n");
    reader.waitForFinished(10000);
    QFile in(log);
    in.open(QIODevice::ReadOnly);
    // For each reader's message, every byte it brought: from the byte's arrival at the viewer
    // (the end of the read that brought it) to the message's arrival at the reader. The first
    // message of each reader, the transcript so far, is left out.
    std::vector<double> delays;
    std::vector<qsizetype> held(size_t(readers), -1);
    for (const QByteArray& line : in.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3) continue;
        const size_t who = size_t(parts[0].toInt());
        const qsizetype end = parts[1].toLongLong();
        const qint64 at = parts[2].toLongLong();
        const qsizetype from = held[who];
        held[who] = end;
        if (from < 0) continue;
        qsizetype before = from;
        auto it =
            std::upper_bound(arrivals.begin(), arrivals.end(), std::make_pair(from, LLONG_MAX));
        for (; it != arrivals.end() && it->first <= end; ++it) {
            for (qsizetype b = before; b < it->first; ++b)
                delays.push_back((at - it->second) / 1e6);
            before = it->first;
        }
    }
    std::sort(delays.begin(), delays.end());
    f.delays = qsizetype(delays.size());
    if (!delays.empty()) {
        f.p50 = delays[delays.size() / 2];
        f.p99 = delays[std::min(delays.size() - 1, delays.size() * 99 / 100)];
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && QByteArray(argv[1]) == "--readers") {
        QCoreApplication app(argc, argv);
        return runReaders(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    talvix::setAppTitle("Talvix PC");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    talvix::setMessageHook([](const QString&, const QString&, const QString& text) {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    });
    std::printf("the viewer at the line rate (%d bytes/s) for %d s\n", kRate, kSeconds);
    // Two rounds, alternating, so that what else the machine does falls on all alike; the
    // figures are the rounds' means.
    const int counts[] = {0, 1, 10, 50};
    std::map<int, std::vector<Figures>> runs;
    for (int round = 0; round < 2; ++round)
        for (int n : counts) runs[n].push_back(measure(n));
    auto mean = [&](int n, double Figures::*field) {
        double sum = 0;
        for (const Figures& f : runs[n]) sum += f.*field;
        return sum / runs[n].size();
    };
    const double off = mean(0, &Figures::cpu);
    std::printf("  sharing off:  CPU %.2f %% of a core (rounds: %.2f, %.2f)\n", off, runs[0][0].cpu,
                runs[0][1].cpu);
    for (int n : {1, 10, 50}) {
        std::printf(
            "  %2d reader%s:  CPU %.2f %% of a core (%+.2f over off; rounds %.2f, %.2f); "
            "byte to reader p50 %.1f ms, p99 %.1f ms (%lld byte arrivals a round)\n",
            n, n == 1 ? " " : "s", mean(n, &Figures::cpu), mean(n, &Figures::cpu) - off,
            runs[n][0].cpu, runs[n][1].cpu, mean(n, &Figures::p50), mean(n, &Figures::p99),
            static_cast<long long>(runs[n][0].delays));
    }
    return 0;
}
