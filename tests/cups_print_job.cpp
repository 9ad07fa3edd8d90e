// Prints the whole vocabulary table from the real editor window to the system's default
// printer, as a user's Print All does. Used by cups_print.sh against a real CUPS queue.
// Usage: cups_print_job ENTRIES LANG.DEF   (fills the first ENTRIES slots)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "editorwindow.h"
#include "errors.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    talvix::setAppTitle(QStringLiteral("Talvix Vocababulary"));
    int failures = 0;
    talvix::setMessageHook([&failures](const QString& kind, const QString&, const QString& text) {
        if (text.startsWith(QLatin1String("Cannot open file"))) return;  // no cfg.def here
        std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(text));
        ++failures;
    });
    QTemporaryDir dir;
    if (argc > 2) QFile::copy(QString::fromLocal8Bit(argv[2]), dir.filePath("lang.def"));
    QDir::setCurrent(dir.path());
    talvix::editor::TForm1 form;
    form.show();
    const int entries = argc > 1 ? std::atoi(argv[1]) : 260;
    for (int slot = 0; slot < entries && slot < 260; ++slot)
        form.table().lines().put(slot, "PHRASE " + QByteArray::number(slot));
    form.PrintAll1Click();
    std::printf("%s\n", qPrintable(form.windowTitle()));
    return failures == 0 ? 0 : 1;
}
