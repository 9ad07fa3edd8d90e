// Line list rules, file round trips and failing writes.
#include <QtTest>
#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "errors.h"
#include "langlines.h"
#include "linelist.h"
#include "testutil.h"
#include "texts.h"

using namespace talvix;
using talvix::test::ScratchDir;

class TestLineList : public QObject {
    Q_OBJECT
private slots:
    // Texts after line 30 of lang.def: a line that is missing or empty shows the built-in text,
    // and the values go where the marks are, each once, as they stand.
    void addedTextsAndTheirMarks_data() {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("shown");
        const QByteArray first31 = QByteArray("x\r\n").repeated(31);
        QTest::newRow("missing") << first31.left(first31.size() - 2)
                                 << "Connection to COM4 lost at 10:15. Trying again...";
        QTest::newRow("empty") << first31 + "\r\n\r\n"
                               << "Connection to COM4 lost at 10:15. Trying again...";
        QTest::newRow("own, marks swapped") << first31 + "\r\n\r\n%2 - %1"
                                            << "10:15 - COM4";
        QTest::newRow("a mark left out") << first31 + "\r\n\r\nLost %1"
                                         << "Lost COM4";
        // Only the first %1 is replaced; the second %1, the unknown %3 and the lone % after 100
        // are kept as literal text.
        QTest::newRow("a mark twice, an unknown one") << first31 + "\r\n\r\n%1 %1 %3 100%"
                                                      << "COM4 %1 %3 100%";
        // The value "%2x" goes in for %1 and is not scanned again, so its own %2 stays as it is
        // while the real %2 still gets 10:15.
        QTest::newRow("a value holding a mark") << first31 + "\r\n\r\n%1|%2"
                                                << "%2x|10:15";
    }
    void addedTextsAndTheirMarks() {
        QFETCH(QByteArray, lang);
        QFETCH(QString, shown);
        const LineList l(lang);
        // Only the row tagged "a value holding a mark" uses a port value that contains a mark;
        // every other row passes COM4.
        const QString port =
            QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("a value holding a mark")
                ? QStringLiteral("%2x")
                : QStringLiteral("COM4");
        useLanguage(&l);
        // The guard resets the global language even when the QCOMPARE below fails and returns
        // early, so later tests see the built-in texts.
        const auto restore = qScopeGuard([] { useLanguage(nullptr); });
        QCOMPARE(uiText(Text::StatusLinkLost, {port, QStringLiteral("10:15")}), shown);
    }

