// Downloading the vocabulary through the real window to the simulated device on a
// pseudo-terminal.
#include <QAccessible>
#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "comport.h"
#include "connectbox.h"
#include "download.h"
#include "editorwindow.h"
#include "entryedit.h"
#include "simdevice/simdevice.h"
#include "testutil.h"
#include "ui.h"
#include "vocabtable.h"

using namespace talvix;
using talvix::sim::SimDevice;
using talvix::test::Boxes;
using talvix::test::ScratchDir;
using Form = talvix::editor::TForm1;

namespace {
const QByteArray kStart("\x02\x17\x17\x03");
const QByteArray kEnd("\x02\x18\x18\x03");
// The echo time-out where a test does not measure the real second: short for a silent device,
// long for one that answers.
constexpr int kEchoMs = 200;
constexpr int kPatientEchoMs = 5000;

// A started editor connected to a simulated device.
struct Rig {
    ScratchDir dir;
    Boxes boxes;
    std::unique_ptr<Form> form;
    SimDevice dev;
    explicit Rig(bool connect = true) {
        talvix::test::writeFile("cfg.def", "\r\n");
        talvix::test::writeFile("lang.def", talvix::test::deliveredLang());
        form = std::make_unique<Form>();
        // A device that answers is waited for patiently, so that a busy machine does not make
        // a slow echo look like none; the tests of a silent device set their own time-out.
        form->download().setEchoTimeout(kPatientEchoMs);
        form->show();
        dev.open();
        if (connect) {
            control<LimitedEdit>(form->connectBox(), "Edit2")->setText(dev.portPath());
            form->connectBox().Image1Click();
        }
    }
    QString line(int n) const { return langText(form->languageList(), n); }
    void type(int field, const QString& text) {
        form->entryField(field)->setFocus();
        QTest::keyClicks(form->entryField(field), text);
    }
    // Clicks the download picture and waits until the download has ended.
    void downloadAndWait() {
        QSignalSpy ended(&form->download(), &editor::Download::finished);
        form->downLoadClick();
        if (form->downloading()) QVERIFY(ended.wait(10000));
    }
    // A silent device is given up on after kEchoMs instead of a second.
    void shortEchoTimeout() { form->download().setEchoTimeout(kEchoMs); }
    void echo(SimDevice::EchoOptions o = {}) {
        o.enabled = true;
        dev.setEcho(o);
    }
};
}  // namespace

