// The viewer's design: its window, connection dialog and About box as laid out, in pixels of the
// design's screen; the windows scale them to the screen when they are built.
#pragma once

#include <QColor>
#include <QRect>

#include "aboutbox.h"
#include "connectbox.h"
#include "ui.h"

namespace talvix::viewer::design {

constexpr int kDpi = 120;

// Design pixels on this screen.
inline int px(int v) { return scaled(v, kDpi); }
inline QRect px(const QRect& r) {
    return QRect(px(r.x()), px(r.y()), px(r.width()), px(r.height()));
}
constexpr QRgb kSurfaceColour = 0xDAD6D6;  // the margin around the transcript
constexpr int kWindowFontPx = 14;          // "Microsoft Sans Serif"
constexpr QRect kMemo1{10, 0, 1278, 765};  // the transcript, in the window's surface
constexpr int kTranscriptFontPx = 58;      // "Courier New" at the designed type size
constexpr int kStatusBarHeight = 19;
constexpr int kFullScreenMargin = 12;  // around the transcript in full screen

// The connection dialog, laid out at 96 dpi; it writes cfg.def when it closes with a new port,
// and finds its pictures in the working folder first.
inline const TConnectBox::Options kConnectBox{{96,
                                               298,
                                               205,
                                               {8, 9, 281, 112},
                                               {53, 18, 175, 20},
                                               {60, 67, 78, 20},
                                               {163, 65, 58, 24},
                                               16,
                                               16,
                                               13,
                                               {120, 126},
                                               100},
                                              true,
                                              PictureLookup::WorkingFolderFirst};

// The About box: its product information padded with empty lines and drawn in black.
inline TAboutBox::Options aboutBox(const QString& version) {
    return {{535, 322}, 467, 447, 14, true, version};
}

}  // namespace talvix::viewer::design
