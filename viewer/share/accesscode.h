// The access code: the secret part of the shared page's address. Whoever holds it can read the
// transcript; nobody else gets anything.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace talvix::share {

// 128 bits from the system's secure random source, in URL-safe base64 (22 characters).
QByteArray newAccessCode();
// A code kept in cfg.def is used as it stands when it has 22 or more URL-safe characters.
bool isAccessCode(QByteArrayView text);
// Whether a request's code is the code, in time that does not depend on where they differ.
bool sameCode(QByteArrayView given, QByteArrayView code);

}  // namespace talvix::share