class TestDownload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setAppTitle(QStringLiteral("Talvix Vocababulary")); }

    void firstDownloadThenSecond() {
        Rig r;
        r.echo();
        QVERIFY(r.form->comPort().connected());
        r.type(0, "hi");  // typed, not yet committed: the download commits it
        r.form->downLoadClick();
        const QByteArray first = kStart +
                                 QByteArray(
                                     "\x02"
                                     "A0HI\x03") +
                                 kEnd;
        QTRY_COMPARE(r.dev.receivedBytes(), first);
        QVERIFY(r.boxes.messages.isEmpty() && r.boxes.errors.isEmpty());
        QCOMPARE(r.form->table().startPacketDue(), false);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(r.dev.table()[0], QByteArray("HI"));
        // No start packet the second time.
        r.form->downLoadClick();
        QTRY_COMPARE(r.dev.receivedBytes(), first +
                                                QByteArray("\x02"
                                                           "A0HI\x03") +
                                                kEnd);
        QVERIFY(r.boxes.messages.isEmpty());
    }

    void slotsInOrderWithSubstitution() {
        Rig r;
        r.echo();
        r.form->table().lines().put(259, "LAST");
        r.form->table().lines().put(10, "B \xD8");
        r.form->table().lines().put(9, QByteArray(30, 'L'));
        r.form->downLoadClick();
        const QByteArray expected = kStart +
                                    QByteArray(
                                        "\x02"
                                        "A9") +
                                    QByteArray(20, 'L') + "\x03" +
                                    QByteArray(
                                        "\x02"
                                        "B0B \x01\x03") +
                                    QByteArray(
                                        "\x02"
                                        "Z9LAST\x03") +
                                    kEnd;
        QTRY_COMPARE(r.dev.receivedBytes(), expected);
        QCOMPARE(r.dev.table()[10], QByteArray("B \xD8"));
        QVERIFY(r.boxes.messages.isEmpty());
    }

    void emptyTable() {
        Rig r;
        SimDevice::EchoOptions o;
        o.answerFirst = 1;  // the start packet only
        r.echo(o);
        r.shortEchoTimeout();
        r.form->downLoadClick();
        QTRY_COMPARE(r.dev.receivedBytes(), kStart + kEnd);  // the end packet is not awaited
        QVERIFY(r.boxes.messages.isEmpty());
        // Now only the end packet, and it is awaited: the silent device times out.
        QElapsedTimer t;
        t.start();
        r.downloadAndWait();
        QVERIFY(t.elapsed() >= kEchoMs);
        QCOMPARE(r.dev.receivedBytes(), kStart + kEnd + kEnd);
        QCOMPARE(r.boxes.messages, QStringList{r.line(25)});
    }

    void silentDevice() {
        Rig r;
        SimDevice::EchoOptions o;
        o.answerFirst = 0;
        r.echo(o);
        r.form->download().setEchoTimeout(1000);  // as in the program
        r.form->table().lines().put(0, "HI");
        r.form->table().lines().put(1, "THERE");
        QStringList messagesDuringWait;
        QTimer::singleShot(800, [&] { messagesDuringWait = r.boxes.messages; });
        QElapsedTimer t;
        t.start();
        r.downloadAndWait();  // the real time-out: a second
        const qint64 ms = t.elapsed();
        QVERIFY2(ms >= 1000 && ms < 1600, qPrintable(QString::number(ms)));
        QVERIFY(messagesDuringWait.isEmpty());
        QTest::qWait(100);
        QCOMPARE(r.dev.receivedBytes(), kStart);  // nothing after a start packet that timed out
        QCOMPARE(r.boxes.messages, QStringList{r.line(25)});
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(r.form->table().startPacketDue(), false);
        // A later download: the first entry times out, the end packet still goes, unawaited.
        r.boxes.clear();
        t.start();
        r.downloadAndWait();
        QVERIFY(t.elapsed() < 1600);
        QTRY_COMPARE(r.dev.receivedBytes(), kStart +
                                                QByteArray("\x02"
                                                           "A0HI\x03") +
                                                kEnd);
        QCOMPARE(r.boxes.messages, QStringList{r.line(25)});
    }

    void acknowledgements_data() {
        QTest::addColumn<bool>("etxOnly");
        QTest::addColumn<QByteArray>("stray");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("lone ETX acknowledges") << true << QByteArray() << 0;
        QTest::newRow("stray bytes after each echo") << false << QByteArray("zz\x02q") << 0;
        QTest::newRow("slow device") << false << QByteArray() << 400;
    }
    void acknowledgements() {
        QFETCH(bool, etxOnly);
        QFETCH(QByteArray, stray);
        QFETCH(int, delayMs);
        Rig r;
        SimDevice::EchoOptions o;
        o.etxOnly = etxOnly;
        o.strayAfterEcho = stray;
        o.delayMs = delayMs;
        r.echo(o);
        r.dev.send("noise while idle");
        QTest::qWait(50);
        for (int slot : {0, 5, 17})
            r.form->table().lines().put(slot, "E" + QByteArray::number(slot));
        r.form->downLoadClick();
        QTRY_COMPARE(r.dev.packets().size(), 5);
        QVERIFY(r.boxes.messages.isEmpty());
        QCOMPARE(r.dev.table()[17], QByteArray("E17"));
    }

    void corruptEchoStopsTheDownload() {
        Rig r;
        SimDevice::EchoOptions o;
        o.corruptPacket = 2;  // the echo of A0
        r.echo(o);
        r.shortEchoTimeout();
        r.form->table().lines().put(0, "ONE");
        r.form->table().lines().put(1, "TWO");
        r.form->downLoadClick();
        QTRY_COMPARE(r.dev.receivedBytes(), kStart +
                                                QByteArray("\x02"
                                                           "A0ONE\x03") +
                                                kEnd);
        QCOMPARE(r.boxes.messages, QStringList{r.line(25)});
    }

    // While a download runs the window shows which entry goes and how many packets of how many,
    // in order; Escape or Stop ends it after the packet being sent: no further entry, the end
    // packet last and unawaited, no message, the start packet not asked for again. A download
    // that is not stopped shows the same progress and ends as before.
    void progressAndStop_data() {
        QTest::addColumn<int>("stopAt");   // the packet during whose wait the user stops; 0: never
        QTest::addColumn<bool>("escape");  // Escape, else the Stop button
        QTest::newRow("not stopped") << 0 << false;
        QTest::newRow("Escape while the start packet waits") << 1 << true;
        QTest::newRow("Escape during the second entry") << 3 << true;
        QTest::newRow("Stop during the last entry") << 5 << false;
    }
    void progressAndStop() {
        QFETCH(int, stopAt);
        QFETCH(bool, escape);
        Rig r;
        SimDevice::EchoOptions o;
        o.delayMs = 150;  // a Bluetooth round trip
        r.echo(o);
        const QList<int> filled{0, 7, 12, 259};
        for (int slot : filled) r.form->table().lines().put(slot, "E" + QByteArray::number(slot));
        QVERIFY(!control<QProgressBar>(*r.form, "downloadProgress")->isVisible());
        QStringList texts;
        QList<int> values;
        QVERIFY(QTest::qWaitForWindowActive(r.form.get()));
        // Connected after the window's own handler: the window shows each packet first.
        connect(&r.form->download(), &editor::Download::sending, r.form.get(),
                [&](int, int packet, int) {
                    texts << control<QLabel>(*r.form, "downloadText")->text();
                    values << control<QProgressBar>(*r.form, "downloadProgress")->value();
                    QVERIFY(control<QProgressBar>(*r.form, "downloadProgress")->isVisible());
                    QVERIFY(control<QPushButton>(*r.form, "downloadStop")->isVisible());
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(
                        control<QProgressBar>(*r.form, "downloadProgress"));
                    QVERIFY(a && a->valueInterface());
                    QCOMPARE(a->valueInterface()->currentValue().toInt(), packet);
                    if (packet != stopAt) return;
                    // While that packet waits for its echo.
                    QTimer::singleShot(20, r.form.get(), [&] {
                        if (escape)
                            QTest::keyClick(r.form.get(), Qt::Key_Escape);
                        else
                            QTest::mouseClick(control<QPushButton>(*r.form, "downloadStop"),
                                              Qt::LeftButton);
                    });
                });
        r.form->downLoadClick();
        QByteArray expected = kStart;
        const int entriesSent = stopAt == 0 ? 4 : std::max(0, stopAt - 1);
        for (int i = 0; i < entriesSent; ++i)
            expected += "\x02" + entryKey(filled[i]) + "E" + QByteArray::number(filled[i]) + "\x03";
        expected += kEnd;
        QTRY_COMPARE(r.dev.receivedBytes(), expected);
        QTest::qWait(300);  // nothing more follows
        QCOMPARE(r.dev.receivedBytes(), expected);
        const QStringList all{"Packet 1 of 6",           "Entry A0: packet 2 of 6",
                              "Entry A7: packet 3 of 6", "Entry B2: packet 4 of 6",
                              "Entry Z9: packet 5 of 6", "Packet 6 of 6"};
        QCOMPARE(texts, stopAt == 0 ? all : all.mid(0, stopAt) << all.last());
        QList<int> expectedValues;
        for (int i = 1; i <= (stopAt == 0 ? 6 : stopAt); ++i) expectedValues << i;
        if (stopAt) expectedValues << 6;
        QCOMPARE(values, expectedValues);
        QVERIFY(r.boxes.messages.isEmpty());
        QVERIFY(r.boxes.errors.isEmpty());
        QVERIFY(!r.form->downloading());
        QVERIFY(!control<QProgressBar>(*r.form, "downloadProgress")->isVisible());
        QVERIFY(!control<QPushButton>(*r.form, "downloadStop")->isVisible());
        QCOMPARE(r.form->table().startPacketDue(), false);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void portClosed() {
        Rig r(false);
        r.form->table().lines().put(0, "HI");
        r.form->downLoadClick();
        QCOMPARE(r.boxes.messages, QStringList{r.line(24)});
        QCOMPARE(r.form->table().startPacketDue(), true);
        QTest::qWait(50);
        QVERIFY(r.dev.receivedBytes().isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void linkLostMidDownload() {
        Rig r;
        SimDevice::EchoOptions o;
        o.dropAfterPackets = 2;
        r.echo(o);
        for (int slot = 0; slot < 5; ++slot) r.form->table().lines().put(slot, "X");
        const QByteArray before = r.form->table().lines().text();
        QElapsedTimer t;
        t.start();
        r.downloadAndWait();
        QVERIFY(t.elapsed() < 900);  // ended by the lost link, not by the timer
        QCOMPARE(r.boxes.errors.size(), 1);
        QVERIFY(r.boxes.errors.first().contains("lost during the download"));
        QVERIFY(r.boxes.messages.isEmpty());
        QVERIFY(!r.form->download().waitsForEcho());
        QVERIFY(!r.form->download().ackTimerActive());
        QVERIFY(!r.form->downloading());
        QVERIFY(!r.form->comPort().connected());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(r.form->table().lines().text(), before);
    }

    // The window works during a download, and a second click starts nothing.
    void responsiveAndNotNested() {
        Rig r;
        SimDevice::EchoOptions o;
        o.delayMs = 150;
        r.echo(o);
        r.form->table().lines().put(0, "A");
        r.form->table().lines().put(1, "B");
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        QTimer::singleShot(100, [&] {
            QVERIFY(r.form->downloading());
            r.form->downLoadClick();                   // ignored
            r.form->letterTabs()->setCurrentIndex(3);  // the window still works
        });
        r.form->downLoadClick();
        QTRY_COMPARE(r.dev.packets().size(), 4);
        QTest::qWait(400);
        QCOMPARE(r.dev.packets().size(), 4);
        QVERIFY(ticks >= 10);
        QCOMPARE(r.form->entryLabel(0)->text(), QStringLiteral("D0"));
        QVERIFY(r.boxes.messages.isEmpty());
    }

    // The download on its own, over a port, without a window: outcomes and progress.
    void downloadWithoutAWindow_data() {
        QTest::addColumn<int>("answerFirst");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<int>>("progress");
        QTest::newRow("device answers all")
            << -1 << int(editor::Download::Outcome::Done) << QList<int>{1, 2, 3};
        QTest::newRow("device stops after start and one entry")
            << 2 << int(editor::Download::Outcome::NoAnswer) << QList<int>{1};
    }
    void downloadWithoutAWindow() {
        QFETCH(int, answerFirst);
        QFETCH(int, outcome);
        QFETCH(QList<int>, progress);
        SimDevice dev;
        QVERIFY(dev.open());
        SimDevice::EchoOptions o;
        o.enabled = true;
        o.answerFirst = answerFirst;
        dev.setEcho(o);
        ComPort port(ComPort::Handshake::None);
        port.setPort(dev.portPath());
        port.setConnected(true);
        editor::Download download(port);
        download.setEchoTimeout(kEchoMs);
        QList<int> seen;
        connect(&download, &editor::Download::progress, [&](int sent, int total) {
            QCOMPARE(total, 3);
            seen << sent;
        });
        LineList table(QByteArray("\r\n").repeated(kSlots));
        table.put(0, "TEA");
        table.put(11, "MILK");
        table.put(259, "BYE");
        QSignalSpy ended(&download, &editor::Download::finished);
        QVERIFY(download.start(table, true));
        QVERIFY(download.running());
        QVERIFY(!download.start(table, true));  // downloads never nest
        QVERIFY(ended.wait(5000));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(int(ended.first().first().value<editor::Download::Outcome>()), outcome);
        QCOMPARE(seen, progress);
        QVERIFY(!download.running());
        QVERIFY(!download.waitsForEcho());
        QVERIFY(dev.packets().startsWith(kStart));
    }

    // While a download runs, what would replace the table or use the port waits; Exit stops the
    // download, which ends with its end packet, and then closes as always.
    void menusDuringADownloadAndExit() {
        Rig r;
        SimDevice::EchoOptions o;
        o.delayMs = 150;
        r.echo(o);
        for (int slot : {0, 1, 2})
            r.form->table().lines().put(slot, "E" + QByteArray::number(slot));
        const QList<QAction*> waiting{action(*r.form, "Open1"),
                                      action(*r.form, "SaveCharacterMap1"),
                                      action(*r.form, "PrintCurrent1"),
                                      action(*r.form, "PrintAll1"), action(*r.form, "Connect1")};
        auto enabled = [&] {
            QList<bool> states;
            for (QAction* a : waiting) states << a->isEnabled();
            return states;
        };
        const QList<bool> all(waiting.size(), true), none(waiting.size(), false);
        QCOMPARE(enabled(), all);
        r.downloadAndWait();
        QCOMPARE(enabled(), all);
        r.form->downLoadClick();
        QVERIFY(r.form->downloading());
        QCOMPARE(enabled(), none);
        QVERIFY(action(*r.form, "Exit1")->isEnabled());
        QTRY_COMPARE(r.dev.packets().size(), 6);  // the second download's first entry went
        action(*r.form, "Exit1")->trigger();
        QVERIFY(!r.form->downloading());
        QVERIFY(!r.form->isVisible());
        QTRY_COMPARE(r.dev.packets().last(), kEnd);
        QTest::qWait(300);  // nothing more follows
        QCOMPARE(r.dev.packets().size(), 7);
        QVERIFY(r.boxes.messages.isEmpty() && r.boxes.errors.isEmpty());
        QCOMPARE(talvix::test::readFile("temp.tvx").left(10), QByteArray("E0\r\nE1\r\nE2"));
    }

    void hoverPictures() {
        Rig r(false);
        r.form->downLoadMouseMove();
        QCOMPARE(r.form->downLoadHighlighted(), true);
        r.form->FormMouseMove();
        QCOMPARE(r.form->downLoadHighlighted(), false);
        QVERIFY(r.boxes.errors.isEmpty());
    }
};

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
