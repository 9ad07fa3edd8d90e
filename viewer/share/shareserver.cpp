/*
 * Serves the shared transcript in two stages. accept() takes each TCP connection and arms a timer.
 * readHead() re-parses the peeked bytes until the head is whole, then either answers with an HTTP
 * response that closes the connection or passes a stream request to the WebSocket server through
 * upgrade(). addReader() puts each WebSocket into m_readers with its backlog and ping state and
 * sends it a resume message. After that, transcriptChanged() arms a single-shot timer whose
 * flush() sends one change message to all readers, while ping() checks each reader's pong. send(),
 * drop() and ping() all take a reader out of m_readers before closing it.
 */
#include "shareserver.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include "requesthead.h"

namespace talvix::share {

namespace {
constexpr int kTooManyReaders = 1013;  // "try again later"
constexpr int kLinkReplaced = 4001;    // the page stops trying and says the link changed
constexpr int kClosingMs = 3000;       // a reader that does not answer our goodbye is cut off

// Returns otherwise for missing or non-numeric text; addReader passes -1.
qint64 number(const QByteArray& text, qint64 otherwise) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : otherwise;
}
}  // namespace

ShareServer::ShareServer(const QByteArray& transcript, CharMap map, QObject* parent)
    : QObject(parent),
      m_transcript(transcript),
      m_stream(map),
      m_server(new QTcpServer(this)),
      m_websockets(
          new QWebSocketServer(QStringLiteral("Talvix"), QWebSocketServer::NonSecureMode, this)) {
    connect(m_server, &QTcpServer::newConnection, this, &ShareServer::accept);
    connect(m_websockets, &QWebSocketServer::newConnection, this, &ShareServer::addReader);
    // The timer is single-shot, and transcriptChanged() starts it only when idle, so a burst of
    // changes within flushMs goes out in one flush.
    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, &ShareServer::flush);
    connect(&m_pingTimer, &QTimer::timeout, this, &ShareServer::ping);
}

ShareServer::~ShareServer() { stop(); }

void ShareServer::setCode(const QByteArray& code) {
    // Setting the same code again keeps every reader.
    if (code == m_code) return;
    m_code = code;
    // Every reader came in with the code that was: the old link no longer reads anything.
    for (QWebSocket* ws : m_readers.keys()) drop(ws, kLinkReplaced, QStringLiteral("replaced"));
    emit readersChanged(readerCount());
}

bool ShareServer::start(quint16 port, const QHostAddress& address) {
    // The handshake timeout and ping interval are taken from m_limits only when listening starts.
    if (m_server->isListening()) return true;
    m_error.clear();
    // Tries up to kPortTries ports, stopping at 65535: asking for 8470 tries 8470 to 8489. m_error
    // keeps the message of the first failure.
    for (int i = 0; i < kPortTries && port + i <= 65535; ++i) {
        if (m_server->listen(address, quint16(port + i))) {
            m_websockets->setHandshakeTimeout(m_limits.headMs);
            m_pingTimer.start(m_limits.pingMs);
            // transcriptChanged() starts the flush timer only while listening, so flush() runs
            // once now for changes noted before.
            flush();
            return true;
        }
        if (m_error.isEmpty()) m_error = m_server->errorString();
    }
    return false;
}

void ShareServer::stop() {
    // drop() empties m_readers, so whether any readers were there is noted first;
    // readersChanged(0) is emitted only then.
    const bool had = !m_readers.isEmpty();
    for (QWebSocket* ws : m_readers.keys())
        drop(ws, QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("stopped"));
    for (QTcpSocket* s : m_requests.keys()) s->abort();
    m_server->close();
    m_pingTimer.stop();
    m_flushTimer.stop();
    if (had) emit readersChanged(0);
}

bool ShareServer::isListening() const { return m_server->isListening(); }
quint16 ShareServer::port() const { return m_server->serverPort(); }

void ShareServer::transcriptChanged(qsizetype shortest) {
    m_stream.touched(shortest);
    // While not listening, changes are only noted in the stream. While the timer runs, later
    // changes wait for the same flush.
    if (isListening() && !m_flushTimer.isActive()) m_flushTimer.start(m_limits.flushMs);
}

