// TalvixPC: shows the text spelled on the Talvix device in very large type.
#include <QApplication>

#include "errors.h"
#include "viewerwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvix PC"));
    talvix::setAppTitle(QStringLiteral("Talvix PC"));
    int rc = 0;
    talvix::guarded([&] {
        talvix::viewer::TForm1 form;
        form.showMaximized();
        app.exec();
    });
    (void)rc;
    return 0;
}
