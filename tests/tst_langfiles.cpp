// The delivered language tables: English and its five translations, as the programs and the
// launcher find them.
#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include "langlines.h"
#include "linelist.h"
#include "text8bit.h"

namespace {
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
const QString kData = QStringLiteral(TALVIX_DATA_DIR);

// The lines each menu or dialog takes its items from: their access keys must differ.
const QList<QPair<const char*, QList<int>>> kGroups = {
    {"menu bar", {0, talvix::langline::ViewMenu, 18, 4}},
    {"view menu",
     {talvix::langline::FullScreenItem, talvix::langline::ColoursMenu,
      talvix::langline::FillWindowItem, talvix::langline::ShareItem,
      talvix::langline::ShareLinkItem}},
    {"sharing dialog", {talvix::langline::ShareAddressLabel, talvix::langline::ShareNewLink}},
    {"colours menu",
     {talvix::langline::DarkOnLightItem, talvix::langline::LightOnDarkItem,
      talvix::langline::YellowOnBlackItem}},
    {"viewer File menu", {2, talvix::langline::MenuSpeak, 3}},
    {"editor File menu", {1, 2, 30, 29, 3}},
    {"open dialog", {7, 8, 9, 10}},
    {"save dialog", {13, 14, 15, 16}},
};
const QList<int> kUnused = {5, 26, 27, 28};
}  // namespace

class TestLangFiles : public QObject {
    Q_OBJECT
private slots:
    void deliveredTables_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("en") << kData + QStringLiteral("/lang.def");
        for (const QString& f : QDir(kData + QStringLiteral("/lang")).entryList({"*.def"}))
            QTest::newRow(qPrintable(f.left(2))) << kData + QStringLiteral("/lang/") + f;
    }
    void deliveredTables() {
        QFETCH(QString, path);
        const QByteArray bytes = read(path);
        QVERIFY2(!bytes.isEmpty(), qPrintable(path));
        const QByteArray english = read(kData + QStringLiteral("/lang.def"));
        const talvix::LineList lines(bytes), en(english);
        // Every line the programs use, and no more: as many lines as the English table, which
        // has every line up to the last number taken.
        QCOMPARE(lines.count(), en.count());
        QCOMPARE(en.count(), int(talvix::langline::End));
        // Windows-1252 with CR LF: every line break is CR LF, and no byte is one that
        // Windows-1252 leaves undefined or a control character. Nor may the file read as UTF-8,
        // which the programs would take it for.
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        for (char c : bytes) {
            const uchar b = uchar(c);
            QVERIFY2(b >= 0x20 || b == '\r' || b == '\n', qPrintable(QString::number(b, 16)));
            QVERIFY2(b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D && b != 0x7F,
                     qPrintable(QString::number(b, 16)));
        }
        // The language line names the table's language, as its file name does.
        QCOMPARE(lines.get(talvix::langline::LanguageCode), QByteArray(QTest::currentDataTag()));
        if (lines.isUtf8())
            for (char c : bytes) QVERIFY2(uchar(c) < 0x80, "a table that reads as UTF-8");
        for (int i = 0; i < lines.count(); ++i) {
            const QByteArray line = lines.get(i);
            if (kUnused.contains(i))
                QVERIFY2(line.isEmpty(), qPrintable(QStringLiteral("line %1 is not empty").arg(i)));
            else
                QVERIFY2(!line.isEmpty(), qPrintable(QStringLiteral("line %1 is empty").arg(i)));
            // The marks for the values: the same ones as in English.
            static const QRegularExpression mark(QStringLiteral("%\\d"));
            QStringList mine, theirs;
            for (const auto& m : mark.globalMatch(QString::fromLatin1(line))) mine << m.captured();
            for (const auto& m : mark.globalMatch(QString::fromLatin1(en.get(i))))
                theirs << m.captured();
            mine.sort();
            theirs.sort();
            QCOMPARE(mine, theirs);
        }
        for (const auto& [name, group] : kGroups) {
            QString keys;
            for (int line : group) {
                const QString text = talvix::fromCp1252(lines.get(line));
                const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                if (amp >= 0) keys += text[amp + 1].toLower();
            }
            for (QChar k : keys)
                QVERIFY2(keys.count(k) == 1,
                         qPrintable(QStringLiteral("%1: key %2 twice").arg(name).arg(k)));
        }
    }
};

QTEST_GUILESS_MAIN(TestLangFiles)
#include "tst_langfiles.moc"
