// The pictures of the connect and download buttons, drawn by the program so that the form's own
// picture needs no file; the same drawings are written as con1/con2/dl1/dl2.bmp at build time.
#pragma once

#include <QImage>
#include <QString>

namespace talvix {

QImage connectPicture(bool highlighted);   // 58 x 54
QImage downloadPicture(bool highlighted);  // 70 x 88

// Loads a bitmap file; throws Error("Cannot open file <name>") when it cannot be read.
QImage loadPictureFile(const QString& path, const QString& nameForMessage);

// Folder of the running program.
QString programFolder();
// A file delivered with the programs: beside the program (a build, or Windows), else in the
// installed data folder (<prefix>/share/talvix for <prefix>/bin). The first place when neither
// has it.
QString programFile(const QString& name);

}  // namespace talvix
