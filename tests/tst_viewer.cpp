// The viewer's main window: start-up with its files, the receive rules through a real
// pseudo-terminal, the keyboard, closing and a device that vanishes.
#include <sys/resource.h>

#include <QAccessible>
#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <csignal>
#include <memory>

#include "aboutbox.h"
#include "comport.h"
#include "connectbox.h"
#include "dialogdriver.h"
#include "filedialogs.h"
#include "langlines.h"
#include "reconnect.h"
#include "simdevice/simdevice.h"
#include "speech.h"
#include "testutil.h"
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

// Connects the window's port to a port name through the connection dialog.
void connectTo(Form& form, const QString& name) {
    form.ConnectBox->Edit2->setText(name);
    form.ConnectBox->Image1Click();
    QVERIFY(form.ComPort1->connected());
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
        QCOMPARE(QStringList({form.File1->title(), form.Save1->text(), form.Exit1->text(),
                              form.Connect1->text(), form.About1->text()}),
                 captions);
        QCOMPARE(form.CustomSaveDialog1->OKText, saveOk);
        QCOMPARE(form.windowTitle(), QStringLiteral("   Talvix"));
        // The remembered port name reaches the connection dialog only when the settings loaded.
        QCOMPARE(form.ConnectBox->Edit2->text(), withCfg ? QStringLiteral("COM43") : QString());
        QVERIFY(!form.ComPort1->connected());
        QCOMPARE(form.connectionState->text(), QStringLiteral("Not connected"));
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
        form.show();
        SimDevice dev;
        QVERIFY(dev.open());
        const QString name = dir.file(QStringLiteral("talvix-link"));
        dev.setStableLink(name);
        connectTo(form, name);
        QCOMPARE(form.connectionState->text(), QStringLiteral("Connected to %1").arg(name));
        dev.send("Hello");
        QTRY_COMPARE(form.Memo1->transcript().bytes(), QByteArray("Hello"));

        const QString oldPort = dev.portPath();
        dev.dropLink();
        if (nameStaysWhileAway) QVERIFY(QFile::link(oldPort, name));
        QTRY_VERIFY(!form.ComPort1->connected());
        QVERIFY(form.reconnector().active());
        const QString lost = form.connectionState->text();
        QVERIFY2(lost.startsWith(QStringLiteral("Connection to %1 lost at ").arg(name)),
                 qPrintable(lost));
        QVERIFY(lost.endsWith(QStringLiteral("Trying again...")));
        dev.send(", still here?");  // the device keeps these until the link is back
        QTest::qWait(1500);         // tries while the device is away fail quietly
        QVERIFY(!form.ComPort1->connected());

        if (nameStaysWhileAway) QFile::remove(name);
        QVERIFY(dev.bringBack());
        QTRY_VERIFY_WITH_TIMEOUT(form.ComPort1->connected(), 3000);
        QCOMPARE(form.ComPort1->port(), name);
        QTRY_COMPARE(form.Memo1->transcript().bytes(), QByteArray("Hello, still here?"));
        dev.send(" Yes.");
        QTRY_COMPARE(form.Memo1->transcript().bytes(), QByteArray("Hello, still here? Yes."));
        QCOMPARE(form.connectionState->text(), QStringLiteral("Connected to %1").arg(name));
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
        SimDevice dev, other;
        QVERIFY(dev.open());
        QVERIFY(other.open());
        const QString name = dir.file(QStringLiteral("talvix-link"));
        dev.setStableLink(name);
        connectTo(form, name);
        dev.dropLink();
        QTRY_VERIFY(form.reconnector().active());

        const QString otherName = otherOpens ? other.portPath() : dir.file(QStringLiteral("none"));
        QTimer::singleShot(0, form.ConnectBox, [&] {
            form.ConnectBox->Edit2->setText(otherName);
            form.ConnectBox->Image1Click();
            form.ConnectBox->close();
        });
        form.Connect1->trigger();
        QVERIFY(!form.reconnector().active());
        QCOMPARE(form.ComPort1->connected(), otherOpens);
        QCOMPARE(boxes.messages,
                 otherOpens ? QStringList() : QStringList{"COM PORT not available"});
        QCOMPARE(form.connectionState->text(),
                 otherOpens ? QStringLiteral("Connected to %1").arg(otherName)
                            : QStringLiteral("Not connected"));

        // The first device comes back: the viewer stays with the user's choice.
        dev.send("old");
        QVERIFY(dev.bringBack());
        QTest::qWait(1500);
        QVERIFY(!dev.peerConnected());
        QCOMPARE(form.ComPort1->port(), otherName);
        QCOMPARE(form.Memo1->transcript().bytes(), QByteArray());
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
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(form.connectionState);
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(form.connectionState->text(), expected[0]);
        QCOMPARE(spoken(), expected[0]);
        SimDevice dev;
        QVERIFY(dev.open());
        connectTo(form, dev);
        QCOMPARE(form.connectionState->text(), QString(expected[1]).replace("%1", dev.portPath()));
        const QString port = dev.portPath();
        dev.dropLink();
        QTRY_VERIFY(form.reconnector().active());
        const QString at =
            QLocale().toString(form.reconnector().lostAt().time(), QLocale::ShortFormat);
        QCOMPARE(form.connectionState->text(),
                 QString(expected[2]).replace("%1", port).replace("%2", at));
        QCOMPARE(spoken(), form.connectionState->text());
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
            QCOMPARE(form.Speak1->text(), caption);
            QVERIFY(form.File1->actions().contains(form.Speak1));
            QVERIFY(form.Speak1->isCheckable());
            QVERIFY(!form.Speak1->isChecked());
            if (engine == "none") {
                QVERIFY(!form.Speak1->isEnabled());
                QCOMPARE(form.Speak1->toolTip(), extraLines.isEmpty()
                                                     ? builtInText(langline::SpeakUnavailable)
                                                     : QStringLiteral("Bitte installieren"));
                QVERIFY(form.Speak1->toolTip().contains("speech-dispatcher") ==
                        extraLines.isEmpty());
                QCOMPARE(talvix::test::readFile("cfg.def"), QByteArray("a\r\nb"));
                return;
            }
            QVERIFY(form.Speak1->isEnabled());
            form.Speak1->trigger();
            QVERIFY(form.speech().isOn());
            QVERIFY(form.Speak1->isChecked());
            QCOMPARE(talvix::test::readFile("cfg.def"), QByteArray("a\r\nb\r\n\r\n1"));
        }
        {
            Form again;
            QVERIFY(again.speech().isOn());
            QVERIFY(again.Speak1->isChecked());
            again.Speak1->trigger();
            QVERIFY(!again.speech().isOn());
        }
        QCOMPARE(talvix::test::readFile("cfg.def"), QByteArray("a\r\nb\r\n\r\n0"));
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
            return f.Memo1->font().pixelSize();
        }();
        {
            Form form;
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            feed(form, QByteArray("Hello there, how are you today? ").repeated(20));
            form.Memo1->setFocus();
            QWidget* vp = form.Memo1->viewport();
            const QPoint mid = vp->rect().center();
            for (QChar c : steps) {
                if (c == '+') QTest::keyClick(form.Memo1, Qt::Key_Plus, Qt::ControlModifier);
                if (c == '-') QTest::keyClick(form.Memo1, Qt::Key_Minus, Qt::ControlModifier);
                if (c == '0') QTest::keyClick(form.Memo1, Qt::Key_0, Qt::ControlModifier);
                if (c == 'u' || c == 'd') {
                    QWheelEvent we(mid, vp->mapToGlobal(mid), QPoint(),
                                   QPoint(0, c == 'u' ? 120 : -120), Qt::NoButton,
                                   Qt::ControlModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(vp, &we);
                }
            }
            QCOMPARE(form.typeSize(), percent);
            QCOMPARE(form.Memo1->font().pixelSize(), (designed * percent + 50) / 100);
            QCOMPARE(form.Memo1->transcript().bytes(),
                     QByteArray("Hello there, how are you today? ").repeated(20));
            QVERIFY(form.Memo1->endInView());
            QCOMPARE(form.Memo1->geometry().size(), QSize(scaled(1278, 120), scaled(765, 120)));
        }
        QCOMPARE(talvix::test::readFile("cfg.def"),
                 percent == 100 && !steps.contains('0')
                     ? QByteArray("old.tvx\r\nCOM4\r\n\r\nmore")
                     : "old.tvx\r\nCOM4\r\n" + QByteArray::number(percent) + "\r\nmore");
        Form again;
        QCOMPARE(again.typeSize(), percent);
        QCOMPARE(again.Memo1->font().pixelSize(), (designed * percent + 50) / 100);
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
