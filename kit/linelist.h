// A list of 8-bit text lines loaded whole from a file and addressed by zero-based line number.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace talvix {

// How a file name is found. Exact: the name is used exactly as given; every path that the user
// picked is. OwnFile: one of the programs' own bare names ("cfg.def", "lang.def", "temp.tvx"),
// which also finds the one file of the working folder whose name differs only in letter case.
enum class Lookup { Exact, OwnFile };

class LineList {
public:
    // The list starts as the lines of builtInText (one empty line for an empty text).
    explicit LineList(const QByteArray& builtInText = QByteArray());

    // Reads the whole file and replaces the lines. Throws Error("Cannot open file <name>") with
    // the name as passed; the lines are then unchanged. With Lookup::OwnFile a bare name is
    // found without regard to case (see ownFileName).
    void loadFromFile(const QString& name, Lookup lookup = Lookup::Exact);
    // Replaces the lines by those of text: CR LF, lone CR and lone LF each break a line, a zero
    // byte ends the text, and there is one more line than breaks.
    void setText(const QByteArray& text);

    // Line index cut to its first 4096 bytes; empty past the end.
    QByteArray get(int index) const;
    // Replaces line index; does nothing when there is no such line.
    void put(int index, const QByteArray& text);

    // The lines joined by CR LF, no break after the last one.
    QByteArray text() const;
    // Writes text() atomically. Throws Error("Cannot create file <name>") when the file cannot be
    // created and Error("Stream write error") when writing fails; a file that stood there before
    // is then left as it was.
    void saveToFile(const QString& name, Lookup lookup = Lookup::Exact) const;

    int count() const { return int(m_lines.size()); }
    // Appends empty lines until the list has at least n lines.
    void padTo(int n);
    // True when the text last loaded was valid UTF-8 (language tables written on Linux).
    bool isUtf8() const { return m_utf8; }

    static constexpr int kMaxLineRead = 4096;

private:
    QVector<QByteArray> m_lines;
    bool m_utf8 = true;
};

// The file that one of the programs' own bare names means: the exact name when it exists, else
// the one entry of the working folder whose name matches without regard to case, else the name
// itself. A name with a folder in it is returned as it is.
QString ownFileName(const QString& bareName);

// Writes bytes to name through a temporary file that replaces the old one only once it is
// complete. Errors as for LineList::saveToFile.
void writeFileAtomic(const QString& name, const QByteArray& bytes, Lookup lookup = Lookup::Exact);

// Reads a whole file; throws Error("Cannot open file <name>").
QByteArray readWholeFile(const QString& name, Lookup lookup = Lookup::Exact);

}  // namespace talvix
