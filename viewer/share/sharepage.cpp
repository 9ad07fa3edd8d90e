/*
 * Builds the shared page from templates in the Qt resources under :/share/. fill() puts the
 * escaped language and title into {{lang}} and {{title}}. pageHtml() then adds the base path and
 * the page's texts as JSON. httpAnswer() wraps any body in a whole HTTP/1.1 answer. A missing
 * resource gives an empty body rather than an error.
 */
#include "sharepage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace talvix::share {

namespace {

QByteArray resource(const char* name) {
    QFile f(QStringLiteral(":/share/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Texts are HTML-escaped and sent as UTF-8, the charset the server declares for HTML.
QByteArray html(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// JSON inside a script element: no "<" that could end it.
QByteArray embeddedJson(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).replace('<', "\\u003c");
}

QByteArray fill(QByteArray page, const PageTexts& t) {
    // Every occurrence of each placeholder is replaced, and the texts are escaped before they go
    // in.
    return page.replace("{{lang}}", html(t.language)).replace("{{title}}", html(t.title));
}

}  // namespace

QByteArray pageHtml(const PageTexts& t, const QByteArray& code, int readers) {
    // Each text becomes a JSON member for the page's script. In the full text, "%1" becomes the
    // reader limit, so 32 gives "at most 32 can read at once".
    const QJsonObject texts{
        {QStringLiteral("typeSize"), t.typeSize},
        {QStringLiteral("colours"), t.colours},
        {QStringLiteral("schemes"), QJsonArray{t.darkOnLight, t.lightOnDark, t.yellowOnBlack}},
        {QStringLiteral("newest"), t.newest},
        {QStringLiteral("waiting"), t.waiting},
        {QStringLiteral("reconnecting"), t.reconnecting},
        {QStringLiteral("replaced"), t.replaced},
        {QStringLiteral("full"),
         QString(t.full).replace(QStringLiteral("%1"), QString::number(readers))},
    };
    // The code is URL-safe: it needs no escaping in an attribute.
    return fill(resource("page.html"), t)
        .replace("{{base}}", "/" + code)
        .replace("{{texts}}", embeddedJson(texts));
}

QByteArray fullPageHtml(const PageTexts& t, int readers) {
    return fill(resource("full.html"), t)
        .replace("{{full}}",
                 html(QString(t.full).replace(QStringLiteral("%1"), QString::number(readers))));
}

QByteArray pageScript() { return resource("page.js"); }
QByteArray pageStyle() { return resource("page.css"); }

QByteArray httpAnswer(const QByteArray& status, const QByteArray& type, const QByteArray& body,
                      const QByteArray& extraHeaders) {
    // Nothing is kept by caches or sent on to other sites, and the page may load nothing but
    // its own script, style sheet and stream.
    return "HTTP/1.1 " + status + "\r\n" + "Content-Type: " + type + "\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n" +
           "Cache-Control: no-store\r\n"
           "Referrer-Policy: no-referrer\r\n"
           "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
           "connect-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'\r\n"
           "X-Content-Type-Options: nosniff\r\n" +
           extraHeaders + "Connection: close\r\n\r\n" + body;
}

}  // namespace talvix::share
