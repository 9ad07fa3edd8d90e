#include "linelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "errors.h"
#include "text8bit.h"
#include "texts.h"

namespace talvix {

LineList::LineList(const QByteArray& builtInText) { setText(builtInText); }

void LineList::setText(const QByteArray& raw) {
    const qsizetype zero = raw.indexOf('\0');
    const QByteArray text = zero >= 0 ? raw.left(zero) : raw;
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    const char* d = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == '\r' || d[i] == '\n') {
            m_lines.append(text.mid(start, i - start));
            if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    m_lines.append(text.mid(start));
    m_utf8 = isValidUtf8(text);
}

void LineList::loadFromFile(const QString& name, Lookup lookup) {
    setText(readWholeFile(name, lookup));
}

QByteArray LineList::get(int index) const {
    if (index < 0 || index >= m_lines.size()) return QByteArray();
    const QByteArray& line = m_lines[index];
    return line.size() > kMaxLineRead ? line.left(kMaxLineRead) : line;
}

void LineList::put(int index, const QByteArray& text) {
    if (index < 0 || index >= m_lines.size()) return;
    m_lines[index] = text;
}

QByteArray LineList::text() const {
    qsizetype total = 0;
    for (const QByteArray& l : m_lines) total += l.size() + 2;
    QByteArray out;
    out.reserve(total);
    for (int i = 0; i < m_lines.size(); ++i) {
        if (i > 0) out.append("\r\n", 2);
        out.append(m_lines[i]);
    }
    return out;
}

void LineList::saveToFile(const QString& name, Lookup lookup) const {
    writeFileAtomic(name, text(), lookup);
}

void LineList::padTo(int n) {
    while (m_lines.size() < n) m_lines.append(QByteArray());
}

QString ownFileName(const QString& bareName) {
    if (bareName.contains(QLatin1Char('/')) || bareName.contains(QDir::separator()) ||
        QFileInfo::exists(bareName))
        return bareName;
    const QStringList entries =
        QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(bareName, Qt::CaseInsensitive) == 0) return e;
    return bareName;
}

static QString lookedUp(const QString& name, Lookup lookup) {
    return lookup == Lookup::OwnFile ? ownFileName(name) : name;
}

QByteArray readWholeFile(const QString& name, Lookup lookup) {
    QFile f(lookedUp(name, lookup));
    if (!f.open(QIODevice::ReadOnly)) throw Error(uiText(Text::CannotOpenFile, {name}));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) throw Error(uiText(Text::CannotOpenFile, {name}));
    return data;
}

void writeFileAtomic(const QString& name, const QByteArray& bytes, Lookup lookup) {
    QSaveFile f(lookedUp(name, lookup));
    // A folder that takes no temporary file (a shared or read-only folder) may still hold a
    // file that can be written: that file is then written in place, as the first programs did.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly)) throw Error(uiText(Text::CannotCreateFile, {name}));
    // The explicit flush matters: a write that only fails when the buffer goes to the disk would
    // otherwise be lost in commit(), which then reports success for a file left empty.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError ||
        !f.commit()) {
        f.cancelWriting();
        throw Error(uiText(Text::StreamWriteError));
    }
}

}  // namespace talvix
