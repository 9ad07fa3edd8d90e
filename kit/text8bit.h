// 8-bit text: entries, transcript and settings are kept as bytes and converted only for display.
#pragma once

#include <QByteArray>
#include <QString>

namespace talvix {

// Windows-1252 byte to character. Bytes with no character in that set (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 control of the same value, so that every byte survives a round trip.
QChar cp1252ToChar(unsigned char byte);
QString fromCp1252(const QByteArray& bytes);

// Character to Windows-1252 byte; returns false when the set has no such character.
bool charToCp1252(QChar c, unsigned char* byte);
// Whole text to bytes; *ok is false (and the result is partial) when a character has no byte.
QByteArray toCp1252(const QString& text, bool* ok = nullptr);

// Upper case within Windows-1252: a letter whose capital is in the set becomes that capital.
QChar upperCp1252(QChar c);

// Language table texts: UTF-8 when the whole file is valid UTF-8, else Windows-1252.
bool isValidUtf8(const QByteArray& bytes);
QString decodeLanguageText(const QByteArray& line, bool fileIsUtf8);

}  // namespace talvix
