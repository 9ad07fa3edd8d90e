// The captioned open and save dialogs, driven offscreen.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "filedialogs.h"
#include "testutil.h"

using namespace talvix;
using talvix::test::ScratchDir;

namespace {
// Looks up the dialog's child named "buttonBox" and returns the first of its buttons that has the
// given role, or null when none has it.
QAbstractButton* button(QFileDialog* d, QDialogButtonBox::ButtonRole role) {
    auto* box = d->findChild<QDialogButtonBox*>("buttonBox");
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == role) return b;
    return nullptr;
}
QString labelText(QFileDialog* d, const char* name) {
    auto* l = d->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
}
// isHidden reports only whether this widget itself was hidden, so the answer depends on the
// dialog's options and not on whether the window is on screen yet.
bool shown(QFileDialog* d, const char* name) {
    auto* w = d->findChild<QWidget*>(name);
    return w && !w->isHidden();
}

// What the dialog showed, and how the test answers it.
struct Seen {
    // Texts read from the running dialog: button captions, the three label texts, window title and
    // name filters.
    QString ok, cancel, fileName, fileType, lookIn, title;
    QString okAfterTyping;     // the OK button's caption once a name is typed
    bool plainLabels = false;  // the three labels show their texts as plain text
    QStringList filters;
    bool okShown = false, cancelShown = false, lookInShown = false, fileNameShown = false,
         fileTypeShown = false;
};

