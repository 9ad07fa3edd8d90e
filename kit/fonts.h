// The faces of the window designs. Where a design face is missing (Linux, macOS), a stand-in
// with the same metrics takes its place, so that texts take the room the design gave them:
// Liberation Sans for "MS Sans Serif" and "Microsoft Sans Serif", Liberation Mono for
// "Courier New", Liberation Serif for "Times New Roman".
#pragma once

#include <QFont>
#include <QString>

class QLabel;

namespace talvix {

// The design face at a size in screen pixels (already scaled).
QFont designFont(const QString& family, int pixelSize, bool bold = false);

// The face that stands in for a design face where that is not installed.
QString standInFamily(const QString& family);

// Sets a label's text and lets the label grow, never shrink, until the whole text fits.
void setLabelText(QLabel* label, const QString& text);
// Lets a label grow until its whole text fits.
void fitLabel(QLabel* label);

}  // namespace talvix
