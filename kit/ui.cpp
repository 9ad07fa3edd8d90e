/*
 * Shared window helpers: turning language lines into display text, centring windows, and scaling
 * design pixels to the screen's DPI. TImage turns a click released inside it, or an activation
 * key, into clicked() and reports pointer moves. HoverPictures swaps a TImage between two picture
 * files as the pointer enters or leaves. TPanel swallows pointer moves so they stay off the form.
 */
#include "ui.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "pictures.h"
#include "text8bit.h"

namespace talvix {

QString langText(const LineList& lang, int index) {
    return decodeLanguageText(lang.get(index), lang.isUtf8());
}

void centreOnScreen(QWidget* window) {
    // A window not yet on a screen falls back to the primary screen; with no screen at all, the
    // window is left where it is.
    const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // The window is sized first so that frameGeometry holds its final size before it is centred.
    window->adjustSize();
    QRect frame = window->frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
}

double screenScale(int designDpi) {
    const QScreen* s = QGuiApplication::primaryScreen();
    // At 144 logical dpi with a 96 dpi design the scale is 1.5, so scaled(10, 96) gives 15;
    // without a screen, 96 is assumed.
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return dpi / designDpi;
}

int scaled(int designPixels, int designDpi) {
    return qRound(designPixels * screenScale(designDpi));
}

TImage::TImage(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

void TImage::setPicture(const QImage& image) { setPixmap(QPixmap::fromImage(image)); }

void TImage::mouseReleaseEvent(QMouseEvent* e) {
    // Only a release inside the picture counts, so pressing and then dragging off it presses
    // nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void TImage::mouseMoveEvent(QMouseEvent* e) {
    e->accept();  // not the bare form area
    emit mouseMoved();
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setMouseTracking(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
}

void TPanel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

bool isActivationKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
}

HoverPictures::HoverPictures(TImage* image, QString normal, QString highlighted,
                             PictureLookup lookup)
    : m_image(image),
      m_normal(std::move(normal)),
      m_highlightedName(std::move(highlighted)),
      m_lookup(lookup) {}

void HoverPictures::pointerOver() {
    if (m_highlighted) return;
    m_highlighted = true;  // first, so a missing picture is reported once, not at every move
    show(m_highlightedName);
}

void HoverPictures::pointerAway() {
    if (!m_highlighted) return;
    m_highlighted = false;
    show(m_normal);
}

void HoverPictures::show(const QString& name) {
    // Only WorkingFolderFirst tries the bare name relative to the working folder; every other case
    // goes through programFile.
    const bool here = m_lookup == PictureLookup::WorkingFolderFirst && QFileInfo::exists(name);
    m_image->setPicture(loadPictureFile(here ? name : programFile(name), name));
}

void TImage::keyPressEvent(QKeyEvent* e) {
    // Activation keys are consumed here; other keys keep QLabel's default handling.
    if (isActivationKey(e)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

}  // namespace talvix
