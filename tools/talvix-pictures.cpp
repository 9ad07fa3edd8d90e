// Writes the hover pictures con1.bmp, con2.bmp, dl1.bmp and dl2.bmp into a folder.
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>

#include "pictures.h"

namespace {
// Desktop icons, 128 x 128: the viewer's shows large letters on a screen, the editor's a table.
QImage icon(bool editor) {
    QImage img(128, 128, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 4));
    p.setBrush(QColor(30, 70, 160));
    p.drawRoundedRect(QRectF(6, 14, 116, 100), 14, 14);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(18, 26, 92, 76));
    if (editor) {
        p.setBrush(QColor(30, 70, 160));
        for (int row = 0; row < 5; ++row) {
            p.drawRect(QRectF(24, 32 + row * 14, 14, 8));
            p.drawRect(QRectF(44, 32 + row * 14, 58, 8));
        }
    } else {
        p.setBrush(QColor(20, 20, 20));
        // Two tall bars and a bridge: a large "H", then a dot and a stroke: "Hi".
        p.drawRect(QRectF(30, 36, 10, 56));
        p.drawRect(QRectF(62, 36, 10, 56));
        p.drawRect(QRectF(40, 59, 22, 10));
        p.drawRect(QRectF(84, 56, 10, 36));
        p.drawEllipse(QRectF(83, 38, 12, 12));
    }
    return img;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const bool ok = talvix::connectPicture(false).save(out.filePath("con1.bmp"), "BMP") &&
                    talvix::connectPicture(true).save(out.filePath("con2.bmp"), "BMP") &&
                    talvix::downloadPicture(false).save(out.filePath("dl1.bmp"), "BMP") &&
                    talvix::downloadPicture(true).save(out.filePath("dl2.bmp"), "BMP") &&
                    icon(false).save(out.filePath("talvix-pc.png"), "PNG") &&
                    icon(true).save(out.filePath("talvix-vocab.png"), "PNG");
    if (!ok) std::fprintf(stderr, "talvix-pictures: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
