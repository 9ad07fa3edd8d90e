// Reaching a control of a window by its object name, the name of the form design ("Save1",
// "Edit2"), as the tests, the benchmarks and the screenshot tool drive the real windows.
#pragma once

#include <QAction>
#include <QObject>
#include <QString>

namespace talvix {

// A missing control ends the program: every caller expects the control to be there.
template <class T = QWidget>
T* control(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

inline QAction* action(const QObject& window, const char* name) {
    return control<QAction>(window, name);
}

}  // namespace talvix
