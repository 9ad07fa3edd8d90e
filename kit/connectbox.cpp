/*
 * Builds the port connection dialog: a panel with a port label, a port-name field with completion
 * and a heading, and a connect picture that lights up under the pointer. The host supplies the
 * language and settings tables and the serial port. Clicking the picture reopens the host's port
 * under the typed name and closes the dialog when that succeeds. done() first stores a changed
 * name in the settings, writing cfg.def where the program saves settings.
 */
#include "connectbox.h"

#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSerialPortInfo>
#include <QStringListModel>

#include "comport.h"
#include "errors.h"
#include "fonts.h"
#include "langlines.h"
#include "limitededit.h"
#include "pictures.h"
#include "settingslines.h"
#include "text8bit.h"
#include "texts.h"
#include "ui.h"

namespace talvix {
namespace {

// The dialog's bold face at a design height, passed through scaled() with the layout's dpi.
QFont boldSans(int pixelHeight, int dpi) {
    return designFont(QStringLiteral("MS Sans Serif"), scaled(pixelHeight, dpi), true);
}

// Ports the system knows, offered while typing.
QStringList knownPorts() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names << info.portName();
#ifndef Q_OS_WIN
        // Outside Windows the device path is offered as well, so typing either ttyUSB0 or
        // /dev/ttyUSB0 completes.
        if (info.systemLocation() != info.portName()) names << info.systemLocation();
#endif
    }
    names.removeDuplicates();
    return names;
}

}  // namespace

// Windows port names get at most five typed characters; elsewhere a name may be a full device
// path, so 64 are allowed.
int TConnectBox::maxPortNameLength() {
#ifdef Q_OS_WIN
    return 5;
#else
    return 64;
#endif
}