void ShareServer::accept() {
    // Each connection deletes itself once disconnected, and the destroyed handler takes it out of
    // m_requests.
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        // Past the connections limit, a connection is cut with no answer. Upgraded sockets have
        // left m_requests and no longer count.
        if (m_requests.size() >= m_limits.connections) {
            s->abort();
            continue;
        }
        // The request must come whole within the time, and its head be short.
        auto* timer = new QTimer(s);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, s, &QTcpSocket::abort);
        timer->start(m_limits.headMs);
        m_requests.insert(s, timer);
        // One byte over headBytes is buffered, so readRequestHead() can tell a head that is too
        // long from one exactly at the limit.
        s->setReadBufferSize(m_limits.headBytes + 1);
        connect(s, &QObject::destroyed, this, [this, s] { m_requests.remove(s); });
        connect(s, &QTcpSocket::readyRead, this, [this, s] { readHead(s); });
    }
}

void ShareServer::readHead(QTcpSocket* s) {
    if (!s->isOpen()) return;
    // peek() leaves the bytes in the socket for the WebSocket server to read after upgrade(). Each
    // readyRead therefore parses from the start again.
    const RequestHead head = readRequestHead(s->peek(m_limits.headBytes + 1), m_limits.headBytes);
    if (head.state == RequestHead::Incomplete) return;
    disconnect(s, &QTcpSocket::readyRead, this, nullptr);  // what comes after is ignored
    if (head.state == RequestHead::TooLong)
        return answer(s, "431 Request Header Fields Too Large", "text/plain", "Too long\n");
    if (head.state == RequestHead::Bad) return answer(s, "400 Bad Request", "text/plain", "Bad\n");
    // Without the code nothing is there, whatever the method.
    const Target target = targetOf(head.path, m_code);
    if (target == Target::NotFound) return answer(s, "404 Not Found", "text/plain", "Not found\n");
    if (head.method != "GET") {
        return answer(s, "405 Method Not Allowed", "text/plain", "GET only\n", "Allow: GET\r\n");
    }
    // full is read before the switch. Once readers reach the limit, the page gets a 503 page and
    // the stream a 503, while the script and style still load.
    const bool full = readerCount() >= m_limits.readers;
    switch (target) {
        case Target::Page:
            if (full)
                return answer(s, "503 Service Unavailable", "text/html; charset=utf-8",
                              fullPageHtml(m_texts, m_limits.readers));
            return answer(s, "200 OK", "text/html; charset=utf-8",
                          pageHtml(m_texts, m_code, m_limits.readers));
        case Target::Script:
            return answer(s, "200 OK", "text/javascript; charset=utf-8", pageScript());
        case Target::Style:
            return answer(s, "200 OK", "text/css; charset=utf-8", pageStyle());
        case Target::Stream:
            // A stream request is refused unless it has both Upgrade: websocket and Connection:
            // upgrade.
            if (!head.upgradeToWebSocket)
                return answer(s, "400 Bad Request", "text/plain", "WebSocket only\n");
            if (full) return answer(s, "503 Service Unavailable", "text/plain", "Too many\n");
            return upgrade(s);
        case Target::NotFound:
            break;
    }
}

void ShareServer::answer(QTcpSocket* s, const QByteArray& status, const QByteArray& type,
                         const QByteArray& body, const QByteArray& extraHeaders) {
    s->write(httpAnswer(status, type, body, extraHeaders));
    // Closed once written; the request's timer still cuts off a peer that does not read.
    s->disconnectFromHost();
}

void ShareServer::upgrade(QTcpSocket* s) {
    // The WebSocket server reads the handshake from the start: it was only peeked at. It looks
    // at what is there already by itself.
    delete m_requests.take(s);
    s->disconnect(this);
    disconnect(s, nullptr, s, nullptr);
    s->setReadBufferSize(0);
    m_websockets->handleConnection(s);
}

