#include "connectbox.h"

#include <QApplication>
#include <QCompleter>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSerialPortInfo>
#include <QStringListModel>

#include "comport.h"
#include "errors.h"
#include "fonts.h"
#include "limitededit.h"
#include "pictures.h"
#include "text8bit.h"
#include "ui.h"

namespace talvix {
namespace {

struct Layout {
    int dpi;
    int clientW, clientH;
    QRect panel, label2, label1, edit2;
    int label2Font, label1Font, editFont;
    QPoint image1;
    int extraWidth;  // room for long device paths outside Windows
};

const Layout kViewer{96,
                     298,
                     205,
                     {8, 9, 281, 112},
                     {53, 18, 175, 20},
                     {60, 67, 78, 20},
                     {163, 65, 58, 24},
                     16,
                     16,
                     13,
                     {120, 126},
                     100};
const Layout kEditor{120,
                     367,
                     229,
                     {10, 11, 346, 128},
                     {65, 22, 208, 25},
                     {74, 82, 97, 25},
                     {201, 80, 71, 24},
                     20,
                     20,
                     17,
                     {148, 155},
                     125};

QFont boldSans(int pixelHeight, int dpi) {
    return designFont(QStringLiteral("MS Sans Serif"), scaled(pixelHeight, dpi), true);
}

// Ports the system knows, offered while typing.
QStringList knownPorts() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names << info.portName();
#ifndef Q_OS_WIN
        if (info.systemLocation() != info.portName()) names << info.systemLocation();
#endif
    }
    names.removeDuplicates();
    return names;
}

QString cp(const QByteArray& b) { return fromCp1252(b); }

}  // namespace

int TConnectBox::maxPortNameLength() {
#ifdef Q_OS_WIN
    return 5;
#else
    return 64;
#endif
}

