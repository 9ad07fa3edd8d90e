// Screenshots of the programs in another language, as a person sees them on an X server:
// talvix-languageshots OUTDIR LANG.def writes <code>-viewer-menu.png (the transcript's context
// menu open over a selection), <code>-viewer-viewmenu.png (the View menu open),
// <code>-viewer-share.png (the sharing dialog over the viewer), <code>-editor-download.png (a
// download under way to the simulated device) and <code>-question.png (the question of a close
// that failed twice).
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "comport.h"
#include "download.h"
#include "editorwindow.h"
#include "errors.h"
#include "findcontrol.h"
#include "langlines.h"
#include "limitededit.h"
#include "linelist.h"
#include "simdevice/simdevice.h"
#include "texts.h"
#include "transcriptview.h"
#include "viewerwindow.h"

namespace {

// Lets the windows be placed and paint.
void settle() {
    QEventLoop wait;
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
}

// Grabs the whole screen once the windows have painted.
void saveScreen(const QString& path) {
    settle();
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

void viewerWithMenu(const QString& path) {
    talvix::viewer::TForm1 viewer;
    viewer.resize(1000, 600);
    viewer.show();
    talvix::TranscriptView& view = viewer.transcriptView();
    for (char c : QByteArray("Guten Tag. Bonjour. Ein Tee, bitte.\r\nDanke!"))
        view.receive(uchar(c));
    view.endReceive();
    view.select(11, 19);
    settle();  // the menu opens where the window stands
    const QPoint at = view.characterRect(14).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &menu);
    saveScreen(path);
}

// The View menu open, then the sharing dialog: the viewer shares from its start (cfg.def line 4).
void viewerSharing(const QString& menuPath, const QString& dialogPath) {
    talvix::writeFileAtomic(QStringLiteral("cfg.def"), "\r\n\r\n\r\n\r\n1\r\n48470");
    talvix::viewer::TForm1 viewer;
    viewer.resize(1000, 600);
    viewer.show();
    settle();
    auto* view = viewer.findChild<QMenu*>(QStringLiteral("View1"));
    view->popup(viewer.mapToGlobal(QPoint(40, 20)));
    saveScreen(menuPath);
    view->close();
    viewer.showShareDialog();
    saveScreen(dialogPath);
    viewer.setSharing(false, false);
    talvix::writeFileAtomic(QStringLiteral("cfg.def"), "\r\n");
}

void editorDownloading(const QString& path) {
    talvix::sim::SimDevice dev;
    dev.open();
    talvix::sim::SimDevice::EchoOptions echo;
    echo.enabled = true;
    echo.delayMs = 3000;  // the download stays under way while the screen is grabbed
    dev.setEcho(echo);
    talvix::editor::TForm1 editor;
    editor.show();
    talvix::control<talvix::LimitedEdit>(editor.connectBox(), "Edit2")->setText(dev.portPath());
    editor.connectBox().Image1Click();
    editor.download().setEchoTimeout(10000);
    for (int slot = 0; slot < 12; ++slot) editor.table().lines().put(slot, "TEA");
    editor.table().takeStartPacket();  // straight to the entries
    editor.downLoadClick();
    QEventLoop wait;
    QTimer::singleShot(3500, &wait, &QEventLoop::quit);  // the first entry answered
    wait.exec();
    editor.activateWindow();
    saveScreen(path);
    editor.download().cancel();
}

void question(const QString& path) {
    QMessageBox box(QMessageBox::Warning, talvix::appTitle(),
                    talvix::uiText(talvix::Text::QuitWithoutSaving,
                                   {QStringLiteral("/home/anna/Vokabeln.tvx")}),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.show();
    saveScreen(path);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: talvix-languageshots OUTDIR LANG.def\n");
        return 2;
    }
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const QString table = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QFile::copy(table, QStringLiteral("lang.def"));
    talvix::writeFileAtomic(QStringLiteral("cfg.def"), "\r\n");
    talvix::setAppTitle(QStringLiteral("Talvix Vocababulary"));
    // A box would wait for a click that never comes: say what it would show.
    talvix::setMessageHook([](const QString& kind, const QString&, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(text));
    });
    talvix::LineList lang;
    lang.loadFromFile(QStringLiteral("lang.def"));
    const QString code = QString::fromLatin1(lang.get(talvix::langline::LanguageCode));
    auto name = [&](const char* what) {
        return out.filePath(QStringLiteral("%1-%2.png").arg(code, QString::fromLatin1(what)));
    };
    viewerWithMenu(name("viewer-menu"));
    viewerSharing(name("viewer-viewmenu"), name("viewer-share"));
    editorDownloading(name("editor-download"));
    talvix::useLanguage(&lang);
    question(name("question"));
    return 0;
}
