#include "langlines.h"

#include <QStringList>
#include <vector>

#include "ui.h"

namespace talvix {

QString builtInText(int line) {
    switch (line) {
        case langline::StatusNotConnected:
            return QStringLiteral("Not connected");
        case langline::StatusConnected:
            return QStringLiteral("Connected to %1");
        case langline::StatusLinkLost:
            return QStringLiteral("Connection to %1 lost at %2. Trying again...");
        case langline::MenuSpeak:
            return QStringLiteral("Sp&eak");
        case langline::SpeakUnavailable:
            return QStringLiteral(
                "No speech engine works on this computer. Install "
                "speech-dispatcher with espeak-ng (on Debian and Ubuntu: "
                "speech-dispatcher-espeak-ng and qt6-speech-speechd-plugin).");
        case langline::DownloadEntry:
            return QStringLiteral("Entry %1: packet %2 of %3");
        case langline::DownloadPacket:
            return QStringLiteral("Packet %1 of %2");
        case langline::DownloadStop:
            return QStringLiteral("Stop");
        default:
            return QString();
    }
}

QString langTextOr(const LineList& lang, int line) {
    const QString text = langText(lang, line);
    return text.isEmpty() ? builtInText(line) : text;
}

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
