/*
 * Maps a scheme number to its text and background colours, measures two colours' contrast ratio,
 * and reads and writes the number as cfg.def keeps it; parse accepts only 0, 1 and 2.
 */
#include "colours.h"

#include <QtMath>
#include <algorithm>

namespace talvix::viewer::colours {

Colours of(int scheme) {
    switch (scheme) {
        case LightOnDark:
            return {QColor(0xF2, 0xF2, 0xF2), QColor(0x1A, 0x1A, 0x1A)};
        case YellowOnBlack:
            return {QColor(0xFF, 0xFF, 0x00), QColor(0x00, 0x00, 0x00)};
        default:
            return {QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF)};
    }
}

namespace {
// Relative luminance: each channel in 0..1 is linearised, then weighted, green most; black gives 0
// and white 1, so contrast yields 1.05 / 0.05 = 21.
double luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
}  // namespace

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int parse(const QByteArray& line) {
    bool ok = false;
    const int v = line.trimmed().toInt(&ok);
    // A non-number, "-1" or "3" all fall back to 0, dark on light.
    return ok && v >= 0 && v < Count ? v : DarkOnLight;
}

QByteArray format(int scheme) { return QByteArray::number(scheme); }

}  // namespace talvix::viewer::colours
