// Errors raised by the kit's operations and the application's error box.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace talvix {

// A failure of an operation; its message is what the error box shows.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A serial port that cannot be opened.
class EComPort : public Error {
public:
    using Error::Error;
};

// The application's title: caption of every error box.
void setAppTitle(const QString& title);
QString appTitle();

// The error box's text: the message with a full stop appended when it is not empty and its
// last character comes after '.' in character-code order.
QString errorBoxText(const QString& message);

// Shows the application's error box (title, error icon, OK).
void showError(const QString& message);
// The error box for a failure that has no message of its own.
void showUnexpectedError();

// A plain message box with only an OK button and no caption of its own.
void showMessage(QWidget* parent, const QString& text);

// A question with Yes and No; true for Yes.
bool askYesNo(QWidget* parent, const QString& text);
using QuestionHook = std::function<bool(const QString& text)>;
void setQuestionHook(QuestionHook hook);

// Tests replace the boxes with a hook that records what would be shown. kind is "error" or
// "message"; text is the box's text as shown.
using MessageHook =
    std::function<void(const QString& kind, const QString& title, const QString& text)>;
void setMessageHook(MessageHook hook);

// Runs one event handler: every failure that escapes it is shown in the error box, and the
// program goes on. Nothing may escape into Qt's event dispatch.
template <class F>
void guarded(F&& handler) {
    try {
        handler();
    } catch (const Error& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showUnexpectedError();
    }
}

}  // namespace talvix
