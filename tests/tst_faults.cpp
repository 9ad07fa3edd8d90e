// Faults: bad settings, language and vocabulary files, a full disk and a read-only folder at
// every write, both programs started from a read-only folder. Each time: a clear message, no
// crash, and no file that held good data left damaged.
#include <QAction>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "connectbox.h"
#include "dialogdriver.h"
#include "editorwindow.h"
#include "entryedit.h"
#include "faultutil.h"
#include "filedialogs.h"
#include "testutil.h"
#include "viewerwindow.h"

using namespace talvix;
using talvix::test::Boxes;
using talvix::test::FullDisk;
using talvix::test::readFile;
using talvix::test::ReadOnlyFolder;
using talvix::test::ScratchDir;
using talvix::test::writeFile;
using Editor = talvix::editor::TForm1;
using Viewer = talvix::viewer::TForm1;

namespace {
const qint64 kHuge = 100 * 1024 * 1024;

// Contents of a bad file of the given kind; "unreadable" is made as a folder of that name.
void makeBadFile(const QString& name, const QString& kind) {
    if (kind == "unreadable") {
        QDir().mkdir(name);
        return;
    }
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (kind == "binary") {
        QByteArray b;
        for (int i = 0; i < 4096; ++i) b.append(char((i * 7919) % 256));
        f.write(b);
    } else if (kind == "huge") {
        const QByteArray line = QByteArray(58, 'h') + "\r\n";
        QByteArray block = line.repeated(1 << 14);
        for (qint64 n = 0; n < kHuge; n += block.size()) f.write(block);
    }
}

QByteArray digest(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex() + " " + QByteArray::number(f.size());
}

// Answers the editor's question on a close that keeps failing.
struct Answer {
    explicit Answer(bool yes) {
        setQuestionHook([this, yes](const QString&) {
            ++asked;
            return yes;
        });
    }
    ~Answer() { setQuestionHook(nullptr); }
    int asked = 0;
};
}  // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void badFilesAtStart_data() {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        for (bool editor : {false, true})
            for (const char* file : {"cfg.def", "lang.def"})
                for (const char* kind : {"empty", "binary", "huge", "unreadable"})
                    QTest::addRow("%s %s %s", editor ? "editor" : "viewer", file, kind)
                        << editor << QString(file) << QString(kind);
    }
    void badFilesAtStart() {
        QFETCH(bool, editor);
        QFETCH(QString, file);
        QFETCH(QString, kind);
        ScratchDir dir;
        Boxes boxes;
        writeFile("cfg.def", "\r\nCOM43\r\n");
        writeFile("lang.def", talvix::test::deliveredLang());
        QFile::remove(file);
        makeBadFile(file, kind);
        const QByteArray before = digest(file);
        const QString asked = !editor && file == "lang.def" ? "Lang.def" : file;
        const QStringList expected =
            kind == "unreadable" ? QStringList{"Cannot open file " + asked + "."} : QStringList{};
        if (editor) {
            Answer yes(true);
            auto f = std::make_unique<Editor>();
            f->show();
            QCOMPARE(boxes.errors, expected);
            f->entryField(0)->setFocus();
            QTest::keyClicks(f->entryField(0), "still works");
            boxes.clear();
            f->close();
            if (file == "cfg.def" && kind == "unreadable") {
                QCOMPARE(boxes.errors.value(0), QStringLiteral("Cannot create file cfg.def."));
                QVERIFY(f->isVisible());
                f->close();  // asks, and the user leaves
                QCOMPARE(yes.asked, 1);
            } else {
                QVERIFY(boxes.errors.isEmpty());
                // Upper case only once the language table has been applied.
                QVERIFY(readFile("temp.tvx").toUpper().startsWith("STILL WORKS\r\n"));
            }
            QVERIFY(!f->isVisible());
        } else {
            Viewer v;
            v.show();
            QCOMPARE(boxes.errors, expected);
            v.close();
        }
        // The language table is never written; a huge settings file comes back as it was.
        if (file == "lang.def" || kind == "huge") QCOMPARE(digest(file), before);
    }

    void vocabularyFilesForOpen_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");  // %1: the chosen path
        QTest::newRow("empty") << "empty"
                               << "";
        QTest::newRow("binary") << "binary"
                                << "%1 is not a vocabulary file: it holds binary data.";
        QTest::newRow("huge") << "huge"
                              << "%1 is not a vocabulary file: it is too large (100 MB)";
        QTest::newRow("unreadable") << "unreadable"
                                    << "Cannot open file %1.";
    }
    void vocabularyFilesForOpen() {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        ScratchDir dir;
        Boxes boxes;
        writeFile("cfg.def", "\r\n");
        writeFile("lang.def", talvix::test::deliveredLang());
        if (kind == "unreadable")  // a name the dialog takes, but no file to read behind it
            QVERIFY(QFile::link("/nonexistent/talvix/vocabulary.tvx", "bad.tvx"));
        else
            makeBadFile("bad.tvx", kind);
        const QByteArray before = digest("bad.tvx");
        Editor f;
        f.show();
        f.table().lines().put(0, "MINE");
        talvix::test::answerFileDialog(&f.openDialog(), "bad.tvx");
        action(f, "Open1")->trigger();
        if (error.isEmpty()) {
            QVERIFY(boxes.errors.isEmpty());
            QCOMPARE(f.table().openedFromFile(), true);
        } else {
            QCOMPARE(boxes.errors, QStringList{error.arg(f.openDialog().FileName)});
            QCOMPARE(f.table().lines().get(0), QByteArray("MINE"));
            QCOMPARE(f.table().openedFromFile(), false);
            QCOMPARE(f.settingsList().get(0), QByteArray());
        }
        QVERIFY(f.close());
        if (!error.isEmpty()) QCOMPARE(digest("bad.tvx"), before);
    }

    // Every write of the editor on a full disk: the message, the window stays, the files that
    // stood there are as they were.
    void fullDiskEditor() {
        ScratchDir dir;
        Boxes boxes;
        writeFile("cfg.def", "good.tvx\r\nCOM43");
        writeFile("lang.def", talvix::test::deliveredLang());
        writeFile("good.tvx", "GOOD\r\nDATA\r\n");
        writeFile("temp.tvx", "OLD SCRATCH");
        Editor f;
        f.show();
        talvix::test::answerFileDialog(&f.openDialog(), "good.tvx");
        action(f, "Open1")->trigger();
        f.entryField(2)->setFocus();
        QTest::keyClicks(f.entryField(2), "more");
        const QByteArray cfg = readFile("cfg.def");
        {
            FullDisk full;
            Answer stay(false);
            talvix::test::answerFileDialog(&f.saveDialog(), "good.tvx");
            action(f, "SaveCharacterMap1")->trigger();  // Save
            action(f, "Exit1")->trigger();              // Exit: the close sequence
            f.close();  // the window's close box: the second failed close asks, and stays
            QCOMPARE(stay.asked, 1);
        }
        QCOMPARE(boxes.errors, (QStringList{"Stream write error.", "Stream write error.",
                                            "Stream write error."}));
        QVERIFY(f.isVisible());
        QCOMPARE(readFile("good.tvx"), QByteArray("GOOD\r\nDATA\r\n"));
        QCOMPARE(readFile("cfg.def"), cfg);
        QCOMPARE(readFile("temp.tvx"), QByteArray("OLD SCRATCH"));
        QCOMPARE(QDir().entryList(QDir::Files).size(), 4);  // no temporary files left behind
        // Room again: the next close writes everything.
        QVERIFY(f.close());
        QCOMPARE(readFile("good.tvx"),
                 QByteArray("GOOD\r\nDATA\r\nMORE"));  // slot 2 was its last line
    }

    void fullDiskViewer() {
        ScratchDir dir;
        Boxes boxes;
        writeFile("cfg.def", "\r\nCOM43");
        writeFile("Lang.def", talvix::test::deliveredLang());
        Viewer v;
        v.show();
        v.connectBox().show();
        control<LimitedEdit>(v.connectBox(), "Edit2")->setText("COM44");
        {
            FullDisk full;
            v.connectBox().close();
        }
        QCOMPARE(boxes.errors, QStringList{"Stream write error."});
        QVERIFY(v.connectBox().isVisible());
        QCOMPARE(readFile("cfg.def"), QByteArray("\r\nCOM43"));
        v.connectBox().close();  // line 1 now matches: nothing more to write
        QVERIFY(!v.connectBox().isVisible());
    }

    // A folder that takes no new file (a shared or read-only folder) holding files that may be
    // written: those are written in place; a file that may not be written, or is not there yet,
    // cannot be created, with the usual message. Checked as a user whom permissions stop.
    void writableFileInAFolderThatIsNot_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lookup");
        QTest::addColumn<int>("present");  // 0 missing, 1 read-only, 2 writable
        QTest::addColumn<int>("result");   // 0 written, 1 "Cannot create file <name>"
        QTest::newRow("cfg.def writable") << "CFG.DEF" << int(Lookup::OwnFile) << 2 << 0;
        QTest::newRow("vocabulary writable") << "list.tvx" << int(Lookup::Exact) << 2 << 0;
        QTest::newRow("cfg.def read-only") << "cfg.def" << int(Lookup::OwnFile) << 1 << 1;
        QTest::newRow("no such file") << "new.tvx" << int(Lookup::Exact) << 0 << 1;
    }
    void writableFileInAFolderThatIsNot() {
        QFETCH(QString, name);
        QFETCH(int, lookup);
        QFETCH(int, present);
        QFETCH(int, result);
        talvix::test::FolderNotWritable folder;
        if (present) folder.put(name, "old\r\nlines", present == 2);
        const int got = folder.run([&] {
            LineList lines(QByteArray("new\r\nCOM9"));
            try {
                lines.saveToFile(name.toLower(), Lookup(lookup));
                return 0;
            } catch (const Error& e) {
                return e.message() == "Cannot create file " + name.toLower() ? 1 : 2;
            }
        });
        QCOMPARE(got, result);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 present ? QStringList{name} : QStringList());
        if (present)
            QCOMPARE(readFile(folder.file(name)),
                     QByteArray(result == 0 ? "new\r\nCOM9" : "old\r\nlines"));
    }

    // Both programs started from a folder where nothing can be written.
    void readOnlyFolder() {
        ReadOnlyFolder ro;
        ro.put("cfg.def", "\r\nCOM43");
        ro.put("lang.def", talvix::test::deliveredLang());
        if (!ro.seal())
            QSKIP("a read-only folder cannot be made here (no mount and no permissions)");
        const QString old = QDir::currentPath();
        QDir::setCurrent(ro.path());
        Boxes boxes;
        {
            Viewer v;
            v.show();
            QVERIFY(boxes.errors.isEmpty());
            v.connectBox().show();
            control<LimitedEdit>(v.connectBox(), "Edit2")->setText("COM44");
            v.connectBox().close();
            QCOMPARE(boxes.errors, QStringList{"Cannot create file cfg.def."});
            v.connectBox().close();
            QVERIFY(!v.connectBox().isVisible());
            boxes.clear();
            talvix::test::answerFileDialog(&v.saveDialog(), "talk.txt");
            action(v, "Save1")->trigger();
            QCOMPARE(boxes.errors.size(), 1);
            QVERIFY(boxes.errors.first().startsWith("Cannot create file "));
        }
        boxes.clear();
        {
            Editor f;
            f.show();
            QVERIFY(boxes.errors.isEmpty());
            talvix::test::answerFileDialog(&f.saveDialog(), "v.tvx");
            action(f, "SaveCharacterMap1")->trigger();
            QCOMPARE(boxes.errors.size(), 1);
            QVERIFY(boxes.errors.first().startsWith("Cannot create file "));
            boxes.clear();
            {
                Answer no(false);
                QVERIFY(!f.close());
                QVERIFY(!f.close());
                QCOMPARE(no.asked, 1);
            }
            Answer yes(true);
            QVERIFY(f.close());
            QCOMPARE(boxes.errors.value(0), QStringLiteral("Cannot create file cfg.def."));
        }
        QCOMPARE(readFile("cfg.def"), QByteArray("\r\nCOM43"));
        QDir::setCurrent(old);
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
