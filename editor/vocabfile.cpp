/*
 * Reads a vocabulary file for Open after rejecting oversize files and any containing a zero byte.
 */
#include "vocabfile.h"

#include <QFileInfo>

#include "errors.h"
#include "linelist.h"
#include "texts.h"

namespace talvix::editor {

QByteArray readVocabularyFile(const QString& name) {
    const QFileInfo info(name);
    // Only regular files are size-checked; the size is reported in whole megabytes, rounded down.
    if (info.isFile() && info.size() > kMaxVocabularyFileSize)
        throw Error(
            uiText(Text::VocabularyTooLarge, {name, QString::number(info.size() / (1024 * 1024))}));
    QByteArray bytes = readWholeFile(name);
    if (bytes.contains('\0')) throw Error(uiText(Text::VocabularyBinary, {name}));
    return bytes;
}

}  // namespace talvix::editor
