// Printing the vocabulary: the document's lines, and real pages through Qt's PDF printer,
// read back with pdftotext and pdfinfo.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QtTest>
#include <memory>

#include "editorwindow.h"
#include "entryedit.h"
#include "linelist.h"
#include "printdoc.h"
#include "testutil.h"

using namespace talvix;
using namespace talvix::editor;
using talvix::test::Boxes;
using talvix::test::ScratchDir;

namespace {
// Waits up to 30 seconds and returns only standard output as UTF-8; the exit code and standard
// error are ignored, so a tool that fails yields empty or partial text.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
// The text lines of a PDF, blank ones left out (spacer lines print as blanks).
QStringList pdfLines(const QString& pdf) {
    QStringList out;
    // -layout keeps the printed columns, and "-" sends the text to standard output.
    for (const QString& l : run("pdftotext", {"-layout", pdf, "-"}).split('\n')) {
        // Form feeds mark page breaks in pdftotext output; removing them stops page boundaries
        // from showing up as extra lines.
        const QString t = l.trimmed().remove(QChar('\f'));
        if (!t.isEmpty()) out << t;
    }
    return out;
}
QString pdfInfo(const QString& pdf, const QString& key) {
    for (const QString& l : run("pdfinfo", {pdf}).split('\n'))
        if (l.startsWith(key + ":")) return l.mid(key.size() + 1).trimmed();
    return QString();
}
// Expected printed lines of a document: its lines without the blank spacers.
QStringList printed(const PrintDocument& doc) {
    QStringList out;
    for (const QByteArray& l : doc.lines)
        if (!l.trimmed().isEmpty()) out << QString::fromLatin1(l).trimmed();
    return out;
}

// Members are destroyed in reverse order, so form goes first and the scratch folder it used goes
// last.
struct Editor {
    ScratchDir dir;
    Boxes boxes;
    std::unique_ptr<TForm1> form;
    QString pdf;
    Editor() {
        // Both files are written before TForm1 is created, so they are already in place when it is
        // built.
        talvix::test::writeFile("cfg.def", "\r\n");
        talvix::test::writeFile("lang.def", talvix::test::deliveredLang());
        form = std::make_unique<TForm1>();
        form->show();
        pdf = dir.file("out.pdf");
        // The hook sends every print to a PDF inside the scratch folder instead of a printer; the
        // tests then read that PDF back.
        form->printerSetup = [this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        };
    }
};
}  // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Stops the whole run early, because every page check depends on reading the PDF back as
        // text.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed: tools/setup.sh installs it");
        setAppTitle(QStringLiteral("Talvix Vocababulary"));
    }

    void documents() {
        // Ten fields, one for each digit 0 to 9; only field 7 holds text.
        QList<QByteArray> fields(10);
        fields[7] = "TEA";
        const PrintDocument current = printCurrentDocument(2, fields);
        QCOMPARE(current.pointSize, 24);
        // 22 lines are a title and a spacer followed by ten entries, each with a spacer after it,
        // so C7 sits at 2 + 7 × 2 = 16 and the last spacer at 21.
        QCOMPARE(current.lines.size(), 22);
        // Title and entry lines end in two spaces, so an entry reads as key, two spaces, text, as
        // in "C7  TEA".
        QCOMPARE(current.lines[0], QByteArray("Talvix  "));
        QCOMPARE(current.lines[1], QByteArray("    "));
        QCOMPARE(current.lines[2], QByteArray("C0  "));
        QCOMPARE(current.lines[16], QByteArray("C7  TEA"));
        QCOMPARE(current.lines[21], QByteArray("    "));

        LineList table(QByteArray("\r\n").repeated(260));
        PrintDocument all = printAllDocument(table);
        // Empty entries are left out of print all, so an all-empty table prints only the title and
        // the spacer, at 12 points.
        QCOMPARE(all.pointSize, 12);
        QCOMPARE(all.lines, (QList<QByteArray>{"Talvix  ", "    "}));
        table.put(259, "LAST");
        table.put(3, "A3 TEXT");
        all = printAllDocument(table);
        // Index 3 prints as A3, and index 259 prints as Z9 (259 / 10 = 25 gives Z, 259 % 10 = 9);
        // entries appear in index order.
        QCOMPARE(all.lines, (QList<QByteArray>{"Talvix  ", "    ", "A3  A3 TEXT", "Z9  LAST"}));
    }

    void printCurrentAsTheFieldsStand() {
        Editor e;
        e.form->letterTabs()->setCurrentIndex(2);
        e.form->entryField(7)->setFocus();
        QTest::keyClicks(e.form->entryField(7), "tea ");  // typed, not committed
        // The ø goes in as a key event that carries only text and no key code; the print shows it
        // as Ø.
        QKeyEvent oslash(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xF8)));
        QApplication::sendEvent(e.form->entryField(7), &oslash);
        action(*e.form, "PrintCurrent1")->trigger();
        QVERIFY(e.boxes.errors.isEmpty());
        QStringList expected{"Talvix"};
        for (int d = 0; d < 10; ++d)
            expected << (d == 7 ? QStringLiteral("C7 TEA Ø") : QStringLiteral("C%1").arg(d));
        QStringList got = pdfLines(e.pdf);
        // simplified() folds the two-space separator and the layout padding into single spaces.
        for (QString& l : got) l = l.simplified();
        QCOMPARE(got, expected);
        QCOMPARE(pdfInfo(e.pdf, "Pages"), QStringLiteral("1"));
        QCOMPARE(pdfInfo(e.pdf, "Title"), e.form->windowTitle().trimmed());
        // Passes if pdfinfo says portrait, or if the width, the first number of "W x H", is
        // smaller than the height, the third word.
        QVERIFY(pdfInfo(e.pdf, "Page size").contains("portrait") ||
                pdfInfo(e.pdf, "Page size").split(' ').value(0).toDouble() <
                    pdfInfo(e.pdf, "Page size").split(' ').value(2).toDouble());
        // Printing the current tab uses the typed text but does not write it into the table.
        QCOMPARE(e.form->table().lines().get(27), QByteArray());  // printing committed nothing
    }

    void printAll_data() {
        QTest::addColumn<QList<int>>("filled");
        QTest::addColumn<bool>("severalPages");
        QList<int> all;
        for (int s = 0; s < 260; ++s) all << s;
        QTest::newRow("empty table") << QList<int>{} << false;
        QTest::newRow("only Z9") << QList<int>{259} << false;
        QTest::newRow("full table") << all << true;
    }
    void printAll() {
        QFETCH(QList<int>, filled);
        QFETCH(bool, severalPages);
        Editor e;
        for (int s : filled) e.form->table().lines().put(s, "ENTRY " + QByteArray::number(s));
        action(*e.form, "PrintAll1")->trigger();
        QVERIFY(e.boxes.errors.isEmpty());
        QStringList got = pdfLines(e.pdf);
        for (QString& l : got) l = l.simplified();
        QStringList expected;
        for (const QString& l : printed(e.form->printedDocument())) expected << l.simplified();
        QCOMPARE(got, expected);  // nothing else: no page numbers, headers or footers
        // The PDF holds one title line plus one line for each filled entry, and nothing more.
        QCOMPARE(got.size(), 1 + filled.size());
        const int pages = pdfInfo(e.pdf, "Pages").toInt();
        QVERIFY(severalPages ? pages > 1 : pages == 1);
    }

    void printAllCommitsFirst() {
        Editor e;
        e.form->entryField(0)->setFocus();
        QTest::keyClicks(e.form->entryField(0), "hello");
        action(*e.form, "PrintAll1")->trigger();
        QCOMPARE(e.form->table().lines().get(0), QByteArray("HELLO"));
        QVERIFY(pdfLines(e.pdf).join('|').contains("A0 HELLO"));
    }

    // No printer to be had: a clear message, nothing printed, the table as it was. (The print
    // system is pointed at a server that does not exist, so nothing reaches a real printer.)
    void noPrinter() {
        Editor e;
        // Without the hook the real print system is used; the two variables below point it at a
        // server and a printer that do not exist.
        e.form->printerSetup = nullptr;
        e.form->table().lines().put(0, "KEEP");
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        qputenv("PRINTER", "talvix-no-such-printer");
        action(*e.form, "PrintCurrent1")->trigger();
        // The variables are removed right after the trigger so they do not affect the following
        // tests.
        qunsetenv("CUPS_SERVER");
        qunsetenv("PRINTER");
        QCOMPARE(e.boxes.errors.size(), 1);
        QVERIFY2(e.boxes.errors.first().contains("printer"), qPrintable(e.boxes.errors.first()));
        QCOMPARE(e.form->table().lines().get(0), QByteArray("KEEP"));
    }

    void printingFails() {
        Editor e;
        e.form->table().lines().put(0, "KEEP");
        e.form->printerSetup = [](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName("/nonexistent-folder/out.pdf");
        };
        action(*e.form, "PrintAll1")->trigger();
        // A PDF that cannot be written is reported once, naming the output path, and the table is
        // left unchanged.
        QCOMPARE(e.boxes.errors, QStringList{"Printing on /nonexistent-folder/out.pdf failed."});
        QCOMPARE(e.form->table().lines().get(0), QByteArray("KEEP"));
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