void ShareServer::addReader() {
    while (QWebSocket* ws = m_websockets->nextPendingConnection()) {
        // Each reader is the server's child, so it is deleted with the server if still open.
        ws->setParent(this);
        connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
        // The limit is checked again here because several handshakes can pass readHead() before
        // any of them becomes a reader.
        if (readerCount() >= m_limits.readers) {
            ws->close(QWebSocketProtocol::CloseCode(kTooManyReaders), QStringLiteral("full"));
            QTimer::singleShot(kClosingMs, ws, &QWebSocket::abort);
            continue;
        }
        // What a reader sends is never read; a large message closes it.
        ws->setMaxAllowedIncomingFrameSize(quint64(m_limits.messageBytes));
        ws->setMaxAllowedIncomingMessageSize(quint64(m_limits.messageBytes));
        m_readers.insert(ws, Reader{});
        // waiting falls as bytes reach the network, so it holds only what is still queued for this
        // reader.
        connect(ws, &QWebSocket::bytesWritten, this, [this, ws](qint64 n) {
            if (auto it = m_readers.find(ws); it != m_readers.end()) it->waiting -= n;
        });
        connect(ws, &QWebSocket::pong, this, [this, ws] {
            if (auto it = m_readers.find(ws); it != m_readers.end()) it->answered = true;
        });
        // remove() reports whether the reader was there, so one already dropped by send(), drop()
        // or ping() does not signal twice.
        connect(ws, &QWebSocket::disconnected, this, [this, ws] {
            if (m_readers.remove(ws)) emit readersChanged(readerCount());
        });
        // run, seq and len come from the stream URL the page opened. Missing or non-numeric
        // numbers become -1, and all three go to resumeMessage().
        const QUrlQuery query(ws->requestUrl());
        ReaderPlace place;
        place.run = query.queryItemValue(QStringLiteral("run")).toLatin1();
        place.seq = number(query.queryItemValue(QStringLiteral("seq")).toLatin1(), -1);
        place.length = number(query.queryItemValue(QStringLiteral("len")).toLatin1(), -1);
        // The reader is marked as holding the current change before its resume message is sent.
        m_readers.find(ws)->seq = m_stream.seq();
        send(ws, QString::fromUtf8(m_stream.resumeMessage(m_transcript, place)));
        emit readersChanged(readerCount());
    }
}

void ShareServer::send(QWebSocket* ws, const QString& message) {
    auto it = m_readers.find(ws);
    if (it == m_readers.end()) return;
    it->waiting += ws->sendTextMessage(message) + 14;  // with the frame's head
    // One that does not keep up is let go, so that it holds up nothing.
    if (it->waiting > m_limits.backlog) {
        m_readers.erase(it);
        ws->abort();
        emit readersChanged(readerCount());
    }
}

void ShareServer::drop(QWebSocket* ws, int closeCode, const QString& reason) {
    // The reader is removed before the close, so it gets no further changes. The close frame is
    // flushed now, and the socket is aborted after kClosingMs unless it is gone sooner.
    m_readers.remove(ws);
    ws->close(QWebSocketProtocol::CloseCode(closeCode), reason);
    ws->flush();
    QTimer::singleShot(kClosingMs, ws, &QWebSocket::abort);
}

void ShareServer::flush() {
    // Nothing is built when take() reports no change or no one is reading.
    if (!m_stream.take(m_transcript) || m_readers.isEmpty()) return;
    // One message for all: every reader holds the change before.
    const QString change = QString::fromUtf8(m_stream.changeMessage(m_transcript));
    for (auto it = m_readers.begin(); it != m_readers.end(); ++it) it->seq = m_stream.seq();
    // send() may let a reader go: over a copy of who they are.
    for (QWebSocket* ws : m_readers.keys()) send(ws, change);
}

void ShareServer::ping() {
    // A reader that did not answer since the last tick is dropped before it is pinged again. One
    // that stops answering therefore goes within two pingMs intervals, 40 seconds at the default.
    for (QWebSocket* ws : m_readers.keys()) {
        Reader& r = *m_readers.find(ws);
        if (!r.answered) {
            m_readers.remove(ws);
            ws->abort();
            emit readersChanged(readerCount());
            continue;
        }
        r.answered = false;
        ws->ping();
    }
}

}  // namespace talvix::share
