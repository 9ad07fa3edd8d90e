// Reading a vocabulary file for Open.
#pragma once

#include <QByteArray>
#include <QString>

namespace talvix::editor {

// A vocabulary file holds at most a few kilobytes; anything this large is some other file.
constexpr qint64 kMaxVocabularyFileSize = 16 * 1024 * 1024;

// Reads the file whole. Throws Error("Cannot open file <name>") when it cannot be read, and
// refuses a file that cannot be a vocabulary (larger than the limit, or holding zero bytes): such
// a file, once opened, would be written back cut short when the editor closes.
QByteArray readVocabularyFile(const QString& name);

}  // namespace talvix::editor
