// The language of a lang.def table, for what the table does not say itself: Qt's own texts
// (the buttons of dialogs and message boxes, context menus) and the speaking voice.
#pragma once

#include <QLocale>

#include "linelist.h"

namespace talvix {

// The table's language line ("de"), or the system's locale where the line is missing or empty.
QLocale tableLocale(const LineList& lang);

// Qt's own texts in the language of the locale, from Qt's translations (qtbase_<code>.qm where
// QLibraryInfo finds them); the locale becomes the default one (times in the status line). A
// language Qt has no translation for leaves Qt's English. Nothing changes when the language is
// the one in use already.
void useQtTranslation(const QLocale& locale);

}  // namespace talvix
