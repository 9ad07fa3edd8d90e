// The viewer shares its transcript: View > Share with phones and tablets, its dialog and QR
// code, the status line, cfg.def lines 4-6, sharing again at start, and the page's language.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QtTest>

#include "accesscode.h"
#include "langlines.h"
#include "linelist.h"
#include "settingslines.h"
#include "sharedialog.h"
#include "sharereader.h"
#include "shareserver.h"
#include "simdevice/simdevice.h"
#include "testutil.h"
#include "transcriptview.h"
#include "viewerwindow.h"

using namespace talvix;
using talvix::sim::SimDevice;
using talvix::test::Boxes;
using talvix::test::ScratchDir;
using Form = talvix::viewer::TForm1;

namespace {

QByteArray cfgLine(int line) { return LineList(talvix::test::readFile("cfg.def")).get(line); }

// The working folder's files, with the sharing lines given.
void files(const QByteArray& shared, quint16 port, const QByteArray& code,
           const QByteArray& lang = talvix::test::deliveredLang()) {
    talvix::test::writeFile(
        "cfg.def", "\r\n\r\n\r\n\r\n" + shared + "\r\n" + QByteArray::number(port) + "\r\n" + code);
    talvix::test::writeFile("Lang.def", lang);
}

// The text of the QR code in the picture, as a phone's camera reads it.
QString decodeQr(const QPixmap& picture) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    picture.save(file);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    zbar.waitForFinished(10000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

}  // namespace

class TestViewerShare : public QObject {
    Q_OBJECT
private slots:
    // Nothing listens until the user turns sharing on; then the dialog shows the addresses,
    // says that the port was taken, and cfg.def remembers the share, its port and its code.
    // The page follows the device's text; New link shuts out the old link; off closes the port.
    void shareFromTheMenu() {
        ScratchDir dir;
        Boxes boxes;
        QTcpServer taken;  // someone else has the port asked for
        QVERIFY(taken.listen(QHostAddress::Any, freePort()));
        const quint16 asked = taken.serverPort();
        files("", asked, "");
        Form form;
        QVERIFY(!form.sharing());
        QVERIFY(!action(form, "Share1")->isChecked());
        QVERIFY(!action(form, "ShareLink1")->isEnabled());
        QVERIFY(!control<QLabel>(form, "sharingState")->isVisible());

        form.show();
        action(form, "Share1")->trigger();
        QVERIFY(form.sharing());
        QVERIFY(form.shareDialog() && form.shareDialog()->isVisible());
        const quint16 port = form.shareServer().port();
        QVERIFY(port > asked);
        QCOMPARE(control<QLabel>(*form.shareDialog(), "note")->text(),
                 QStringLiteral("Port %1 was taken; sharing uses port %2.").arg(asked).arg(port));
        QCOMPARE(cfgLine(cfgline::Shared), QByteArray("1"));
        QCOMPARE(cfgLine(cfgline::SharePort), QByteArray::number(port));
        const QByteArray code = cfgLine(cfgline::ShareCode);
        QVERIFY(share::isAccessCode(code));
        for (const QString& a : form.shareDialog()->addresses())
            QVERIFY2(a.endsWith(QStringLiteral(":%1/%2").arg(port).arg(QLatin1String(code))),
                     qPrintable(a));

        SimDevice dev;
        QVERIFY(dev.open());
        control<LimitedEdit>(form.connectBox(), "Edit2")->setText(dev.portPath());
        form.connectBox().Image1Click();
        auto reader = openReader(port, code);
        QTRY_COMPARE(form.shareServer().readerCount(), 1);
        QTRY_COMPARE(control<QLabel>(form, "sharingState")->text(),
                     QStringLiteral("Shared: 1 reading"));
        QCOMPARE(control<QLabel>(*form.shareDialog(), "readers")->text(),
                 QStringLiteral("Reading now: 1"));
        dev.send(
            "Caf\xE9 for two, pleaze\x7f\x7f"
            "se.\r\n");
        QTest::qWait(30);
        dev.send("Costs 5 \x80\x7f\x80.");
        QTRY_COMPARE(reader->page.raw, QStringLiteral("Café for two, please.\r\nCosts 5 €."));
        QCOMPARE(form.transcriptView().transcript().bytes(),
                 QByteArray("Caf\xE9 for two, please.\r\nCosts 5 \x80."));

        control<QPushButton>(*form.shareDialog(), "newLink")->click();
        QTRY_COMPARE(reader->closeCode, 4001);
        const QByteArray next = cfgLine(cfgline::ShareCode);
        QVERIFY(share::isAccessCode(next) && next != code);
        QVERIFY(get(port, "/" + code).startsWith("HTTP/1.1 404"));
        QVERIFY(get(port, "/" + next).startsWith("HTTP/1.1 200"));
        QVERIFY(form.shareDialog()->addresses().join(' ').count(QLatin1String(next)) ==
                form.shareDialog()->addresses().size());

        action(form, "Share1")->trigger();
        QVERIFY(!form.sharing());
        QCOMPARE(cfgLine(cfgline::Shared), QByteArray("0"));
        QVERIFY(!form.shareDialog()->isVisible());
        QVERIFY(!control<QLabel>(form, "sharingState")->isVisible());
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!probe.waitForConnected(1000));
        QVERIFY(boxes.errors.isEmpty());
    }

