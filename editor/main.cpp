// TalvixVocab: edits, saves, prints and downloads the Talvix device's phrase table.
#include <QApplication>

#include "editorwindow.h"
#include "errors.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvix Vocababulary"));
    talvix::setAppTitle(QStringLiteral("Talvix Vocababulary"));
    talvix::guarded([&] {
        talvix::editor::TForm1 form;
        form.show();
        app.exec();
    });
    return 0;
}
