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

QString TAboutBox::versionLine(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    const QString minor = parts.value(1, QStringLiteral("0")).rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("Version %1.%2").arg(parts.value(0), minor);
}

TAboutBox::TAboutBox(const LineList& language, const Options& options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setModal(true);
    setFixedSize(S(options.size.width()), S(options.size.height()));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(sans(14));

    Panel1 = new TPanel(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(S(34), S(10), S(options.panelWidth), S(287));

    Label1 = new QLabel(uiText(Text::AboutHeading), Panel1);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(S(7), S(7), S(184), S(25));
    Label1->setFont(sans(20, true));

    buildProductText(options);
    buildWebAddress();
    applyTexts(language);
}

void TAboutBox::buildProductText(const Options& options) {
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setGeometry(S(10), S(38), S(options.memoWidth), S(210));
    QString text = uiText(Text::AboutProduct) + QLatin1Char('\n') + versionLine(options.version);
    if (options.trailingLines > 0)
        text += QString(options.trailingLines + 1, QLatin1Char('\n')) + QLatin1Char(' ');
    Memo1->setPlainText(text);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    if (options.blackText) pal.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(pal);
    Memo1->setAccessibleName(uiText(Text::ProductInformationName));
}

void TAboutBox::buildWebAddress() {
    Label2 = new QLabel(webAddress(), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(S(10), S(256), S(260), S(20));
    Label2->setFont(sans(15, false, true));
    QPalette lp = Label2->palette();
    lp.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    Label2->setPalette(lp);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setFocusPolicy(Qt::StrongFocus);
    Label2->setAccessibleName(uiText(Text::WebSiteName));
    Label2->installEventFilter(this);
}

void TAboutBox::applyTexts(const LineList& lang) {
    setWindowTitle(kTitlePrefix + langText(lang, langline::AboutTitle));
}

QString TAboutBox::productText() const { return Memo1->toPlainText(); }

bool TAboutBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Label2) {
        const bool clicked = e->type() == QEvent::MouseButtonRelease &&
                             static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        const bool pressed =
            e->type() == QEvent::KeyPress && isActivationKey(static_cast<QKeyEvent*>(e));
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
