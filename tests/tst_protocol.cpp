// Download packets and echo matching, without a port.
#include <QtTest>

#include "linelist.h"
#include "protocol.h"

using namespace talvix;
using namespace talvix::editor::proto;
using Result = EchoMatcher::Result;

class TestProtocol : public QObject {
    Q_OBJECT
private slots:
    void packets_data() {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QByteArray>("wire");
        // Each packet is framed by STX (0x02) and ETX (0x03); a command packet carries its code
        // byte twice between them.
        QTest::newRow("start") << commandPacket(kStartCode) << QByteArray("\x02\x17\x17\x03");
        QTest::newRow("end") << commandPacket(kEndCode) << QByteArray("\x02\x18\x18\x03");
        // The key is a letter plus a digit taken from the index: 12 gives letter 12 / 10 = 1 → B
        // and digit 12 % 10 = 2, so B2, which is the 0x42 0x32 on the wire.
        QTest::newRow("B2 HELLO") << entryPacket(12, "HELLO")
                                  << QByteArray("\x02\x42\x32HELLO\x03");
        QTest::newRow("A0") << entryPacket(0, "HI")
                            << QByteArray(
                                   "\x02"
                                   "A0HI\x03");
        QTest::newRow("A9") << entryPacket(9, "x")
                            << QByteArray(
                                   "\x02"
                                   "A9x\x03");
        QTest::newRow("B0") << entryPacket(10, "x")
                            << QByteArray(
                                   "\x02"
                                   "B0x\x03");
        QTest::newRow("Z9") << entryPacket(259, "x")
                            << QByteArray(
                                   "\x02"
                                   "Z9x\x03");
        // The Ø byte 0xD8 is never sent raw; it goes on the wire as 0x01.
        QTest::newRow("O stroke goes as 01") << entryPacket(0,
                                                            "\xD8"
                                                            "L")
                                             << QByteArray(
                                                    "\x02"
                                                    "A0\x01L\x03");
        // Text longer than 20 bytes is cut to 20, so 25 Ws send as 20.
        QTest::newRow("longer than 20 sends 20") << entryPacket(0, QByteArray(25, 'W'))
                                                 << QByteArray(
                                                        "\x02"
                                                        "A0") +
                                                        QByteArray(20, 'W') + "\x03";
    }
    void packets() {
        QFETCH(QByteArray, packet);
        QFETCH(QByteArray, wire);
        QCOMPARE(packet, wire);
    }

    void whichEntriesAreSent() {
        LineList table(QByteArray("a\r\n\r\nc"));
        QVERIFY(shouldSend(table, 0));
        QVERIFY(!shouldSend(table, 1));
        QVERIFY(shouldSend(table, 2));
        QVERIFY(!shouldSend(table, 200));  // past the end of a short table
    }

    void echoes_data() {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QByteArray>("echo");
        QTest::addColumn<int>("result");  // of the last byte
        const QByteArray a0 = entryPacket(0, "HI");
        QTest::newRow("exact") << a0 << a0 << int(Result::Match);
        // An echo may stop early and still match, as long as every byte before its ETX agrees with
        // the packet.
        QTest::newRow("ends early but agrees") << entryPacket(0, "HELLO")
                                               << QByteArray(
                                                      "\x02"
                                                      "A0\x03")
                                               << int(Result::Match);
        // An ETX on its own, with nothing before it, counts as a match.
        QTest::newRow("lone ETX") << a0 << QByteArray("\x03") << int(Result::Match);
        QTest::newRow("wrong key") << a0
                                   << QByteArray(
                                          "\x02"
                                          "A1HI\x03")
                                   << int(Result::Mismatch);
        QTest::newRow("first byte not STX")
            << a0 << QByteArray("xA0HI\x03") << int(Result::Mismatch);
        // Echoes are compared with the bytes as sent, after substitution, so an echoed 0x01
        // matches and a raw 0xD8 does not.
        QTest::newRow("substitute byte echoed") << entryPacket(0, "\xD8")
                                                << QByteArray(
                                                       "\x02"
                                                       "A0\x01\x03")
                                                << int(Result::Match);
        QTest::newRow("O stroke echoed raw") << entryPacket(0, "\xD8")
                                             << QByteArray(
                                                    "\x02"
                                                    "A0\xD8\x03")
                                             << int(Result::Mismatch);
        // One byte more than the packet holds, before the ETX, is a mismatch.
        QTest::newRow("longer than the packet") << a0
                                                << QByteArray(
                                                       "\x02"
                                                       "A0HIX\x03")
                                                << int(Result::Mismatch);
        // Without an ETX the result stays Incomplete, whatever came before.
        QTest::newRow("no ETX yet") << a0
                                    << QByteArray(
                                           "\x02"
                                           "A0")
                                    << int(Result::Incomplete);
        // An echo far longer than the packet must end as Mismatch when its ETX arrives.
        QTest::newRow("overlong echo: no overflow, no match") << a0
                                                              << QByteArray(
                                                                     "\x02"
                                                                     "A0") +
                                                                     QByteArray(100, 'H') + "\x03"
                                                              << int(Result::Mismatch);
    }
    void echoes() {
        QFETCH(QByteArray, packet);
        QFETCH(QByteArray, echo);
        QFETCH(int, result);
        EchoMatcher m;
        m.start(packet);
        Result last = Result::Incomplete;
        for (int i = 0; i < echo.size(); ++i) {
            last = m.feed(uchar(echo[i]));
            // No byte before the last one may report Match; only the closing ETX can complete an
            // echo.
            if (i + 1 < echo.size()) QVERIFY(last != Result::Match);  // only the ETX decides
        }
        QCOMPARE(int(last), result);
    }

    void overlongEchoIsSkippedToItsEnd() {
        EchoMatcher m;
        const QByteArray a0 = entryPacket(0, "HI");
        m.start(a0);
        // Inside the long echo sits what looks like a whole echo; it must not count.
        const QByteArray junk = QByteArray(50, 'x') + a0;
        // After the first x breaks the match, the matcher skips to the end of that echo, so the
        // full copy of a0 hidden inside the junk never matches.
        for (char c : junk) QVERIFY(m.feed(uchar(c)) != Result::Match);
        // For the next copy of a0, Mismatch may be reported only on its ETX and not on any byte
        // before it.
        for (char c : a0) QVERIFY(m.feed(uchar(c)) != Result::Mismatch || c == '\x03');
        // start() clears the earlier state, so a clean echo that follows matches again.
        m.start(a0);
        for (char c : a0.left(a0.size() - 1)) m.feed(uchar(c));
        QCOMPARE(m.feed(0x03), Result::Match);
    }

    void timeOutForgetsThePartialEcho() {
        EchoMatcher m;
        const QByteArray a0 = entryPacket(0, "HI");
        m.start(a0);
        m.feed(0x02);
        m.feed('A');
        QVERIFY(m.inProgress());
        // timeOut() drops the half-read echo, so a complete echo sent from its STX matches
        // afterwards.
        m.timeOut();
        QVERIFY(!m.inProgress());
        for (char c : a0.left(a0.size() - 1)) m.feed(uchar(c));
        QCOMPARE(m.feed(0x03), Result::Match);
    }
};

QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
