// The rules of sharing without sockets: the stream's messages and resuming, the request heads
// and their targets, and the access code.
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "accesscode.h"
#include "pagemodel.h"
#include "requesthead.h"
#include "sharestream.h"

using namespace talvix::share;

namespace {

// A script: letters append, '~' deletes the last character, '|' ends a change (as one frame
// of the viewer would); "\r" and "\n" as themselves.
struct Run {
    QByteArray transcript;
    // The run id "run1" is what places must carry to resume; a place from "run0" counts as from
    // another run.
    ShareStream stream{&latin1Char, "run1"};
    PageModel follower;       // got every change
    QList<PageModel> places;  // where a reader stood after each change

    // Appended letters are not reported to the stream until the change ends. A deletion calls
    // touched with the new length, including a '~' on an empty transcript, which reports 0.
    void play(const QByteArray& script) {
        for (char c : script) {
            if (c == '|') {
                endChange();
            } else if (c == '~') {
                if (!transcript.isEmpty()) transcript.chop(1);
                stream.touched(transcript.size());
            } else {
                transcript.append(c);
            }
        }
        // This last endChange makes the text after the final '|' count as a change too.
        endChange();
    }
    void endChange() {
        // take returns false when nothing changed since the last change; then no message is sent
        // and no place is recorded.
        if (!stream.take(transcript)) return;
        // A follower that has applied nothing has a negative seq, so its first message is a resume
        // from no place. That is the single reset the test expects.
        if (follower.seq < 0)
            follower.apply(stream.resumeMessage(transcript, {}));
        else
            follower.apply(stream.changeMessage(transcript));
        // Each stored place is a copy of the follower, so it stays as it was after that change.
        places << follower;
    }
    // The last kWindow characters, or the whole transcript when it is shorter; the shorter case is
    // never negative because of the max with 0.
    QString window() const {
        return pageText(transcript,
                        std::max<qsizetype>(0, transcript.size() - ShareStream::kWindow));
    }
};

// The letters a to z repeat, so 28 gives "abc…zab" and no two neighbours are equal.
QByteArray longText(int n) {
    QByteArray t;
    for (int i = 0; i < n; ++i) t.append(char('a' + i % 26));
    return t;
}

}  // namespace

