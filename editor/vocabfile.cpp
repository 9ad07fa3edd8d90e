#include "vocabfile.h"

#include <QFileInfo>

#include "errors.h"
#include "linelist.h"

namespace talvix::editor {

QByteArray readVocabularyFile(const QString& name) {
    const QFileInfo info(name);
    if (info.isFile() && info.size() > kMaxVocabularyFileSize)
        throw Error(QStringLiteral("%1 is not a vocabulary file: it is too large (%2 MB)")
                        .arg(name)
                        .arg(info.size() / (1024 * 1024)));
    QByteArray bytes = readWholeFile(name);
    if (bytes.contains('\0'))
        throw Error(QStringLiteral("%1 is not a vocabulary file: it holds binary data").arg(name));
    return bytes;
}

}  // namespace talvix::editor
