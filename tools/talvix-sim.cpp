// talvix-sim: a simulated Talvix device on a pseudo-terminal. Prints the port to give to
// Connect, then spells text from --text, --file or standard input.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

#include "errors.h"
#include "linelist.h"
#include "settingslines.h"
#include "simdevice/pty.h"
#include "simdevice/simdevice.h"

using talvix::sim::SimDevice;

namespace {

// What the command line asks for.
struct Options {
    // Empty writeCfg, saveTable or link means the option was not given; text and file count only
    // when hasText or hasFile is set.
    QString text, file, writeCfg, saveTable, link;
    bool hasText = false, hasFile = false, fast = false, repeat = false, noWait = false;
    // Characters per second; main passes 0 instead when --fast is set.
    int rate = 4;
    qint64 dropAfter = -1;  // bytes; -1: never
    // Milliseconds until a dropped link returns; -1 makes the drop end the program.
    int returnAfterMs = -1;
    SimDevice::EchoOptions echo;
};

// Compared whole against each packet the device receives to spot the end of a download.
const QByteArray kEndPacket("\x02\x18\x18\x03", 4);

// Options with a value name take an argument; only --rate has a default, so its value is 4 when
// not given.
void addOptions(QCommandLineParser& cl) {
    using O = QCommandLineOption;
    auto S = [](const char* s) { return QString::fromLatin1(s); };
    cl.addOptions({
        O({S("t"), S("text")}, S("Text to spell (with escapes)."), S("text")),
        O({S("f"), S("file")}, S("File whose bytes to spell as they stand."), S("path")),
        O({S("r"), S("rate")}, S("Characters per second (default 4)."), S("n"), S("4")),
        O(S("fast"), S("Send as fast as possible.")),
        O(S("write-cfg"), S("Put the port path into line 1 of this cfg.def."), S("path")),
        O(S("drop-after"), S("Drop the link after this many bytes."), S("n")),
        O(S("repeat"), S("Spell the text again and again.")),
        O(S("no-wait"), S("Start sending before a program opens the port.")),
        O(S("echo"), S("Take downloads: echo every packet back.")),
        O(S("echo-delay"), S("Answer each packet after this many ms."), S("ms")),
        O(S("answer-first"), S("Answer only the first N packets."), S("n")),
        O(S("never-answer"), S("Answer no packet.")),
        O(S("corrupt"), S("Corrupt the echo of packet number N (from 1)."), S("n")),
        O(S("drop-after-packets"), S("Drop the link when packet N has arrived."), S("n")),
        O(S("save-table"),
          S("After each download write the device's table here as a vocabulary file."), S("path")),
        O(S("link"),
          S("Give the port a stable name: a symbolic link to the pseudo-terminal, made again "
            "when the link comes back and absent while it is down. Printed and written instead "
            "of the pseudo-terminal's name."),
          S("path")),
        O(S("return-after"),
          S("After --drop-after dropped the link, bring it back after this many ms on a new "
            "pseudo-terminal and spell the rest."),
          S("ms")),
    });
}

// Any download-related option implies echo, since each one only matters when the device takes
// downloads. An option not given reads as an empty string, whose toInt is 0, so delayMs is 0
// without --echo-delay.
SimDevice::EchoOptions echoOptions(const QCommandLineParser& cl) {
    auto set = [&cl](const char* name) { return cl.isSet(QString::fromLatin1(name)); };
    auto number = [&cl](const char* name) { return cl.value(QString::fromLatin1(name)).toInt(); };
    SimDevice::EchoOptions eo;
    eo.enabled = set("echo") || set("echo-delay") || set("answer-first") || set("corrupt") ||
                 set("drop-after-packets") || set("save-table");
    eo.delayMs = number("echo-delay");
    // --never-answer wins over --answer-first; with neither, -1 leaves every packet answered.
    eo.answerFirst = set("never-answer") ? 0 : (set("answer-first") ? number("answer-first") : -1);
    eo.corruptPacket = set("corrupt") ? number("corrupt") : -1;
    eo.dropAfterPackets = set("drop-after-packets") ? number("drop-after-packets") : -1;
    return eo;
}

// process() ends the program itself on --help or on an option it does not know.
Options parseOptions(const QCoreApplication& app) {
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral(
        "Simulated Talvix device. Escapes in text: \\d delete (0x7F), \\a acknowledge (0x06), "
        "\\r, \\n, \\t, \\xHH, \\\\ ."));
    cl.addHelpOption();
    addOptions(cl);
    cl.process(app);
    auto value = [&cl](const char* name) { return cl.value(QString::fromLatin1(name)); };
    auto set = [&cl](const char* name) { return cl.isSet(QString::fromLatin1(name)); };
    Options o;
    o.hasText = set("text");
    o.text = value("text");
    o.hasFile = set("file");
    o.file = value("file");
    // A --rate that is not a number gives 0, the same rate --fast passes.
    o.rate = value("rate").toInt();
    o.fast = set("fast");
    o.writeCfg = value("write-cfg");
    o.saveTable = value("save-table");
    o.link = value("link");
    o.repeat = set("repeat");
    o.noWait = set("no-wait");
    if (set("drop-after")) o.dropAfter = value("drop-after").toLongLong();
    if (set("return-after")) o.returnAfterMs = value("return-after").toInt();
    o.echo = echoOptions(cl);
    return o;
}

