// The port connection dialog in both programs' forms.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "comport.h"
#include "connectbox.h"
#include "editordesign.h"
#include "simdevice/simdevice.h"
#include "testutil.h"
#include "ui.h"
#include "viewerdesign.h"

using namespace talvix;
using talvix::sim::SimDevice;
using talvix::test::Boxes;
using talvix::test::readFile;
using talvix::test::ScratchDir;
using talvix::test::writeFile;

namespace {
// The main window's side of the dialog.
class Host : public ConnectHost {
public:
    explicit Host(const QByteArray& settings) : settings(QByteArray()) {
        this->settings.setText(settings);
        language.setText(talvix::test::deliveredLang());
    }
    // The dialog reads and writes only through these three overrides, so a test checks its effects
    // on host.settings, host.language and host.port after each step.
    LineList& languageList() override { return language; }
    LineList& settingsList() override { return settings; }
    ComPort& comPort() override { return port; }
    LineList language, settings;
    ComPort port{ComPort::Handshake::RtsReceive};
};
}  // namespace

// Each slot builds its own Host and dialog; where files or messages matter, a ScratchDir and a
// Boxes are declared first, so cfg.def lands in a temporary folder and any box is recorded instead
// of shown.
class TestConnectBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setAppTitle(QStringLiteral("Talvix PC")); }

    void prefillFromSettings_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("field");
        QTest::newRow("path and port") << QByteArray("C:\\v.tvx\r\nCOM43\r\n") << "COM43";
        QTest::newRow("one line, no line 1") << QByteArray("C:\\v.tvx") << "";
        QTest::newRow("long stored name shown whole")
            << QByteArray("\r\n/dev/serial/by-id/usb-Talvix-if00")
            << "/dev/serial/by-id/usb-Talvix-if00";
    }
    // The field is filled when the dialog is built, before it is ever shown.
    void prefillFromSettings() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, field);
        Host host(settings);
        TConnectBox box(host, viewer::design::kConnectBox);
        QCOMPARE(control<LimitedEdit>(box, "Edit2")->text(), field);
    }

    void emptyNameDoesNothing() {
        ScratchDir dir;
        Boxes boxes;
        Host host("\r\n");
        TConnectBox box(host, viewer::design::kConnectBox);
        box.show();
        box.Image1Click();
        QVERIFY(box.isVisible());
        QVERIFY(!host.port.connected());
        QVERIFY(boxes.messages.isEmpty() && boxes.errors.isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void badNameThenGoodName() {
        ScratchDir dir;
        Boxes boxes;
        writeFile("cfg.def", "C:\\v.tvx\r\nCOM43\r\n");
        Host host(readFile("cfg.def"));
        TConnectBox box(host, viewer::design::kConnectBox);
        box.show();
        control<LimitedEdit>(box, "Edit2")->setText(QStringLiteral("nosuchport9"));
        box.Image1Click();
        // A port that cannot be opened is reported as a message, not an error, and leaves the
        // dialog open.
        QCOMPARE(boxes.messages, QStringList{"COM PORT not available"});
        QVERIFY(box.isVisible());
        QVERIFY(!host.port.connected());
        QVERIFY(!QGuiApplication::overrideCursor());

        SimDevice dev;
        QVERIFY(dev.open());
        control<LimitedEdit>(box, "Edit2")->setText(dev.portPath());
        box.Image1Click();
        QVERIFY(host.port.connected());
        QVERIFY(!box.isVisible());
        // The viewer writes the new name at once; the rest of the file stays as it was.
        QCOMPARE(readFile("cfg.def"), "C:\\v.tvx\r\n" + dev.portPath().toLocal8Bit() + "\r\n");

        // Connecting again to the open port closes and reopens it.
        box.show();
        // The port is already open here, so this click closes and reopens it.
        box.Image1Click();
        QVERIFY(host.port.connected());
        QVERIFY(!box.isVisible());
        // Still one message, the one from the bad name: the reopening raised none.
        QCOMPARE(boxes.messages.size(), 1);
    }

    // The connect picture is a button for the keyboard too, and is named for screen readers.
    void connectPictureByKeyboard() {
        ScratchDir dir;
        Boxes boxes;
        Host host("\r\n");
        TConnectBox box(host, viewer::design::kConnectBox);
        box.show();
        QCOMPARE(control<TImage>(box, "Image1")->accessibleName(), QStringLiteral("Connect"));
        QVERIFY(!control<LimitedEdit>(box, "Edit2")->accessibleName().isEmpty());
        control<LimitedEdit>(box, "Edit2")->setText(QStringLiteral("nosuchport9"));
        control<TImage>(box, "Image1")->setFocus();
        QTest::keyClick(control<TImage>(box, "Image1"), Qt::Key_Return);
        QCOMPARE(boxes.messages, QStringList{"COM PORT not available"});
        QTest::keyClick(control<TImage>(box, "Image1"), Qt::Key_Space);
        QCOMPARE(boxes.messages.size(), 2);
    }

    void failedNameIsStillRemembered() {
        ScratchDir dir;
        Boxes boxes;
        writeFile("cfg.def", "\r\nCOM43");
        Host host(readFile("cfg.def"));
        TConnectBox box(host, viewer::design::kConnectBox);
        box.show();
        control<LimitedEdit>(box, "Edit2")->setText(QStringLiteral("COM44"));
        box.Image1Click();
        box.close();
        QVERIFY(!box.isVisible());
        QCOMPARE(readFile("cfg.def"), QByteArray("\r\nCOM44"));
    }

    // Showing and closing with the name unchanged leaves the disk alone; no cfg.def is created.
    void unchangedNameWritesNothing() {
        ScratchDir dir;
        Boxes boxes;
        Host host("\r\nCOM43");  // no cfg.def on disk
        TConnectBox box(host, viewer::design::kConnectBox);
        box.show();
        box.close();
        QVERIFY(!QFile::exists("cfg.def"));
        // Clearing the field stores an empty line 1.
        box.show();
        control<LimitedEdit>(box, "Edit2")->clear();
        box.close();
        QCOMPARE(readFile("cfg.def"), QByteArray("\r\n"));
    }

    void editorKeepsTheNameInMemory() {
        ScratchDir dir;
        Boxes boxes;
        Host host("\r\n");
        TConnectBox box(host, editor::design::kConnectBox);
        box.show();
        control<LimitedEdit>(box, "Edit2")->setText(QStringLiteral("COM43"));
        box.close();
        QCOMPARE(host.settings.get(1), QByteArray("COM43"));
        QVERIFY(!QFile::exists("cfg.def"));
    }

    // A settings file that cannot be written keeps the dialog open once; the next close goes.
    void unwritableSettingsDoNotTrapTheUser() {
        ScratchDir dir;
        Boxes boxes;
        // A folder named cfg.def makes creating the file fail.
        QDir().mkdir("cfg.def");  // a folder where the file should be
        Host host("");            // no line 1: the name can never be stored
        TConnectBox box(host, viewer::design::kConnectBox);
        box.show();
        control<LimitedEdit>(box, "Edit2")->setText(QStringLiteral("COM5"));
        box.close();
        // The first close is refused with an error box; the second close goes through, so a
        // failing write cannot keep the dialog open for good.
        QVERIFY(box.isVisible());
        QCOMPARE(boxes.errors, QStringList{"Cannot create file cfg.def."});
        box.close();
        QVERIFY(!box.isVisible());
    }

    void titleAndLabelsFromLanguage() {
        Host host("\r\n");
        TConnectBox viewer(host, viewer::design::kConnectBox),
            editor(host, editor::design::kConnectBox);
        // The title comes from the language table at once; the program applies the labels.
        QCOMPARE(editor.windowTitle(), kTitlePrefix + langText(host.language, 21));
        viewer.applyTexts(host.language);
        viewer.show();
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTRY_COMPARE(viewer.windowTitle(), kTitlePrefix + langText(host.language, 21));
        QCOMPARE(control<QLabel>(viewer, "Label2")->text(), langText(host.language, 19));
        QCOMPARE(control<QLabel>(viewer, "Label1")->text(), langText(host.language, 20));
        QTRY_COMPARE(editor.windowTitle(), kTitlePrefix + langText(host.language, 21));
        // The editor's labels are the main window's business.
        QCOMPARE(control<QLabel>(editor, "Label2")->text(), QStringLiteral("Bluetooth Connection"));
        // An empty language table: labels empty, title the prefix alone.
        host.language.setText(QByteArray());
        viewer.applyTexts(host.language);
        // With an empty table every line reads empty, so the title is kTitlePrefix alone and the
        // labels are empty strings.
        QTRY_COMPARE(viewer.windowTitle(), kTitlePrefix);
        QCOMPARE(control<QLabel>(viewer, "Label1")->text(), QString());
    }

    void fieldLength() {
        Host host("\r\n");
        TConnectBox box(host, viewer::design::kConnectBox);
        box.show();
        control<LimitedEdit>(box, "Edit2")->setFocus();
        QTest::keyClicks(control<LimitedEdit>(box, "Edit2"), QStringLiteral("/dev/rfcomm0"));
#ifdef Q_OS_WIN
        // On Windows the field takes only the first five of the twelve characters typed.
        QCOMPARE(control<LimitedEdit>(box, "Edit2")->text(), QStringLiteral("/dev/"));
#else
        // Elsewhere all twelve fit, and the field is wide enough to show "/dev/ttyUSB0" in its
        // font.
        QCOMPARE(control<LimitedEdit>(box, "Edit2")->text(), QStringLiteral("/dev/rfcomm0"));
        QVERIFY(
            control<LimitedEdit>(box, "Edit2")->width() >=
            control<LimitedEdit>(box, "Edit2")->fontMetrics().horizontalAdvance("/dev/ttyUSB0"));
#endif
        // A character that cfg.def cannot hold is refused as it is typed.
        QKeyEvent zhe(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x416)));
        // These key events carry only text, so the field decides from the character itself; é is
        // kept and U+0416 is dropped.
        QApplication::sendEvent(control<LimitedEdit>(box, "Edit2"), &zhe);
        QKeyEvent eacute(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                         QStringLiteral("\u00e9"));
        QApplication::sendEvent(control<LimitedEdit>(box, "Edit2"), &eacute);
        QVERIFY(control<LimitedEdit>(box, "Edit2")->text().endsWith(QStringLiteral("\u00e9")));
        QVERIFY(!control<LimitedEdit>(box, "Edit2")->text().contains(QChar(0x416)));
    }

    // A remembered name longer than the typing limit is shown whole and survives any number of
    // showings; typing can shorten it but not lengthen it.
    void longRememberedNameSurvives() {
        ScratchDir dir;
        Boxes boxes;
        // The name is the 18-character prefix plus maxPortNameLength() + 20 letters, so it is
        // always 38 characters over the typing limit.
        const QByteArray longName =
            "/dev/serial/by-id/" + QByteArray(TConnectBox::maxPortNameLength() + 20, 'x');
        writeFile("cfg.def", "last.tvx\r\n" + longName + "\r\n");
        Host host(readFile("cfg.def"));
        TConnectBox box(host, viewer::design::kConnectBox);
        // Three showings in a row: the long name is never cut to the limit when it is loaded.
        for (int i = 0; i < 3; ++i) {
            box.show();
            QCOMPARE(control<LimitedEdit>(box, "Edit2")->text(), QString::fromLatin1(longName));
            box.close();
        }
        // Nothing was edited, so the file is unchanged byte for byte.
        QCOMPARE(readFile("cfg.def"), "last.tvx\r\n" + longName + "\r\n");
        box.show();
        control<LimitedEdit>(box, "Edit2")->setFocus();
        control<LimitedEdit>(box, "Edit2")->end(false);
        // At the end of a name already over the limit, typing adds nothing.
        QTest::keyClicks(control<LimitedEdit>(box, "Edit2"), QStringLiteral("y"));
        QCOMPARE(control<LimitedEdit>(box, "Edit2")->text(), QString::fromLatin1(longName));
        // Backspace still works: one character fewer.
        QTest::keyClick(control<LimitedEdit>(box, "Edit2"), Qt::Key_Backspace);
        QCOMPARE(control<LimitedEdit>(box, "Edit2")->text(),
                 QString::fromLatin1(longName.chopped(1)));
        box.close();
        QCOMPARE(host.settings.get(1), longName.chopped(1));
        QVERIFY(boxes.errors.isEmpty());
    }

    void hoverPictures() {
        ScratchDir dir;
        Boxes boxes;
        Host host("\r\n");
        TConnectBox box(host, viewer::design::kConnectBox);
        // Hovering over the picture highlights it; a second move while highlighted changes
        // nothing, and moving over the form clears it.
        box.Image1MouseMove();
        QVERIFY(box.image1Hover());
        box.Image1MouseMove();  // already highlighted: nothing more
        box.FormMouseMove();
        QVERIFY(!box.image1Hover());
        // The pictures are found beside the program when the working folder has none.
        QVERIFY(boxes.errors.isEmpty());
        // The editor looks only beside the program; a missing picture is reported.
        TConnectBox editor(host, editor::design::kConnectBox);
        // con2.bmp is moved out of the program's folder while the editor's dialog loads it, then
        // put back before the checks, so later tests still find it.
        QFile::rename(QCoreApplication::applicationDirPath() + "/con2.bmp", "con2.moved");
        guarded([&editor] { editor.Image1MouseMove(); });
        QFile::rename("con2.moved", QCoreApplication::applicationDirPath() + "/con2.bmp");
        // The missing picture gives exactly one error, yet the hover state is still set.
        QCOMPARE(boxes.errors, QStringList{"Cannot open file con2.bmp."});
        QVERIFY(editor.image1Hover());
    }
};

QTEST_MAIN(TestConnectBox)
#include "tst_connectbox.moc"
