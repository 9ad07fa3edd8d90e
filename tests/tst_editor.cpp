// The vocabulary editor through its real window: table and fields, activation, files, close.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "aboutbox.h"
#include "connectbox.h"
#include "dialogdriver.h"
#include "editorwindow.h"
#include "entryedit.h"
#include "filedialogs.h"
#include "testutil.h"
#include "ui.h"

using namespace talvix;
using talvix::test::Boxes;
using talvix::test::readFile;
using talvix::test::ScratchDir;
using talvix::test::writeFile;
using Form = talvix::editor::TForm1;

namespace {
const QByteArray kFresh = QByteArray("\r\n").repeated(260);

void answer(TCustomOpenDialog* dlg, const QString& name) {
    talvix::test::answerFileDialog(dlg, name);
}

// The working folder of a normal start: settings and language table present.
void normalFiles(const QByteArray& cfg = "\r\n") {
    writeFile("cfg.def", cfg);
    writeFile("lang.def", talvix::test::deliveredLang());
}

std::unique_ptr<Form> started() {
    auto f = std::make_unique<Form>();
    f->show();
    return f;
}

void typeInto(Form& f, int k, const QString& text) {
    f.entryField(k)->setFocus();
    f.entryField(k)->selectAll();
    QTest::keyClicks(f.entryField(k), text);
}
}  // namespace

class TestEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setAppTitle(QStringLiteral("Talvix Vocababulary")); }

    void placedAtTheCentreOfTheDesktop() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        auto f = started();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        const QPoint centre = f->screen()->availableGeometry().center();
        QVERIFY2((f->frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window centre %1,%2, desktop centre %3,%4")
                                .arg(f->frameGeometry().center().x())
                                .arg(f->frameGeometry().center().y())
                                .arg(centre.x())
                                .arg(centre.y())));
    }

    void freshStart() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        auto f = started();
        QVERIFY(boxes.errors.isEmpty());
        QCOMPARE(f->letterTabs()->currentIndex(), 0);
        QCOMPARE(f->letterTabs()->count(), 26);
        for (int k = 0; k < 10; ++k) {
            QCOMPARE(f->entryLabel(k)->text(), QStringLiteral("A%1").arg(k));
            QCOMPARE(f->entryField(k)->text(), QString());
            QVERIFY(f->entryField(k)->upperCase());
        }
        QCOMPARE(f->table().lines().text(), kFresh);
        QCOMPARE(f->windowTitle(), kTitlePrefix + QStringLiteral("Vocabulary"));
        QCOMPARE(action(*f, "PrintAll1")->text(), QStringLiteral("Print All"));
        QCOMPARE(control<QLabel>(f->connectBox(), "Label1")->text(), QStringLiteral("COM Port"));
        QCOMPARE(f->table().startPacketDue(), true);
        QCOMPARE(f->table().openedFromFile(), false);
    }

    void typingAndTabs() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        auto f = started();
        f->letterTabs()->setCurrentIndex(2);  // C
        typeInto(*f, 3, QStringLiteral("tea ø"));
        QCOMPARE(f->entryField(3)->text(), QStringLiteral("TEA Ø"));
        f->letterTabs()->setCurrentIndex(3);  // D
        QCOMPARE(f->table().lines().get(23), QByteArray("TEA \xD8"));
        QCOMPARE(f->entryLabel(0)->text(), QStringLiteral("D0"));
        QCOMPARE(f->entryField(3)->text(), QString());
        f->letterTabs()->setCurrentIndex(2);
        QCOMPARE(f->entryField(3)->text(), QStringLiteral("TEA Ø"));
        QVERIFY(!f->entryField(3)->isModified());
        f->letterTabs()->setCurrentIndex(25);
        QCOMPARE(f->entryLabel(9)->text(), QStringLiteral("Z9"));
        // Clearing a field stores an empty entry.
        f->letterTabs()->setCurrentIndex(2);
        f->entryField(3)->setFocus();
        f->entryField(3)->selectAll();
        QTest::keyClick(f->entryField(3), Qt::Key_Delete);
        f->commitAll();
        QCOMPARE(f->table().lines().get(23), QByteArray());
    }

    void fieldLimits() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        auto f = started();
        typeInto(*f, 0, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(f->entryField(0)->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        // A character the device cannot store is refused as it is typed.
        typeInto(*f, 1, QStringLiteral("a"));
        QKeyEvent zhe(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x416)));
        QApplication::sendEvent(f->entryField(1), &zhe);
        QTest::keyClicks(f->entryField(1), "b");
        QCOMPARE(f->entryField(1)->text(), QStringLiteral("AB"));
        // Text from the table is shown whole, even past 20 characters, and in capitals, while
        // the table keeps it as it was until the user changes the field.
        f->table().lines().setText(QByteArray(30, 'x') + "\r\nlower case");
        f->TabControl1Change();
        QCOMPARE(f->entryField(0)->text(), QString(30, QLatin1Char('X')));
        QCOMPARE(f->entryField(1)->text(), QStringLiteral("LOWER CASE"));
        f->commitAll();
        QCOMPARE(f->table().lines().get(1), QByteArray("lower case"));
        f->entryField(1)->setFocus();
        f->entryField(1)->end(false);
        QTest::keyClicks(f->entryField(1), "s");
        f->commitAll();
        QCOMPARE(f->table().lines().get(1), QByteArray("LOWER CASES"));
    }

    // A paste keeps what fits, as a length-limited field does; undo and redo work after
    // lower-case letters were typed (they come out as capitals).
    void pasteAndUndo() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        auto f = started();
        auto* e = f->entryField(2);
        f->table().lines().put(2, "tea");
        f->TabControl1Change();
        e->setFocus();
        e->end(false);
        QTest::keyClicks(e, QStringLiteral(" cup"));
        QCOMPARE(e->text(), QStringLiteral("TEA CUP"));
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("TEA"));
        QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("TEA CUP"));
        QApplication::clipboard()->setText(QStringLiteral(" with milk and two sugars, please"));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("TEA CUP WITH MILK AN"));
        QVERIFY(e->changedByUser());
        // A paste into a selection replaces it; a paste with a character the device cannot
        // store is refused whole.
        e->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("coffee"));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("COFFEE"));
        QApplication::clipboard()->setText(QString(QChar(0x416)));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("COFFEE"));
        f->commitAll();
        QCOMPARE(f->table().lines().get(2), QByteArray("COFFEE"));
    }

    // A paste by a middle click (the X11 selection) or a drop keeps what fits, as Ctrl+V does,
    // at the point where it lands, and marks the field as changed.
    void pasteByEveryWay_data() {
        QTest::addColumn<bool>("middleClick");  // else a drop
        QTest::newRow("drop") << false;
        QTest::newRow("middle click") << true;
    }
    void pasteByEveryWay() {
        QFETCH(bool, middleClick);
        if (middleClick && !QApplication::clipboard()->supportsSelection())
            QSKIP("no selection clipboard here; tst_editor_x11 runs this under X");
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        auto f = started();
        auto* e = f->entryField(4);
        f->table().lines().put(4, "tea");
        f->TabControl1Change();
        const QString thirty = QStringLiteral(" with milk and two sugars, ok?");
        const QPoint end(e->width() - 10, e->height() / 2);  // after the text
        if (middleClick) {
            QApplication::clipboard()->setText(thirty, QClipboard::Selection);
            QTest::mouseClick(e, Qt::MiddleButton, Qt::NoModifier, end);
        } else {
            QMimeData data;
            data.setText(thirty);
            QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e, &enter);  // the drop goes where the drag entered
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(end), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e, &drop);
            QVERIFY(drop.isAccepted());
        }
        QCOMPARE(e->text(), QStringLiteral("TEA WITH MILK AND TW"));
        QVERIFY(e->changedByUser());
        f->commitAll();
        QCOMPARE(f->table().lines().get(4), QByteArray("TEA WITH MILK AND TW"));
        QVERIFY(boxes.errors.isEmpty());
    }

    // Qt's own texts follow the table's language line: the context menu of an entry field and
    // the buttons of a question, in German with the German table; English again with the
    // English one.
    void qtTextsInTheTablesLanguage() {
        ScratchDir dir;
        Boxes boxes;
        writeFile("cfg.def", "\r\n");
        writeFile("lang.def",
                  talvix::test::readFile(QStringLiteral(TALVIX_DATA_DIR "/lang/de.def")));
        auto f = started();
        QVERIFY(boxes.errors.isEmpty());
        auto menuTexts = [&f] {
            std::unique_ptr<QMenu> menu(f->entryField(0)->createStandardContextMenu());
            QStringList texts;
            for (QAction* a : menu->actions()) texts << a->text();
            return texts.join(QLatin1Char('|'));
        };
        auto yesButton = [] {
            QMessageBox box(QMessageBox::Question, QString(), QString(),
                            QMessageBox::Yes | QMessageBox::No);
            return box.button(QMessageBox::Yes)->text();
        };
        QVERIFY2(menuTexts().contains(QStringLiteral("&Kopieren")), qPrintable(menuTexts()));
        QVERIFY2(menuTexts().contains(QStringLiteral("Alles auswählen")), qPrintable(menuTexts()));
        QCOMPARE(yesButton(), QStringLiteral("&Ja"));
        // A new table at the next activation.
        writeFile("lang.def", talvix::test::deliveredLang());
        f->FormActivate();
        QVERIFY2(menuTexts().contains(QStringLiteral("&Copy")), qPrintable(menuTexts()));
        QCOMPARE(yesButton(), QStringLiteral("&Yes"));
    }

    // Text typed while lang.def was missing (no capitals yet) is shown in capitals by the
    // first activation that succeeds, and the table keeps it as typed.
    void activationShowsCapitals() {
        ScratchDir dir;
        Boxes boxes;
        writeFile("cfg.def", "\r\n");
        auto f = started();
        QCOMPARE(boxes.errors, QStringList{"Cannot open file lang.def."});
        typeInto(*f, 0, QStringLiteral("soup"));
        QCOMPARE(f->entryField(0)->text(), QStringLiteral("soup"));
        writeFile("lang.def", talvix::test::deliveredLang());
        f->FormActivate();
        QCOMPARE(f->entryField(0)->text(), QStringLiteral("SOUP"));
        QCOMPARE(f->table().lines().get(0), QByteArray("soup"));
        typeInto(*f, 1, QStringLiteral("bread"));
        QCOMPARE(f->entryField(1)->text(), QStringLiteral("BREAD"));
    }

    // Text typed before the About box opened is still there when the window comes back.
    void activationKeepsTypedText() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        auto f = started();
        typeInto(*f, 4, QStringLiteral("hello"));
        QTimer::singleShot(0, &f->aboutBox(), [&f] { f->aboutBox().close(); });
        action(*f, "About1")->trigger();
        QCOMPARE(f->entryField(4)->text(), QStringLiteral("HELLO"));
        QCOMPARE(f->table().lines().get(4), QByteArray("HELLO"));
    }

    void languageTable_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("missing") << false << QByteArray();
        QTest::newRow("23 lines")
            << true << QByteArray("F\r\nO\r\nS\r\nE\r\nA").append(QByteArray("\r\nx").repeated(18));
    }
    void languageTable() {
        QFETCH(bool, present);
        QFETCH(QByteArray, lang);
        ScratchDir dir;
        Boxes boxes;
        writeFile("cfg.def", "\r\n");
        if (present) writeFile("lang.def", lang);
        auto f = started();
        if (!present) {
            QCOMPARE(boxes.errors, QStringList{"Cannot open file lang.def."});
            QCOMPARE(control<QMenu>(*f, "File1")->title(), QStringLiteral("File"));
            QVERIFY(!f->entryField(0)->upperCase());
        } else {
            QVERIFY(boxes.errors.isEmpty());
            QCOMPARE(control<QMenu>(*f, "File1")->title(), QStringLiteral("F"));
            QCOMPARE(f->windowTitle(), kTitlePrefix);
            QCOMPARE(action(*f, "PrintAll1")->text(), QString());
            QVERIFY(f->entryField(0)->upperCase());
        }
    }

    // Where closing writes the table, in each state that matters.
    void closeWritesTheTable_data() {
        QTest::addColumn<QString>("steps");  // o: open a.tvx, s: save to b.tvx, e: edit A0
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("lastFile");
        QTest::newRow("after start") << "e"
                                     << "temp.tvx"
                                     << "";
        QTest::newRow("after open") << "oe"
                                    << "a.tvx"
                                    << "a.tvx";
        QTest::newRow("after save, no open") << "ese"
                                             << "temp.tvx"
                                             << "b.tvx";
        QTest::newRow("open then save elsewhere") << "ose"
                                                  << "b.tvx"
                                                  << "b.tvx";
    }
    void closeWritesTheTable() {
        QFETCH(QString, steps);
        QFETCH(QString, target);
        QFETCH(QString, lastFile);
        ScratchDir dir;
        Boxes boxes;
        // The viewer's lines: type size, speech, sharing (shared, port, code), colours.
        normalFiles("\r\nCOM43\r\n150\r\n1\r\n1\r\n8471\r\nQ2hhbmdlTWVQbGVhc2UxMjM\r\n2\r\nmore");
        writeFile("a.tvx", "from a\nsecond\n");
        auto f = started();
        int edits = 0;
        for (QChar step : steps) {
            if (step == 'o') {
                answer(&f->openDialog(), "a.tvx");
                action(*f, "Open1")->trigger();
                QCOMPARE(f->entryField(0)->text(), QStringLiteral("FROM A"));
            } else if (step == 's') {
                answer(&f->saveDialog(), "b");  // the default extension is added
                action(*f, "SaveCharacterMap1")->trigger();
            } else {
                typeInto(*f, 0, QStringLiteral("edit%1").arg(++edits));
            }
        }
        QVERIFY(f->close());
        QVERIFY(boxes.errors.isEmpty());
        QCOMPARE(QFileInfo(readFile(target) == "<missing>" ? "" : target).fileName(), target);
        QVERIFY(readFile(target).startsWith("EDIT" + QByteArray::number(edits)));
        const QByteArray cfg = readFile("cfg.def");
        QCOMPARE(QFileInfo(QString::fromLocal8Bit(cfg.left(cfg.indexOf("\r\n")))).fileName(),
                 lastFile);
        QVERIFY(cfg.endsWith("\r\nCOM43\r\n150\r\n1\r\n1\r\n8471\r\nQ2hhbmdlTWVQbGVhc2UxMjM"
                             "\r\n2\r\nmore"));  // kept as they were found
        if (steps == "ese") QVERIFY(readFile("b.tvx").startsWith("EDIT1\r\n"));
    }

    void freshTableIs520Bytes() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        auto f = started();
        answer(&f->saveDialog(), "fresh.tvx");
        action(*f, "SaveCharacterMap1")->trigger();
        QCOMPARE(readFile("fresh.tvx"), kFresh);
        // Files round trip: LF-only reads the same and saves with CR LF; no final break stays.
        writeFile("lf.tvx", "a\nb");
        answer(&f->openDialog(), "lf.tvx");
        action(*f, "Open1")->trigger();
        answer(&f->saveDialog(), "out.tvx");
        action(*f, "SaveCharacterMap1")->trigger();
        QCOMPARE(readFile("out.tvx"), QByteArray("a\r\nb"));
        // A commit past the end of a short table extends it instead of losing the text.
        typeInto(*f, 5, QStringLiteral("six"));
        f->commitAll();
        QCOMPARE(f->table().lines().get(5), QByteArray("SIX"));
        // Open with Cancel changes nothing.
        answer(&f->openDialog(), QString());
        action(*f, "Open1")->trigger();
        QCOMPARE(f->table().lines().get(5), QByteArray("SIX"));
        QVERIFY(boxes.errors.isEmpty());
    }

    void missingSettingsFile() {
        ScratchDir dir;
        Boxes boxes;
        writeFile("lang.def", talvix::test::deliveredLang());
        writeFile("v.tvx", "x\r\n");
        auto f = started();
        QCOMPARE(boxes.errors, QStringList{"Cannot open file cfg.def."});
        QCOMPARE(f->table().startPacketDue(), false);
        answer(&f->openDialog(), "v.tvx");
        action(*f, "Open1")->trigger();
        QCOMPARE(f->table().startPacketDue(), true);
        QTimer::singleShot(0, &f->connectBox(), [&f] {
            control<LimitedEdit>(f->connectBox(), "Edit2")->setText("COM43");
            f->connectBox().close();
        });
        action(*f, "Connect1")->trigger();
        QVERIFY(f->close());
        const QByteArray cfg = readFile("cfg.def");
        QVERIFY(cfg.endsWith("v.tvx\r\nCOM43"));
    }

    void openFailure() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles("old.tvx\r\n");
        auto f = started();
        typeInto(*f, 0, "keep");
        f->commitAll();
        answer(&f->openDialog(), "nothere.tvx");
        action(*f, "Open1")->trigger();
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY(boxes.errors.first().startsWith("Cannot open file "));
        QCOMPARE(f->table().lines().get(0), QByteArray("KEEP"));
        QCOMPARE(f->settingsList().get(0), QByteArray("old.tvx"));
        QCOMPARE(f->table().openedFromFile(), false);
    }

    // A name picked in a dialog is used exactly as picked: a file whose name differs only in
    // letter case is another file and is never read or replaced in its place.
    void pickedNamesAreExact() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        const QByteArray food = "TEA\r\nCAKE\r\n";
        writeFile("food.tvx", food);
        writeFile("drink.tvx", "WATER\r\n");
        auto f = started();
        typeInto(*f, 0, "soup");
        answer(&f->saveDialog(), "FOOD.tvx");
        action(*f, "SaveCharacterMap1")->trigger();
        QVERIFY(boxes.errors.isEmpty());
        QCOMPARE(readFile("food.tvx"), food);
        QVERIFY(readFile("FOOD.tvx").startsWith("SOUP\r\n"));
        QCOMPARE(QFileInfo(QFile::decodeName(f->settingsList().get(0))).fileName(),
                 QStringLiteral("FOOD.tvx"));

        answer(&f->openDialog(), "DRINK.TVX");
        action(*f, "Open1")->trigger();
        const QString picked = f->openDialog().FileName;
        QVERIFY(picked.endsWith("DRINK.TVX"));
        QCOMPARE(boxes.errors, QStringList{QStringLiteral("Cannot open file %1.").arg(picked)});
        QCOMPARE(f->table().lines().get(0), QByteArray("SOUP"));
        QCOMPARE(f->table().openedFromFile(), false);

        // After an Open of FOOD.tvx, every close writes into FOOD.tvx and never food.tvx.
        answer(&f->openDialog(), "FOOD.tvx");
        action(*f, "Open1")->trigger();
        typeInto(*f, 1, "bread");
        QVERIFY(f->close());
        QVERIFY(readFile("FOOD.tvx").startsWith("SOUP\r\nBREAD\r\n"));
        QCOMPARE(readFile("food.tvx"), food);
        QCOMPARE(readFile("drink.tvx"), QByteArray("WATER\r\n"));
    }

    // A close whose writes fail keeps the window open; the next one asks before quitting.
    void failingClose() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        auto f = started();
        QFile::remove("cfg.def");
        QDir().mkdir("cfg.def");  // the settings file cannot be written
        typeInto(*f, 0, "unsaved");
        QStringList asked;
        bool reply = false;
        setQuestionHook([&](const QString& q) {
            asked << q;
            return reply;
        });
        QVERIFY(!f->close());
        QVERIFY(f->isVisible());
        QCOMPARE(boxes.errors, QStringList{"Cannot create file cfg.def."});
        QVERIFY(asked.isEmpty());
        QVERIFY(!f->close());  // asked, and the user stays
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains("temp.tvx"));
        QDir().rmdir("cfg.def");  // the problem is fixed: the next close saves everything
        QVERIFY(f->close());
        QVERIFY(readFile("temp.tvx").startsWith("UNSAVED\r\n"));
        setQuestionHook(nullptr);

        // Still failing, and the user chooses to quit.
        auto g = started();
        QFile::remove("cfg.def");
        QVERIFY(QDir().mkdir("cfg.def"));
        QVERIFY(!g->close());
        reply = true;
        setQuestionHook([&](const QString&) { return reply; });
        QVERIFY(g->close());
        setQuestionHook(nullptr);
    }

    void exitWritesTheOpenedFileAndSettings() {
        ScratchDir dir;
        Boxes boxes;
        normalFiles();
        writeFile("a.tvx", "one\r\n");
        auto f = started();
        answer(&f->openDialog(), "a.tvx");
        action(*f, "Open1")->trigger();
        typeInto(*f, 1, "two");
        action(*f, "Exit1")->trigger();
        QVERIFY(!f->isVisible());
        QCOMPARE(readFile("a.tvx"), QByteArray("one\r\nTWO"));
        QVERIFY(!QFile::exists("temp.tvx"));
        QVERIFY(readFile("cfg.def").endsWith("a.tvx\r\n"));
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
