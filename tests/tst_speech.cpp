// Speech without audio: which phrases are spoken, when, after which deletions, and how much may
// wait when text comes faster than it can be spoken.
#include <QtTest>

#include "phrases.h"
#include "speech.h"
#include "transcript.h"

using talvix::Transcript;
using talvix::viewer::PhraseRules;
using talvix::viewer::Speech;

class TestSpeech : public QObject {
    Q_OBJECT
private slots:
    // Bytes as the device sends them, through a transcript, then (where '|' ends the stream) a
    // pause; the phrases spoken, in order.
    void phrases_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArrayList>("spoken");
        // 0x7F deletes the last character, so "pleaze" loses "ze" before "se." arrives, and the
        // phrase becomes "tea, please.".
        QTest::newRow("a stop ends a phrase, deletions before it count")
            << QByteArray("tea, pleaze\x7f\x7fse.") << QByteArrayList{"tea, please."};
        QTest::newRow("three kinds of stop") << QByteArray("Hello.How are you?Fine!")
                                             << QByteArrayList{"Hello.", "How are you?", "Fine!"};
        QTest::newRow("line breaks, CR LF and lone")
            << QByteArray("Hi\r\nthere\rnow\nok\r\n") << QByteArrayList{"Hi", "there", "now", "ok"};
        QTest::newRow("a pause ends a phrase") << QByteArray("yes|") << QByteArrayList{"yes"};
        QTest::newRow("no pause, no stop: nothing yet") << QByteArray("yes") << QByteArrayList{};
        QTest::newRow("deleted completely, then a stop")
            << QByteArray("abc\x7f\x7f\x7f.") << QByteArrayList{};
        QTest::newRow("deleted completely, then a pause")
            << QByteArray("abc\x7f\x7f\x7f|") << QByteArrayList{};
        QTest::newRow("deleting spoken text takes nothing back")
            << QByteArray("Hello.\x7f\x7f\x7f there.") << QByteArrayList{"Hello.", "there."};
        // 0x01 and the tab each become a space, while 0x06 and NUL are dropped, giving "a b cde.".
        QTest::newRow("control bytes are not spoken") << QByteArray(
                                                             "a\x01"
                                                             "b\tc\x06"
                                                             "d") +
                                                             '\0' + "e."
                                                      << QByteArrayList{"a b cde."};
        // A phrase made only of stops and spaces is not spoken.
        QTest::newRow("only stops and spaces") << QByteArray("  ... !! |") << QByteArrayList{};
        QTest::newRow("Windows-1252 letters")
            << QByteArray("caf\xe9 \x80 5!") << QByteArrayList{"caf\xe9 \x80 5!"};
        // Runs of spaces and tabs fold into one space, and the ends are trimmed.
        QTest::newRow("spaces folded")
            << QByteArray("  so   far  \t away |") << QByteArrayList{"so far away"};
    }
    void phrases() {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArrayList, spoken);
        Transcript t;
        PhraseRules rules;
        QByteArrayList out;
        // A '|' stands for a pause and asks silence() for a phrase; each other byte goes through
        // the transcript first, and rules.received gets both the byte and what apply returned.
        for (char c : stream) {
            if (c == '|') {
                const QByteArray p = rules.silence();
                if (!p.isEmpty()) out << p;
                continue;
            }
            const QByteArray p = rules.received(uchar(c), t.apply(uchar(c)));
            if (!p.isEmpty()) out << p;
        }
        QCOMPARE(out, spoken);
    }

    // Text at the line rate: at most kMaxWaiting characters wait, the newest phrases stay, and
    // an overlong phrase keeps its end from a word's start.
    void waitingIsLimited_data() {
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QStringList>("waiting");
        QStringList many;
        // Padding the number to width 3 makes every phrase 18 characters long, so the 11 newest
        // that are kept add up to 198.
        for (int i = 0; i < 100; ++i) many << QStringLiteral("Phrase number %1.").arg(i, 3);
        QTest::newRow("a flood of short phrases") << many << many.mid(many.size() - 11);
        // The long phrase is 304 characters. What stays is its last 39 words plus "end.", 199
        // characters, cut where a word begins.
        const QString longPhrase = QStringLiteral("word ").repeated(60) + QStringLiteral("end.");
        QTest::newRow("one overlong phrase")
            << QStringList{longPhrase}
            << QStringList{QStringLiteral("word ").repeated(39) + QStringLiteral("end.")};
        QTest::newRow("a few fit") << QStringList{"One.", "Two."} << QStringList{"One.", "Two."};
    }
    void waitingIsLimited() {
        QFETCH(QStringList, phrases);
        QFETCH(QStringList, waiting);
        QStringList queue;
        // queueUp works on a plain list, so no audio is needed to see what would wait.
        for (const QString& p : phrases) Speech::queueUp(queue, p);
        QCOMPARE(queue, waiting);
        qsizetype total = 0;
        for (const QString& p : queue) total += p.size();
        // The characters still waiting, summed over all queued phrases, never exceed kMaxWaiting.
        QVERIFY(total <= Speech::kMaxWaiting);
    }
};

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
