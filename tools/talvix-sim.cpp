// talvix-sim: a simulated Talvix device on a pseudo-terminal. Prints the port to give to
// Connect, then spells text from --text, --file or standard input.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

#include "errors.h"
#include "linelist.h"
#include "simdevice/pty.h"
#include "simdevice/simdevice.h"

using talvix::sim::SimDevice;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talvix-sim"));
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral(
        "Simulated Talvix device. Escapes in text: \\d delete (0x7F), \\a acknowledge (0x06), "
        "\\r, \\n, \\t, \\xHH, \\\\ ."));
    cl.addHelpOption();
    QCommandLineOption text({QStringLiteral("t"), QStringLiteral("text")},
                            QStringLiteral("Text to spell (with escapes)."),
                            QStringLiteral("text"));
    QCommandLineOption file({QStringLiteral("f"), QStringLiteral("file")},
                            QStringLiteral("File whose bytes to spell as they stand."),
                            QStringLiteral("path"));
    QCommandLineOption rate({QStringLiteral("r"), QStringLiteral("rate")},
                            QStringLiteral("Characters per second (default 4)."),
                            QStringLiteral("n"), QStringLiteral("4"));
    QCommandLineOption fast(QStringLiteral("fast"), QStringLiteral("Send as fast as possible."));
    QCommandLineOption writeCfg(QStringLiteral("write-cfg"),
                                QStringLiteral("Put the port path into line 1 of this cfg.def."),
                                QStringLiteral("path"));
    QCommandLineOption dropAfter(QStringLiteral("drop-after"),
                                 QStringLiteral("Drop the link after this many bytes."),
                                 QStringLiteral("n"));
    QCommandLineOption repeat(QStringLiteral("repeat"),
                              QStringLiteral("Spell the text again and again."));
    QCommandLineOption noWait(QStringLiteral("no-wait"),
                              QStringLiteral("Start sending before a program opens the port."));
    QCommandLineOption echo(QStringLiteral("echo"),
                            QStringLiteral("Take downloads: echo every packet back."));
    QCommandLineOption echoDelay(QStringLiteral("echo-delay"),
                                 QStringLiteral("Answer each packet after this many ms."),
                                 QStringLiteral("ms"));
    QCommandLineOption answerFirst(QStringLiteral("answer-first"),
                                   QStringLiteral("Answer only the first N packets."),
                                   QStringLiteral("n"));
    QCommandLineOption never(QStringLiteral("never-answer"), QStringLiteral("Answer no packet."));
    QCommandLineOption corrupt(QStringLiteral("corrupt"),
                               QStringLiteral("Corrupt the echo of packet number N (from 1)."),
                               QStringLiteral("n"));
    QCommandLineOption dropPackets(QStringLiteral("drop-after-packets"),
                                   QStringLiteral("Drop the link when packet N has arrived."),
                                   QStringLiteral("n"));
    QCommandLineOption saveTable(QStringLiteral("save-table"),
                                 QStringLiteral("After each download write the device's table "
                                                "here as a vocabulary file."),
                                 QStringLiteral("path"));
    QCommandLineOption link(QStringLiteral("link"),
                            QStringLiteral("Give the port a stable name: a symbolic link to the "
                                           "pseudo-terminal, made again when the link comes back "
                                           "and absent while it is down. Printed and written "
                                           "instead of the pseudo-terminal's name."),
                            QStringLiteral("path"));
    QCommandLineOption returnAfter(
        QStringLiteral("return-after"),
        QStringLiteral("After --drop-after dropped the link, bring it back after this many ms "
                       "on a new pseudo-terminal and spell the rest."),
        QStringLiteral("ms"));
    cl.addOptions({text, file, rate, fast, writeCfg, dropAfter, repeat, noWait, echo, echoDelay,
                   answerFirst, never, corrupt, dropPackets, saveTable, link, returnAfter});
    cl.process(app);

    SimDevice dev;
    QString err;
    if (!dev.open(&err)) {
        std::fprintf(stderr, "talvix-sim: cannot open a pseudo-terminal: %s\n", qPrintable(err));
        return 1;
    }
    if (cl.isSet(link)) dev.setStableLink(cl.value(link));
    talvix::sim::pty::quitOnTerminate();  // the stable link goes with the device
    const QString portName = cl.isSet(link) ? dev.stableLink() : dev.portPath();
    std::printf("%s\n", qPrintable(portName));
    std::fflush(stdout);

    if (cl.isSet(writeCfg)) {
        const QString path = cl.value(writeCfg);
        talvix::LineList cfg(QByteArray("\r\n"));
        try {
            cfg.loadFromFile(path);
        } catch (const talvix::Error&) {
        }
        cfg.padTo(2);
        cfg.put(1, portName.toLocal8Bit());
        try {
            cfg.saveToFile(path);
        } catch (const talvix::Error& e) {
            std::fprintf(stderr, "talvix-sim: %s\n", qPrintable(e.message()));
        }
    }

    dev.setWaitForPeer(!cl.isSet(noWait));
    SimDevice::EchoOptions eo;
    eo.enabled = cl.isSet(echo) || cl.isSet(echoDelay) || cl.isSet(answerFirst) ||
                 cl.isSet(corrupt) || cl.isSet(dropPackets) || cl.isSet(saveTable);
    eo.delayMs = cl.value(echoDelay).toInt();
    eo.answerFirst =
        cl.isSet(never) ? 0 : (cl.isSet(answerFirst) ? cl.value(answerFirst).toInt() : -1);
    eo.corruptPacket = cl.isSet(corrupt) ? cl.value(corrupt).toInt() : -1;
    eo.dropAfterPackets = cl.isSet(dropPackets) ? cl.value(dropPackets).toInt() : -1;
    dev.setEcho(eo);
    QObject::connect(&dev, &SimDevice::packetReceived, &dev, [&](const QByteArray& p) {
        if (p != QByteArray("\x02\x18\x18\x03", 4)) return;
        int entries = 0;
        for (const QByteArray& e : dev.table()) entries += e.isEmpty() ? 0 : 1;
        std::fprintf(stderr, "talvix-sim: download ended; the device holds %d entries\n", entries);
        if (cl.isSet(saveTable)) {
            try {
                talvix::writeFileAtomic(cl.value(saveTable), dev.tableFile());
            } catch (const talvix::Error& e) {
                std::fprintf(stderr, "talvix-sim: %s\n", qPrintable(e.message()));
            }
        }
    });
    dev.setRate(cl.isSet(fast) ? 0 : cl.value(rate).toInt());

    QByteArray payload;
    bool fromStdin = false;
    if (cl.isSet(text)) {
        payload = talvix::sim::parseEscapes(cl.value(text));
    } else if (cl.isSet(file)) {
        QFile f(cl.value(file));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "talvix-sim: cannot read %s\n", qPrintable(cl.value(file)));
            return 1;
        }
        payload = f.readAll();
    } else if (!eo.enabled) {
        fromStdin = true;
    }

    const qint64 dropAt = cl.isSet(dropAfter) ? cl.value(dropAfter).toLongLong() : -1;
    const int backAfterMs = cl.isSet(returnAfter) ? cl.value(returnAfter).toInt() : -1;
    bool dropped = false;
    QObject::connect(&dev, &SimDevice::bytesSent, &dev, [&](qint64) {
        if (dropped || dropAt < 0 || dev.sentCount() < dropAt) return;
        dropped = true;
        dev.dropLink();
        std::fprintf(stderr, "talvix-sim: link dropped after %lld bytes\n",
                     static_cast<long long>(dev.sentCount()));
        if (backAfterMs < 0) {
            app.quit();
            return;
        }
        QTimer::singleShot(backAfterMs, &dev, [&] {
            QString error;
            if (!dev.bringBack(&error)) {
                std::fprintf(stderr, "talvix-sim: the link cannot come back: %s\n",
                             qPrintable(error));
                app.exit(1);
                return;
            }
            // The moment on the wall clock, for a program that measures how soon it follows.
            std::fprintf(stderr, "talvix-sim: link back at %lld on %s\n",
                         static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                         qPrintable(dev.portPath()));
        });
    });
    QObject::connect(&dev, &SimDevice::allSent, &dev, [&] {
        if (cl.isSet(repeat) && !payload.isEmpty()) {
            dev.send(payload);
        } else if (!fromStdin) {
            std::fprintf(stderr, "talvix-sim: all %lld bytes sent; Ctrl+C ends the device\n",
                         static_cast<long long>(dev.sentCount()));
        }
    });

    if (fromStdin) {
        // Each line of standard input is spelled (with escapes), followed by CR LF.
        auto* in = new QSocketNotifier(0, QSocketNotifier::Read, &app);
        QObject::connect(in, &QSocketNotifier::activated, &app, [&dev, in] {
            char line[4096];
            if (!std::fgets(line, sizeof line, stdin)) {
                in->setEnabled(false);
                return;
            }
            QString s = QString::fromLocal8Bit(line);
            if (s.endsWith(QLatin1Char('\n'))) s.chop(1);
            dev.send(talvix::sim::parseEscapes(s) + "\r\n");
        });
    } else {
        dev.send(payload);
    }
    return app.exec();
}
