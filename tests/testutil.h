// Helpers shared by the tests: a scratch working folder and a record of the message boxes.
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "errors.h"
#include "findcontrol.h"

namespace talvix::test {

// Runs the test body in a fresh, empty working folder.
class ScratchDir {
public:
    ScratchDir() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ScratchDir() { QDir::setCurrent(m_old); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

// Records what the error and message boxes would show, instead of showing them.
class Boxes {
public:
    Boxes() {
        setMessageHook([this](const QString& kind, const QString& title, const QString& text) {
            (kind == QLatin1String("error") ? errors : messages) << text;
            titles << title;
        });
    }
    ~Boxes() { setMessageHook(nullptr); }
    void clear() {
        errors.clear();
        messages.clear();
        titles.clear();
    }
    QStringList errors, messages, titles;
};

inline void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

// The complete delivered language table.
inline QByteArray deliveredLang() { return readFile(QStringLiteral(TALVIX_DATA_DIR "/lang.def")); }

}  // namespace talvix::test
