#include "aboutbox.h"

#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QUrl>

#include "fonts.h"
#include "ui.h"

namespace talvix {
namespace {
QFont sans(int pixelHeight, bool bold = false, bool underline = false) {
    QFont f = designFont(QStringLiteral("MS Sans Serif"), scaled(pixelHeight, 120), bold);
    f.setUnderline(underline);
    return f;
}
}  // namespace

QString TAboutBox::webAddress() { return QStringLiteral(TALVIX_WEB_ADDRESS); }

QUrl TAboutBox::webUrl() {
    const QString a = webAddress();
    return QUrl(a.contains(QLatin1String("://")) ? a : QStringLiteral("https://") + a);
}

QStringList TAboutBox::productLines() {
    return {QStringLiteral("Talvix companion programs for the Talvix device"),
            QString(),
            QStringLiteral("Talvix PC shows the text spelled on the device"),
            QStringLiteral("in very large type and saves the transcript."),
            QString(),
            QStringLiteral("Talvix Vocabulary edits, saves, prints and downloads"),
            QStringLiteral("the device's table of 260 stored phrases."),
            QString(),
            QStringLiteral("Both connect over a Bluetooth serial port."),
            QString(),
            QStringLiteral("Copyright Talvix Software"),
            QStringLiteral("Version 5.00")};
}

TAboutBox::TAboutBox(const LineList& language, Variant variant, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_language(language) {
    const bool viewer = variant == Variant::Viewer;
    auto S = [](int v) { return scaled(v, 120); };
    setObjectName(QStringLiteral("AboutBox"));
    setModal(true);
    setFixedSize(S(viewer ? 535 : 534), S(viewer ? 322 : 310));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(sans(14));
    if (viewer) setWindowTitle(QStringLiteral("   Talvix  About"));

    Panel1 = new TPanel(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(S(34), S(10), S(viewer ? 467 : 469), S(287));

    Label1 = new QLabel(QStringLiteral("Talvix Software"), Panel1);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(S(7), S(7), S(184), S(25));
    Label1->setFont(sans(20, true));

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setGeometry(S(10), S(38), S(viewer ? 447 : 457), S(210));
    QStringList lines = productLines();
    if (viewer) {
        for (int i = 0; i < 14; ++i) lines << QString();
        lines << QStringLiteral(" ");
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    if (viewer) pal.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(pal);
    Memo1->setAccessibleName(QStringLiteral("Product information"));

    Label2 = new QLabel(webAddress(), Panel1);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(S(10), S(256), S(260), S(20));
    Label2->setFont(sans(15, false, true));
    QPalette lp = Label2->palette();
    lp.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    Label2->setPalette(lp);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setFocusPolicy(Qt::StrongFocus);
    Label2->setAccessibleName(QStringLiteral("Maker's web site"));
    Label2->installEventFilter(this);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Label2) {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            Label2Click();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                Label2Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TAboutBox::Label2Click() {
    // Whether a browser could be started is not reported.
    (void)QDesktopServices::openUrl(webUrl());
}

void TAboutBox::paintEvent(QPaintEvent* e) {
    const QString title = kTitlePrefix + langText(m_language, 22);
    if (windowTitle() != title) setWindowTitle(title);
    QDialog::paintEvent(e);
}

}  // namespace talvix
