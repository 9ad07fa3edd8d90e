/*
 * Converts between Windows-1252 bytes and Qt characters through one 32-entry table for bytes
 * 0x80..0x9F; every other byte maps to the code point of the same value. charToCp1252 is the
 * single reverse mapping that toCp1252 and upperCp1252 build on. The UTF-8 check decides how
 * decodeLanguageText reads a file's lines.
 */
#include "text8bit.h"

#include <QStringDecoder>

namespace talvix {
namespace {
// 0x80..0x9F of Windows-1252; 0 where the set has no character.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QChar cp1252ToChar(unsigned char byte) {
    // A zero table entry falls through to QChar(byte), which keeps an unassigned byte as the
    // control of the same value.
    if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) return QChar(kHigh[byte - 0x80]);
    return QChar(byte);
}

QString fromCp1252(const QByteArray& bytes) {
    // Each byte yields exactly one character, so the string is sized once and filled in place.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = cp1252ToChar(uchar(bytes[i]));
    return s;
}

bool charToCp1252(QChar c, unsigned char* byte) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        *byte = static_cast<unsigned char>(u);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        // A linear search of the 32 entries; the u != 0 test keeps empty slots from matching.
        if (kHigh[i] == u && u != 0) {
            *byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    // The five unassigned bytes come back as themselves.
    if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) {
        *byte = static_cast<unsigned char>(u);
        return true;
    }
    return false;
}

QByteArray toCp1252(const QString& text, bool* ok) {
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    for (QChar c : text) {
        unsigned char b;
        // A character with no byte is dropped and only clears the flag, so the result is then
        // shorter than text.
        if (charToCp1252(c, &b))
            out.append(char(b));
        else
            all = false;
    }
    if (ok) *ok = all;
    return out;
}

QChar upperCp1252(QChar c) {
    const QChar up = c.toUpper();
    // Characters with no case change, and capitals outside the set, come back unchanged.
    if (up == c) return c;
    unsigned char b;
    // Only a capital that the device's character set holds; ß, ÿ's upper Ÿ is in the set.
    if (!charToCp1252(up, &b)) return c;
    return up;
}

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(dec.decode(bytes));
    return !dec.hasError();
}

QString decodeLanguageText(const QByteArray& line, bool fileIsUtf8) {
    return fileIsUtf8 ? QString::fromUtf8(line) : fromCp1252(line);
}

}  // namespace talvix
