// Writes screenshots of both main windows (for the README) and of their connection dialogs and
// About boxes and the viewer's sharing dialog, and prints the dialogs' titles:
// talvix-screenshot OUTDIR.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

#include "aboutbox.h"
#include "editorwindow.h"
#include "entryedit.h"
#include "errors.h"
#include "linelist.h"
#include "sharedialog.h"
#include "transcriptview.h"
#include "viewerwindow.h"

namespace {
// The connection dialog and the About box of a program, as they show, and their titles.
void saveDialogs(QWidget& connectBox, QWidget& aboutBox, const QDir& out, const QString& program) {
    for (QWidget* dialog : {&connectBox, &aboutBox}) {
        const QString name = QStringLiteral("%1-%2.png")
                                 .arg(program, dialog == &connectBox ? QStringLiteral("connect")
                                                                     : QStringLiteral("about"));
        dialog->show();
        QApplication::processEvents();
        dialog->grab().save(out.filePath(name));
        std::printf("%s: \"%s\"\n", qPrintable(name), qPrintable(dialog->windowTitle()));
        dialog->hide();
    }
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The output folder as named from where the tool was started (it works in a scratch folder).
    const QDir out(
        QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath());
    const QString lang = QCoreApplication::applicationDirPath() + QStringLiteral("/lang.def");
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QFile::copy(lang, QStringLiteral("lang.def"));
    talvix::writeFileAtomic(QStringLiteral("cfg.def"), "\r\n");
    talvix::setMessageHook([](const QString&, const QString&, const QString&) {});
    {
        talvix::viewer::TForm1 viewer;
        viewer.resize(1100, 700);
        viewer.show();
        for (char c : QByteArray("Hello. I would like a cup of tea, please.\r\nThank you!"))
            viewer.transcriptView().receive(uchar(c));
        viewer.transcriptView().endReceive();
        app.processEvents();
        viewer.grab().save(out.filePath(QStringLiteral("viewer.png")));
        saveDialogs(viewer.connectBox(), viewer.aboutBox(), out, QStringLiteral("viewer"));
        // The sharing dialog, with example addresses rather than this machine's.
        talvix::viewer::ShareDialog share(&viewer);
        share.setAddresses({QStringLiteral("http://192.168.1.20:8470/Q2hhbmdlTWVQbGVhc2UxMjM"),
                            QStringLiteral("http://[2001:db8::20]:8470/Q2hhbmdlTWVQbGVhc2UxMjM")});
        share.setReaders(2);
        share.setNote(QString());
        share.show();
        app.processEvents();
        share.grab().save(out.filePath(QStringLiteral("viewer-share.png")));
        std::printf("viewer-share.png: \"%s\"\n", qPrintable(share.windowTitle()));
    }
    {
        talvix::editor::TForm1 editor;
        editor.show();
        editor.entryField(0)->setProgramText(QStringLiteral("HELLO"));
        editor.entryField(1)->setProgramText(QStringLiteral("THANK YOU"));
        editor.entryField(5)->setProgramText(QStringLiteral("A CUP OF TEA PLEASE"));
        app.processEvents();
        editor.grab().save(out.filePath(QStringLiteral("editor.png")));
        saveDialogs(editor.connectBox(), editor.aboutBox(), out, QStringLiteral("editor"));
    }
    return 0;
}
