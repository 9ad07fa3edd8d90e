// The viewer window's View menu: full screen, colours, and a transcript that fills the window.
#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>

#include "colours.h"
#include "settingslines.h"
#include "texts.h"
#include "transcriptview.h"
#include "ui.h"
#include "viewerdesign.h"
#include "viewerwindow.h"

namespace talvix::viewer {

namespace D = design;

// Builds the View menu before Connect and joins each item to its setter. It runs before FormCreate
// has read cfg.def, so its check marks start from the defaults. applyOwnTexts later calls
// applyViewTexts again, which sets the check marks from the loaded colours and fill setting.
void TForm1::buildViewMenu() {
    View1 = named(new QMenu(uiText(Text::ViewMenu), this), "View1");
    menuBar()->insertMenu(Connect1, View1);
    FullScreen1 = named(View1->addAction(uiText(Text::FullScreenItem)), "FullScreen1");
    FullScreen1->setCheckable(true);
    FullScreen1->setShortcut(QKeySequence(Qt::Key_F11));
    FullScreen1->setShortcutContext(Qt::WindowShortcut);
    addAction(FullScreen1);  // F11 also while the menu bar is hidden
    connect(FullScreen1, &QAction::triggered, this, [this](bool on) { setFullScreenView(on); });
    Colours1 = named(View1->addMenu(uiText(Text::ColoursMenu)), "Colours1");
    // The group makes the colour items exclusive: checking one unchecks the one checked before.
    auto* group = new QActionGroup(this);
    const char* names[] = {"DarkOnLight1", "LightOnDark1", "YellowOnBlack1"};
    // ColourItems and names each hold three entries, so colours::Count must not exceed three.
    for (int scheme = 0; scheme < colours::Count; ++scheme) {
        ColourItems[scheme] = named(Colours1->addAction(QString()), names[scheme]);
        ColourItems[scheme]->setCheckable(true);
        group->addAction(ColourItems[scheme]);
        connect(ColourItems[scheme], &QAction::triggered, this,
                [this, scheme] { setColours(scheme); });
    }
    FillWindow1 = named(View1->addAction(uiText(Text::FillWindowItem)), "FillWindow1");
    FillWindow1->setCheckable(true);
    connect(FillWindow1, &QAction::triggered, this, [this](bool on) { setFillWindow(on); });
    // Escape leaves full screen; elsewhere it is left alone.
    m_escapeFullScreen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escapeFullScreen->setEnabled(false);
    connect(m_escapeFullScreen, &QShortcut::activated, this, [this] { setFullScreenView(false); });
    // The timer fires once and hides the pointer. pointerMoved restarts it, so the pointer hides
    // only after the interval passes without a move.
    m_pointerTimer.setSingleShot(true);
    m_pointerTimer.setInterval(2000);
    connect(&m_pointerTimer, &QTimer::timeout, this,
            [this] { Memo1->viewport()->setCursor(Qt::BlankCursor); });
    applyViewTexts();
}

void TForm1::applyViewTexts() {
    View1->setTitle(uiText(Text::ViewMenu));
    FullScreen1->setText(uiText(Text::FullScreenItem));
    Colours1->setTitle(uiText(Text::ColoursMenu));
    ColourItems[colours::DarkOnLight]->setText(uiText(Text::DarkOnLightItem));
    ColourItems[colours::LightOnDark]->setText(uiText(Text::LightOnDarkItem));
    ColourItems[colours::YellowOnBlack]->setText(uiText(Text::YellowOnBlackItem));
    FillWindow1->setText(uiText(Text::FillWindowItem));
    FullScreen1->setChecked(m_fullScreen);
    // m_colours indexes the array directly, so it must stay between 0 and Count-1; setColours
    // turns away any other value.
    ColourItems[m_colours]->setChecked(true);
    FillWindow1->setChecked(m_fillWindow);
}

// The check mark is set before the unchanged test. This keeps the item in step when Escape or a
// direct call changes the view rather than the menu.
void TForm1::setFullScreenView(bool on) {
    FullScreen1->setChecked(on);
    if (on == m_fullScreen) return;
    m_fullScreen = on;
    m_escapeFullScreen->setEnabled(on);
    menuBar()->setVisible(!on);
    StatusBar1->setVisible(!on);
    // Mouse tracking sends MouseMove to the viewport without a pressed button, and eventFilter
    // passes each one to pointerMoved.
    Memo1->viewport()->setMouseTracking(on);
    if (on) {
        m_stateBeforeFullScreen = windowState();
        showFullScreen();
        m_pointerTimer.start();
    } else {
        m_pointerTimer.stop();
        Memo1->viewport()->unsetCursor();
        // Only the full-screen flag is cleared. A window that was maximized before full screen
        // comes back maximized.
        setWindowState(m_stateBeforeFullScreen & ~Qt::WindowFullScreen);
    }
    // The margin differs between the modes. The surface's resize also reaches layoutTranscript
    // through eventFilter.
    layoutTranscript();
}

void TForm1::pointerMoved() {
    if (!m_fullScreen) return;
    Memo1->viewport()->unsetCursor();
    m_pointerTimer.start();
}

void TForm1::setColours(int scheme) {
    if (scheme < 0 || scheme >= colours::Count) return;
    ColourItems[scheme]->setChecked(true);
    // The check mark is set even for the current scheme, and only a real change writes cfg.def.
    if (scheme == m_colours) return;
    m_colours = scheme;
    applyColours();
    saveSetting(cfgline::Colours, colours::format(scheme));
}

void TForm1::applyColours() {
    const colours::Colours c = colours::of(m_colours);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.background);
    // The selection: the style's colours on the design's scheme, else the two colours swapped.
    const QPalette style = QApplication::palette(Memo1);
    // Only the design's scheme keeps the style's selection colours. For light on dark, the
    // selection is drawn in the text colour with the background colour as its text.
    const bool design = m_colours == colours::DarkOnLight;
    p.setColor(QPalette::Highlight, design ? style.color(QPalette::Highlight) : c.text);
    p.setColor(QPalette::HighlightedText,
               design ? style.color(QPalette::HighlightedText) : c.background);
    Memo1->setPalette(p);
    Memo1->viewport()->update();
}

void TForm1::setFillWindow(bool on) {
    FillWindow1->setChecked(on);
    // Returning when unchanged avoids a layout and a settings write.
    if (on == m_fillWindow) return;
    m_fillWindow = on;
    layoutTranscript();
    saveSetting(cfgline::FillWindow, on ? "1" : "0");
}

// Full screen takes priority over fill window. For fill window, suppose the designed rect on a
// screen is (10,0,1278,765) and the surface is 1600 by 900. The rect then runs from (10,0) to
// (1589,899), which is 1580 wide, leaving 10 pixels at each side.
void TForm1::layoutTranscript() {
    const QRect designed = D::px(D::kMemo1);
    if (m_fullScreen) {
        // A small margin all round.
        const int m = D::px(D::kFullScreenMargin);
        Memo1->setGeometry(m_surface->rect().adjusted(m, m, -m, -m));
    } else if (m_fillWindow) {
        // From the designed top left corner to the window's edges, the same margin right.
        Memo1->setGeometry(
            QRect(designed.topLeft(), m_surface->rect().bottomRight() - QPoint(designed.x(), 0)));
    } else {
        Memo1->setGeometry(designed);
    }
}

}  // namespace talvix::viewer
