// A reader of the shared transcript for tests: a WebSocket that feeds what the page holds
// (pagemodel.h), and plain requests.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <memory>

#include "pagemodel.h"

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
    (void)QTest::qWaitFor([&] { return s.state() == QAbstractSocket::UnconnectedState; }, 5000);
    return got + s.readAll();
}

inline QByteArray get(quint16 port, const QByteArray& path) {
    return request(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

inline QByteArray upgradeRequest(const QByteArray& path) {
    return "GET " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
           "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
           "Sec-WebSocket-Version: 13\r\n\r\n";
}

// A reader of the page at 127.0.0.1:port with the code; one that comes back holds what it held
// and asks to go on from there.
inline std::unique_ptr<Reader> openReader(quint16 port, const QByteArray& code,
                                          const PageModel& held = PageModel()) {
    auto r = std::make_unique<Reader>();
    r->page = held;
    const QString place = held.seq < 0 ? QString() : held.query();
    r->ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/%2/stream%3")
                        .arg(port)
                        .arg(QString::fromLatin1(code), place)));
    return r;
}

// A port that nothing listens on just now.
inline quint16 freePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
