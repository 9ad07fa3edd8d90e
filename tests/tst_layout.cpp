// Every label, caption and button of both programs shows its whole text with the delivered
// language table. Run once at the screen's own density and once at 120 dots per inch
// (QT_FONT_DPI=120, see CMakeLists.txt).
#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "aboutbox.h"
#include "connectbox.h"
#include "editorwindow.h"
#include "fonts.h"
#include "sharedialog.h"
#include "testutil.h"
#include "texts.h"
#include "ui.h"
#include "viewerdesign.h"
#include "viewerwindow.h"

using namespace talvix;
using talvix::test::Boxes;
using talvix::test::ScratchDir;

namespace {

// What a label shows of its text: an ampersand marks the access key and is not drawn.
QString shownText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    return t;
}

QString where(const QWidget* w) {
    return QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->window()->windowTitle());
}

// Whole texts in every visible label, button, tab and read-only text box of a window, and every
// control inside its parent.
QStringList cutTexts(QWidget* window) {
    QStringList problems;
    const auto inside = [&](QWidget* w) {
        for (QWidget* c = w; c && c != window; c = c->parentWidget())
            if (!c->parentWidget()->rect().contains(c->geometry()))
                problems << QStringLiteral("%1 lies outside its parent").arg(where(c));
    };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty()) continue;
        const QFontMetrics fm(l->font());
        const QString text =
            l->textFormat() == Qt::PlainText && !l->buddy() ? l->text() : shownText(l->text());
        const QRect box = l->contentsRect();
        // One line; or the lines it breaks into where it wraps or has line breaks.
        QSize need(fm.horizontalAdvance(text), fm.height());
        if (l->wordWrap() || text.contains(QLatin1Char('\n')))
            need = fm.boundingRect(QRect(0, 0, l->wordWrap() ? box.width() : 100000, 100000),
                                   l->wordWrap() ? Qt::TextWordWrap : 0, text)
                       .size();
        if (need.width() > box.width() || need.height() > box.height())
            problems << QStringLiteral("label %1: \"%2\" needs %3x%4, has %5x%6")
                            .arg(where(l), text)
                            .arg(need.width())
                            .arg(need.height())
                            .arg(box.width())
                            .arg(box.height());
        inside(l);
        for (QWidget* other : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != l && other->isVisibleTo(window) &&
                other->geometry().intersects(l->geometry()))
                problems << QStringLiteral("label %1 overlaps %2").arg(where(l), where(other));
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || b->text().isEmpty()) continue;
        if (b->width() < b->sizeHint().width())
            problems << QStringLiteral("button %1: \"%2\" needs %3, has %4")
                            .arg(where(b), b->text())
                            .arg(b->sizeHint().width())
                            .arg(b->width());
        inside(b);
    }
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        const QFontMetrics fm(bar->font());
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabRect(i).width() < fm.horizontalAdvance(bar->tabText(i)))
                problems << QStringLiteral("tab %1 of %2 is cut").arg(bar->tabText(i), where(bar));
    }
    // A read-only text box wraps its paragraphs at words: no line may be wider than the box,
    // and the text up to its last word must be in view without scrolling.
    for (QPlainTextEdit* e : window->findChildren<QPlainTextEdit*>()) {
        if (!e->isVisibleTo(window)) continue;
        const int room = e->viewport()->width() - 2 * int(e->document()->documentMargin());
        qreal height = 0, textHeight = 0;
        for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) {
            const QTextLayout* lay = b.layout();
            for (int i = 0; i < lay->lineCount(); ++i)
                if (lay->lineAt(i).naturalTextWidth() > room)
                    problems << QStringLiteral("text box %1: \"%2\" is wider than %3")
                                    .arg(where(e), b.text())
                                    .arg(room);
            height += e->document()->documentLayout()->blockBoundingRect(b).height();
            if (!b.text().trimmed().isEmpty()) textHeight = height;
        }
        if (textHeight > e->viewport()->height())
            problems << QStringLiteral("text box %1: its text is %2 px high, %3 px show")
                            .arg(where(e))
                            .arg(textHeight)
                            .arg(e->viewport()->height());
        inside(e);
    }
    return problems;
}

// Shows a dialog without its modal loop, long enough to paint its language texts.
void showAndPaint(QWidget* w) {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->repaint();
    QCoreApplication::processEvents();
}

// The connection dialog and the About box of a program, each shown and measured.
QStringList dialogProblems(QWidget* connectBox, QWidget* aboutBox) {
    QStringList problems;
    for (QWidget* dialog : {connectBox, aboutBox}) {
        showAndPaint(dialog);
        problems << cutTexts(dialog);
        dialog->hide();
    }
    return problems;
}

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
    void languages() {
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("en") << talvix::test::deliveredLang();
        for (const char* code : {"de", "es", "fr", "it", "nl"})
            QTest::newRow(code) << talvix::test::readFile(
                QStringLiteral(TALVIX_DATA_DIR "/lang/%1.def").arg(QLatin1String(code)));
    }

