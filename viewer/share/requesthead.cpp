/*
 * Parses an HTTP request head from raw bytes, with no sockets. readRequestHead() splits the head
 * into lines, checks the request line and each header name, and notes whether both headers ask for
 * a WebSocket. targetOf() maps the path to what is served, and queryValue() reads one query value.
 * Nothing is kept between calls, so the caller passes every byte received so far each time.
 */
#include "requesthead.h"

#include <QList>

#include "accesscode.h"

namespace talvix::share {

namespace {

bool isToken(QByteArrayView s) {
    if (s.isEmpty()) return false;
    for (char c : s)
        if (c <= ' ' || c >= 127) return false;
    return true;
}

// Whether a comma-separated header value holds the word (any case).
bool hasWord(QByteArrayView value, QByteArrayView word) {
    // Each comma-separated part is trimmed and compared without case, so "keep-alive, Upgrade"
    // holds "upgrade".
    for (QByteArrayView part : QByteArray(value.toByteArray()).split(','))
        if (part.trimmed().compare(word, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool readRequestLine(QByteArrayView line, RequestHead& head) {
    const QList<QByteArray> parts = line.toByteArray().split(' ');
    // Two spaces in a row give four parts, so the line is refused.
    if (parts.size() != 3 || !isToken(parts[0]) || !isToken(parts[1]) ||
        !parts[2].startsWith("HTTP/1."))
        return false;
    head.method = parts[0];
    const QByteArray& target = parts[1];
    // Only a path starting with "/" is taken; "*" or a full URL is Bad.
    if (!target.startsWith('/')) return false;
    const qsizetype q = target.indexOf('?');
    head.path = q < 0 ? target : target.left(q);
    head.query = q < 0 ? QByteArray() : target.mid(q + 1);
    return true;
}

}  // namespace

RequestHead readRequestHead(QByteArrayView received, qsizetype maxBytes) {
    RequestHead head;
    const qsizetype end = received.indexOf(QByteArrayView("\r\n\r\n"));
    // Example with maxBytes 8192: a head whose blank line ends after byte 8192 is TooLong. Without
    // a blank line yet, the head is TooLong only once more than 8192 bytes have come, and
    // Incomplete until then.
    if (end < 0 || end + 4 > maxBytes) {
        head.state = received.size() > maxBytes || end + 4 > maxBytes ? RequestHead::TooLong
                                                                      : RequestHead::Incomplete;
        return head;
    }
    QList<QByteArray> lines;
    // The loop stops once from passes end, so the last line taken is the one ending where the
    // blank line begins.
    for (qsizetype from = 0; from <= end;) {
        qsizetype to = received.indexOf(QByteArrayView("\r\n"), from);
        if (to < 0 || to > end) to = end;
        lines.append(received.sliced(from, to - from).toByteArray());
        from = to + 2;
    }
    head.state = RequestHead::Bad;
    for (const QByteArray& line : lines)
        if (line.contains('\r') || line.contains('\n')) return head;  // a lone CR or LF
    if (!readRequestLine(lines[0], head)) return head;
    bool upgrade = false, connectionUpgrade = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // A header with nothing before its colon, or with a space or control byte in its name,
        // makes the whole head Bad.
        if (colon <= 0 || !isToken(line.left(colon))) return head;
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A repeated header replaces what the earlier one said. Both headers must hold their word
        // for upgradeToWebSocket to be set.
        if (name == "upgrade") upgrade = hasWord(value, "websocket");
        if (name == "connection") connectionUpgrade = hasWord(value, "upgrade");
    }
    head.upgradeToWebSocket = upgrade && connectionUpgrade;
    head.state = RequestHead::Complete;
    return head;
}

Target targetOf(QByteArrayView path, QByteArrayView code) {
    // "/" CODE [ "/" NAME ]
    if (!path.startsWith('/')) return Target::NotFound;
    QByteArrayView rest = path.sliced(1);
    const qsizetype slash = rest.indexOf('/');
    const QByteArrayView given = slash < 0 ? rest : rest.first(slash);
    // The code is compared with sameCode before the name is looked at, so a wrong code gives
    // NotFound whatever follows.
    const bool known = sameCode(given, code);
    const QByteArrayView name = slash < 0 ? QByteArrayView() : rest.sliced(slash + 1);
    if (!known) return Target::NotFound;
    if (slash < 0) return Target::Page;
    if (name == "page.js") return Target::Script;
    if (name == "page.css") return Target::Style;
    if (name == "stream") return Target::Stream;
    return Target::NotFound;
}

// Values are not percent-decoded, and a pair without "=" is skipped. The first match wins, so
// "seq=3&seq=4" gives "3".
QByteArray queryValue(QByteArrayView query, QByteArrayView name) {
    for (const QByteArray& pair : query.toByteArray().split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq >= 0 && QByteArrayView(pair).first(eq) == name) return pair.mid(eq + 1);
    }
    return {};
}

}  // namespace talvix::share
