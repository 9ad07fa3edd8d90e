#include "fonts.h"

#include <QLabel>

namespace talvix {

QString standInFamily(const QString& family) {
    if (family == QLatin1String("MS Sans Serif") || family == QLatin1String("Microsoft Sans Serif"))
        return QStringLiteral("Liberation Sans");
    if (family == QLatin1String("Courier New")) return QStringLiteral("Liberation Mono");
    if (family == QLatin1String("Times New Roman")) return QStringLiteral("Liberation Serif");
    return family;
}

QFont designFont(const QString& family, int pixelSize, bool bold) {
    QFont f;
    const QString standIn = standInFamily(family);
    f.setFamilies({family, standIn});
    if (standIn == QLatin1String("Liberation Mono")) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    } else if (standIn == QLatin1String("Liberation Serif")) {
        f.setStyleHint(QFont::Serif);
    } else {
        f.setStyleHint(QFont::SansSerif);
    }
    // A size of zero or less becomes one pixel.
    f.setPixelSize(qMax(1, pixelSize));
    f.setBold(bold);
    return f;
}

void fitLabel(QLabel* label) {
    // Each dimension grows on its own: a 100×20 label whose text wants 130×16 becomes 130×20.
    const QSize wanted = label->size().expandedTo(label->sizeHint());
    if (wanted != label->size()) label->resize(wanted);
}

void setLabelText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
    fitLabel(label);
}

}  // namespace talvix
