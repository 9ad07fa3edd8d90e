// The viewer's main window: start-up with its files, the receive rules through a real
// pseudo-terminal, the keyboard, closing and a device that vanishes.
#include <sys/resource.h>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <csignal>
#include <memory>

#include "aboutbox.h"
#include "colours.h"
#include "comport.h"
#include "connectbox.h"
#include "dialogdriver.h"
#include "filedialogs.h"
#include "langlines.h"
#include "reconnect.h"
#include "settingslines.h"
#include "simdevice/simdevice.h"
#include "speech.h"
#include "testutil.h"
#include "texts.h"
#include "transcriptview.h"
#include "typesize.h"
#include "ui.h"
#include "viewerwindow.h"

using namespace talvix;
using talvix::sim::SimDevice;
using talvix::test::Boxes;
using talvix::test::ScratchDir;
using Form = talvix::viewer::TForm1;

namespace {
// The reconnect interval in the tests of a returning link: a second in the program.
constexpr int kTryMs = 50;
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
    talvix::test::answerFileDialog(&form.saveDialog(), name, std::move(meanwhile));
}

// Feeds bytes straight into the receive handler's view, as a port would.
void feed(Form& form, const QByteArray& bytes) {
    for (char c : bytes) form.transcriptView().receive(uchar(c));
    form.transcriptView().endReceive();
}

