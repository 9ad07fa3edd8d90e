// TalvixPC: shows the text spelled on the Talvix device in very large type.
#include <QApplication>

#include "errors.h"
#include "viewerwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvix PC"));
    talvix::setAppTitle(QStringLiteral("Talvix PC"));
    talvix::guarded([&] {
        talvix::viewer::TForm1 form;
        form.showMaximized();
        app.exec();
    });
    return 0;
}
