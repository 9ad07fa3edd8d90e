// A browser's request to the shared page, read from the bytes that came so far, and what it asks
// for. Only the request line and the headers are read (a GET has no body). No sockets here.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace talvix::share {

struct RequestHead {
    enum State { Incomplete, Complete, Bad, TooLong };
    State state = Incomplete;
    QByteArray method;
    QByteArray path;   // without the query
    QByteArray query;  // after '?', without it
    bool upgradeToWebSocket = false;
};

// Reads the head at the start of what came; longer than maxBytes without its end is TooLong.
RequestHead readRequestHead(QByteArrayView received, qsizetype maxBytes);

enum class Target { NotFound, Page, Script, Style, Stream };
// What the path asks for: /CODE, /CODE/page.js, /CODE/page.css, /CODE/stream; anything else,
// and every path with another code, is NotFound.
Target targetOf(QByteArrayView path, QByteArrayView code);

// A value of the query ("run=abc&seq=3&len=10"), as it stands; empty when missing.
QByteArray queryValue(QByteArrayView query, QByteArrayView name);

}  // namespace talvix::share
