// The sharing server with real sockets on 127.0.0.1: codes, methods and bad requests, the live
// text, late and returning readers, the limits, New link and stopping.
#include <QtTest>
#include <memory>

#include "accesscode.h"
#include "sharereader.h"
#include "shareserver.h"

using namespace talvix::share;

namespace {

const QByteArray kCode = "Q2hhbmdlTWVQbGVhc2UxMjM";
const QByteArray kSecret = "SECRET-TRANSCRIPT";

class Rig {
public:
    QByteArray transcript;
    ShareServer server{transcript, &latin1Char};

    explicit Rig(ShareServer::Limits limits = {}) {
        limits.flushMs = 5;
        server.setLimits(limits);
        server.setCode(kCode);
    }
    bool start() { return server.start(0, QHostAddress::LocalHost); }
    // Letters append, '~' deletes; as the viewer reports a batch of bytes.
    void feed(const QByteArray& script) {
        qsizetype shortest = transcript.size();
        for (char c : script) {
            if (c == '~')
                transcript.chop(transcript.isEmpty() ? 0 : 1);
            else
                transcript.append(c);
            shortest = std::min(shortest, transcript.size());
        }
        server.transcriptChanged(shortest);
    }
    std::unique_ptr<Reader> connectReader(const QByteArray& code = kCode,
                                          const PageModel& held = PageModel()) {
        return openReader(server.port(), code, held);
    }
    QString shown(const Reader& r) const { return pageText(transcript, qsizetype(r.page.start)); }
};

}  // namespace

