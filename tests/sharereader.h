// A reader of the shared transcript for tests: what the page holds, following the stream's
// messages by the page's own rules (see viewer/share/page/page.js), a WebSocket that feeds it,
// and plain requests.
#pragma once

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <memory>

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

// A browser's stream: a WebSocket that follows the messages by the page's rules.
struct Reader {
    QWebSocket ws;
    PageModel page;
    int closeCode = -1;
    bool open = false;

    Reader() {
        QObject::connect(&ws, &QWebSocket::textMessageReceived,
                         [this](const QString& m) { page.apply(m.toUtf8()); });
        QObject::connect(&ws, &QWebSocket::connected, [this] { open = true; });
        QObject::connect(&ws, &QWebSocket::disconnected, [this] {
            open = false;
            closeCode = ws.closeCode();
        });
    }
};

// One raw request; the whole answer, once the server closed the connection. The server runs
// on this thread: the wait runs its events.
inline QByteArray request(quint16 port, const QByteArray& bytes) {
    QTcpSocket s;
    QByteArray got;
    QObject::connect(&s, &QTcpSocket::readyRead, [&] { got += s.readAll(); });
    s.connectToHost(QHostAddress::LocalHost, port);
    s.write(bytes);
    QTest::qWaitFor([&] { return s.state() == QAbstractSocket::UnconnectedState; }, 5000);
    return got + s.readAll();
}

inline QByteArray get(quint16 port, const QByteArray& path) {
    return request(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

inline QByteArray upgradeRequest(const QByteArray& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
           "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
           "Sec-WebSocket-Version: 13\r\n\r\n";
}


// A reader of the page at 127.0.0.1:port with the code, from its place (a query) if it had one.
inline std::unique_ptr<Reader> openReader(quint16 port, const QByteArray& code,
                                          const QString& query = QString()) {
    auto r = std::make_unique<Reader>();
    r->ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/%2/stream%3")
                        .arg(port)
                        .arg(QString::fromLatin1(code), query)));
    return r;
}
