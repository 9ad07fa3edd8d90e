// The receive rules and the transcript view's wrap, without a port.
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include "fonts.h"
#include "glyphrow.h"
#include "lineindex.h"
#include "textselection.h"
#include "transcript.h"
#include "transcriptview.h"
#include "viewpixels.h"

using namespace talvix;

class TestTranscript : public QObject {
    Q_OBJECT
private slots:
    void rules_data() {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("transcript");
        // 0x7F removes the last stored byte. 0x06 and 0x00 are discarded. Every other byte,
        // including 0x08, tab and bytes above 0x7F, is stored as it arrives.
        QTest::newRow("delete removes last") << QByteArray("AB\x7f") << QByteArray("A");
        QTest::newRow("delete on empty") << QByteArray("\x7f\x7f") << QByteArray();
        QTest::newRow("ack dropped") << QByteArray(
                                            "A\x06"
                                            "B")
                                     << QByteArray("AB");
        QTest::newRow("mixed event") << QByteArray(
                                            "ab\x7f"
                                            "c\x06")
                                     << QByteArray("ac");
        // CR LF is stored as two bytes, so one delete removes only the LF and leaves "Hi\r".
        QTest::newRow("crlf deleted one at a time")
            << QByteArray("Hi\r\n\x7f") << QByteArray("Hi\r");
        QTest::newRow("crlf deleted twice") << QByteArray("Hi\r\n\x7f\x7f") << QByteArray("Hi");
        QTest::newRow("backspace and tab are characters")
            << QByteArray("a\x08\t") << QByteArray("a\x08\t");
        QTest::newRow("high bytes") << QByteArray("\xE9\x86\xFF") << QByteArray("\xE9\x86\xFF");
        // The length is given explicitly because the literal would otherwise end at the NUL.
        QTest::newRow("zero adds nothing") << QByteArray("a\0b", 3) << QByteArray("ab");
        QTest::newRow("delete removes a high byte") << QByteArray("x\xD8\x7f") << QByteArray("x");
    }
    void rules() {
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, transcript);
        Transcript t;
        // Each byte goes in as uchar so that bytes above 0x7F are not passed as negative values.
        for (char c : received) t.apply(uchar(c));
        QCOMPARE(t.bytes(), transcript);
    }

    void effects() {
        Transcript t;
        // The order matters. The first delete meets an empty transcript. 'a' is then the only
        // stored byte, because 0x06 and 0x00 add nothing, so the last delete removes it.
        QCOMPARE(t.apply(0x7F), Transcript::Effect::DeleteOnEmpty);
        QCOMPARE(t.apply('a'), Transcript::Effect::Appended);
        QCOMPARE(t.apply(0x06), Transcript::Effect::Dropped);
        QCOMPARE(t.apply(0x00), Transcript::Effect::Nothing);
        QCOMPARE(t.apply(0x7F), Transcript::Effect::Deleted);
    }

    // The incremental wrap must give the same lines as wrapping the final text in one go, for
    // any mix of words, breaks and deletions, delivered in events of any size.
    void incrementalWrapMatchesFullWrap_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("maxEvent");
        // Seeds 3 and 6 deliver every byte as its own event. The other seeds use events of up to
        // 40 bytes.
        for (quint32 s = 1; s <= 6; ++s)
            QTest::addRow("seed %u", s) << s << int(s % 3 == 0 ? 1 : 40);
    }
    void incrementalWrapMatchesFullWrap() {
        QFETCH(quint32, seed);
        QFETCH(int, maxEvent);
        QRandomGenerator rng(seed);
        // live gets the random stream in events of random size. fresh later gets only the final
        // transcript in one event. Both get the same font and size, so their column counts match.
        TranscriptView live, fresh;
        for (TranscriptView* v : {&live, &fresh}) {
            QFont f(QStringLiteral("Courier New"));
            f.setStyleHint(QFont::TypeWriter);
            f.setPixelSize(20);
            v->setFont(f);
            v->resize(300, 200);
        }
        // Letters and spaces are weighted to form words. CR and LF, three deletes and an ack are
        // mixed in. The bound of sizeof minus one keeps the closing NUL from being drawn.
        const char alphabet[] = "aaaaabbbcdeeeeee      \r\n\x7f\x7f\x7f\x06";
        QByteArray all;
        for (int ev = 0; ev < 400; ++ev) {
            const int n = 1 + int(rng.bounded(maxEvent));
            for (int i = 0; i < n; ++i) {
                char c = alphabet[rng.bounded(int(sizeof alphabet) - 1)];
                if (rng.bounded(50) == 0) c = 'w';  // long words
                // A drawn 'w' becomes a run of 30 'w' bytes with no space, which puts long words
                // into the stream.
                if (c == 'w') {
                    for (int k = 0; k < 30; ++k) live.receive('w');
                } else {
                    live.receive(uchar(c));
                }
            }
            // endReceive closes each event, so the incremental wrap runs after each batch and not
            // once at the end.
            live.endReceive();
        }
        // fresh replays the bytes live kept, with deletes already applied, so it wraps the final
        // text in a single pass.
        for (char c : live.transcript().bytes()) fresh.receive(uchar(c));
        fresh.endReceive();
        QCOMPARE(live.transcript().bytes(), fresh.transcript().bytes());
        // More than three columns ensures the width leaves room for words to wrap, so the line
        // comparison has something to test.
        QVERIFY(live.columns() > 3);
        QCOMPARE(live.visualLineCount(), fresh.visualLineCount());
        for (int i = 0; i < live.visualLineCount(); ++i)
            QCOMPARE(live.lineStart(i), fresh.lineStart(i));
        // After all the events the live view must still show the newest text.
        QVERIFY(live.endInView());
    }

    // The screen after any sequence of received bytes shows exactly what a full repaint of the
    // same transcript shows. In a stream, '#' stands for a line of filler that leaves six columns
    // free, so that the text after it reaches the right edge.
    void screenMatchesFullRepaint_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("eventSize");
        QTest::addColumn<bool>("selected");
        const QList<QPair<const char*, QByteArray>> streams = {
            {"word wraps at the edge, then deletes", "#tea, pleaze\x7f\x7f\x7fse."},
            {"deletes pull the word back across the wrap", "#tea, pl\x7f\x7f\x7f\x7fx\x7f"},
            {"crlf and deletes across it", "#tea,\r\nmore\x7f\x7f\x7f\x7f\x7f\x7f\x7f more"},
            {"long word without spaces", "#" + QByteArray(130, 'w') + QByteArray(70, '\x7f') + "x"},
            {"acks and zeros among the letters", QByteArray("#te\x06\x06"
                                                            "a, p") +
                                                     '\0' + "le\x06" + '\0' +
                                                     "as\x7f"
                                                     "se"},
            {"scrolling while words wrap",
             QByteArray("#tea, pleaze\x7f\x7f\x7fse.\r\n").repeated(9) +
                 "#tea, pleaze\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f"},
            {"lone cr and lf", "#ab\rcd\n\ref\x7f\x7f\x7f\x7f\x7f"},
            {"accents and signs", "#\x80 caf\xe9 \xdf\xf8\x7f\x7f \x85\x99\xa9"},
        };
        for (const auto& s : streams)
            for (int size : {1, 4, 1000}) {
                // Each stream runs with events of 1, 4 and 1000 bytes, both with and without a
                // selection.
                QTest::addRow("%s, events of %d", s.first, size) << s.second << size << false;
                QTest::addRow("%s, events of %d, selected", s.first, size)
                    << s.second << size << true;
            }
    }
    void screenMatchesFullRepaint() {
        QFETCH(QByteArray, stream);
        QFETCH(int, eventSize);
        QFETCH(bool, selected);  // a selection is made halfway and moved three quarters in
        TranscriptView v;
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPixelSize(20);
        v.setFont(f);
        v.resize(300, 160);
        v.setFrameInterval(0);
        // The view is shown and exposed before any bytes arrive, so each comparison looks at a
        // screen that has really been drawn.
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Each '#' becomes columns minus 7 'x' bytes plus a space, columns minus 6 bytes in all.
        // With 25 columns that is 18 x's and a space, which fill 19 columns. "tea, " then fills
        // five more, so "pleaze" cannot fit in the last column and wraps.
        stream.replace('#', QByteArray(v.columns() - 7, 'x') + ' ');
        // mid gives a shorter last event when the stream length is not a multiple of eventSize.
        for (qsizetype at = 0; at < stream.size(); at += eventSize) {
            for (char c : stream.mid(at, eventSize)) v.receive(uchar(c));
            v.endReceive();
            // n is the transcript size after this event. Deletes can make it smaller than the
            // number of bytes received.
            const qsizetype n = v.transcript().size();
            // The selection is made in the one event whose byte range covers the halfway point, so
            // it happens once whatever the event size.
            if (selected && at <= stream.size() / 2 && at + eventSize > stream.size() / 2)
                v.select(3, n - 2);
            if (selected && at <= stream.size() * 3 / 4 && at + eventSize > stream.size() * 3 / 4)
                v.select(n - 1, 1);  // backwards, from near the end
            // The screen is checked after every event, not only at the end, so a stale region left
            // by any step shows up.
            const QString mismatch = talvix::test::screenMismatch(v);
            QVERIFY2(mismatch.isEmpty(),
                     qPrintable(QStringLiteral("after %1 bytes: ").arg(at + eventSize) + mismatch));
        }
    }

    // What a double click selects, what a deletion leaves of a selection, and the text the
    // clipboard gets.
    void selectionRules_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("step");  // "word N", "clamp N" after selecting 2..8, "copy A B"
        QTest::addColumn<qsizetype>("first");
        QTest::addColumn<qsizetype>("last");
        QTest::addColumn<QString>("copied");
        // Offsets in t: "Tea," is 0..4, a space at 4, "please." is 5..12, CR LF at 12 and 13,
        // "Thank" is 14..19, a space at 19, and "you" is 20..23, 23 bytes in all.
        const QByteArray t("Tea, please.\r\nThank you");
        QTest::newRow("word inside") << t << "word 7" << 5LL << 12LL << "please.";
        QTest::newRow("word at its first byte") << t << "word 0" << 0LL << 4LL << "Tea,";
        // Offset 4 is the space just after "Tea,", and selecting a word there takes "Tea,".
        QTest::newRow("just after a word") << t << "word 4" << 0LL << 4LL << "Tea,";
        // Offset 3 is the CR between the two breaks, so the selection is the empty range 3..3.
        QTest::newRow("between two breaks nothing")
            << QByteArray("a\r\n\r\nb") << "word 3" << 3LL << 3LL << "";
        QTest::newRow("word at the end") << t << "word 23" << 20LL << 23LL << "you";
        // The selection 8..2 is clamped to 6 and becomes 2..6. Of the six bytes "Tea, p" that
        // remain, bytes 2..6 are "a, p".
        QTest::newRow("a deletion cuts the selection") << t << "clamp 6" << 2LL << 6LL << "a, p";
        QTest::newRow("a deletion before it empties it") << t << "clamp 1" << 1LL << 1LL << "";
        // CR LF, a lone CR and a lone LF each become one "\n" in the clipboard text, so 8 bytes
        // give 7 characters.
        QTest::newRow("line breaks as one break each")
            << QByteArray("a\r\nb\rc\nd") << "copy 0 8" << 0LL << 8LL << "a\nb\nc\nd";
        QTest::newRow("Windows-1252 decoded") << QByteArray("caf\xe9 \x80 5") << "copy 0 8" << 0LL
                                              << 8LL << QStringLiteral("caf\u00e9 \u20ac 5");
    }
    void selectionRules() {
        QFETCH(QByteArray, text);
        QFETCH(QString, step);
        QFETCH(qsizetype, first);
        QFETCH(qsizetype, last);
        QFETCH(QString, copied);
        const QStringList parts = step.split(QLatin1Char(' '));
        TextSelection s;
        if (parts[0] == QLatin1String("word")) {
            s.selectWord(text, parts[1].toLongLong());
        } else if (parts[0] == QLatin1String("clamp")) {
            // Starting at 8 and extending to 2 makes a backwards selection. range() still reports
            // it as 2..8.
            s.startAt(8);
            s.extendTo(2);
            s.clampTo(parts[1].toLongLong());
            // The text is cut to the clamp length so that clipboardText reads the same shortened
            // transcript the clamp stands for.
            text.truncate(parts[1].toLongLong());
        } else {
            s.startAt(parts[1].toLongLong());
            s.extendTo(parts[2].toLongLong());
        }
        QCOMPARE(s.range(), (std::pair<qsizetype, qsizetype>(first, last)));
        QCOMPARE(s.isEmpty(), first == last);
        QCOMPARE(TextSelection::clipboardText(text, first, last), copied);
    }

    // Bytes drawn glyph by glyph look exactly as the same text laid out and drawn.
    void glyphsMatchLaidOutText_data() {
        QTest::addColumn<int>("pixelSize");
        for (int px : {20, 46, 58}) QTest::addRow("%d px", px) << px;
    }
    void glyphsMatchLaidOutText() {
        QFETCH(int, pixelSize);
        QFont f = talvix::designFont(QStringLiteral("Courier New"), pixelSize);
        GlyphRow glyphs;
        glyphs.setFont(f);
        const QFontMetrics fm(f);
        int drawn = 0;
        // Sixteen rows of all bytes, then words where a face might join letters.
        for (int row = 0; row < 17; ++row) {
            QByteArray bytes;
            // For row 16 the loop does not run. In rows 0 to 15, canDraw keeps only the bytes the
            // face can draw.
            for (int b = row * 16; b < row * 16 + 16 && row < 16; ++b) {
                const char c = char(b);
                if (glyphs.canDraw(&c, &c + 1)) bytes.append(c);
            }
            // The last row holds letter pairs such as "fi", "ffi" and "->". If the face joined
            // them when drawing laid-out text, the two images would differ.
            if (row == 16) bytes = "office, fjord; ff fi fl ffi -> <= != www";
            if (bytes.isEmpty()) continue;
            drawn += int(bytes.size());
            QString text;
            for (char c : bytes) text += GlyphRow::displayChar(uchar(c));
            // Two extra advances leave room for the 2-pixel left offset. asGlyphs is copied from
            // asText, so both images have the same size and format before each is filled white.
            QImage asText(int(glyphs.advance() * (bytes.size() + 2)), fm.height() * 2,
                          QImage::Format_RGB32);
            QImage asGlyphs = asText;
            asText.fill(Qt::white);
            asGlyphs.fill(Qt::white);
            {
                QPainter p(&asText);
                p.setFont(f);
                p.drawText(2, fm.ascent(), text);
            }
            {
                QPainter p(&asGlyphs);
                glyphs.draw(p, QPointF(2, fm.ascent()), bytes.constData(), 0, int(bytes.size()));
            }
            QVERIFY2(
                asText == asGlyphs,
                qPrintable(QStringLiteral("bytes %1").arg(QString::fromLatin1(bytes.toHex(' ')))));
        }
        // 200 is the least number of the 256 bytes, counted over rows 0 to 15 and the text row,
        // that must have been drawn.
        QVERIFY2(drawn >= 200, "the design face should hold most of Windows-1252");
    }

    // The line index on its own: after a change it names the first line whose content may
    // differ, which is where the view repaints from.
    void lineIndexNamesTheFirstStaleLine_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("staleLine");
        QTest::addColumn<int>("lines");
        // Five columns throughout.
        QTest::newRow("append on the last line")
            << QByteArray("ab\r\ncd") << QByteArray("ab\r\ncde") << 1 << 2;
        QTest::newRow("word leaves the full line")
            << QByteArray("aaa b") << QByteArray("aaa bb") << 0 << 2;
        QTest::newRow("delete pulls the word back")
            << QByteArray("aaa bb") << QByteArray("aaa b") << 0 << 1;
        QTest::newRow("long word is cut") << QByteArray("aaaaa") << QByteArray("aaaaab") << 1 << 2;
        QTest::newRow("delete of a line break")
            << QByteArray("ab\r\n") << QByteArray("ab\r") << 0 << 2;
        QTest::newRow("new line after a break")
            << QByteArray("x\r\nab") << QByteArray("x\r\nab\n") << 1 << 3;
    }
    void lineIndexNamesTheFirstStaleLine() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, staleLine);
        QFETCH(int, lines);
        LineIndex index;
        index.rewrap(before, 5);
        // common is the length of the prefix that before and after share. update takes the new
        // text, this first changed offset and the old size.
        qsizetype common = 0;
        while (common < before.size() && common < after.size() && before[common] == after[common])
            ++common;
        QCOMPARE(index.update(after, common, before.size()), staleLine);
        QCOMPARE(index.lineCount(), lines);
        LineIndex fresh;
        fresh.rewrap(after, 5);
        // The updated index must give the same line starts as a fresh wrap of the new text.
        for (int i = 0; i < lines; ++i) QCOMPARE(index.lineStart(i), fresh.lineStart(i));
    }

    void wrapsAtWordsAndCutsLongWords() {
        TranscriptView v;
        QFont f(QStringLiteral("Courier New"));
        f.setPixelSize(20);
        v.setFont(f);
        v.resize(300, 200);
        const int cols = v.columns();
        QByteArray text = QByteArray(cols - 2, 'a') + " bbbb " + QByteArray(cols * 2 + 3, 'c');
        for (char c : text) v.receive(uchar(c));
        v.endReceive();
        // "bbbb" does not fit after the a's and moves to line 2; the c's are cut at the width.
        QCOMPARE(v.lineStart(1), qsizetype(cols - 1));
        QCOMPARE(v.visualLineCount(), 5);
        QCOMPARE(v.text(v.lineStart(2), v.lineStart(3)), QString(cols, QLatin1Char('c')));
    }
};

QTEST_MAIN(TestTranscript)
#include "tst_transcript.moc"
