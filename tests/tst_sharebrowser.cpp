// The shared page in a real browser: the viewer, fed by the simulated device, shares its
// transcript; share_browser.py drives headless Chromium through chromium-driver and asks this
// program, line by line on its standard output, to send text, to stop and to start sharing.
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include "comport.h"
#include "glyphrow.h"
#include "settingslines.h"
#include "sharereader.h"
#include "shareserver.h"
#include "simdevice/simdevice.h"
#include "testutil.h"
#include "transcriptview.h"
#include "viewerwindow.h"

using namespace talvix;
using talvix::sim::SimDevice;
using talvix::test::ScratchDir;
using Form = talvix::viewer::TForm1;

namespace {

// The transcript as the page shows it: one line break for CR LF, a lone CR or a lone LF.
QString shownOnThePage(const QByteArray& transcript) {
    // CR LF counts as a single break because a CR that has an LF right after it is skipped here,
    // and the LF then gives the break; "a\r\nb" shows as "a\nb". A CR at the very end, or one not
    // followed by LF, still becomes a line break.
    QString text;
    for (qsizetype i = 0; i < transcript.size(); ++i) {
        const uchar b = uchar(transcript[i]);
        if (b == '\r' && i + 1 < transcript.size() && transcript[i + 1] == '\n') continue;
        // Every byte other than CR and LF appears as the character the viewer's glyph row draws
        // for it.
        text += b == '\r' || b == '\n' ? QChar('\n') : GlyphRow::displayChar(b);
    }
    return text;
}

}  // namespace

class TestShareBrowser : public QObject {
    Q_OBJECT
private slots:
    void pageInChromium() {
        ScratchDir dir;
        // The same free port goes into cfg.def and into the page address handed to the script, so
        // the browser reaches the server the form starts.
        const quint16 port = freePort();
        const QByteArray code = "BrowserTestCode0123456789";
        // The config is four empty lines, then 1, the port and the code; the check that follows
        // requires the form to be sharing as soon as it is built from these files.
        talvix::test::writeFile("cfg.def",
                                "\r\n\r\n\r\n\r\n1\r\n" + QByteArray::number(port) + "\r\n" + code);
        talvix::test::writeFile("Lang.def", talvix::test::deliveredLang());
        Form form;
        QVERIFY(form.sharing());
        SimDevice dev;
        QVERIFY(dev.open());
        // The connect box's Edit2 gets the simulated device's port path, and Image1Click connects
        // to it; the test stops unless the COM port reports connected.
        control<LimitedEdit>(form.connectBox(), "Edit2")->setText(dev.portPath());
        form.connectBox().Image1Click();
        QVERIFY(form.comPort().connected());

        QProcess browser;
        // The script's errors go straight to the test's stderr, leaving its stdout for the command
        // lines alone.
        browser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QByteArray pending;
        // Output can arrive in pieces or several lines at once, so bytes collect in pending and
        // only complete lines are handled; a partial tail waits for the next read.
        connect(&browser, &QProcess::readyReadStandardOutput, this, [&] {
            pending += browser.readAllStandardOutput();
            for (qsizetype nl; (nl = pending.indexOf('\n')) >= 0;) {
                const QByteArray line = pending.left(nl).trimmed();
                pending.remove(0, nl + 1);
                const qsizetype space = line.indexOf(' ');
                // Verb and argument split at the first space; "send 48690d0a" hands the bytes 48
                // 69 0D 0A to the simulated device.
                const QByteArray verb = space < 0 ? line : line.left(space);
                const QByteArray arg = space < 0 ? QByteArray() : line.mid(space + 1);
                if (verb == "send") dev.send(QByteArray::fromHex(arg));
                if (verb == "stop") form.setSharing(false, false);
                if (verb == "start") form.setSharing(true, false);
                // Every line gets exactly one reply line, "ok" even for an unknown verb, so the
                // script can wait for each answer before its next step.
                QByteArray reply = "ok";
                // The transcript travels as a compact JSON array holding one string, so its line
                // breaks are escaped and cannot split the reply line.
                if (verb == "transcript")
                    reply =
                        QJsonDocument(
                            QJsonArray{shownOnThePage(form.transcriptView().transcript().bytes())})
                            .toJson(QJsonDocument::Compact);
                if (verb == "readers") reply = QByteArray::number(form.shareServer().readerCount());
                browser.write(reply + "\n");
            }
        });
        QStringList args{
            QStringLiteral(TALVIX_TESTS_DIR "/share_browser.py"),
            QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(QLatin1String(code))};
        // TALVIX_SHOTS, when set, is passed on to the script as a third argument.
        const QString shots = qEnvironmentVariable("TALVIX_SHOTS");
        if (!shots.isEmpty()) args << shots;
        browser.start(QStringLiteral("/usr/bin/python3"), args);
        QVERIFY(browser.waitForStarted());
        // QTRY_ keeps processing events while it waits up to 240 seconds, which is what lets the
        // output handler answer the script meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(browser.state() == QProcess::NotRunning, 240000);
        // The test passes only if the script ends on its own with exit code 0.
        QCOMPARE(browser.exitStatus(), QProcess::NormalExit);
        QCOMPARE(browser.exitCode(), 0);
    }
};

QTEST_MAIN(TestShareBrowser)
#include "tst_sharebrowser.moc"
