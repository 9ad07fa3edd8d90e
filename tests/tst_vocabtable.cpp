// The editor's table rules without a window: what a letter shows, how commits land in a table
// of any length, and when a download starts with the start packet.
#include <QtTest>

#include "vocabtable.h"

using talvix::editor::VocabTable;

class TestVocabTable : public QObject {
    Q_OBJECT
private slots:
    void commitAndShow_data() {
        QTest::addColumn<QByteArray>("file");  // opened first; empty for a fresh table
        QTest::addColumn<int>("letter");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>(
            "linesAfter");  // a text ending in a line break has an empty last line
        QTest::newRow("fresh table") << QByteArray() << 2 << 3 << 261;
        QTest::newRow("short file grows to the entry")
            << QByteArray("A0\r\nA1\r\n") << 25 << 9 << 260;
        QTest::newRow("short file, early entry") << QByteArray("A0\r\nA1\r\n") << 0 << 5 << 6;
        QTest::newRow("long file keeps its extra lines")
            << QByteArray("X\r\n").repeated(300) << 1 << 0 << 301;
        QTest::newRow("file without line breaks") << QByteArray("ONE") << 0 << 2 << 3;
    }
    void commitAndShow() {
        QFETCH(QByteArray, file);
        QFETCH(int, letter);
        QFETCH(int, field);
        QFETCH(int, linesAfter);
        VocabTable t;
        if (!file.isEmpty()) t.open(file);
        const QList<QByteArray> before = t.letter(letter);
        QCOMPARE(before.size(), 10);
        t.commit(letter, field, "TEA \xD8");
        QCOMPARE(t.lines().count(), linesAfter);
        QList<QByteArray> expected = before;
        expected[field] = "TEA \xD8";
        QCOMPARE(t.letter(letter), expected);  // only that entry changed
        QCOMPARE(t.entry(letter * 10 + field), QByteArray("TEA \xD8"));
    }

    // A table asked to and every opened one begin their next download with the start packet.
    void startPacketAndOpenedFlag() {
        VocabTable t;
        QVERIFY(!t.openedFromFile());
        QVERIFY(!t.startPacketDue());
        t.needStartPacket();
        QVERIFY(t.takeStartPacket());
        QVERIFY(!t.takeStartPacket());
        t.commit(0, 0, "HI");  // an edit does not ask for it again
        QVERIFY(!t.startPacketDue());
        t.open("A0\r\n");
        QVERIFY(t.openedFromFile());
        QVERIFY(t.takeStartPacket());
        QVERIFY(!t.startPacketDue());
    }
};

QTEST_GUILESS_MAIN(TestVocabTable)
#include "tst_vocabtable.moc"