// Hooks the dialog's shown signal, then runs Execute, which blocks until the queued lambda below
// cancels or accepts. A null typeName cancels; any other name is typed into the name field and
// accepted. The result of Execute goes to *result.
Seen runDialog(TCustomOpenDialog& dlg, const QString& typeName, bool* result) {
    Seen seen;
    auto conn = QObject::connect(&dlg, &TCustomOpenDialog::shown, [&](QFileDialog* d) {
        // The zero-delay timer lets the dialog finish its own setup and enter its loop before the
        // controls are read; parenting the timer to d drops it if d goes away first.
        QTimer::singleShot(0, d, [&seen, d, typeName] {
            seen.ok = button(d, QDialogButtonBox::AcceptRole)->text();
            seen.cancel = button(d, QDialogButtonBox::RejectRole)->text();
            seen.fileName = labelText(d, "fileNameLabel");
            seen.fileType = labelText(d, "fileTypeLabel");
            seen.lookIn = labelText(d, "lookInLabel");
            seen.title = d->windowTitle();
            seen.filters = d->nameFilters();
            seen.okShown = !button(d, QDialogButtonBox::AcceptRole)->isHidden();
            seen.cancelShown = !button(d, QDialogButtonBox::RejectRole)->isHidden();
            seen.lookInShown = shown(d, "lookInCombo") && shown(d, "lookInLabel");
            seen.fileNameShown = shown(d, "fileNameEdit") && shown(d, "fileNameLabel");
            seen.fileTypeShown = shown(d, "fileTypeCombo") && shown(d, "fileTypeLabel");
            // Starts true and is ANDed with each label's format, so a single rich-text label makes
            // it false.
            seen.plainLabels = true;
            for (const char* name : {"fileNameLabel", "fileTypeLabel", "lookInLabel"})
                seen.plainLabels &= d->findChild<QLabel*>(name)->textFormat() == Qt::PlainText;
            if (typeName.isNull()) {
                d->reject();
            } else {
                d->findChild<QLineEdit*>("fileNameEdit")->setText(typeName);
                // Read after the name is typed, because that is when the accept button's caption
                // could be changed under the set OKText.
                seen.okAfterTyping = button(d, QDialogButtonBox::AcceptRole)->text();
                QMetaObject::invokeMethod(d, "accept");
            }
        });
    });
    *result = dlg.Execute();
    // Without this, a later Execute on the same dialog would run this handler again with
    // references to the finished call's locals.
    QObject::disconnect(conn);
    return seen;
}
}  // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
private slots:
    // Each "description|patterns" pair becomes one Qt filter, with semicolons between patterns
    // turned into spaces. A description that already ends in parentheses is kept as it is: "Text
    // (*.txt)|*.txt" gives "Text (*.txt)". An empty string gives no filters.
    void filters_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QStringList>("out");
        QTest::newRow("vocabulary") << "Talvix|*.tvx;*.TVX" << QStringList{"Talvix (*.tvx *.TVX)"};
        QTest::newRow("text") << "Text (*.txt)|*.txt" << QStringList{"Text (*.txt)"};
        QTest::newRow("two") << "A|*.a|B|*.b;*.c" << QStringList{"A (*.a)", "B (*.b *.c)"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void filters() {
        QFETCH(QString, in);
        QFETCH(QStringList, out);
        QCOMPARE(qtFilters(in), out);
    }

    // Defaults before any property is set: the OK caption comes from the dialog kind, and a save
    // dialog starts with every enhanced option.
    void constructorTexts() {
        TCustomOpenDialog open(nullptr);
        TCustomSaveDialog save(nullptr);
        QCOMPARE(open.OKText, QStringLiteral("&Open"));
        QCOMPARE(save.OKText, QStringLiteral("&Save"));
        QCOMPARE(save.EnhancedOptions, kAllEnhancedOptions);
    }

    // Texts on the controls at every showing: the second showing carries a changed OK text.
    void textsOnEveryShowing() {
        ScratchDir dir;
        TCustomSaveDialog dlg(nullptr);
        dlg.Filter = QStringLiteral("Talvix|*.tvx;*.TVX");
        dlg.DefaultExt = QStringLiteral("tvx");
        dlg.CancelText = QStringLiteral("Abbrechen");
        dlg.FileNameText = QStringLiteral("Datei&name");
        dlg.FileTypeText = QStringLiteral("Datei&typ");
        dlg.DriveText = QStringLiteral("Suchen &in");
        dlg.Title = QStringLiteral("Speichern");
        bool ok = false;
        Seen first = runDialog(dlg, QString(), &ok);
        QVERIFY(!ok);
        QCOMPARE(first.ok, QStringLiteral("&Save"));
        QCOMPARE(first.cancel, QStringLiteral("Abbrechen"));
        QCOMPARE(first.fileName, QStringLiteral("Datei&name"));
        QCOMPARE(first.fileType, QStringLiteral("Datei&typ"));
        QCOMPARE(first.lookIn, QStringLiteral("Suchen &in"));
        QCOMPARE(first.title, QStringLiteral("Speichern"));
        QCOMPARE(first.filters, QStringList{"Talvix (*.tvx *.TVX)"});
        QVERIFY(first.okShown && first.cancelShown && first.lookInShown && first.fileNameShown &&
                first.fileTypeShown);
        // Properties changed between showings must reach the controls again. An emptied
        // FileNameText must give an empty label rather than keep the earlier text.
        dlg.OKText = QStringLiteral("&Sichern");
        dlg.FileNameText = QString();
        Seen second = runDialog(dlg, QString(), &ok);
        QCOMPARE(second.ok, QStringLiteral("&Sichern"));
        QCOMPARE(second.fileName, QString());
    }

    // The OK caption stays as set, an empty one too, while a name is typed; the labels take
    // their texts as plain text, markup and all.
    void okCaptionStaysAndLabelsArePlain_data() {
        QTest::addColumn<QString>("okText");
        QTest::newRow("empty") << QString();
        QTest::newRow("own caption") << QStringLiteral("&Sichern");
    }
    void okCaptionStaysAndLabelsArePlain() {
        QFETCH(QString, okText);
        ScratchDir dir;
        TCustomSaveDialog dlg(nullptr);
        dlg.Filter = QStringLiteral("Text (*.txt)|*.txt");
        dlg.OKText = okText;
        dlg.FileNameText = QStringLiteral("<b>File</b> &name");
        bool ok = false;
        const Seen seen = runDialog(dlg, QStringLiteral("notes"), &ok);
        QVERIFY(ok);
        QCOMPARE(seen.ok, okText);
        QCOMPARE(seen.okAfterTyping, okText);
        QCOMPARE(seen.fileName, QStringLiteral("<b>File</b> &name"));
        QVERIFY(seen.plainLabels);
    }

    void hiddenControls_data() {
        QTest::addColumn<int>("options");
        // "no buttons" leaves out ofOKButton and ofCancelButton, so both buttons must be hidden
        // while the other three controls show.
        QTest::newRow("no file type") << int(kAllEnhancedOptions & ~ofFileType);
        QTest::newRow("none") << 0;
        QTest::newRow("no buttons") << int(ofDrive | ofFileName | ofFileType);
    }
    void hiddenControls() {
        QFETCH(int, options);
        ScratchDir dir;
        TCustomOpenDialog dlg(nullptr);
        dlg.EnhancedOptions = options;
        dlg.FileTypeText = QStringLiteral("Kind");
        bool ok = false;
        Seen s = runDialog(dlg, QString(), &ok);
        QCOMPARE(s.okShown, bool(options & ofOKButton));
        QCOMPARE(s.cancelShown, bool(options & ofCancelButton));
        QCOMPARE(s.lookInShown, bool(options & ofDrive));
        QCOMPARE(s.fileNameShown, bool(options & ofFileName));
        QCOMPARE(s.fileTypeShown, bool(options & ofFileType));
        // Hidden or not, every text is written.
        QCOMPARE(s.fileType, QStringLiteral("Kind"));
        QCOMPARE(s.ok, QStringLiteral("&Open"));
    }

    // Typing "notes" with DefaultExt "txt" must give notes.txt in the scratch folder. The folder
    // is compared through its canonical path because dir.path() may reach it through a symbolic
    // link.
    void defaultExtensionAndRememberedName() {
        ScratchDir dir;
        TCustomSaveDialog dlg(nullptr);
        dlg.DefaultExt = QStringLiteral("txt");
        dlg.Filter = QStringLiteral("Text (*.txt)|*.txt");
        bool ok = false;
        runDialog(dlg, QStringLiteral("notes"), &ok);
        QVERIFY(ok);
        QCOMPARE(QFileInfo(dlg.FileName).fileName(), QStringLiteral("notes.txt"));
        QCOMPARE(QFileInfo(dlg.FileName).absolutePath(), QFileInfo(dir.path()).canonicalFilePath());
        // Offered again next time; cancelling keeps it.
        QString offered;
        // A second showing that only reads what the name field offers, then cancels.
        auto conn = connect(&dlg, &TCustomOpenDialog::shown, [&](QFileDialog* d) {
            QTimer::singleShot(0, d, [&offered, d] {
                offered = d->findChild<QLineEdit*>("fileNameEdit")->text();
                d->reject();
            });
        });
        // Cancelling makes Execute return false but leaves FileName as the name chosen before.
        QVERIFY(!dlg.Execute());
        disconnect(conn);
        QCOMPARE(offered, QStringLiteral("notes.txt"));
        QCOMPARE(QFileInfo(dlg.FileName).fileName(), QStringLiteral("notes.txt"));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
