#include "langlines.h"

#include <QStringList>
#include <vector>

#include "ui.h"

namespace talvix {

QString fillIn(QString text, const QStringList& values) {
    // One pass from left to right: a value is never searched again, whatever it holds.
    QString out;
    std::vector<bool> used(size_t(values.size()), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 1 < text.size() && text[i + 1].isDigit()) {
            qsizetype end = i + 1;
            while (end < text.size() && text[end].isDigit()) ++end;
            const qsizetype n = text.mid(i + 1, end - i - 1).toLongLong();
            if (n >= 1 && n <= values.size() && !used[size_t(n - 1)]) {
                used[size_t(n - 1)] = true;
                out += values[n - 1];
                i = end - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace talvix
