// 8-bit text conversion and the error box's full stop.
#include <QtTest>

#include "errors.h"
#include "text8bit.h"

using namespace talvix;

// TestText8bit checks the conversion between Windows-1252 bytes and Unicode, upper-casing within
// that set, the decoding of language text, and the full-stop rule for error box text.
class TestText8bit : public QObject {
    Q_OBJECT
private slots:
    // Holds all 256 byte values in order. Decoding them and encoding them again must give the same
    // bytes and leave ok true, so every byte has to decode to a character that encodes back to
    // that same byte.
    void everyByteSurvivesARoundTrip() {
        QByteArray all;
        for (int i = 0; i < 256; ++i) all.append(char(i));
        bool ok = false;
        QCOMPARE(toCp1252(fromCp1252(all), &ok), all);
        QVERIFY(ok);
    }
    void windows1252Characters_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        // 0x80 and 0x86 are rows where Windows-1252 differs from Latin-1. The other rows map to
        // the code point equal to the byte.
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("O stroke") << 0xD8 << 0xD8;
        QTest::newRow("e acute") << 0xE9 << 0xE9;
        QTest::newRow("dagger") << 0x86 << 0x2020;
        QTest::newRow("y diaeresis") << 0xFF << 0xFF;
    }
    void windows1252Characters() {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(cp1252ToChar(uchar(byte)).unicode()), unicode);
    }
    void charactersOutsideTheSet() {
        // ok starts true so that the check below sees toCp1252 clear it.
        bool ok = true;
        const QByteArray b = toCp1252(QStringLiteral("A\u0416B"), &ok);  // Cyrillic Zhe
        QVERIFY(!ok);
        // The character that cannot be encoded is left out, not replaced, so "A", Zhe, "B" encodes
        // to the two bytes "AB".
        QCOMPARE(b, QByteArray("AB"));
    }
    void upperCase_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("ascii") << "a"
                               << "A";
        QTest::newRow("e acute") << QString(QChar(0xE9)) << QString(QChar(0xC9));
        QTest::newRow("o stroke") << QString(QChar(0xF8)) << QString(QChar(0xD8));
        // 0xFF upper-cases to U+0178, a character outside Latin-1 that the set holds. Sharp s and
        // the micro sign have no single upper-case form in the set, so they stay as they are.
        QTest::newRow("y diaeresis to 0x9F") << QString(QChar(0xFF)) << QString(QChar(0x178));
        QTest::newRow("sharp s stays") << QString(QChar(0xDF)) << QString(QChar(0xDF));
        QTest::newRow("micro sign stays") << QString(QChar(0xB5)) << QString(QChar(0xB5));
        QTest::newRow("digit") << "7"
                               << "7";
    }
    void upperCase() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // Only the first character of each row is passed, since upperCp1252 takes one QChar.
        QCOMPARE(QString(upperCp1252(in[0])), out);
    }
    void languageTextDecoding() {
        QVERIFY(isValidUtf8("Datei \xC3\xB6"));
        QVERIFY(!isValidUtf8("Datei \xF6"));
        // The flag tells decodeLanguageText whether the bytes are UTF-8. The two-byte UTF-8 form
        // and the lone byte 0xF6 read as Windows-1252 both give U+00F6.
        QCOMPARE(decodeLanguageText("\xC3\xB6", true), QString(QChar(0xF6)));
        QCOMPARE(decodeLanguageText("\xF6", false), QString(QChar(0xF6)));
    }
    void fullStopRule_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Going by the rows, a full stop is added only when the last character's code is above '.'
        // (0x2E). '/' is 0x2F and gets one; ')' (0x29) and '!' (0x21) do not. Empty text stays
        // empty.
        QTest::newRow("letter") << "Cannot open file cfg.def"
                                << "Cannot open file cfg.def.";
        QTest::newRow("already full stop") << "Done."
                                           << "Done.";
        QTest::newRow("closing bracket is below '.'") << "Error (x)"
                                                      << "Error (x)";
        QTest::newRow("exclamation below '.'") << "Oops!"
                                               << "Oops!";
        QTest::newRow("slash after '.'") << "a/"
                                         << "a/.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStopRule() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(errorBoxText(in), out);
    }
};

QTEST_GUILESS_MAIN(TestText8bit)
#include "tst_text8bit.moc"
