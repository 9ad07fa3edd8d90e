/*
 * Makes, checks and compares access codes. It keeps no state between calls.
 */
#include "accesscode.h"

#include <QRandomGenerator>
#include <array>

namespace talvix::share {

namespace {
// Sixteen random bytes in unpadded base64 take 22 characters, so shorter text cannot hold as many
// bits.
constexpr qsizetype kShortest = 22;

bool isUrlSafe(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}
}  // namespace

QByteArray newAccessCode() {
    std::array<quint32, 4> words;  // 128 bits
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bits(reinterpret_cast<const char*>(words.data()), sizeof words);
    return bits.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool isAccessCode(QByteArrayView text) {
    if (text.size() < kShortest) return false;
    for (char c : text)
        if (!isUrlSafe(c)) return false;
    return true;
}

bool sameCode(QByteArrayView given, QByteArrayView code) {
    // Every byte of the code is looked at, whatever the given text is.
    unsigned diff = given.size() == code.size() ? 0u : 1u;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char g = i < given.size() ? given[i] : char(0);
        diff |= unsigned(uchar(g) ^ uchar(code[i]));
    }
    return diff == 0;
}

}  // namespace talvix::share
