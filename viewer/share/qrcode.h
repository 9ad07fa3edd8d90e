// A QR code of a text (the page's address), as black modules on white with the quiet zone.
#pragma once

#include <QByteArray>
#include <QImage>

namespace talvix::share {

// Each module modulePixels square; a null image when the text does not fit a code.
QImage qrCode(const QByteArray& text, int modulePixels);

}  // namespace talvix::share
