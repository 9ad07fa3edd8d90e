// What the transcript view has put on screen, against a full repaint of the same transcript.
// The view paints only what changed; the two must never differ by a single pixel. Used by the
// tests and by the transcript fuzz target (offscreen platform: the window's backing store is
// what the screen shows).
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "transcriptview.h"

namespace talvix::test {

// Lets every pending repaint of the view reach the backing store.
inline void flushPaints(TranscriptView& view) {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    (void)view;
}

// The viewport's pixels as they stand in the window's backing store.
inline QImage viewOnScreen(TranscriptView& view) {
    QWidget* vp = view.viewport();
    QWidget* top = vp->window();
    const QPoint at = vp->mapTo(top, QPoint(0, 0));
    QScreen* screen = top->screen();
    if (!screen) return QImage();
    return screen->grabWindow(top->winId(), at.x(), at.y(), vp->width(), vp->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The viewport painted whole, from the transcript as it stands.
inline QImage viewRepaintedWhole(TranscriptView& view) {
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Empty when the screen shows exactly what a full repaint draws; otherwise where it differs.
inline QString screenMismatch(TranscriptView& view) {
    flushPaints(view);
    const QImage shown = viewOnScreen(view);
    const QImage whole = viewRepaintedWhole(view);
    if (shown.isNull()) return QStringLiteral("nothing on screen");
    if (shown.size() != whole.size())
        return QStringLiteral("sizes differ: %1x%2 on screen, %3x%4 repainted")
            .arg(shown.width())
            .arg(shown.height())
            .arg(whole.width())
            .arg(whole.height());
    for (int y = 0; y < shown.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if (a[x] != b[x])
                return QStringLiteral("first differing pixel at %1,%2 (display line %3)")
                    .arg(x)
                    .arg(y)
                    .arg(view.firstVisibleLine() + y / std::max(1, view.lineHeight()));
    }
    return QString();
}

}  // namespace talvix::test
