// The viewer's main window: start-up with its files, the receive rules through a real
// pseudo-terminal, the keyboard, closing and a device that vanishes.
#include <sys/resource.h>

#include <QAccessible>
#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <memory>

#include "aboutbox.h"
#include "comport.h"
#include "connectbox.h"
#include "dialogdriver.h"
#include "filedialogs.h"
#include "simdevice/simdevice.h"
#include "testutil.h"
#include "transcriptview.h"
#include "ui.h"
#include "viewerwindow.h"

using namespace talvix;
using talvix::sim::SimDevice;
using talvix::test::Boxes;
using talvix::test::ScratchDir;
using Form = talvix::viewer::TForm1;

namespace {
QByteArray langLines(int n) {
    QByteArrayList l;
    for (int i = 0; i < n; ++i) l << "L" + QByteArray::number(i);
    return l.join("\r\n");
}

// A working folder with the delivered files.
void deliveredFiles() {
    talvix::test::writeFile("cfg.def", "\r\n");
    talvix::test::writeFile("Lang.def", talvix::test::deliveredLang());
}

void answerSaveDialog(Form& form, const QString& name, std::function<void()> meanwhile = {}) {
    talvix::test::answerFileDialog(form.CustomSaveDialog1, name, std::move(meanwhile));
}

// Feeds bytes straight into the receive handler's view, as a port would.
void feed(Form& form, const QByteArray& bytes) {
    for (char c : bytes) form.Memo1->receive(uchar(c));
    form.Memo1->endReceive();
}

// Connects the window's port to the device through the connection dialog.
void connectTo(Form& form, SimDevice& dev) {
    form.ConnectBox->Edit2->setText(dev.portPath());
    form.ConnectBox->Image1Click();
    QVERIFY(form.ComPort1->connected());
}
}  // namespace

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setAppTitle(QStringLiteral("Talvix PC")); }

    void startUp_data() {
        QTest::addColumn<bool>("withCfg");
        QTest::addColumn<QString>("langName");  // empty: no language file
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("captions");  // File, Save, Exit, Connect, About
        QTest::addColumn<QString>("saveOk");
        const QStringList design{"File", "Save", "Exit", "Connect", "About"};
        QTest::newRow("no settings file")
            << false << "Lang.def" << langLines(31) << QStringList{"Cannot open file cfg.def."}
            << design << "&Save";
        QTest::newRow("no language file")
            << true << "" << QByteArray() << QStringList{"Cannot open file Lang.def."} << design
            << "&Save";
        QTest::newRow("empty language file") << true << "Lang.def" << QByteArray() << QStringList{}
                                             << QStringList{"", "", "", "", ""} << "";
        QTest::newRow("12 lines") << true << "Lang.def" << langLines(12) << QStringList{}
                                  << QStringList{"L0", "L2", "L3", "", "L4"} << "";
        QTest::newRow("lower-case file name")
            << true << "lang.def" << langLines(31) << QStringList{}
            << QStringList{"L0", "L2", "L3", "L18", "L4"} << "L16";
    }
    void startUp() {
        QFETCH(bool, withCfg);
        QFETCH(QString, langName);
        QFETCH(QByteArray, lang);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, captions);
        QFETCH(QString, saveOk);
        ScratchDir dir;
        Boxes boxes;
        if (withCfg) talvix::test::writeFile("cfg.def", "x\r\nCOM43\r\n");
        if (!langName.isEmpty()) talvix::test::writeFile(langName, lang);
        Form form;
        QCOMPARE(boxes.errors, errors);
        if (!errors.isEmpty()) QCOMPARE(boxes.titles.first(), QStringLiteral("Talvix PC"));
        QCOMPARE(QStringList({form.File1->title(), form.Save1->text(), form.Exit1->text(),
                              form.Connect1->text(), form.About1->text()}),
                 captions);
        QCOMPARE(form.CustomSaveDialog1->OKText, saveOk);
        QCOMPARE(form.windowTitle(), QStringLiteral("   Talvix"));
        // The remembered port name reaches the connection dialog only when the settings loaded.
        QCOMPARE(form.ConnectBox->Edit2->text(), withCfg ? QStringLiteral("COM43") : QString());
        QVERIFY(!form.ComPort1->connected());
    }

    // The receive rules through a real port: each string is written by the device in one go, so
    // one event usually carries many bytes.
    void receive_data() {
        QTest::addColumn<QByteArrayList>("writes");
        QTest::addColumn<QByteArray>("transcript");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("A B delete") << QByteArrayList{"AB\x7f"} << QByteArray("A") << true;
        QTest::newRow("delete on empty, stays writable")
            << QByteArrayList{"\x7f"} << QByteArray() << false;
        QTest::newRow("only acks leave it writable")
            << QByteArrayList{"AB", "\x06\x06"} << QByteArray("AB") << false;
        QTest::newRow("one event of five") << QByteArrayList{"ab\x7f" "c\x06"} << QByteArray("ac") << true;
        QTest::newRow("crlf then deletes")
            << QByteArrayList{"Hi\r\n", "\x7f"} << QByteArray("Hi\r") << false;
        QTest::newRow("high bytes")
            << QByteArrayList{"\xE9\x86\xFF"} << QByteArray("\xE9\x86\xFF") << true;
        QTest::newRow("zero byte")
            << QByteArrayList{QByteArray("a\0", 2)} << QByteArray("a") << true;
    }
    void receive() {
        QFETCH(QByteArrayList, writes);
        QFETCH(QByteArray, transcript);
        QFETCH(bool, readOnly);
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        SimDevice dev;
        QVERIFY(dev.open());
        connectTo(form, dev);
        QVERIFY(!form.Memo1->isReadOnly());  // writable at start
        for (const QByteArray& w : writes) {
            const qint64 before = dev.sentCount();
            dev.send(w);
            QTRY_COMPARE(dev.sentCount(), before + w.size());
            QTRY_COMPARE(form.ComPort1->bytesAvailable(), qint64(0));
            QTest::qWait(20);
        }
        QTRY_COMPARE(form.Memo1->transcript().bytes(), transcript);
        QCOMPARE(form.Memo1->isReadOnly(), readOnly);
        QCOMPARE(form.Memo1->cursorPosition(), transcript.size());
        QVERIFY(form.Memo1->endInView());
        QVERIFY(boxes.errors.isEmpty());
    }

    void longTranscriptKeepsEndInView() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        form.resize(800, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        SimDevice dev;
        QVERIFY(dev.open());
        connectTo(form, dev);
        QByteArray text;
        for (int i = 0; i < 500; ++i) text.append(char('a' + i % 26));
        dev.send(text);
        QTRY_COMPARE(form.Memo1->transcript().size(), qsizetype(500));
        QVERIFY(form.Memo1->visualLineCount() > form.Memo1->visibleLineCount());
        QVERIFY(form.Memo1->endInView());
        QVERIFY(form.Memo1->firstVisibleLine() > 0);
        // The scroll bar follows the view, a little later.
        QScrollBar* bar = form.Memo1->verticalScrollBar();
        QTRY_COMPARE(bar->value(), form.Memo1->firstVisibleLine());
        QCOMPARE(bar->maximum(), form.Memo1->firstVisibleLine());
        // The reader scrolls back with the scroll bar.
        bar->setValue(0);
        QCOMPARE(form.Memo1->firstVisibleLine(), 0);
        QVERIFY(!form.Memo1->endInView());
        // An event of only 0x06 bytes changes nothing: the view stays where the reader put it.
        dev.send("\x06\x06");
        QTest::qWait(100);
        QCOMPARE(form.Memo1->firstVisibleLine(), 0);
        QCOMPARE(bar->value(), 0);
        // A deletion keeps the end in view too, also when the reader had scrolled up.
        dev.send("\x7f");
        QTRY_COMPARE(form.Memo1->transcript().size(), qsizetype(499));
        QTRY_VERIFY(form.Memo1->endInView());
        // The view repaints: the newest characters reach the screen.
        const quint64 paints = form.Memo1->paintCount();
        dev.send("z");
        QTRY_VERIFY(form.Memo1->paintCount() > paints);
    }

    // A screen reader reads the transcript through the accessible text interface.
    void accessibleTranscript() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        feed(form, "Hello\r\nd\xE9j\xE0 vu");
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(form.Memo1);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Transcript"));
        QVERIFY(a->state().readOnly);
        QAccessibleTextInterface* text = a->textInterface();
        QVERIFY(text);
        const QString expected = QStringLiteral("Hello\r\nd\u00e9j\u00e0 vu");
        QCOMPARE(text->characterCount(), int(expected.size()));
        QCOMPARE(text->text(0, text->characterCount()), expected);
        QCOMPARE(text->text(7, 11), QStringLiteral("d\u00e9j\u00e0"));
        QCOMPARE(text->cursorPosition(), int(expected.size()));
        QVERIFY(!text->characterRect(7).isEmpty());
        QCOMPARE(a->text(QAccessible::Value), expected);
    }

    void typingNeverChangesTheTranscript() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        SimDevice dev;
        QVERIFY(dev.open());
        connectTo(form, dev);
        dev.send("\x7f");  // leaves the control writable
        QTRY_COMPARE(form.ComPort1->bytesAvailable(), qint64(0));
        QTest::qWait(50);
        QVERIFY(!form.Memo1->isReadOnly());
        form.Memo1->setFocus();
        QTest::keyClicks(form.Memo1, "xyz");
        QTest::keyClick(form.Memo1, Qt::Key_Backspace);
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        QVERIFY(form.Memo1->isReadOnly());
        QCOMPARE(form.Memo1->transcript().bytes(), QByteArray());
    }

    void closingClosesThePort() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        auto form = std::make_unique<Form>();
        form->show();
        SimDevice dev;
        QVERIFY(dev.open());
        connectTo(*form, dev);
        QTRY_VERIFY(dev.peerConnected());
        form->Exit1->trigger();
        QVERIFY(!form->ComPort1->connected());
        QVERIFY(!form->isVisible());
        QTRY_VERIFY(!dev.peerConnected());
        QVERIFY(boxes.errors.isEmpty());
    }

    // The device vanishes: the port closes at once, the user is told once, the transcript stays,
    // and Connect works again when the device is back.
    void deviceVanishes() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        auto dev = std::make_unique<SimDevice>();
        QVERIFY(dev->open());
        connectTo(form, *dev);
        dev->send("Hello");
        QTRY_COMPARE(form.Memo1->transcript().bytes(), QByteArray("Hello"));
        dev->dropLink();
        QTRY_VERIFY(!form.ComPort1->connected());
        QTest::qWait(200);  // no stream of further reports
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY(boxes.errors.first().contains(QStringLiteral("connection to the device was lost")));
        QCOMPARE(form.Memo1->transcript().bytes(), QByteArray("Hello"));

        SimDevice again;
        QVERIFY(again.open());
        connectTo(form, again);
        again.send(" again");
        QTRY_COMPARE(form.Memo1->transcript().bytes(), QByteArray("Hello again"));
    }

    void saveTranscript_data() {
        QTest::addColumn<QByteArray>("transcript");
        QTest::newRow("empty gives 0 bytes") << QByteArray();
        QTest::newRow("Hi crlf there is 9 bytes") << QByteArray("Hi\r\nthere");
        QTest::newRow("high bytes as received") << QByteArray("\xD8\xE9\x80\x08");
    }
    void saveTranscript() {
        QFETCH(QByteArray, transcript);
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        feed(form, transcript);
        answerSaveDialog(form, QStringLiteral("notes"));
        form.Save1->trigger();
        QCOMPARE(talvix::test::readFile("notes.txt"), transcript);
        QVERIFY(boxes.errors.isEmpty());
        QCOMPARE(form.CustomSaveDialog1->Filter, QStringLiteral("Text (*.txt)|*.txt"));
    }

    void saveAgainOverwritesAndOffersTheName() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        talvix::test::writeFile("talk.txt", "an older, longer transcript");
        feed(form, "one");
        answerSaveDialog(form, QStringLiteral("talk.txt"));
        form.Save1->trigger();
        QCOMPARE(talvix::test::readFile("talk.txt"), QByteArray("one"));
        // Bytes that arrive while the dialog is open are in the file: it is written at confirm.
        QString offered;
        feed(form, " two");
        auto conn = connect(form.CustomSaveDialog1, &TCustomOpenDialog::shown, [&](QFileDialog* d) {
            offered = d->findChild<QLineEdit*>("fileNameEdit")->text();
        });
        answerSaveDialog(form, offered.isNull() ? QStringLiteral("talk.txt") : offered,
                         [&form] { feed(form, " three"); });
        form.Save1->trigger();
        disconnect(conn);
        QCOMPARE(offered, QStringLiteral("talk.txt"));
        QCOMPARE(talvix::test::readFile("talk.txt"), QByteArray("one two three"));
        // Cancel writes nothing and reports nothing.
        feed(form, " four");
        answerSaveDialog(form, QString());
        form.Save1->trigger();
        QCOMPARE(talvix::test::readFile("talk.txt"), QByteArray("one two three"));
        QVERIFY(boxes.errors.isEmpty());
    }

    // The name picked is the file written, never a file of another letter case beside it.
    void saveUsesTheNameAsPicked() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        talvix::test::writeFile("report.txt", "yesterday's talk");
        feed(form, "today");
        answerSaveDialog(form, QStringLiteral("Report.txt"));
        form.Save1->trigger();
        QVERIFY(boxes.errors.isEmpty());
        QCOMPARE(talvix::test::readFile("Report.txt"), QByteArray("today"));
        QCOMPARE(talvix::test::readFile("report.txt"), QByteArray("yesterday's talk"));
    }

    void saveFailures() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        feed(form, QByteArray(100000, 'x'));
        // A folder that does not exist: the file cannot be created.
        const QString missing = dir.file("gone/t.txt");
        QDir().mkdir("gone");  // the dialog takes names in folders that exist
        // The folder disappears once the name is confirmed, so the write finds it gone.
        answerSaveDialog(form, missing, [] { QDir("gone").removeRecursively(); });
        form.Save1->trigger();
        QCOMPARE(boxes.errors.value(0), QStringLiteral("Cannot create file %1.").arg(missing));

        // The disk fills up part-way: the old file stays whole.
        boxes.clear();
        talvix::test::writeFile("keep.txt", "the good old file");
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        answerSaveDialog(form, QStringLiteral("keep.txt"), [&saved] {
            struct rlimit small = saved;
            small.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &small);
        });
        form.Save1->trigger();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(boxes.errors, QStringList{"Stream write error."});
        QCOMPARE(talvix::test::readFile("keep.txt"), QByteArray("the good old file"));
    }

    void aboutBox() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        form.show();
        TAboutBox* about = form.AboutBox;
        QCOMPARE(about->windowTitle(), QStringLiteral("   Talvix  About"));
        QVERIFY(about->Memo1->toPlainText().contains(QStringLiteral("Version 5.00")));
        QTimer::singleShot(0, about, [about] {
            QTRY_COMPARE(about->windowTitle(), kTitlePrefix + QStringLiteral("About"));
            about->close();
        });
        form.About1->trigger();
        QVERIFY(!about->isVisible());

        // The web address goes to the desktop with an explicit scheme.
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        about->Label2Click();
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl("https://" + TAboutBox::webAddress())});
        QCOMPARE(about->Label2->text(), TAboutBox::webAddress());
        QVERIFY(boxes.errors.isEmpty());
    }
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
