// Small window pieces shared by both programs.
#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QString>

class QKeyEvent;

#include "errors.h"
#include "linelist.h"

namespace talvix {

// Put in front of a language line to form the titles of the dialogs and the editor's window.
inline const QString kTitlePrefix = QStringLiteral("  Talvix    ");

// Language line index as display text.
QString langText(const LineList& lang, int index);

// Runs a handler each time an action is chosen; what fails in it reaches the error box.
template <class Handler>
void onTriggered(QAction* action, QObject* context, Handler handler) {
    QObject::connect(action, &QAction::triggered, context, [handler] { guarded(handler); });
}

// An object given the name of the form design ("Save1"), by which the tests find it.
template <class T>
T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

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

// Where a picture's bare file name is looked for: beside the program (or in the installed data
// folder), or first in the working folder and then there.
enum class PictureLookup { ProgramFolder, WorkingFolderFirst };

// The two hover pictures of a picture button: the normal one and the highlighted one shown
// while the pointer is over it, each loaded from its file when the pointer moves onto or off the
// button. A file that cannot be read is reported once per change (Error), not at every move.
class HoverPictures {
public:
    HoverPictures(TImage* image, QString normal, QString highlighted, PictureLookup lookup);
    bool highlighted() const { return m_highlighted; }
    void pointerOver();  // the pointer moved over the button
    void pointerAway();  // the pointer moved over the window around it

private:
    void show(const QString& name);
    TImage* m_image;
    QString m_normal, m_highlightedName;
    PictureLookup m_lookup;
    bool m_highlighted = false;
};

// Enter, Return or Space: the keys that press a focused picture or link.
bool isActivationKey(const QKeyEvent* e);

// A bevelled panel; pointer moves over it do not reach the form beneath.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

}  // namespace talvix