// Line 1 of a cfg.def names the port, so that Connect offers it.
void writePortToCfg(const QString& path, const QString& portName) {
    // A load that fails is ignored: the port line is then written into whatever the list holds.
    talvix::LineList cfg(QByteArray("\r\n"));
    try {
        cfg.loadFromFile(path);
    } catch (const talvix::Error&) {
    }
    // Adds empty lines up to the port line so put has a line to replace; later lines already there
    // stay.
    cfg.padTo(talvix::cfgline::Port + 1);
    cfg.put(talvix::cfgline::Port, portName.toLocal8Bit());
    // A failed save is only reported; the device still runs and its port was already printed.
    try {
        cfg.saveToFile(path);
    } catch (const talvix::Error& e) {
        std::fprintf(stderr, "talvix-sim: %s\n", qPrintable(e.message()));
    }
}

// At the end of each download: how many entries the device holds, and its table saved.
void reportDownloads(SimDevice& dev, const QString& saveTable) {
    // Runs on every received packet; only the end packet counts entries and saves. saveTable is
    // captured by value because the handler outlives this call.
    QObject::connect(
        &dev, &SimDevice::packetReceived, &dev, [&dev, saveTable](const QByteArray& p) {
            if (p != kEndPacket) return;
            int entries = 0;
            for (const QByteArray& e : dev.table()) entries += e.isEmpty() ? 0 : 1;
            std::fprintf(stderr, "talvix-sim: download ended; the device holds %d entries\n",
                         entries);
            if (saveTable.isEmpty()) return;
            try {
                talvix::writeFileAtomic(saveTable, dev.tableFile());
            } catch (const talvix::Error& e) {
                std::fprintf(stderr, "talvix-sim: %s\n", qPrintable(e.message()));
            }
        });
}

// The link drops after so many bytes, and comes back after a while or ends the device.
void dropLinkAfter(SimDevice& dev, qint64 bytes, int backAfterMs) {
    // Shared by every copy of the handler, so the link drops once: after it comes back, sentCount
    // stays past the limit and would drop it again on each sent byte.
    auto dropped = std::make_shared<bool>(false);
    QObject::connect(
        &dev, &SimDevice::bytesSent, &dev, [&dev, bytes, backAfterMs, dropped](qint64) {
            // sentCount is the running total, not the signal's batch; with --drop-after 100 the
            // drop comes at the first batch that brings the total to 100 or more.
            if (*dropped || dev.sentCount() < bytes) return;
            *dropped = true;
            dev.dropLink();
            std::fprintf(stderr, "talvix-sim: link dropped after %lld bytes\n",
                         static_cast<long long>(dev.sentCount()));
            if (backAfterMs < 0) {
                QCoreApplication::quit();
                return;
            }
            // The timer is parented to dev, so it cannot fire once the device is gone.
            QTimer::singleShot(backAfterMs, &dev, [&dev] {
                QString error;
                if (!dev.bringBack(&error)) {
                    std::fprintf(stderr, "talvix-sim: the link cannot come back: %s\n",
                                 qPrintable(error));
                    QCoreApplication::exit(1);
                    return;
                }
                // The moment on the wall clock, for a program that measures how soon it follows.
                std::fprintf(stderr, "talvix-sim: link back at %lld on %s\n",
                             static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                             qPrintable(dev.portPath()));
            });
        });
}

