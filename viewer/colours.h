// The transcript's colour schemes: dark on light (the design's), light on dark, and yellow on
// black, each with a contrast of at least 7:1 between text and background. No widgets.
#pragma once

#include <QByteArray>
#include <QColor>

namespace talvix::viewer::colours {

enum Scheme : int { DarkOnLight = 0, LightOnDark = 1, YellowOnBlack = 2, Count = 3 };

struct Colours {
    QColor text, background;
};
Colours of(int scheme);

// The contrast ratio of two colours as the web's accessibility guidelines measure it: from 1
// (the same) to 21 (black and white).
double contrast(const QColor& a, const QColor& b);

// The scheme as cfg.def keeps it ("1"); anything else is dark on light.
int parse(const QByteArray& line);
QByteArray format(int scheme);

}  // namespace talvix::viewer::colours