private slots:
    // In each delivered language.
    void viewerTextsAreWhole_data() { languages(); }
    void viewerTextsAreWhole() {
        QFETCH(QByteArray, lang);
        ScratchDir dir;
        Boxes boxes;
        talvix::test::writeFile("cfg.def",
                                "\r\n/dev/serial/by-id/usb-Talvix_Bluetooth_serial-if00");
        talvix::test::writeFile("Lang.def", lang);
        viewer::TForm1 form;
        showAndPaint(&form);
        QStringList problems = cutTexts(&form);
        problems << dialogProblems(&form.connectBox(), &form.aboutBox());
        // The sharing dialog, with its longest texts.
        viewer::ShareDialog share(&form);
        share.setAddresses({QStringLiteral("http://192.168.100.200:8470/Q2hhbmdlTWVQbGVhc2UxMjM"),
                            QStringLiteral("http://[2001:db8::20]:8470/Q2hhbmdlTWVQbGVhc2UxMjM")});
        share.setReaders(32);
        share.setNote(uiText(Text::SharePortTaken, {QStringLiteral("8470"), QStringLiteral("8471")}));
        showAndPaint(&share);
        problems << cutTexts(&share);
        QCOMPARE(control<QLabel>(form.connectBox(), "Label2")->text(),
                 langText(LineList(lang), 19));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY(boxes.errors.isEmpty());
    }

    void editorTextsAreWhole_data() { languages(); }
    void editorTextsAreWhole() {
        QFETCH(QByteArray, lang);
        ScratchDir dir;
        Boxes boxes;
        talvix::test::writeFile("cfg.def", "\r\nCOM43");
        talvix::test::writeFile("lang.def", lang);
        editor::TForm1 form;
        showAndPaint(&form);
        QStringList problems = cutTexts(&form);
        for (int letter : {0, 22, 25}) {  // the widest keys are W's
            form.letterTabs()->setCurrentIndex(letter);
            problems << cutTexts(&form);
        }
        problems << dialogProblems(&form.connectBox(), &form.aboutBox());
        QCOMPARE(control<QLabel>(form.connectBox(), "Label1")->text(),
                 langText(LineList(lang), 20));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY(boxes.errors.isEmpty());
    }

    // A text longer than any design box: the box grows, and its dialog with it.
    void longLabelTextsGrowTheirBox() {
        ScratchDir dir;
        Boxes boxes;
        talvix::test::writeFile("cfg.def", "\r\n");
        QByteArray lang = talvix::test::deliveredLang();
        lang.replace("Bluetooth Connection", "Verbindung über Bluetooth mit dem Gerät herstellen");
        lang.replace("COM Port", "Serielle Schnittstelle des Geräts");
        talvix::test::writeFile("Lang.def", lang);
        viewer::TForm1 form;
        const int designWidth = TConnectBox(form, viewer::design::kConnectBox).width();
        showAndPaint(&form.connectBox());
        QVERIFY(control<QLabel>(form.connectBox(), "Label2")
                    ->text()
                    .startsWith(QStringLiteral("Verbindung")));
        const QStringList problems = cutTexts(&form.connectBox());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY(form.connectBox().width() > designWidth);
        form.connectBox().hide();
    }

    // The connection dialog and the About box are fixed dialogs with only a close button; the
    // editor's window has a minimise button but cannot be maximised.
    void titleBarButtons() {
        ScratchDir dir;
        Boxes boxes;
        talvix::test::writeFile("cfg.def", "\r\n");
        talvix::test::writeFile("lang.def", talvix::test::deliveredLang());
        viewer::TForm1 viewerForm;
        editor::TForm1 editorForm;
        const Qt::WindowFlags minMax = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        for (QWidget* dialog : QList<QWidget*>{&viewerForm.connectBox(), &viewerForm.aboutBox(),
                                               &editorForm.connectBox(), &editorForm.aboutBox()}) {
            const Qt::WindowFlags f = dialog->windowFlags();
            QVERIFY2(f & Qt::WindowCloseButtonHint, qPrintable(dialog->objectName()));
            QVERIFY2(f & Qt::CustomizeWindowHint, qPrintable(dialog->objectName()));
            QVERIFY2(!(f & minMax), qPrintable(dialog->objectName()));
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        }
        const Qt::WindowFlags f = editorForm.windowFlags();
        QVERIFY((f & Qt::WindowMinimizeButtonHint) && !(f & Qt::WindowMaximizeButtonHint));
    }

    // The design faces, or their stand-ins of the same metrics where they are not installed.
    void designFacesHaveStandIns_data() {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("standIn");
        QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                       << "Liberation Sans";
        QTest::newRow("Microsoft Sans Serif") << "Microsoft Sans Serif"
                                              << "Liberation Sans";
        QTest::newRow("Courier New") << "Courier New"
                                     << "Liberation Mono";
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Liberation Serif";
    }
    void designFacesHaveStandIns() {
        QFETCH(QString, design);
        QFETCH(QString, standIn);
        const QString used = QFontInfo(designFont(design, 16)).family();
        QVERIFY2(used == design || used == standIn, qPrintable(used));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