// Connects the window's port to a port name through the connection dialog.
void connectTo(Form& form, const QString& name) {
    control<LimitedEdit>(form.connectBox(), "Edit2")->setText(name);
    form.connectBox().Image1Click();
    QVERIFY(form.comPort().connected());
}
void connectTo(Form& form, SimDevice& dev) { connectTo(form, dev.portPath()); }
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
        QCOMPARE(QStringList({control<QMenu>(form, "File1")->title(), action(form, "Save1")->text(),
                              action(form, "Exit1")->text(), action(form, "Connect1")->text(),
                              action(form, "About1")->text()}),
                 captions);
        QCOMPARE(form.saveDialog().OKText, saveOk);
        QCOMPARE(form.windowTitle(), QStringLiteral("   Talvix"));
        // The remembered port name reaches the connection dialog only when the settings loaded.
        QCOMPARE(control<LimitedEdit>(form.connectBox(), "Edit2")->text(),
                 withCfg ? QStringLiteral("COM43") : QString());
        QVERIFY(!form.comPort().connected());
        QCOMPARE(control<QLabel>(form, "connectionState")->text(), QStringLiteral("Not connected"));
    }

    // The receive rules through a real port: each string is written by the device in one go, so
    // one event usually carries many bytes.
    void receive_data() {
        QTest::addColumn<QByteArrayList>("writes");
        QTest::addColumn<QByteArray>("transcript");
        QTest::newRow("A B delete") << QByteArrayList{"AB\x7f"} << QByteArray("A");
        QTest::newRow("delete on empty") << QByteArrayList{"\x7f"} << QByteArray();
        QTest::newRow("acks are dropped") << QByteArrayList{"AB", "\x06\x06"} << QByteArray("AB");
        QTest::newRow("one event of five") << QByteArrayList{"ab\x7f" "c\x06"} << QByteArray("ac");
        QTest::newRow("crlf then deletes")
            << QByteArrayList{"Hi\r\n", "\x7f"} << QByteArray("Hi\r");
        QTest::newRow("high bytes") << QByteArrayList{"\xE9\x86\xFF"} << QByteArray("\xE9\x86\xFF");
        QTest::newRow("zero byte") << QByteArrayList{QByteArray("a\0", 2)} << QByteArray("a");
    }
    void receive() {
        QFETCH(QByteArrayList, writes);
        QFETCH(QByteArray, transcript);
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        SimDevice dev;
        QVERIFY(dev.open());
        connectTo(form, dev);
        for (const QByteArray& w : writes) {
            const qint64 before = dev.sentCount();
            dev.send(w);
            QTRY_COMPARE(dev.sentCount(), before + w.size());
            QTRY_COMPARE(form.comPort().bytesAvailable(), qint64(0));
            QTest::qWait(20);
        }
        QTRY_COMPARE(form.transcriptView().transcript().bytes(), transcript);
        QCOMPARE(form.transcriptView().cursorPosition(), transcript.size());
        QVERIFY(form.transcriptView().endInView());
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
        QTRY_COMPARE(form.transcriptView().transcript().size(), qsizetype(500));
        QVERIFY(form.transcriptView().visualLineCount() > form.transcriptView().visibleLineCount());
        QVERIFY(form.transcriptView().endInView());
        QVERIFY(form.transcriptView().firstVisibleLine() > 0);
        // The scroll bar follows the view, a little later.
        QScrollBar* bar = form.transcriptView().verticalScrollBar();
        QTRY_COMPARE(bar->value(), form.transcriptView().firstVisibleLine());
        QCOMPARE(bar->maximum(), form.transcriptView().firstVisibleLine());
        // The reader scrolls back with the scroll bar.
        bar->setValue(0);
        QCOMPARE(form.transcriptView().firstVisibleLine(), 0);
        QVERIFY(!form.transcriptView().endInView());
        // An event of only 0x06 bytes changes nothing: the view stays where the reader put it.
        dev.send("\x06\x06");
        QTest::qWait(100);
        QCOMPARE(form.transcriptView().firstVisibleLine(), 0);
        QCOMPARE(bar->value(), 0);
        // Nor do new text and deletions while the reader is scrolled up: the reader reads on.
        QVERIFY(!form.transcriptView().followsNewText());
        dev.send("\x7f");
        QTRY_COMPARE(form.transcriptView().transcript().size(), qsizetype(499));
        dev.send("ab");
        QTRY_COMPARE(form.transcriptView().transcript().size(), qsizetype(501));
        QTest::qWait(100);
        QCOMPARE(form.transcriptView().firstVisibleLine(), 0);
        // Back at the end (End, or the scroll bar at the bottom), the view follows again: a
        // deletion keeps the end in view too.
        QTest::keyClick(&form.transcriptView(), Qt::Key_End);
        QTRY_VERIFY(form.transcriptView().endInView());
        QVERIFY(form.transcriptView().followsNewText());
        dev.send("\x7f");
        QTRY_COMPARE(form.transcriptView().transcript().size(), qsizetype(500));
        QTRY_VERIFY(form.transcriptView().endInView());
        // The view repaints: the newest characters reach the screen.
        const quint64 paints = form.transcriptView().paintCount();
        dev.send("z");
        QTRY_VERIFY(form.transcriptView().paintCount() > paints);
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
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&form.transcriptView());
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

    // The reader selects and copies: Ctrl+A and Ctrl+C, a drag, a double click on a word, the
    // context menu; the clipboard gets Unicode with line breaks; text that arrives leaves the
    // selection as it is; a screen reader sees the selection.
    void selectAndCopy() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TranscriptView& view = form.transcriptView();
        feed(form, "Hello\r\nd\xE9j\xE0 vu");
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);  // nothing selected: nothing
        QCOMPARE(clipboard->text(), QString());
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("Hello\nd\u00e9j\u00e0 vu"));
        // Text that arrives leaves the selection where it is; typing changes nothing.
        feed(form, "!");
        QTest::keyClicks(&view, "xy");
        QCOMPARE(view.selection().range(), (std::pair<qsizetype, qsizetype>(0, 14)));
        QCOMPARE(view.transcript().bytes(), QByteArray("Hello\r\nd\xE9j\xE0 vu!"));
        // A double click takes the word under the pointer; a drag selects from press to release.
        const QRect second = view.characterRect(8);  // in "déjà"
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QCOMPARE(view.selectedText(), QStringLiteral("d\u00e9j\u00e0"));
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.characterRect(1).topLeft() + QPoint(1, 2));
        QMouseEvent move(QEvent::MouseMove,
                         QPointF(view.characterRect(4).topRight() + QPoint(0, 2)),
                         view.viewport()->mapToGlobal(QPointF(view.characterRect(4).topRight())),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                            view.characterRect(4).topRight() + QPoint(0, 2));
        QCOMPARE(view.selectedText(), QStringLiteral("ello"));
        // The context menu: Copy and Select All.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    view.viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view.viewport(), &menuEvent);
        QMenu* menu = view.findChild<QMenu*>();
        QVERIFY(menu);
        QAction* copy = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
        QAction* all = menu->findChild<QAction*>(QStringLiteral("select-all"));
        QVERIFY(copy && all);
        QVERIFY(copy->isEnabled());
        clipboard->clear();
        copy->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("ello"));
        all->trigger();
        QCOMPARE(view.selectedText(), QStringLiteral("Hello\nd\u00e9j\u00e0 vu!"));
        menu->close();
        // A screen reader reads the selection and may set it.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&view);
        QAccessibleTextInterface* text = a->textInterface();
        QCOMPARE(text->selectionCount(), 1);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 15));
        text->setSelection(0, 7, 11);
        QCOMPARE(view.selectedText(), QStringLiteral("d\u00e9j\u00e0"));
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        QVERIFY(boxes.errors.isEmpty());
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
        dev.send("\x7f");
        QTRY_COMPARE(form.comPort().bytesAvailable(), qint64(0));
        QTest::qWait(50);
        form.transcriptView().setFocus();
        QTest::keyClicks(&form.transcriptView(), "xyz");
        QTest::keyClick(&form.transcriptView(), Qt::Key_Backspace);
        QTest::keyClick(&form.transcriptView(), Qt::Key_Return);
        QCOMPARE(form.transcriptView().transcript().bytes(), QByteArray());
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
        action(*form, "Exit1")->trigger();
        QVERIFY(!form->comPort().connected());
        QVERIFY(!form->isVisible());
        QTRY_VERIFY(!dev.peerConnected());
        QVERIFY(boxes.errors.isEmpty());
    }

    // The device goes away and comes back under the name the viewer knows it by: a stable link
    // (as /dev/serial/by-id/...), removed while the device is away or left pointing at a port
    // that no longer answers (as a bound /dev/rfcomm0 stays). No box; the status line tells; the
    // transcript stays and goes on with what the device sends after the return, once.
    void linkComesBack_data() {
        QTest::addColumn<bool>("nameStaysWhileAway");
        QTest::newRow("link removed while away") << false;
        QTest::newRow("name stays while away") << true;
    }
    void linkComesBack() {
        QFETCH(bool, nameStaysWhileAway);
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        form.reconnector().setInterval(kTryMs);
        form.show();
        SimDevice dev;
        QVERIFY(dev.open());
        const QString name = dir.file(QStringLiteral("talvix-link"));
        dev.setStableLink(name);
        connectTo(form, name);
        QCOMPARE(control<QLabel>(form, "connectionState")->text(),
                 QStringLiteral("Connected to %1").arg(name));
        dev.send("Hello");
        QTRY_COMPARE(form.transcriptView().transcript().bytes(), QByteArray("Hello"));

        const QString oldPort = dev.portPath();
        dev.dropLink();
        if (nameStaysWhileAway) QVERIFY(QFile::link(oldPort, name));
        QTRY_VERIFY(!form.comPort().connected());
        QVERIFY(form.reconnector().active());
        const QString lost = control<QLabel>(form, "connectionState")->text();
        QVERIFY2(lost.startsWith(QStringLiteral("Connection to %1 lost at ").arg(name)),
                 qPrintable(lost));
        QVERIFY(lost.endsWith(QStringLiteral("Trying again...")));
        dev.send(", still here?");  // the device keeps these until the link is back
        // Tries while the device is away fail quietly.
        QTRY_VERIFY(form.reconnector().failedTries() >= 3);
        QVERIFY(!form.comPort().connected());

        if (nameStaysWhileAway) QFile::remove(name);
        QVERIFY(dev.bringBack());
        QTRY_VERIFY_WITH_TIMEOUT(form.comPort().connected(), 3000);
        QCOMPARE(form.comPort().port(), name);
        QTRY_COMPARE(form.transcriptView().transcript().bytes(), QByteArray("Hello, still here?"));
        dev.send(" Yes.");
        QTRY_COMPARE(form.transcriptView().transcript().bytes(),
                     QByteArray("Hello, still here? Yes."));
        QCOMPARE(control<QLabel>(form, "connectionState")->text(),
                 QStringLiteral("Connected to %1").arg(name));
        QVERIFY(!form.reconnector().active());
        QVERIFY(boxes.errors.isEmpty());
        QVERIFY(boxes.messages.isEmpty());
    }

    // While the viewer tries the lost name again, the user confirms another one in Connect: the
    // tries under the old name end, whether the new name opens or not.
    void connectToAnotherNameEndsTheTries_data() {
        QTest::addColumn<bool>("otherOpens");
        QTest::newRow("another device") << true;
        QTest::newRow("a name that does not open") << false;
    }
    void connectToAnotherNameEndsTheTries() {
        QFETCH(bool, otherOpens);
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        form.reconnector().setInterval(kTryMs);
        SimDevice dev, other;
        QVERIFY(dev.open());
        QVERIFY(other.open());
        const QString name = dir.file(QStringLiteral("talvix-link"));
        dev.setStableLink(name);
        connectTo(form, name);
        dev.dropLink();
        QTRY_VERIFY(form.reconnector().active());

        const QString otherName = otherOpens ? other.portPath() : dir.file(QStringLiteral("none"));
        QTimer::singleShot(0, &form.connectBox(), [&] {
            control<LimitedEdit>(form.connectBox(), "Edit2")->setText(otherName);
            form.connectBox().Image1Click();
            form.connectBox().close();
        });
        action(form, "Connect1")->trigger();
        QVERIFY(!form.reconnector().active());
        QCOMPARE(form.comPort().connected(), otherOpens);
        QCOMPARE(boxes.messages,
                 otherOpens ? QStringList() : QStringList{"COM PORT not available"});
        QCOMPARE(control<QLabel>(form, "connectionState")->text(),
                 otherOpens ? QStringLiteral("Connected to %1").arg(otherName)
                            : QStringLiteral("Not connected"));

        // The first device comes back: the viewer stays with the user's choice.
        dev.send("old");
        QVERIFY(dev.bringBack());
        QTest::qWait(5 * kTryMs);  // time for several tries, had any been left running
        QVERIFY(!dev.peerConnected());
        QCOMPARE(form.comPort().port(), otherName);
        QCOMPARE(form.transcriptView().transcript().bytes(), QByteArray());
    }

    // The status line's texts: built-in English where lang.def has no line for them or an empty
    // one, else lang.def's, with the port and the time put in. A screen reader reads it.
    void statusTexts_data() {
        QTest::addColumn<QByteArray>("extraLines");  // lines 31 on, after the first 31 lines
        QTest::addColumn<QStringList>("expected");   // not connected, connected, lost
        const QStringList builtIn{"Not connected", "Connected to %1",
                                  "Connection to %1 lost at %2. Trying again..."};
        QTest::newRow("lang.def of the first programs") << QByteArray() << builtIn;
        QTest::newRow("own texts")
            << QByteArray(
                   "\r\nNicht verbunden\r\nVerbunden mit %1\r\n"
                   "%2: Verbindung zu %1 verloren")
            << QStringList{"Nicht verbunden", "Verbunden mit %1", "%2: Verbindung zu %1 verloren"};
        QTest::newRow("an empty line keeps the built-in text")
            << QByteArray("\r\nGetrennt\r\n\r\n%1 weg (%2)")
            << QStringList{"Getrennt", builtIn[1], "%1 weg (%2)"};
    }
    void statusTexts() {
        QFETCH(QByteArray, extraLines);
        QFETCH(QStringList, expected);
        ScratchDir dir;
        Boxes boxes;
        talvix::test::writeFile("cfg.def", "\r\n");
        talvix::test::writeFile("Lang.def", langLines(31) + extraLines);
        Form form;
        form.show();
        auto spoken = [&form] {
            QAccessibleInterface* a =
                QAccessible::queryAccessibleInterface(control<QLabel>(form, "connectionState"));
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(control<QLabel>(form, "connectionState")->text(), expected[0]);
        QCOMPARE(spoken(), expected[0]);
        SimDevice dev;
        QVERIFY(dev.open());
        connectTo(form, dev);
        QCOMPARE(control<QLabel>(form, "connectionState")->text(),
                 QString(expected[1]).replace("%1", dev.portPath()));
        const QString port = dev.portPath();
        dev.dropLink();
        QTRY_VERIFY(form.reconnector().active());
        const QString at =
            QLocale().toString(form.reconnector().lostAt().time(), QLocale::ShortFormat);
        QCOMPARE(control<QLabel>(form, "connectionState")->text(),
                 QString(expected[2]).replace("%1", port).replace("%2", at));
        QCOMPARE(spoken(), control<QLabel>(form, "connectionState")->text());
        QVERIFY(boxes.errors.isEmpty());
    }

    // Ctrl with +, -, 0 or the wheel sets the type size in steps between half and four times the
    // designed size; the newest text stays in view, the transcript takes none of those keys, and
    // the size is there again at the next start, the other settings lines unchanged.
    // File > Speak: its caption from lang.def line 34 or built in; on and off remembered in
    // cfg.def line 3 and taken up at the next start; where no engine works, it cannot be chosen
    // and its tooltip says what to install.
    void speakCommand_data() {
        QTest::addColumn<QByteArray>("engine");
        QTest::addColumn<QByteArray>("extraLines");  // lines 31 on
        QTest::addColumn<QString>("caption");
        QTest::newRow("no engine, built-in texts")
            << QByteArray("none") << QByteArray() << "Sp&eak";
        QTest::newRow("no engine, own texts")
            << QByteArray("none") << QByteArray("\r\n\r\n\r\n\r\nSp&rechen\r\nBitte installieren")
            << "Sp&rechen";
        QTest::newRow("an engine") << QByteArray("flite") << QByteArray() << "Sp&eak";
    }
    void speakCommand() {
        QFETCH(QByteArray, engine);
        QFETCH(QByteArray, extraLines);
        QFETCH(QString, caption);
        qputenv("TALVIX_SPEECH_ENGINE", engine);
        const auto restore = qScopeGuard([] { qunsetenv("TALVIX_SPEECH_ENGINE"); });
        if (engine != "none" && viewer::Speech::engineName().isEmpty())
            QSKIP("the flite engine for Qt is not installed");
        ScratchDir dir;
        Boxes boxes;
        talvix::test::writeFile("cfg.def", "a\r\nb");
        talvix::test::writeFile("Lang.def", langLines(31) + extraLines);
        {
            Form form;
            QCOMPARE(action(form, "Speak1")->text(), caption);
            QVERIFY(control<QMenu>(form, "File1")->actions().contains(action(form, "Speak1")));
            QVERIFY(action(form, "Speak1")->isCheckable());
            QVERIFY(!action(form, "Speak1")->isChecked());
            if (engine == "none") {
                QVERIFY(!action(form, "Speak1")->isEnabled());
                QCOMPARE(action(form, "Speak1")->toolTip(),
                         extraLines.isEmpty() ? englishText(Text::SpeakUnavailable)
                                              : QStringLiteral("Bitte installieren"));
                QVERIFY(action(form, "Speak1")->toolTip().contains("speech-dispatcher") ==
                        extraLines.isEmpty());
                QCOMPARE(talvix::test::readFile("cfg.def"), QByteArray("a\r\nb"));
                return;
            }
            QVERIFY(action(form, "Speak1")->isEnabled());
            action(form, "Speak1")->trigger();
            QVERIFY(form.speech().isOn());
            QVERIFY(action(form, "Speak1")->isChecked());
            QCOMPARE(talvix::test::readFile("cfg.def"), QByteArray("a\r\nb\r\n\r\n1"));
        }
        {
            Form again;
            QVERIFY(again.speech().isOn());
            QVERIFY(action(again, "Speak1")->isChecked());
            action(again, "Speak1")->trigger();
            QVERIFY(!again.speech().isOn());
        }
        QCOMPARE(talvix::test::readFile("cfg.def"), QByteArray("a\r\nb\r\n\r\n0"));
        QVERIFY(boxes.errors.isEmpty());
    }

    // The voice follows the table's language line, else the system's locale: the engine is
    // asked for that language when it starts.
    void speechInTheTablesLanguage_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QLocale::Language>("language");
        QTest::newRow("French table") << QByteArray("fr") << QLocale::French;
        QTest::newRow("Dutch table") << QByteArray("nl") << QLocale::Dutch;
        QTest::newRow("no language line") << QByteArray() << QLocale::system().language();
    }
    void speechInTheTablesLanguage() {
        QFETCH(QByteArray, code);
        QFETCH(QLocale::Language, language);
        qputenv("TALVIX_SPEECH_ENGINE", "flite");
        const auto restore = qScopeGuard([] { qunsetenv("TALVIX_SPEECH_ENGINE"); });
        if (viewer::Speech::engineName().isEmpty())
            QSKIP("the flite engine for Qt is not installed");
        ScratchDir dir;
        Boxes boxes;
        talvix::test::writeFile("cfg.def", "\r\n\r\n\r\n1");  // Speak on
        QByteArrayList lines = talvix::test::deliveredLang().split('\n');
        lines[langline::LanguageCode] = code + "\r";
        talvix::test::writeFile("Lang.def", lines.join('\n'));
        Form form;
        QVERIFY(form.speech().isOn());
        QCOMPARE(form.speech().askedLocale().language(), language);
        QVERIFY(boxes.errors.isEmpty());
    }

    // View > Full screen, or F11: the transcript alone on the screen with a small margin, no
    // menu and no status line, the newest text in view and the type size keys still at work;
    // the pointer hides when it rests. F11 or Escape brings the window back as it was.
    void fullScreen_data() {
        QTest::addColumn<bool>("leaveByEscape");
        QTest::newRow("F11 leaves") << false;
        QTest::newRow("Escape leaves") << true;
    }
    void fullScreen() {
        QFETCH(bool, leaveByEscape);
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TranscriptView& view = form.transcriptView();
        const QRect windowed = view.geometry();
        feed(form, QByteArray("A long story, told line by line.\r\n").repeated(30));
        form.setPointerHideMs(50);
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(form.fullScreenView());
        QTRY_VERIFY(form.isFullScreen());
        QVERIFY(!form.menuBar()->isVisible());
        QVERIFY(!form.statusBar()->isVisible());
        QVERIFY(action(form, "FullScreen1")->isChecked());
        const QRect screen = form.screen()->geometry();
        QTRY_COMPARE(view.window()->geometry(), screen);
        QTRY_VERIFY(view.width() > screen.width() * 9 / 10 &&
                    view.height() > screen.height() * 9 / 10);
        QTRY_VERIFY(view.endInView());
        const int size = form.typeSize();
        QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(form.typeSize() > size);
        QTRY_COMPARE(view.viewport()->cursor().shape(), Qt::BlankCursor);
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 30),
                         view.viewport()->mapToGlobal(QPointF(30, 30)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QCOMPARE(view.viewport()->cursor().shape(), Qt::ArrowCursor);
        if (leaveByEscape)
            QTest::keyClick(&view, Qt::Key_Escape);
        else
            QTest::keyClick(&view, Qt::Key_F11);
        QVERIFY(!form.fullScreenView());
        QTRY_VERIFY(!form.isFullScreen());
        QVERIFY(form.menuBar()->isVisible());
        QVERIFY(form.statusBar()->isVisible());
        QCOMPARE(view.geometry(), windowed);
        QVERIFY(boxes.errors.isEmpty());
    }

    // View > Colours: three schemes, each with a contrast of at least 7:1, for the window and
    // full screen alike, remembered in cfg.def line 7 (the other lines as they were).
    void colourSchemes_data() {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QByteArray>("item");
        QTest::newRow("dark on light") << 0 << QByteArray("DarkOnLight1");
        QTest::newRow("light on dark") << 1 << QByteArray("LightOnDark1");
        QTest::newRow("yellow on black") << 2 << QByteArray("YellowOnBlack1");
    }
    void colourSchemes() {
        QFETCH(int, scheme);
        QFETCH(QByteArray, item);
        const viewer::colours::Colours c = viewer::colours::of(scheme);
        QVERIFY2(viewer::colours::contrast(c.text, c.background) >= 7.0,
                 qPrintable(QString::number(viewer::colours::contrast(c.text, c.background))));
        ScratchDir dir;
        Boxes boxes;
        talvix::test::writeFile("cfg.def", "a\r\nb\r\n120");
        talvix::test::writeFile("Lang.def", talvix::test::deliveredLang());
        {
            Form form;
            if (scheme != 1) action(form, "LightOnDark1")->trigger();  // from another scheme
            action(form, item.constData())->trigger();
            QCOMPARE(form.colours(), scheme);
            QVERIFY(action(form, item.constData())->isChecked());
            QCOMPARE(form.transcriptView().palette().color(QPalette::WindowText), c.text);
            QCOMPARE(form.transcriptView().palette().color(QPalette::Base), c.background);
            form.setFullScreenView(true);
            QCOMPARE(form.transcriptView().palette().color(QPalette::Base), c.background);
        }
        QCOMPARE(talvix::test::readFile("cfg.def"),
                 QByteArray("a\r\nb\r\n120\r\n\r\n\r\n\r\n\r\n") + QByteArray::number(scheme));
        Form again;
        QCOMPARE(again.colours(), scheme);
        QCOMPARE(again.transcriptView().palette().color(QPalette::Base), c.background);
        QVERIFY(boxes.errors.isEmpty());
    }

    // View > Fill the window: off by default, the transcript box keeps its designed place and
    // size; on, it grows and shrinks with the window; remembered in cfg.def line 8.
    void fillTheWindow() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        {
            Form form;
            form.resize(1700, 1100);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            TranscriptView& view = form.transcriptView();
            const QRect designed = view.geometry();
            QVERIFY(!form.fillsWindow());
            action(form, "FillWindow1")->trigger();
            QVERIFY(form.fillsWindow());
            QCOMPARE(view.geometry().topLeft(), designed.topLeft());
            QCOMPARE(view.geometry().right(), view.parentWidget()->width() - 1 - designed.x());
            QCOMPARE(view.geometry().bottom(), view.parentWidget()->height() - 1);
            form.resize(900, 600);
            QTRY_COMPARE(view.geometry().right(), view.parentWidget()->width() - 1 - designed.x());
            QVERIFY(view.geometry().width() < designed.width());
        }
        QCOMPARE(LineList(talvix::test::readFile("cfg.def")).get(cfgline::FillWindow),
                 QByteArray("1"));
        Form again;
        QVERIFY(again.fillsWindow());
        QVERIFY(action(again, "FillWindow1")->isChecked());
        action(again, "FillWindow1")->trigger();
        QVERIFY(!again.fillsWindow());
        QVERIFY(boxes.errors.isEmpty());
    }

    void typeSizeSteps_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("larger");
        QTest::addColumn<int>("smaller");
        QTest::newRow("designed") << 100 << 120 << 90;
        QTest::newRow("smallest") << 50 << 60 << 50;
        QTest::newRow("largest") << 400 << 400 << 330;
        QTest::newRow("between steps (edited by hand)") << 125 << 140 << 120;
    }
    void typeSizeSteps() {
        QFETCH(int, from);
        QFETCH(int, larger);
        QFETCH(int, smaller);
        QCOMPARE(viewer::typesize::larger(from), larger);
        QCOMPARE(viewer::typesize::smaller(from), smaller);
        // Stored sizes: garbage and sizes out of range give the designed size.
        QCOMPARE(viewer::typesize::parse(viewer::typesize::format(from)), from);
        for (const char* bad : {"", "abc", "49", "401", "-100", "1e3"})
            QCOMPARE(viewer::typesize::parse(bad), 100);
        QCOMPARE(viewer::typesize::parse(" 150 "), 150);
    }

    void typeSize_data() {
        QTest::addColumn<QString>("steps");  // + - 0 for keys, u d for wheel notches
        QTest::addColumn<int>("percent");
        QTest::newRow("one larger") << "+" << 120;
        QTest::newRow("one smaller") << "-" << 90;
        QTest::newRow("to the smallest and no further") << QString(12, '-') << 50;
        QTest::newRow("to the largest and no further") << QString(20, '+') << 400;
        QTest::newRow("back to the designed size") << "+++0" << 100;
        QTest::newRow("wheel up") << "u" << 120;
        QTest::newRow("wheel down twice") << "dd" << 80;
    }
    void typeSize() {
        QFETCH(QString, steps);
        QFETCH(int, percent);
        ScratchDir dir;
        Boxes boxes;
        talvix::test::writeFile("cfg.def", "old.tvx\r\nCOM4\r\n\r\nmore");
        talvix::test::writeFile("Lang.def", talvix::test::deliveredLang());
        const int designed = [] {
            Form f;
            return f.transcriptView().font().pixelSize();
        }();
        {
            Form form;
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            feed(form, QByteArray("Hello there, how are you today? ").repeated(20));
            form.transcriptView().setFocus();
            QWidget* vp = form.transcriptView().viewport();
            const QPoint mid = vp->rect().center();
            for (QChar c : steps) {
                if (c == '+')
                    QTest::keyClick(&form.transcriptView(), Qt::Key_Plus, Qt::ControlModifier);
                if (c == '-')
                    QTest::keyClick(&form.transcriptView(), Qt::Key_Minus, Qt::ControlModifier);
                if (c == '0')
                    QTest::keyClick(&form.transcriptView(), Qt::Key_0, Qt::ControlModifier);
                if (c == 'u' || c == 'd') {
                    QWheelEvent we(mid, vp->mapToGlobal(mid), QPoint(),
                                   QPoint(0, c == 'u' ? 120 : -120), Qt::NoButton,
                                   Qt::ControlModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(vp, &we);
                }
            }
            QCOMPARE(form.typeSize(), percent);
            QCOMPARE(form.transcriptView().font().pixelSize(), (designed * percent + 50) / 100);
            QCOMPARE(form.transcriptView().transcript().bytes(),
                     QByteArray("Hello there, how are you today? ").repeated(20));
            QVERIFY(form.transcriptView().endInView());
            QCOMPARE(form.transcriptView().geometry().size(),
                     QSize(scaled(1278, 120), scaled(765, 120)));
        }
        QCOMPARE(talvix::test::readFile("cfg.def"),
                 percent == 100 && !steps.contains('0')
                     ? QByteArray("old.tvx\r\nCOM4\r\n\r\nmore")
                     : "old.tvx\r\nCOM4\r\n" + QByteArray::number(percent) + "\r\nmore");
        Form again;
        QCOMPARE(again.typeSize(), percent);
        QCOMPARE(again.transcriptView().font().pixelSize(), (designed * percent + 50) / 100);
        QVERIFY(boxes.errors.isEmpty());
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
        action(form, "Save1")->trigger();
        QCOMPARE(talvix::test::readFile("notes.txt"), transcript);
        QVERIFY(boxes.errors.isEmpty());
        QCOMPARE(form.saveDialog().Filter, QStringLiteral("Text (*.txt)|*.txt"));
    }

    void saveAgainOverwritesAndOffersTheName() {
        ScratchDir dir;
        Boxes boxes;
        deliveredFiles();
        Form form;
        talvix::test::writeFile("talk.txt", "an older, longer transcript");
        feed(form, "one");
        answerSaveDialog(form, QStringLiteral("talk.txt"));
        action(form, "Save1")->trigger();
        QCOMPARE(talvix::test::readFile("talk.txt"), QByteArray("one"));
        // Bytes that arrive while the dialog is open are in the file: it is written at confirm.
        QString offered;
        feed(form, " two");
        auto conn = connect(&form.saveDialog(), &TCustomOpenDialog::shown, [&](QFileDialog* d) {
            offered = d->findChild<QLineEdit*>("fileNameEdit")->text();
        });
        answerSaveDialog(form, offered.isNull() ? QStringLiteral("talk.txt") : offered,
                         [&form] { feed(form, " three"); });
        action(form, "Save1")->trigger();
        disconnect(conn);
        QCOMPARE(offered, QStringLiteral("talk.txt"));
        QCOMPARE(talvix::test::readFile("talk.txt"), QByteArray("one two three"));
        // Cancel writes nothing and reports nothing.
        feed(form, " four");
        answerSaveDialog(form, QString());
        action(form, "Save1")->trigger();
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
        action(form, "Save1")->trigger();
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
        action(form, "Save1")->trigger();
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
        action(form, "Save1")->trigger();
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
        TAboutBox* about = &form.aboutBox();
        // The title comes with the language's texts, before the box is first shown.
        QCOMPARE(about->windowTitle(), kTitlePrefix + QStringLiteral("About"));
        QVERIFY(about->productText().contains(QStringLiteral("Version 5.00")));
        QTimer::singleShot(0, about, [about] {
            QTRY_COMPARE(about->windowTitle(), kTitlePrefix + QStringLiteral("About"));
            about->close();
        });
        action(form, "About1")->trigger();
        QVERIFY(!about->isVisible());

        // The web address goes to the desktop with an explicit scheme.
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        about->Label2Click();
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl("https://" + TAboutBox::webAddress())});
        QCOMPARE(control<QLabel>(*about, "Label2")->text(), TAboutBox::webAddress());
        QVERIFY(boxes.errors.isEmpty());
    }
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
