/*
 * Keeps the application title and two optional hooks in file-local state, and shows error, message
 * and yes/no boxes from them. Each box runs modally with plain text; when a hook is set, the call
 * goes to it instead and no box appears.
 */
#include "errors.h"

#include <QMessageBox>

#include "texts.h"

namespace talvix {
namespace {
QString g_title;
MessageHook g_hook;
}  // namespace

void setAppTitle(const QString& title) { g_title = title; }
QString appTitle() { return g_title; }

QString errorBoxText(const QString& message) {
    // 'Done' becomes 'Done.', while 'Done.' and 'Stop!' stay as they are, since neither '.' nor
    // '!' comes after '.'.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void showError(const QString& message) {
    const QString text = errorBoxText(message);
    if (g_hook) {
        g_hook(QStringLiteral("error"), g_title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, g_title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showUnexpectedError() { showError(uiText(Text::UnexpectedError)); }

void showMessage(QWidget* parent, const QString& text) {
    if (g_hook) {
        g_hook(QStringLiteral("message"), QString(), text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void setMessageHook(MessageHook hook) { g_hook = std::move(hook); }

namespace {
QuestionHook g_question;
}

bool askYesNo(QWidget* parent, const QString& text) {
    if (g_question) return g_question(text);
    QMessageBox box(QMessageBox::Warning, g_title, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // No is the default, so Enter alone declines.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void setQuestionHook(QuestionHook hook) { g_question = std::move(hook); }

}  // namespace talvix
