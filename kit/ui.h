// Small window pieces shared by both programs.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>

#include "linelist.h"

namespace talvix {

// Put in front of a language line to form the titles of the dialogs and the editor's window.
inline const QString kTitlePrefix = QStringLiteral("  Talvix    ");

// Language line index as display text.
QString langText(const LineList& lang, int index);

// Places a window at the centre of the desktop of its screen (the part that panels leave free).
void centreOnScreen(QWidget* window);

// Design pixels of a form laid out at designDpi, scaled to the screen.
int scaled(int designPixels, int designDpi);
double screenScale(int designDpi);

// A picture that acts as a button: a click, Enter or Space presses it; moving the pointer over
// it is reported for the hover pictures.
class TImage : public QLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    void setPicture(const QImage& image);

signals:
    void clicked();
    void mouseMoved();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// A bevelled panel; pointer moves over it do not reach the form beneath.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

}  // namespace talvix