// Each line of standard input is spelled (with escapes), followed by CR LF.
void spellStandardInput(SimDevice& dev) {
    // Watches file descriptor 0; each activation reads one line, so lines go to the device as they
    // are typed.
    auto* in = new QSocketNotifier(0, QSocketNotifier::Read, &dev);
    QObject::connect(in, &QSocketNotifier::activated, &dev, [&dev, in] {
        char line[4096];
        // At end of input or on a read error the notifier is turned off, or it would keep firing
        // on a stream with nothing to read.
        if (!std::fgets(line, sizeof line, stdin)) {
            in->setEnabled(false);
            return;
        }
        QString s = QString::fromLocal8Bit(line);
        // The newline is dropped so each line ends with CR LF alone.
        if (s.endsWith(QLatin1Char('\n'))) s.chop(1);
        dev.send(talvix::sim::parseEscapes(s) + "\r\n");
    });
}

// The bytes to spell from --text or --file; nothing when standard input is spelled.
std::optional<QByteArray> payloadOf(const Options& o) {
    // --text wins when both --text and --file are given; nullopt only for a file that cannot be
    // read.
    if (o.hasText) return talvix::sim::parseEscapes(o.text);
    if (!o.hasFile) return QByteArray();
    QFile f(o.file);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "talvix-sim: cannot read %s\n", qPrintable(o.file));
        return std::nullopt;
    }
    // File bytes go as they stand, with no escapes parsed.
    return f.readAll();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talvix-sim"));
    const Options o = parseOptions(app);

    SimDevice dev;
    QString err;
    if (!dev.open(&err)) {
        std::fprintf(stderr, "talvix-sim: cannot open a pseudo-terminal: %s\n", qPrintable(err));
        return 1;
    }
    if (!o.link.isEmpty()) dev.setStableLink(o.link);
    talvix::sim::pty::quitOnTerminate();  // the stable link goes with the device
    const QString portName = o.link.isEmpty() ? dev.portPath() : dev.stableLink();
    // Flushed at once so a program reading this output gets the port while the device runs.
    std::printf("%s\n", qPrintable(portName));
    std::fflush(stdout);
    if (!o.writeCfg.isEmpty()) writePortToCfg(o.writeCfg, portName);

    // Unless --no-wait is given, sending holds until a program opens the port.
    dev.setWaitForPeer(!o.noWait);
    dev.setEcho(o.echo);
    reportDownloads(dev, o.saveTable);
    dev.setRate(o.fast ? 0 : o.rate);

    const std::optional<QByteArray> payload = payloadOf(o);
    // An unreadable file ends with 1 only after the port was printed and cfg.def written.
    if (!payload) return 1;
    // Standard input is spelled only with no text, no file and no echo: an echoing device without
    // text just answers downloads.
    const bool fromStdin = !o.hasText && !o.hasFile && !o.echo.enabled;
    // Hooked before the first send so every sent byte counts towards the limit.
    if (o.dropAfter >= 0) dropLinkAfter(dev, o.dropAfter, o.returnAfterMs);
    // o and payload are captured by reference; both live until app.exec() returns. With --repeat
    // the payload is sent again each time it ends, without end.
    QObject::connect(&dev, &SimDevice::allSent, &dev, [&dev, &o, &payload, fromStdin] {
        if (o.repeat && !payload->isEmpty()) {
            dev.send(*payload);
        } else if (!fromStdin) {
            std::fprintf(stderr, "talvix-sim: all %lld bytes sent; Ctrl+C ends the device\n",
                         static_cast<long long>(dev.sentCount()));
        }
    });
    if (fromStdin)
        spellStandardInput(dev);
    else
        dev.send(*payload);
    // Runs until a drop without --return-after quits, a failed return exits with 1, or the process
    // is terminated.
    return app.exec();
}