    void sharesAgainAtStart_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a kept code") << QByteArray("abcdefghijklmnopqrstuvwxyz_-") << true;
        QTest::newRow("a code too short") << QByteArray("abcdefghijklmnopqrstu") << false;
        QTest::newRow("a code with other characters")
            << QByteArray("abcdefghijklmnopqrstuvwxyz+/") << false;
    }
    // Shared when the viewer closed: at the next start it serves at once, without a dialog, at
    // the same address when the code is good.
    void sharesAgainAtStart() {
        QFETCH(QByteArray, code);
        QFETCH(bool, kept);
        ScratchDir dir;
        Boxes boxes;
        const quint16 port = freePort();
        files("1", port, code);
        Form form;
        QVERIFY(form.sharing());
        QVERIFY(!form.shareDialog());
        QCOMPARE(form.shareServer().port(), port);
        QVERIFY(action(form, "Share1")->isChecked());
        const QByteArray used = cfgLine(cfgline::ShareCode);
        QCOMPARE(used == code, kept);
        QVERIFY(share::isAccessCode(used));
        QVERIFY(get(port, "/" + used).startsWith("HTTP/1.1 200"));
        auto reader = openReader(port, used);
        QTRY_VERIFY(reader->open);
        form.close();  // the page hears that the viewer went
        QTRY_COMPARE(reader->closeCode, 1001);
        QCOMPARE(cfgLine(cfgline::Shared), QByteArray("1"));
        QVERIFY(boxes.errors.isEmpty());
    }

    // The page's texts follow the table's language.
    void pageInTheTablesLanguage() {
        ScratchDir dir;
        const quint16 port = freePort();
        const QByteArray code = "abcdefghijklmnopqrstuvwxyz";
        files("1", port, code,
              talvix::test::readFile(QStringLiteral(TALVIX_DATA_DIR "/lang/de.def")));
        Form form;
        const QString page = QString::fromUtf8(get(port, "/" + code));
        QVERIFY(page.contains(QLatin1String("<html lang=\"de\">")));
        QVERIFY(page.contains(QStringLiteral("\"typeSize\":\"Schriftgröße\"")));
        QVERIFY(page.contains(QStringLiteral("\"Gelb auf Schwarz\"")));  // no access key
        QVERIFY(page.contains(QStringLiteral("<title>Mitschrift</title>")));
        QCOMPARE(action(form, "Share1")->text(),
                 QStringLiteral("&Mit Smartphones und Tablets teilen"));
    }

    // The QR code reads as the address chosen, and is large enough to read from a metre.
    void qrCodeReadsAsTheAddress() {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(),
                 "zbarimg (zbar-tools) is needed");
        viewer::ShareDialog dialog;
        const QStringList addresses{
            QStringLiteral("http://192.168.178.23:8470/Q2hhbmdlTWVQbGVhc2UxMjM"),
            QStringLiteral("http://[2001:db8:85a3::8a2e:370:7334]:8471/Q2hhbmdlTWVQbGVhc2UxMjM")};
        dialog.setAddresses(addresses);
        QCOMPARE(control<QLabel>(dialog, "addressList")->text(), addresses.join('\n'));
        for (int i = 0; i < addresses.size(); ++i) {
            control<QComboBox>(dialog, "addresses")->setCurrentIndex(i);
            QCOMPARE(dialog.chosenAddress(), addresses[i]);
            QCOMPARE(decodeQr(dialog.qrCode()), addresses[i]);
            const double centimetres =
                dialog.qrCode().width() / double(dialog.logicalDpiX()) * 2.54;
            QVERIFY2(centimetres >= 9.0, qPrintable(QString::number(centimetres)));
        }
    }
};

QTEST_MAIN(TestViewerShare)
#include "tst_viewershare.moc"
