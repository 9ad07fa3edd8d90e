/*
 * Builds the page's addresses from the interfaces Qt reports. IPv4 and IPv6 addresses are gathered
 * in separate lists, so all IPv4 addresses come first.
 */
#include "addresses.h"

#include <QNetworkInterface>

namespace talvix::share {

QStringList pageAddresses(quint16 port, const QByteArray& code) {
    QStringList v4, v6;
    const QString tail = QStringLiteral(":%1/%2").arg(port).arg(QString::fromLatin1(code));
    for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
        const auto flags = nif.flags();
        // Interfaces that are down, not running or loopback give no address another device could
        // reach.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nif.addressEntries()) {
            const QHostAddress a = entry.ip();
            // Loopback or link-local addresses on a usable interface are skipped too. An IPv6 host
            // is put in brackets because the port follows a colon.
            if (a.isLoopback() || a.isLinkLocal() || a.isNull()) continue;
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                v4 << QStringLiteral("http://") + a.toString() + tail;
            else if (a.protocol() == QAbstractSocket::IPv6Protocol)
                v6 << QStringLiteral("http://[") + a.toString() + QStringLiteral("]") + tail;
        }
    }
    return v4 + v6;
}

}  // namespace talvix::share
