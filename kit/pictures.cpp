/*
 * Draws the two button pictures with QPainter on fixed-size RGB32 images, each in a plain and a
 * highlighted variant. It also loads bitmap files and finds files delivered with the program. The
 * drawing functions touch no files.
 */
#include "pictures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include "errors.h"
#include "texts.h"

namespace talvix {

QImage connectPicture(bool highlighted) {
    QImage img(58, 54, QImage::Format_RGB32);
    img.fill(QColor(212, 208, 200));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Highlighting changes only the face colour here and the rune's stroke width below.
    const QColor face = highlighted ? QColor(40, 120, 230) : QColor(30, 70, 160);
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    p.setBrush(face);
    // The rounded face leaves a 3-pixel margin on every side of the 58 x 54 image.
    p.drawRoundedRect(QRectF(3, 3, 52, 48), 10, 10);
    // A Bluetooth rune in white.
    QPainterPath rune;
    rune.moveTo(21, 18);
    rune.lineTo(36, 33);
    rune.lineTo(29, 40);
    rune.lineTo(29, 14);
    rune.lineTo(36, 21);
    rune.lineTo(21, 36);
    // The brush is cleared so the open rune path is stroked, not filled.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, highlighted ? 4 : 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(rune);
    return img;
}

QImage downloadPicture(bool highlighted) {
    QImage img(70, 88, QImage::Format_RGB32);
    img.fill(QColor(128, 128, 128));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The device: a hand-held box at the bottom.
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    // Highlighting lightens the box and the arrow; the dark rectangle on the box is the same in
    // both.
    p.setBrush(highlighted ? QColor(250, 250, 250) : QColor(220, 220, 220));
    p.drawRoundedRect(QRectF(12, 52, 46, 32), 6, 6);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(18, 58, 34, 10));
    // An arrow into it.
    QPainterPath arrow;
    arrow.moveTo(28, 4);
    arrow.lineTo(42, 4);
    arrow.lineTo(42, 28);
    arrow.lineTo(54, 28);
    arrow.lineTo(35, 48);
    arrow.lineTo(16, 28);
    arrow.lineTo(28, 28);
    // Closing the outline lets the brush fill the arrow, whose tip at y 48 stops short of the box
    // top at y 52.
    arrow.closeSubpath();
    p.setBrush(highlighted ? QColor(40, 200, 60) : QColor(20, 140, 40));
    p.drawPath(arrow);
    return img;
}

QImage loadPictureFile(const QString& path, const QString& nameForMessage) {
    QImage img;
    // The format is forced to BMP, so a file of another format fails here. The error carries the
    // caller's name, not the path.
    if (!img.load(path, "BMP")) throw Error(uiText(Text::CannotOpenFile, {nameForMessage}));
    return img;
}

QString programFolder() { return QCoreApplication::applicationDirPath(); }

// Tries the file beside the executable first, then share/talvix one folder up, returning the
// canonical path for the second.
QString programFile(const QString& name) {
    const QString beside = programFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside)) return beside;
    const QString installed = programFolder() + QStringLiteral("/../share/talvix/") + name;
    if (QFileInfo::exists(installed)) return QFileInfo(installed).canonicalFilePath();
    return beside;
}

}  // namespace talvix
