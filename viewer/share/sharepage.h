// The shared page, its script and style sheet, and the HTTP answers that carry them. The page
// asks nothing of any other host; its texts come from the viewer's language table.
#pragma once

#include <QByteArray>
#include <QString>

namespace talvix::share {

struct PageTexts {
    QString language = QStringLiteral("en");  // the page's lang attribute
    QString title = QStringLiteral("Transcript");
    QString typeSize = QStringLiteral("Type size");
    QString colours = QStringLiteral("Colours");
    QString darkOnLight = QStringLiteral("Dark on light");
    QString lightOnDark = QStringLiteral("Light on dark");
    QString yellowOnBlack = QStringLiteral("Yellow on black");
    QString newest = QStringLiteral("Newest text");
    QString waiting = QStringLiteral("The viewer stopped sharing. Waiting for it...");
    QString reconnecting = QStringLiteral("Connection lost. Reconnecting...");
    QString replaced = QStringLiteral("This link no longer works. Ask for the new one.");
    QString full =
        QStringLiteral("Too many readers: at most %1 can read at once. Try again later.");
};

// The page for the code (its script and style sheet live under /CODE/); at most this many
// readers at once.
QByteArray pageHtml(const PageTexts& texts, const QByteArray& code, int readers);
// The page that tells the reader there are too many readers already.
QByteArray fullPageHtml(const PageTexts& texts, int readers);
QByteArray pageScript();
QByteArray pageStyle();

// A whole HTTP answer, which closes the connection: status such as "200 OK", body of the type.
QByteArray httpAnswer(const QByteArray& status, const QByteArray& type, const QByteArray& body,
                      const QByteArray& extraHeaders = QByteArray());

}  // namespace talvix::share
