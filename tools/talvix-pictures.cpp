// Writes the hover pictures con1.bmp, con2.bmp, dl1.bmp and dl2.bmp into a folder.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "pictures.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const bool ok = talvix::connectPicture(false).save(out.filePath("con1.bmp"), "BMP") &&
                    talvix::connectPicture(true).save(out.filePath("con2.bmp"), "BMP") &&
                    talvix::downloadPicture(false).save(out.filePath("dl1.bmp"), "BMP") &&
                    talvix::downloadPicture(true).save(out.filePath("dl2.bmp"), "BMP");
    if (!ok) std::fprintf(stderr, "talvix-pictures: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
