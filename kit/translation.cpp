/*
 * Reads a lang.def table's language code into a locale and installs Qt's own qtbase translation
 * for it. One translator is kept at a time in g_translator, and the last locale name is kept in
 * g_language, so a repeated call for the same locale does nothing.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "langlines.h"

namespace talvix {
namespace {
QTranslator* g_translator = nullptr;
QString g_language;
}  // namespace

QLocale tableLocale(const LineList& lang) {
    const QString code = QString::fromLatin1(lang.get(langline::LanguageCode)).trimmed();
    return code.isEmpty() ? QLocale::system() : QLocale(code);
}

void useQtTranslation(const QLocale& locale) {
    const QString language = locale.name();
    if (language == g_language) return;
    // The name is recorded before the load, so a locale whose translation failed to load is not
    // tried again on the next call.
    g_language = language;
    QLocale::setDefault(locale);
    if (g_translator) {
        QCoreApplication::removeTranslator(g_translator);
        delete g_translator;
        g_translator = nullptr;
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        g_translator = translator;
    } else {
        delete translator;
    }
}

}  // namespace talvix
