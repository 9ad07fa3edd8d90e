// What the shared page holds, following the stream's messages by the page's own rules (see
// viewer/share/page/page.js): for tests and the fuzz target, without sockets.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>

struct PageModel {
    QString run;
    qint64 seq = -1;
    qint64 start = 0;  // the offset of the first character held
    QString raw;
    int resets = 0;

    void apply(const QByteArray& message) {
        const QJsonObject m = QJsonDocument::fromJson(message).object();
        const qint64 at = m.value(QStringLiteral("at")).toInteger();
        const QString text = m.value(QStringLiteral("text")).toString();
        const QString mrun = m.value(QStringLiteral("run")).toString();
        if (m.value(QStringLiteral("reset")).toBool() || mrun != run || at < start) {
            ++resets;
            start = at;
            raw = text;
        } else {
            raw = raw.left(qsizetype(std::min<qint64>(raw.size(), at - start))) + text;
        }
        run = mrun;
        seq = m.value(QStringLiteral("seq")).toInteger();
    }
    // The place the page asks to resume from.
    QString query() const {
        return QStringLiteral("?run=%1&seq=%2&len=%3").arg(run).arg(seq).arg(start + raw.size());
    }
};

// The transcript bytes as the page shows them (tests use Latin-1 for the viewer's characters).
inline QChar latin1Char(unsigned char b) { return QChar(b); }
inline QString pageText(const QByteArray& transcript, qsizetype from) {
    return QString::fromLatin1(transcript.mid(from));
}