class TestShareStream : public QObject {
    Q_OBJECT
private slots:
    void followingAndResuming_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("appends") << QByteArray("Hel|lo| wor|ld");
        QTest::newRow("deletes within a change") << QByteArray("Hello~~p| me");
        // Each deletion is a change of its own, so the stream has to report a shrinking end.
        QTest::newRow("deletes across changes") << QByteArray("tea, pleaze|~|~|~|se.|");
        QTest::newRow("deleted to nothing and typed again") << QByteArray("abc|~~~~|xyz");
        QTest::newRow("delete on empty") << QByteArray("~|~|a|~|b");
        QTest::newRow("same length after a delete") << QByteArray("abc|~d|~e");
        QTest::newRow("CR LF in one change") << QByteArray("one\r\ntwo|\r\n");
        // The CR of a CR LF pair arrives in one change and its LF in a later one. In between, a CR
        // is deleted and then replaced.
        QTest::newRow("CR LF split across changes") << QByteArray("one\r|\ntwo\r|~|\n");
        // 130000 characters is more than the window, so the early places lie before what a fresh
        // reader would get.
        QTest::newRow("beyond the window") << longText(130000) + "|tail|~~~|end";
    }
    // A reader that got every change holds the transcript; one that left after any change and
    // comes back gets exactly what it lacks, without starting again.
    void followingAndResuming() {
        QFETCH(QByteArray, script);
        Run r;
        r.play(script);
        // The follower's start plus what it holds ends exactly at the transcript's length.
        QCOMPARE(r.follower.start + r.follower.raw.size(), r.transcript.size());
        QVERIFY(r.follower.raw.endsWith(r.window()));
        QCOMPARE(r.follower.resets, 1);  // only the first message
        // back is a copy, so each place resumes on its own from where it stood.
        for (PageModel back : r.places) {
            // inWindow is true when the held text reaches into the last kWindow characters of the
            // final transcript.
            const bool inWindow =
                back.start + back.raw.size() >= r.transcript.size() - ShareStream::kWindow;
            const int resetsBefore = back.resets;
            // A resume place is the run, the last seq the reader applied, and the length it held,
            // that is, start plus held size.
            back.apply(r.stream.resumeMessage(
                r.transcript, {back.run.toLatin1(), back.seq, back.start + back.raw.size()}));
            QCOMPARE(back.start + back.raw.size(), r.transcript.size());
            QVERIFY(back.raw.endsWith(r.window()));
            // The reset count must stay the same only for places whose start already lies inside
            // the final window; older places may legitimately start afresh.
            if (inWindow && back.start >= r.transcript.size() - ShareStream::kWindow)
                QCOMPARE(back.resets, resetsBefore);
        }
    }

    void lateReaderGetsTheLastWindow_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << 0;
        QTest::newRow("short") << 12;
        QTest::newRow("exactly the window") << int(ShareStream::kWindow);
        QTest::newRow("longer") << int(ShareStream::kWindow) + 1;
        // 3·kWindow+7 characters should give start 2·kWindow+7 and exactly kWindow characters
        // held.
        QTest::newRow("much longer") << 3 * int(ShareStream::kWindow) + 7;
    }
    void lateReaderGetsTheLastWindow() {
        QFETCH(int, length);
        Run r;
        r.play(longText(length));
        PageModel late;
        late.apply(r.stream.resumeMessage(r.transcript, {}));
        QCOMPARE(late.raw, r.window());
        QCOMPARE(late.start, std::max<qint64>(0, length - ShareStream::kWindow));
    }

    void placesThatCannotResume_data() {
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<qint64>("seq");
        QTest::addColumn<qint64>("length");
        // Each row breaks one condition: a foreign run, a seq the stream never reached, a length
        // of -1, or seq 0 after more changes than kRemembered.
        QTest::newRow("another run (the viewer started again)") << QByteArray("run0") << 2ll << 5ll;
        QTest::newRow("a change not yet made") << QByteArray("run1") << 1000000ll << 5ll;
        QTest::newRow("no length") << QByteArray("run1") << 2ll << -1ll;
        QTest::newRow("too long ago") << QByteArray("run1") << 0ll << 0ll;
    }
    // A place the stream cannot answer for gets the window afresh.
    void placesThatCannotResume() {
        QFETCH(QByteArray, run);
        QFETCH(qint64, seq);
        QFETCH(qint64, length);
        Run r;
        QByteArray script;
        // Each "ab~|" is one change that adds one 'a' overall, so kRemembered+3 changes push seq 0
        // beyond what the stream remembers.
        for (int i = 0; i < ShareStream::kRemembered + 3; ++i) script += "ab~|";
        r.play(script);
        PageModel back;
        back.run = QString::fromLatin1(run);
        back.seq = seq;
        // The "stale" text must be replaced, not extended, and resets 1 shows that the window came
        // afresh.
        back.raw = QStringLiteral("stale");
        back.apply(r.stream.resumeMessage(r.transcript, {run, seq, length}));
        QCOMPARE(back.raw, r.window());
        QCOMPARE(back.resets, 1);
    }

    void theViewersCharacters() {
        // This mapper turns 0x80 into U+20AC and every other byte into the same code point, so the
        // page text shows that the stream uses the mapper it was given.
        ShareStream s([](unsigned char b) { return b == 0x80 ? QChar(0x20AC) : QChar(b); }, "r");
        const QByteArray t("\x80\r\n\t");
        QVERIFY(s.take(t));
        PageModel p;
        p.apply(s.resumeMessage(t, {}));
        // CR and LF stay for the page's line breaks; the rest as the viewer shows them.
        QCOMPARE(p.raw, QStringLiteral("\u20AC\r\n\t"));
        // A second take with the same bytes reports no change.
        QVERIFY(!s.take(t));  // nothing changed
    }

    void requestHeads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<bool>("websocket");
        const int C = RequestHead::Complete, I = RequestHead::Incomplete, B = RequestHead::Bad,
                  L = RequestHead::TooLong;
        // Each row lists the expected parse state, then the method, path, query and WebSocket
        // flag; the fields are checked only for complete heads.
        QTest::newRow("GET") << QByteArray("GET /abc HTTP/1.1\r\nHost: x\r\n\r\n") << C
                             << QByteArray("GET") << QByteArray("/abc") << QByteArray() << false;
        QTest::newRow("no headers")
            << QByteArray("GET / HTTP/1.0\r\n\r\n") << C << QByteArray("GET") << QByteArray("/")
            << QByteArray() << false;
        QTest::newRow("query") << QByteArray("GET /a/stream?run=x&seq=1 HTTP/1.1\r\n\r\n") << C
                               << QByteArray("GET") << QByteArray("/a/stream")
                               << QByteArray("run=x&seq=1") << false;
        // The header names and values match whatever their case, and "Upgrade" may be one item in
        // a Connection list.
        QTest::newRow("upgrade") << QByteArray(
                                        "GET /s HTTP/1.1\r\nUpgrade: WebSocket\r\n"
                                        "Connection: keep-alive, Upgrade\r\n\r\n")
                                 << C << QByteArray("GET") << QByteArray("/s") << QByteArray()
                                 << true;
        // An Upgrade header without Connection: Upgrade does not count as a WebSocket request.
        QTest::newRow("upgrade without Connection")
            << QByteArray("GET /s HTTP/1.1\r\nUpgrade: websocket\r\n\r\n") << C << QByteArray("GET")
            << QByteArray("/s") << QByteArray() << false;
        QTest::newRow("POST") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc") << C
                              << QByteArray("POST") << QByteArray("/x") << QByteArray() << false;
        QTest::newRow("unfinished") << QByteArray("GET /abc HTTP/1.1\r\nHost: x\r\n") << I
                                    << QByteArray() << QByteArray() << QByteArray() << false;
        // With the 256-byte limit below, 305 bytes with no end are TooLong rather than Incomplete.
        QTest::newRow("too long") << QByteArray("GET /") + QByteArray(300, 'a') << L << QByteArray()
                                  << QByteArray() << QByteArray() << false;
        // A head over the limit stays TooLong even when its end has arrived.
        QTest::newRow("too long, with its end")
            << QByteArray("GET /") + QByteArray(300, 'a') + " HTTP/1.1\r\n\r\n"
            << L << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\r\n\r\n", 8) << B << QByteArray()
                                 << QByteArray() << QByteArray() << false;
        // A bare LF in place of CR LF makes the head Bad.
        QTest::newRow("lone LF") << QByteArray("GET / HTTP/1.1\nHost: x\r\n\r\n") << B
                                 << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("no colon") << QByteArray("GET / HTTP/1.1\r\nHost\r\n\r\n") << B
                                  << QByteArray() << QByteArray() << QByteArray() << false;
        // Only a target that begins with '/' is accepted; a full URL is Bad.
        QTest::newRow("absolute target") << QByteArray("GET http://x/ HTTP/1.1\r\n\r\n") << B
                                         << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("not HTTP") << QByteArray("GET / FTP/1.0\r\n\r\n") << B << QByteArray()
                                  << QByteArray() << QByteArray() << false;
    }
    void requestHeads() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, state);
        // 256 is the largest head accepted in these cases.
        const RequestHead head = readRequestHead(bytes, 256);
        QCOMPARE(int(head.state), state);
        if (state != RequestHead::Complete) return;
        QTEST(head.method, "method");
        QTEST(head.path, "path");
        QTEST(head.query, "query");
        QTEST(head.upgradeToWebSocket, "websocket");
    }

    void targets_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("target");
        const QByteArray code = "AbCdEfGhIjKlMnOpQrStUv";
        const int N = int(Target::NotFound);
        QTest::newRow("page") << "/" + code << int(Target::Page);
        QTest::newRow("script") << "/" + code + "/page.js" << int(Target::Script);
        QTest::newRow("style") << "/" + code + "/page.css" << int(Target::Style);
        QTest::newRow("stream") << "/" + code + "/stream" << int(Target::Stream);
        QTest::newRow("root") << QByteArray("/") << N;
        QTest::newRow("wrong") << QByteArray("/AbCdEfGhIjKlMnOpQrStUw") << N;
        QTest::newRow("shortened") << "/" + code.chopped(1) << N;
        QTest::newRow("longer") << "/" + code + "x" << N;
        QTest::newRow("case changed") << "/" + code.toLower() << N;
        QTest::newRow("wrong code, right name") << QByteArray("/x/stream") << N;
        QTest::newRow("trailing slash") << "/" + code + "/" << N;
        QTest::newRow("other file") << "/" + code + "/cfg.def" << N;
        // Paths are compared as given, with no resolving of ".." and no percent decoding, so these
        // do not reach the page.
        QTest::newRow("up a folder") << "/" + code + "/../" + code << N;
        QTest::newRow("encoded") << QByteArray("/%41") + code.mid(1) << N;
    }
    void targets() {
        QFETCH(QByteArray, path);
        QTEST(int(targetOf(path, "AbCdEfGhIjKlMnOpQrStUv")), "target");
    }

    void accessCodes() {
        QSet<QByteArray> seen;
        // Codes must be at least 22 characters from the URL-safe base64 alphabet.
        static const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]{22,}$"));
        for (int i = 0; i < 200; ++i) {
            const QByteArray code = newAccessCode();
            QVERIFY2(urlSafe.match(QString::fromLatin1(code)).hasMatch(), code.constData());
            QVERIFY(isAccessCode(code));
            seen.insert(code);
        }
        // 200 fresh codes must all differ.
        QCOMPARE(seen.size(), 200);
        QVERIFY(isAccessCode("abcdefghijklmnopqrstuv"));
        QVERIFY(!isAccessCode("abcdefghijklmnopqrstu"));   // 21
        QVERIFY(!isAccessCode("abcdefghijklmnopqrstu/"));  // not URL-safe
        QVERIFY(!isAccessCode(""));
        QVERIFY(sameCode("abc", "abc"));
        QVERIFY(!sameCode("abd", "abc"));
        // sameCode is false for any difference in length as well as in content.
        QVERIFY(!sameCode("ab", "abc"));
        QVERIFY(!sameCode("abcd", "abc"));
        QVERIFY(!sameCode("", "abc"));
    }
};

QTEST_GUILESS_MAIN(TestShareStream)
#include "tst_sharestream.moc"
