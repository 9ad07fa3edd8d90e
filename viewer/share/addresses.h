// The addresses under which phones and tablets on the local network reach the shared page.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace talvix::share {

// http://HOST:PORT/CODE for each of the machine's network addresses, not the loopback ones and
// not IPv6 link-local ones (a browser cannot use those without a zone): IPv4 first.
QStringList pageAddresses(quint16 port, const QByteArray& code);

}  // namespace talvix::share