class TestShareServer : public QObject {
    Q_OBJECT
private slots:
    void onlyTheCodeOpens_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        auto g = [](const QByteArray& path) { return "GET " + path + " HTTP/1.1\r\n\r\n"; };
        QTest::newRow("missing") << g("/") << QByteArray("404");
        QTest::newRow("wrong") << g("/Q2hhbmdlTWVQbGVhc2UxMjQ") << QByteArray("404");
        QTest::newRow("shortened") << g("/" + kCode.chopped(1)) << QByteArray("404");
        QTest::newRow("case changed") << g("/" + kCode.toLower()) << QByteArray("404");
        QTest::newRow("longer") << g("/" + kCode + "A") << QByteArray("404");
        QTest::newRow("wrong code's stream")
            << upgradeRequest("/Q2hhbmdlTWVQbGVhc2UxMjQ/stream") << QByteArray("404");
        QTest::newRow("no code's script") << g("/page.js") << QByteArray("404");
        QTest::newRow("POST without the code")
            << QByteArray("POST /x HTTP/1.1\r\n\r\n") << QByteArray("404");
        QTest::newRow("POST") << "POST /" + kCode + " HTTP/1.1\r\nContent-Length: 1\r\n\r\nx"
                              << QByteArray("405");
        QTest::newRow("HEAD") << "HEAD /" + kCode + " HTTP/1.1\r\n\r\n" << QByteArray("405");
        QTest::newRow("garbage") << QByteArray("\x16\x03\x01 hello\r\n\r\n") << QByteArray("400");
        QTest::newRow("head too long")
            << "GET /" + kCode + " HTTP/1.1\r\nX: " + QByteArray(9000, 'x') + "\r\n\r\n"
            << QByteArray("431");
        QTest::newRow("stream without upgrade") << g("/" + kCode + "/stream") << QByteArray("400");
        QTest::newRow("the page") << g("/" + kCode) << QByteArray("200");
        QTest::newRow("its script") << g("/" + kCode + "/page.js") << QByteArray("200");
        QTest::newRow("its style") << g("/" + kCode + "/page.css") << QByteArray("200");
    }
    // Without the right code nothing is there; with it, only GET; every answer keeps itself out
    // of caches and other sites, and none holds the transcript.
    void onlyTheCodeOpens() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        Rig rig;
        rig.feed(kSecret);
        QVERIFY(rig.start());
        const QByteArray answer = ::request(rig.server.port(), request);
        QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.left(60).constData());
        QVERIFY(!answer.contains(kSecret));
        QVERIFY(answer.contains("\r\nCache-Control: no-store\r\n"));
        QVERIFY(answer.contains("\r\nReferrer-Policy: no-referrer\r\n"));
        QVERIFY(
            answer.contains("\r\nContent-Security-Policy: default-src 'none'; script-src "
                            "'self'; style-src 'self'; connect-src 'self';"));
        if (status == "405") QVERIFY(answer.contains("\r\nAllow: GET\r\n"));
        QCOMPARE(rig.server.readerCount(), 0);
    }

    // The live text equals the transcript after a stream with deletions and line breaks, for
    // every reader.
    void liveTextEqualsTheTranscript() {
        Rig rig;
        QVERIFY(rig.start());
        auto a = rig.connectReader(), b = rig.connectReader();
        QTRY_COMPARE(rig.server.readerCount(), 2);
        const QByteArray batches[] = {"Hello. I would like",
                                      " a cup of tea, pleaze",
                                      "~",
                                      "~",
                                      "se.\r",
                                      "\nThank you!\r\n",
                                      "~~",
                                      "x"};
        for (const QByteArray& batch : batches) {
            rig.feed(batch);
            QTest::qWait(2);
        }
        for (Reader* r : {a.get(), b.get()}) {
            QTRY_COMPARE(r->page.raw, rig.shown(*r));
            QCOMPARE(r->page.start, 0);
            QCOMPARE(r->page.resets, 1);  // only the first message started afresh
        }
        QCOMPARE(a->page.raw, QStringLiteral("Hello. I would like a cup of tea, please.\r\nThank "
                                             "you!x"));
    }

    // A late reader first gets the last 100,000 characters, then the live text.
    void lateReader() {
        Rig rig;
        QVERIFY(rig.start());
        rig.feed(QByteArray(ShareStream::kWindow + 5000, 'a') + "end");
        QTest::qWait(20);
        auto r = rig.connectReader();
        QTRY_COMPARE(r->page.raw.size(), ShareStream::kWindow);
        QCOMPARE(r->page.start, 5003);
        rig.feed("~~~more");
        QTRY_VERIFY(r->page.raw.endsWith(QStringLiteral("aaamore")));
        QCOMPARE(r->page.raw, rig.shown(*r));
    }

    // A reader whose connection dropped comes back and goes on without a lost or doubled
    // character, also after deletions of what it held; the same after the viewer stopped and
    // started sharing.
    void readerResumes() {
        Rig rig;
        QVERIFY(rig.start());
        auto r = rig.connectReader();
        rig.feed("Good morning, every");
        QTRY_COMPARE(r->page.raw, QStringLiteral("Good morning, every"));
        r->ws.abort();
        QTRY_COMPARE(rig.server.readerCount(), 0);
        rig.feed("~~~~~one. ");
        rig.feed("How are you?");
        QTest::qWait(20);
        auto back = rig.connectReader(kCode, r->page);
        QTRY_COMPARE(back->page.raw, QStringLiteral("Good morning, one. How are you?"));
        QCOMPARE(back->page.resets, r->page.resets);  // went on from what it held

        rig.server.stop();
        QTRY_COMPARE(back->closeCode, 1001);  // the page says the viewer stopped sharing
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, rig.server.port());
        QVERIFY(!probe.waitForConnected(1000));  // the port is closed
        rig.feed("~ Fine.");
        QVERIFY(rig.start());
        auto again = rig.connectReader(kCode, back->page);
        QTRY_COMPARE(again->page.raw, QStringLiteral("Good morning, one. How are you Fine."));
        QCOMPARE(again->page.resets, back->page.resets);
    }

    // At most 32 readers: the 33rd gets a page that says so, and its stream is refused.
    void thirtyThirdReaderRefused() {
        Rig rig;
        QVERIFY(rig.start());
        std::vector<std::unique_ptr<Reader>> readers;
        for (int i = 0; i < 32; ++i) readers.push_back(rig.connectReader());
        QTRY_COMPARE(rig.server.readerCount(), 32);
        const QByteArray page = get(rig.server.port(), "/" + kCode);
        QVERIFY2(page.startsWith("HTTP/1.1 503"), page.left(40).constData());
        QVERIFY(page.contains("Too many readers: at most 32 can read at once."));
        const QByteArray stream =
            request(rig.server.port(), upgradeRequest("/" + kCode + "/stream"));
        QVERIFY(stream.startsWith("HTTP/1.1 503"));
        readers.pop_back();
        QTRY_COMPARE(rig.server.readerCount(), 31);
        QVERIFY(get(rig.server.port(), "/" + kCode).startsWith("HTTP/1.1 200"));
    }

    // What a reader sends is ignored; a message over 1 KB or garbage closes that reader alone.
    void readersCannotSendMuch() {
        Rig rig;
        QVERIFY(rig.start());
        auto quiet = rig.connectReader(), talker = rig.connectReader(), big = rig.connectReader();
        QTRY_COMPARE(rig.server.readerCount(), 3);
        talker->ws.sendTextMessage(QStringLiteral("please change the text"));
        big->ws.sendTextMessage(QString(2000, QLatin1Char('x')));
        QTRY_VERIFY(!big->open);
        QCOMPARE(big->closeCode, 1009);  // too big
        QCOMPARE(rig.server.readerCount(), 2);
        QTcpSocket raw;
        raw.connectToHost(QHostAddress::LocalHost, rig.server.port());
        QVERIFY(raw.waitForConnected(3000));
        raw.write(upgradeRequest("/" + kCode + "/stream"));
        QTRY_COMPARE(rig.server.readerCount(), 3);
        raw.write(QByteArray("\xff\xfe garbage, not a frame \x00\x01", 27));
        QTRY_COMPARE(rig.server.readerCount(), 2);
        QTRY_COMPARE(raw.state(), QAbstractSocket::UnconnectedState);
        rig.feed("still here");
        QTRY_COMPARE(quiet->page.raw, QStringLiteral("still here"));
        QTRY_COMPARE(talker->page.raw, QStringLiteral("still here"));
        QCOMPARE(rig.transcript, QByteArray("still here"));
    }

    // A reader that does not read is dropped once 1 MB waits for it; the others keep up.
    void slowReaderDropped() {
        Rig rig;
        QVERIFY(rig.start());
        auto fast = rig.connectReader();
        QTcpSocket slow;
        slow.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        slow.connectToHost(QHostAddress::LocalHost, rig.server.port());
        QVERIFY(slow.waitForConnected(3000));
        slow.write(upgradeRequest("/" + kCode + "/stream"));
        QTRY_COMPARE(rig.server.readerCount(), 2);
        slow.setReadBufferSize(1);  // and never reads again
        QTest::qWait(50);
        const QByteArray chunk(64 * 1024, 'z');
        for (int i = 0; i < 160 && rig.server.readerCount() == 2; ++i) {
            rig.feed(chunk);
            QTest::qWait(6);
        }
        QTRY_COMPARE(rig.server.readerCount(), 1);
        QVERIFY(rig.transcript.size() > (1 << 20));
        QTRY_COMPARE(fast->page.start + fast->page.raw.size(), rig.transcript.size());
        QCOMPARE(fast->page.raw, rig.shown(*fast));
    }

    // New link: readers holding the old code are dropped and the old address finds nothing.
    void newLinkRefusesTheOldCode() {
        Rig rig;
        rig.feed(kSecret);
        QVERIFY(rig.start());
        auto r = rig.connectReader();
        QTRY_COMPARE(rig.server.readerCount(), 1);
        const QByteArray next = newAccessCode();
        rig.server.setCode(next);
        QTRY_COMPARE(r->closeCode, 4001);  // the page says the link no longer works
        QCOMPARE(rig.server.readerCount(), 0);
        const QByteArray old = get(rig.server.port(), "/" + kCode);
        QVERIFY(old.startsWith("HTTP/1.1 404"));
        QVERIFY(!old.contains(kSecret));
        QVERIFY(get(rig.server.port(), "/" + next).startsWith("HTTP/1.1 200"));
        auto fresh = rig.connectReader(next);
        QTRY_COMPARE(fresh->page.raw, QString::fromLatin1(kSecret));
    }

    // Unfinished requests, too many open connections and readers that stop answering pings
    // are cut off.
    void timeouts() {
        ShareServer::Limits limits;
        limits.headMs = 300;
        limits.pingMs = 150;
        limits.connections = 4;
        Rig rig(limits);
        QVERIFY(rig.start());
        QTcpSocket unfinished;
        unfinished.connectToHost(QHostAddress::LocalHost, rig.server.port());
        QVERIFY(unfinished.waitForConnected(3000));
        unfinished.write("GET /" + kCode + " HTTP/1.1\r\nHost: x\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(unfinished.state(), QAbstractSocket::UnconnectedState, 3000);

        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 6; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, rig.server.port());
            QVERIFY(idle.back()->waitForConnected(3000));
        }
        // Beyond four open at once, the server closes them at once.
        QTRY_VERIFY(std::count_if(idle.begin(), idle.end(), [](auto& s) {
                        return s->state() == QAbstractSocket::UnconnectedState;
                    }) >= 2);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(idle.begin(), idle.end(),
                        [](auto& s) { return s->state() == QAbstractSocket::UnconnectedState; }),
            3000);

        auto answering = rig.connectReader();
        QTcpSocket silent;  // completes the handshake, then never answers a ping
        silent.connectToHost(QHostAddress::LocalHost, rig.server.port());
        QVERIFY(silent.waitForConnected(3000));
        silent.write(upgradeRequest("/" + kCode + "/stream"));
        QTRY_COMPARE(rig.server.readerCount(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.readerCount(), 1, 3000);
        QTest::qWait(400);
        QCOMPARE(rig.server.readerCount(), 1);  // the one that answers stays
        QVERIFY(answering->open);
    }

    // Nothing listens before start; a taken port gives the next free one.
    void ports() {
        QByteArray t;
        ShareServer first(t, &latin1Char), second(t, &latin1Char);
        QVERIFY(!first.isListening());
        QVERIFY(first.start(0, QHostAddress::LocalHost));
        const quint16 taken = first.port();
        QVERIFY(second.start(taken, QHostAddress::LocalHost));
        QVERIFY(second.port() > taken);
        QVERIFY(second.port() < taken + ShareServer::kPortTries);
    }
};

QTEST_GUILESS_MAIN(TestShareServer)
#include "tst_shareserver.moc"