TConnectBox::TConnectBox(ConnectHost& host, Variant variant, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_host(host),
      m_variant(variant) {
    const Layout& L = variant == Variant::Viewer ? kViewer : kEditor;
    const int d = L.dpi;
    auto S = [d](int v) { return scaled(v, d); };
#ifdef Q_OS_WIN
    const int extra = 0;
#else
    const int extra = L.extraWidth;
#endif
    setObjectName(QStringLiteral("ConnectBox"));
    setModal(true);
    setMouseTracking(true);
    setFixedSize(S(L.clientW + extra), S(L.clientH));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    if (variant == Variant::Viewer) setWindowTitle(QStringLiteral("   Talvix  Connecto"));

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(S(L.panel.x()), S(L.panel.y()), S(L.panel.width() + extra),
                        S(L.panel.height()));

    // Typing is limited; a longer remembered name is shown whole and kept as it is.
    Edit2 = new LimitedEdit(maxPortNameLength(), Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(S(L.edit2.x()), S(L.edit2.y()),
                       extra ? S(L.panel.width() + extra - L.edit2.x() - 12) : S(L.edit2.width()),
                       S(L.edit2.height()));
    Edit2->setFont(boldSans(L.editFont, d));
    Edit2->setToolTip(QStringLiteral("Type Com port name in capitals eg COM43"));
    Edit2->setAccessibleName(QStringLiteral("Serial port name"));
    auto* completer = new QCompleter(knownPorts(), Edit2);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    Edit2->setCompleter(completer);

    Label1 = new QLabel(QStringLiteral("COM Port"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(S(L.label1.x()), S(L.label1.y()), S(L.label1.width()),
                        S(L.label1.height()));
    Label1->setFont(boldSans(L.label1Font, d));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setBuddy(Edit2);

    Label2 = new QLabel(QStringLiteral("Bluetooth Connection"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(S(L.label2.x() + extra / 2), S(L.label2.y()), S(L.label2.width()),
                        S(L.label2.height()));
    Label2->setFont(boldSans(L.label2Font, d));
    Label2->setTextFormat(Qt::PlainText);

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(S(L.image1.x() + extra / 2), S(L.image1.y()), 58, 54);
    Image1->setPicture(connectPicture(false));
    Image1->setAccessibleName(QStringLiteral("Connect"));
    Image1->setAccessibleDescription(QStringLiteral("Opens the serial port named above"));
    Image1->setToolTip(QStringLiteral("Connect"));
    connect(Image1, &TImage::clicked, this, [this] { guarded([this] { Image1Click(); }); });
    connect(Image1, &TImage::mouseMoved, this, [this] { guarded([this] { Image1MouseMove(); }); });

    setLabelTexts(Label2->text(), Label1->text());  // the design texts, whole

    // FormCreate: the remembered port name.
    const QByteArray remembered = m_host.settingsList().get(1);
    if (!remembered.isEmpty()) Edit2->setProgramText(cp(remembered));
}

void TConnectBox::paintEvent(QPaintEvent* e) {
    // FormPaint: the language table may have been reloaded since the last paint.
    const LineList& lang = m_host.languageList();
    const QString title = kTitlePrefix + langText(lang, 21);
    if (windowTitle() != title) setWindowTitle(title);
    if (m_variant == Variant::Viewer) setLabelTexts(langText(lang, 19), langText(lang, 20));
    QDialog::paintEvent(e);
}

void TConnectBox::setLabelTexts(const QString& heading, const QString& portLabel) {
    setLabelText(Label2, heading);
    setLabelText(Label1, portLabel);
    // A text wider than its design box widens the box, moves the port field to its right when
    // the port label reaches it, and widens the panel and the dialog with them.
    const int gap = Edit2->height() / 3;
    if (Label1->geometry().right() + gap >= Edit2->x())
        Edit2->move(Label1->geometry().right() + 1 + gap, Edit2->y());
    int right = 0;
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Edit2)})
        right = qMax(right, w->geometry().right() + 1);
    const int margin = Panel1->frameWidth() + 4;
    if (right + margin > Panel1->width()) {
        const int grow = right + margin - Panel1->width();
        Panel1->resize(Panel1->width() + grow, Panel1->height());
        setFixedSize(width() + grow, height());
    }
}

void TConnectBox::Image1Click() {
    QString message;
    const QString name = Edit2->text();
    if (name.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor comes back whatever happens below.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    ComPort& port = m_host.comPort();
    port.setConnected(false);
    port.setPort(name);
    try {
        port.setConnected(true);
    } catch (const EComPort&) {
        message = QStringLiteral("COM PORT not available");
        showMessage(this, message);
    }
    if (message.isEmpty()) close();
}

bool TConnectBox::FormClose() {
    LineList& settings = m_host.settingsList();
    const QByteArray typed = toCp1252(Edit2->text());
    if (typed == settings.get(1)) {
        m_closeFailed = false;
        return true;
    }
    settings.put(1, typed);
    if (m_variant == Variant::Editor) return true;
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
    guarded([&] { ok = FormClose(); });
    if (ok) QDialog::done(result);
}

QString TConnectBox::hoverPicturePath(const QString& name) const {
    const QString inProgramFolder = programFile(name);
    if (m_variant == Variant::Editor) return inProgramFolder;
    // The viewer looks in the working folder first and then beside the program, where the
    // pictures are installed.
    if (QFileInfo::exists(name)) return name;
    return inProgramFolder;
}

void TConnectBox::setHoverPicture(const QString& name) {
    Image1->setPicture(loadPictureFile(hoverPicturePath(name), name));
}

void TConnectBox::Image1MouseMove() {
    if (m_image1Hover) return;
    m_image1Hover = true;
    setHoverPicture(QStringLiteral("con2.bmp"));
}

void TConnectBox::FormMouseMove() {
    if (!m_image1Hover) return;
    m_image1Hover = false;
    setHoverPicture(QStringLiteral("con1.bmp"));
}

void TConnectBox::mouseMoveEvent(QMouseEvent* e) {
    guarded([this] { FormMouseMove(); });
    QDialog::mouseMoveEvent(e);
}

}  // namespace talvix
