// Writes screenshots of both main windows (for the README): talvix-screenshot OUTDIR.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include "editorwindow.h"
#include "entryedit.h"
#include "errors.h"
#include "linelist.h"
#include "transcriptview.h"
#include "viewerwindow.h"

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
    }
    {
        talvix::editor::TForm1 editor;
        editor.show();
        editor.entryField(0)->setProgramText(QStringLiteral("HELLO"));
        editor.entryField(1)->setProgramText(QStringLiteral("THANK YOU"));
        editor.entryField(5)->setProgramText(QStringLiteral("A CUP OF TEA PLEASE"));
        app.processEvents();
        editor.grab().save(out.filePath(QStringLiteral("editor.png")));
    }
    return 0;
}
