// Serves the transcript, read-only, to browsers on the local network: the page at
// http://HOST:PORT/CODE and its live stream (a WebSocket). Nothing listens until start().
// Everything runs on the caller's thread and never waits: a reader that cannot keep up is
// dropped, and changes go out at most once a frame.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include "sharepage.h"
#include "sharestream.h"

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace talvix::share {

class ShareServer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int readers = 32;            // the 33rd is refused
        qint64 backlog = 1 << 20;    // bytes waiting for one reader before it is dropped
        qsizetype headBytes = 8192;  // a request's line and headers
        int headMs = 10000;          // to send them
        int connections = 64;        // open at once, readers not counted
        qint64 messageBytes = 1024;  // a reader's message larger than this closes it
        int flushMs = 25;            // changes go out at most 40 times a second
        int pingMs = 20000;          // a reader that does not answer two pings is dropped
    };
    static constexpr quint16 kDefaultPort = 8470;
    static constexpr int kPortTries = 20;  // the port asked for, or one of the next

    // The transcript's bytes; they must outlive the server.
    ShareServer(const QByteArray& transcript, CharMap map, QObject* parent = nullptr);
    ~ShareServer() override;

    void setLimits(const Limits& limits) { m_limits = limits; }
    void setCode(const QByteArray& code);  // readers holding another code are dropped
    const QByteArray& code() const { return m_code; }
    void setPageTexts(const PageTexts& texts) { m_texts = texts; }

    // Listens at the port, or at the next free one, on every address (tests: on one); false with
    // errorString().
    bool start(quint16 port, const QHostAddress& address = QHostAddress::Any);
    // Says goodbye to every reader and closes the port.
    void stop();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_error; }
    int readerCount() const { return int(m_readers.size()); }

    // The transcript changed; it was as short as shortest since the last call.
    void transcriptChanged(qsizetype shortest);

signals:
    void readersChanged(int count);

private:
    struct Reader {
        qint64 seq = 0;        // the change it holds
        qint64 waiting = 0;    // bytes sent but not yet written to the network
        bool answered = true;  // it answered the last ping
    };

    void accept();
    void readHead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& type,
                const QByteArray& body, const QByteArray& extraHeaders = QByteArray());
    void upgrade(QTcpSocket* socket);
    void addReader();
    void send(QWebSocket* ws, const QString& message);
    void drop(QWebSocket* ws, int closeCode, const QString& reason);
    void flush();
    void ping();

    const QByteArray& m_transcript;
    ShareStream m_stream;
    Limits m_limits;
    QByteArray m_code;
    PageTexts m_texts;
    QTcpServer* m_server;
    QWebSocketServer* m_websockets;
    QHash<QTcpSocket*, QTimer*> m_requests;  // connections whose request is being read
    QHash<QWebSocket*, Reader> m_readers;
    QTimer m_flushTimer;
    QTimer m_pingTimer;
    QString m_error;
};

}  // namespace talvix::share
