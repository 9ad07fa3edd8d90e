/*
 * Draws a libqrencode symbol into an image, with a white margin around it.
 */
#include "qrcode.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace talvix::share {

QImage qrCode(const QByteArray& text, int modulePixels) {
    // QRcode_free is the deleter, so the symbol is freed on every return. Version 0 lets the
    // library choose the smallest size at error-correction level M.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code) return {};
    constexpr int kQuiet = 4;  // modules of white around the code, as readers expect
    // Example: a 25-module symbol at 4 pixels per module gives (25 + 8) * 4 = 132 pixels a side.
    const int side = (code->width + 2 * kQuiet) * modulePixels;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect((x + kQuiet) * modulePixels, (y + kQuiet) * modulePixels, modulePixels,
                           modulePixels, Qt::black);
    return image;
}

}  // namespace talvix::share
