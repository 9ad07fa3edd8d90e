/*
 * Builds the modal About dialog from a design measured at 120 dots per inch: a sunken panel
 * holding the heading, a read-only product text and an underlined web address. The constructor
 * lays out the widgets, then applyTexts fills them from the language table and UI texts. The
 * address label is driven through the dialog's event filter, which turns a left click or an
 * activation key into Label2Click and the browser.
 */
#include "aboutbox.h"

#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QUrl>

#include "fonts.h"
#include "langlines.h"
#include "texts.h"
#include "ui.h"

namespace talvix {
namespace {
// Makes a scaled font from a design pixel height with bold and underline flags; S scales any other
// design measure the same way.
QFont sans(int pixelHeight, bool bold = false, bool underline = false) {
    QFont f = designFont(QStringLiteral("MS Sans Serif"), scaled(pixelHeight, 120), bold);
    f.setUnderline(underline);
    return f;
}
int S(int v) { return scaled(v, 120); }
}  // namespace

QString TAboutBox::webAddress() { return QStringLiteral(TALVIX_WEB_ADDRESS); }

QUrl TAboutBox::webUrl() {
    const QString a = webAddress();
    return QUrl(a.contains(QLatin1String("://")) ? a : QStringLiteral("https://") + a);
}

// Keeps major and minor, padding the minor to two digits: 5.1 gives 5.01, 5.12.3 gives 5.12, and a
// bare 5 gives 5.00.
QString TAboutBox::versionNumber(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    const QString minor = parts.value(1, QStringLiteral("0")).rightJustified(2, QLatin1Char('0'));
    return parts.value(0) + QLatin1Char('.') + minor;
}

TAboutBox::TAboutBox(const LineList& language, const Options& options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_options(options) {
    setObjectName(QStringLiteral("AboutBox"));
    setModal(true);
    setFixedSize(S(options.size.width()), S(options.size.height()));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(sans(14));

    // Panel1 must exist before the builders below, which place their widgets in it; applyTexts
    // runs last because it fills those widgets.
    Panel1 = new TPanel(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(S(34), S(10), S(options.panelWidth), S(287));

    Label1 = new QLabel(Panel1);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(S(7), S(7), S(184), S(25));
    Label1->setFont(sans(20, true));

    buildProductText();
    buildWebAddress();
    applyTexts(language);
}

void TAboutBox::buildProductText() {
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setGeometry(S(10), S(38), S(m_options.memoWidth), S(210));
    QPalette pal = Memo1->palette();
    // The text area takes the dialog's button colour as its base so it blends into the panel.
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    if (m_options.blackText) pal.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(pal);
}

QString TAboutBox::productInformation() const {
    const QString paragraph = QStringLiteral("\n\n");
    QString text = uiText(Text::AboutPurpose) + paragraph + uiText(Text::AboutViewer) + paragraph +
                   uiText(Text::AboutEditor) + paragraph + uiText(Text::AboutConnection) +
                   paragraph + uiText(Text::AboutCopyright) + QLatin1Char('\n') +
                   uiText(Text::AboutVersion, {versionNumber(m_options.version)});
    // Appends trailingLines + 1 newlines and a space; with 2, the version line is followed by two
    // empty lines and a line holding one space.
    if (m_options.trailingLines > 0)
        text += QString(m_options.trailingLines + 1, QLatin1Char('\n')) + QLatin1Char(' ');
    return text;
}

void TAboutBox::buildWebAddress() {
    Label2 = new QLabel(webAddress(), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(S(10), S(256), S(260), S(20));
    Label2->setFont(sans(15, false, true));
    QPalette lp = Label2->palette();
    // Highlight colour, underline and hand cursor mark the label as a link; strong focus lets the
    // keyboard reach it so the event filter also sees key presses.
    lp.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    Label2->setPalette(lp);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setFocusPolicy(Qt::StrongFocus);
    Label2->installEventFilter(this);
}

void TAboutBox::applyTexts(const LineList& lang) {
    setWindowTitle(kTitlePrefix + langText(lang, langline::AboutTitle));
    Label1->setText(uiText(Text::AboutHeading));
    Memo1->setPlainText(productInformation());
    Memo1->setAccessibleName(uiText(Text::ProductInformationName));
    Label2->setAccessibleName(uiText(Text::WebSiteName));
}

QString TAboutBox::productText() const { return Memo1->toPlainText(); }

bool TAboutBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Label2) {
        const bool clicked = e->type() == QEvent::MouseButtonRelease &&
                             static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        const bool pressed =
            e->type() == QEvent::KeyPress && isActivationKey(static_cast<QKeyEvent*>(e));
        // The click or key is consumed here; every other event, including those of other objects,
        // goes on to QDialog.
        if (clicked || pressed) {
            Label2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TAboutBox::Label2Click() {
    // Whether a browser could be started is not reported.
    (void)QDesktopServices::openUrl(webUrl());
}

}  // namespace talvix