TConnectBox::TConnectBox(ConnectHost& host, const Options& options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_host(host),
      m_options(options) {
    const Layout& L = options.layout;
#ifdef Q_OS_WIN
    const int extra = 0;
#else
    const int extra = L.extraWidth;
#endif
    setObjectName(QStringLiteral("ConnectBox"));
    setModal(true);
    // Tracking delivers moves with no button held, which mouseMoveEvent needs to turn the
    // picture's highlight off once the pointer leaves it.
    setMouseTracking(true);
    setFixedSize(scaled(L.clientW + extra, L.dpi), scaled(L.clientH, L.dpi));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // Order matters: the field and labels are children of Panel1, and the labels' buddy and growth
    // read Edit2's geometry.
    buildPanel(L, extra);
    buildPortField(L, extra);
    buildLabels(L, extra);
    buildPicture(L, extra);
    applyOwnTexts();
    setWindowTitle(kTitlePrefix + langText(m_host.languageList(), langline::ConnectTitle));

    // FormCreate: the remembered port name.
    const QByteArray remembered = m_host.settingsList().get(cfgline::Port);
    // An empty setting leaves the field empty; otherwise the stored bytes are decoded from
    // CP-1252, the encoding FormClose writes back.
    if (!remembered.isEmpty()) Edit2->setProgramText(fromCp1252(remembered));
}

TConnectBox::~TConnectBox() = default;

void TConnectBox::buildPanel(const Layout& L, int extra) {
    auto S = [&L](int v) { return scaled(v, L.dpi); };
    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(S(L.panel.x()), S(L.panel.y()), S(L.panel.width() + extra),
                        S(L.panel.height()));
}

void TConnectBox::buildPortField(const Layout& L, int extra) {
    auto S = [&L](int v) { return scaled(v, L.dpi); };
    // Typing is limited; a longer remembered name is shown whole and kept as it is.
    Edit2 = new LimitedEdit(maxPortNameLength(), Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // With extra width the field ends 12 design pixels short of the widened panel's right edge:
    // panel 200, extra 100 and field at x 80 give 200 + 100 - 80 - 12 = 208 before scaling.
    Edit2->setGeometry(S(L.edit2.x()), S(L.edit2.y()),
                       extra ? S(L.panel.width() + extra - L.edit2.x() - 12) : S(L.edit2.width()),
                       S(L.edit2.height()));
    Edit2->setFont(boldSans(L.editFont, L.dpi));
    auto* completer = new QCompleter(knownPorts(), Edit2);
    // Completion ignores case, so typing com3 offers COM3.
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    Edit2->setCompleter(completer);
}

void TConnectBox::buildLabels(const Layout& L, int extra) {
    auto S = [&L](int v) { return scaled(v, L.dpi); };
    Label1 = new QLabel(QStringLiteral("COM Port"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(S(L.label1.x()), S(L.label1.y()), S(L.label1.width()),
                        S(L.label1.height()));
    Label1->setFont(boldSans(L.label1Font, L.dpi));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setBuddy(Edit2);

    Label2 = new QLabel(QStringLiteral("Bluetooth Connection"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Shifting by half the extra width keeps the heading's offset from the widened panel's centre.
    Label2->setGeometry(S(L.label2.x() + extra / 2), S(L.label2.y()), S(L.label2.width()),
                        S(L.label2.height()));
    Label2->setFont(boldSans(L.label2Font, L.dpi));
    Label2->setTextFormat(Qt::PlainText);
    setLabelTexts(Label2->text(), Label1->text());  // the design texts, whole
}

void TConnectBox::buildPicture(const Layout& L, int extra) {
    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(scaled(L.image1.x() + extra / 2, L.dpi), scaled(L.image1.y(), L.dpi), 58,
                        54);
    Image1->setPicture(connectPicture(false));
    m_hover = std::make_unique<HoverPictures>(Image1, QStringLiteral("con1.bmp"),
                                              QStringLiteral("con2.bmp"), m_options.pictures);
    // Both handlers run inside guarded(), so a failure ends in the error box instead of Qt's event
    // dispatch.
    connect(Image1, &TImage::clicked, this, [this] { guarded([this] { Image1Click(); }); });
    connect(Image1, &TImage::mouseMoved, this, [this] { guarded([this] { Image1MouseMove(); }); });
}

void TConnectBox::applyOwnTexts() {
    Edit2->setToolTip(uiText(Text::PortFieldTip));
    Edit2->setAccessibleName(uiText(Text::PortFieldName));
    Image1->setAccessibleName(uiText(Text::ConnectPictureName));
    Image1->setAccessibleDescription(uiText(Text::ConnectPictureDescription));
    Image1->setToolTip(uiText(Text::ConnectPictureName));
}

void TConnectBox::applyTexts(const LineList& lang) {
    applyOwnTexts();
    setWindowTitle(kTitlePrefix + langText(lang, langline::ConnectTitle));
    setLabelTexts(langText(lang, langline::ConnectHeading),
                  langText(lang, langline::ConnectPortLabel));
}

void TConnectBox::setLabelTexts(const QString& heading, const QString& portLabel) {
    setLabelText(Label2, heading);
    setLabelText(Label1, portLabel);
    // A text wider than its design box widens the box, moves the port field to its right when
    // the port label reaches it, and widens the panel and the dialog with them.
    const int gap = Edit2->height() / 3;
    // Example: field height 21 gives gap 7; a port label ending at x 90 with the field at 95
    // reaches it (90 + 7 >= 95), so the field moves to 98.
    if (Label1->geometry().right() + gap >= Edit2->x())
        Edit2->move(Label1->geometry().right() + 1 + gap, Edit2->y());
    int right = 0;
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Edit2)})
        right = qMax(right, w->geometry().right() + 1);
    const int margin = Panel1->frameWidth() + 4;
    // The panel and the dialog grow by the same amount and never shrink, so a shorter text later
    // leaves them at their larger size.
    if (right + margin > Panel1->width()) {
        const int grow = right + margin - Panel1->width();
        Panel1->resize(Panel1->width() + grow, Panel1->height());
        setFixedSize(width() + grow, height());
    }
}

void TConnectBox::Image1Click() {
    QString message;
    const QString name = Edit2->text();
    // An empty field does nothing: the port is untouched and the dialog stays open.
    if (name.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor comes back whatever happens below.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    ComPort& port = m_host.comPort();
    // The port is closed first because a new name takes effect only at the next open.
    port.setConnected(false);
    port.setPort(name);
    // Only EComPort is caught here; any other failure leaves through guarded() after the cursor is
    // restored, with the dialog still open.
    try {
        port.setConnected(true);
    } catch (const EComPort&) {
        message = uiText(Text::ComPortNotAvailable);
        showMessage(this, message);
    }
    // message is filled only after a failed open, so success alone closes the dialog and a failure
    // leaves it open for another name.
    if (message.isEmpty()) close();
}

bool TConnectBox::FormClose() {
    LineList& settings = m_host.settingsList();
    const QByteArray typed = toCp1252(Edit2->text());
    // The name is compared in its stored encoding; an unchanged name writes nothing and clears any
    // earlier failed close.
    if (typed == settings.get(cfgline::Port)) {
        m_closeFailed = false;
        return true;
    }
    settings.put(cfgline::Port, typed);
    if (!m_options.savesSettings) return true;
    try {
        settings.saveToFile(QStringLiteral("cfg.def"), Lookup::OwnFile);
    } catch (const Error& e) {
        showError(e.message());
        // A second close that fails in the same way goes ahead: the name stays in memory and the
        // user is not trapped in the dialog.
        if (m_closeFailed) {
            m_closeFailed = false;
            return true;
        }
        m_closeFailed = true;
        return false;
    }
    m_closeFailed = false;
    return true;
}

void TConnectBox::done(int result) {
    bool ok = true;
    // If FormClose throws, ok keeps its initial true, so the dialog ends after the error box.
    guarded([&] { ok = FormClose(); });
    if (ok) QDialog::done(result);
}

void TConnectBox::Image1MouseMove() { m_hover->pointerOver(); }

void TConnectBox::FormMouseMove() { m_hover->pointerAway(); }

// Moves that reach the dialog itself rather than the picture turn the highlight off, then go on to
// QDialog.
void TConnectBox::mouseMoveEvent(QMouseEvent* e) {
    guarded([this] { FormMouseMove(); });
    QDialog::mouseMoveEvent(e);
}

}  // namespace talvix
