// The editor window's design: every position and size in pixels as laid out for a screen of
// 120 dots per inch; the window scales them to the screen when it is built.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "aboutbox.h"
#include "connectbox.h"
#include "ui.h"

namespace talvix::editor::design {

constexpr int kDpi = 120;

// Design pixels on this screen.
inline int px(int v) { return scaled(v, kDpi); }
inline QRect px(const QRect& r) {
    return QRect(px(r.x()), px(r.y()), px(r.width()), px(r.height()));
}

constexpr QSize kClient{1030, 521};
constexpr QRgb kClientColour = 0x808080;  // grey 128
constexpr int kWindowFontPx = 14;         // "MS Sans Serif"

constexpr QRect kPanel1{21, 12, 992, 383};     // in the client area
constexpr QRgb kPanelColour = 0xBCBCBC;        // grey 188, Panel1 and Panel3
constexpr QRect kTabControl1{15, 6, 973, 33};  // in Panel1
constexpr int kTabWidth = 20;
constexpr int kTabFontPx = 15;              // "Times New Roman", also the labels and entry fields
constexpr QRect kPanel3{15, 39, 962, 319};  // in Panel1, below the tabs

// Label lb<k> and entry field Edit<21 + k> of digit k, in Panel3: two columns of five.
constexpr QPoint labelPos(int k) { return {k < 5 ? 123 : 539, 42 + 53 * (k % 5)}; }
constexpr QSize kLabelSize{40, 17};  // 18 x 17 as designed, wider for the stand-in faces
constexpr QRect fieldRect(int k) { return {labelPos(k).x() + 54, labelPos(k).y() - 4, 283, 25}; }

constexpr QRect kDownLoad{473, 405, 86, 108};  // in the client area

// While a download runs, beside its picture: what is being sent, how far it has come, and Stop.
constexpr QRect kProgressText{575, 418, 440, 22};
constexpr QRect kProgressBar{575, 446, 330, 26};
constexpr QRect kStopButton{915, 444, 98, 30};

// The connection dialog, laid out at 120 dpi; the port name stays in the settings list until the
// editor closes, and the pictures are found beside the program.
inline const TConnectBox::Options kConnectBox{{120,
                                               367,
                                               229,
                                               {10, 11, 346, 128},
                                               {65, 22, 208, 25},
                                               {74, 82, 97, 25},
                                               {201, 80, 71, 24},
                                               20,
                                               20,
                                               17,
                                               {148, 155},
                                               125},
                                              false,
                                              PictureLookup::ProgramFolder};

inline TAboutBox::Options aboutBox(const QString& version) {
    return {{534, 310}, 469, 457, 0, false, version};
}

}  // namespace talvix::editor::design