    void split_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        // An empty text still counts as one empty line, so count() is never zero after setText.
        QTest::newRow("empty file is one empty line") << QByteArray() << L{""};
        QTest::newRow("crlf") << QByteArray("a\r\nb") << L{"a", "b"};
        QTest::newRow("final break gives empty last line")
            << QByteArray("a\r\nb\r\n") << L{"a", "b", ""};
        QTest::newRow("lone cr") << QByteArray("a\rb") << L{"a", "b"};
        QTest::newRow("lone lf") << QByteArray("a\nb\n") << L{"a", "b", ""};
        // Only CR followed by LF is a single break; LF then CR is read as two breaks, which leaves
        // an empty line between a and b.
        QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << L{"a", "", "b"};
        // The length argument keeps the embedded zero byte; everything from that zero on is
        // ignored, so c and d never become lines.
        QTest::newRow("zero byte ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << L{"a", "b"};
        QTest::newRow("bom stays in line 0") << QByteArray(
                                                    "\xEF\xBB\xBF"
                                                    "File\r\n")
                                             << L{"\xEF\xBB\xBF"
                                                  "File",
                                                  ""};
        QTest::newRow("high bytes kept") << QByteArray("\xD8\xE9\x80") << L{"\xD8\xE9\x80"};
        QTest::newRow("settings path port")
            << QByteArray("C:\\a.tvx\r\nCOM43\r\n") << L{"C:\\a.tvx", "COM43", ""};
    }
    void split() {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, lines);
        LineList l;
        l.setText(text);
        QCOMPARE(l.count(), lines.size());
        for (int i = 0; i < lines.size(); ++i) QCOMPARE(l.get(i), lines[i]);
        // An index past the end, or a negative one, returns an empty array instead of failing.
        QCOMPARE(l.get(lines.size()), QByteArray());  // past the end
        QCOMPARE(l.get(-1), QByteArray());
    }

    void joinAndRoundTrip_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("crlf file comes back byte for byte")
            << QByteArray("a\r\n\r\nb\r\n") << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("no final break stays so") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
        // Lines are always joined back with CRLF, whatever break they were split on, so a final LF
        // comes back as a final CRLF.
        QTest::newRow("lf becomes crlf") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("nothing after zero byte") << QByteArray("a\0b", 3) << QByteArray("a");
        // 260 CRLFs split into 261 lines, the last one empty, and join back to the same 520 bytes.
        QTest::newRow("fresh vocabulary")
            << QByteArray("\r\n").repeated(260) << QByteArray("\r\n").repeated(260);
    }
    void joinAndRoundTrip() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        ScratchDir dir;
        talvix::test::writeFile("in.txt", in);
        LineList l;
        l.loadFromFile("in.txt");
        l.saveToFile("out.txt");
        QCOMPARE(talvix::test::readFile("out.txt"), out);
    }

    void getCutsLongLines() {
        LineList l;
        l.setText(QByteArray(5000, 'x') + "\r\nshort");
        // get() returns at most 4096 bytes of a line, so the 5000-byte line comes back shortened.
        QCOMPARE(l.get(0).size(), 4096);
        QCOMPARE(l.get(1), QByteArray("short"));
        // The whole line is still written back.
        QCOMPARE(l.text().size(), 5000 + 2 + 5);
    }

    void putPastEndDoesNothing() {
        // The text "\r\n" splits into two empty lines, so index 1 exists and index 2 does not.
        LineList l(QByteArray("\r\n"));
        QCOMPARE(l.count(), 2);
        l.put(1, "COM43");
        // put() on an index past the end is dropped, not appended, so the text still has two
        // lines.
        l.put(2, "lost");
        QCOMPARE(l.text(), QByteArray("\r\nCOM43"));
        LineList one(QByteArray("path"));
        // On a one-line list, index 1 is already past the end and is ignored in the same way.
        one.put(1, "COM43");
        QCOMPARE(one.text(), QByteArray("path"));
    }

    void openFailureKeepsLines() {
        ScratchDir dir;
        LineList l(QByteArray("built\r\nin"));
        try {
            // No cfg.def has been written in the fresh folder, so the load must throw and must
            // leave the built-in lines untouched.
            l.loadFromFile("cfg.def");
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file cfg.def"));
        }
        QCOMPARE(l.get(0), QByteArray("built"));
        QCOMPARE(l.get(1), QByteArray("in"));
    }

    // The programs' own bare names find their one file in either spelling; any other name is
    // used exactly as given and never reaches a file of another spelling.
    void ownNamesAreCaseBlindOthersExact() {
        ScratchDir dir;
        talvix::test::writeFile("lang.def", "File\r\nOpen");
        LineList l;
        // With Lookup::OwnFile the name Lang.def finds the existing lang.def even though the
        // spelling differs.
        l.loadFromFile("Lang.def", Lookup::OwnFile);
        QCOMPARE(l.get(1), QByteArray("Open"));
        l.put(1, "Ouvrir");
        // Saving as LANG.DEF with OwnFile rewrites the existing lang.def in place instead of
        // adding a second file, as the folder listing below shows.
        l.saveToFile("LANG.DEF", Lookup::OwnFile);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"lang.def"});
        QCOMPARE(talvix::test::readFile("lang.def"), QByteArray("File\r\nOuvrir"));

        try {
            // Without OwnFile the name is used exactly, so Lang.def is not found and the error
            // repeats the spelling that was given.
            l.loadFromFile("Lang.def");
            QFAIL("an exact name found a file of another spelling");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file Lang.def"));
        }
        // A plain save under LANG.DEF creates a new file next to lang.def, and both files then
        // hold the same bytes.
        l.saveToFile("LANG.DEF");
        QCOMPARE(talvix::test::readFile("lang.def"), QByteArray("File\r\nOuvrir"));
        QCOMPARE(talvix::test::readFile("LANG.DEF"), QByteArray("File\r\nOuvrir"));
        // A name with a folder is never an own bare name.
        QCOMPARE(ownFileName(QStringLiteral("./LANG.def")), QStringLiteral("./LANG.def"));
    }

    void createFailure() {
        ScratchDir dir;
        LineList l(QByteArray("x"));
        try {
            // The folders in the path do not exist, so opening for writing fails and the error
            // gives the path exactly as passed in.
            l.saveToFile("no/such/folder/cfg.def");
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file no/such/folder/cfg.def"));
        }
    }

#ifdef Q_OS_UNIX
    // A write that fails (the disk fills up) leaves the old file as it was and is reported, both
    // when the write itself fails and when only the final flush of a small file does.
    void failedWriteKeepsOldFile_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        // size is the number of bytes saved and limit is the soft file-size cap: 200000 bytes
        // against 4096 fail during the write, while 7 bytes against 0 fail only when the buffered
        // data is flushed.
        QTest::newRow("large write fails part-way") << 200000 << 4096;
        QTest::newRow("small write fails at the flush") << 7 << 0;
    }
    void failedWriteKeepsOldFile() {
        QFETCH(int, size);
        QFETCH(int, limit);
        ScratchDir dir;
        const QByteArray old("good old content\r\n");
        talvix::test::writeFile("cfg.def", old);
        LineList big;
        big.setText(QByteArray(size, 'x'));
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it
        // makes the write return an error instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered, so setrlimit can raise it back to the saved value
        // afterwards.
        small.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &small);
        QString message;
        try {
            big.saveToFile("cfg.def");
        } catch (const Error& e) {
            message = e.message();
        }
        // The limit and the handler are restored before any QCOMPARE, because a failing QCOMPARE
        // returns at once and would leave them in force for the rest of the run.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        // message stays empty when nothing is thrown, so a save that wrongly succeeds fails here.
        QCOMPARE(message, QStringLiteral("Stream write error"));
        QCOMPARE(talvix::test::readFile("cfg.def"), old);
        // The listing holds only cfg.def, so the failed save left no other file behind in the
        // folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"cfg.def"});
    }
#endif
};

QTEST_GUILESS_MAIN(TestLineList)
#include "tst_linelist.moc"
