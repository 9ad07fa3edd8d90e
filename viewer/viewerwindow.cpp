#include "viewerwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QWindow>

#include "aboutbox.h"
#include "comport.h"
#include "errors.h"
#include "filedialogs.h"
#include "fonts.h"
#include "transcriptview.h"
#include "ui.h"

namespace talvix::viewer {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    auto S = [](int v) { return scaled(v, 120); };
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("   Talvix"));

    // The window's own surface: a margin around the transcript, by which the window is dragged.
    m_surface = new QWidget(this);
    m_surface->setObjectName(QStringLiteral("surface"));
    QPalette pal = m_surface->palette();
    pal.setColor(QPalette::Window, QColor(218, 214, 214));
    m_surface->setPalette(pal);
    m_surface->setAutoFillBackground(true);
    m_surface->setMouseTracking(false);
    m_surface->installEventFilter(this);
    setCentralWidget(m_surface);

    setFont(designFont(QStringLiteral("Microsoft Sans Serif"), S(14)));

    Memo1 = new TranscriptView(m_surface);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(S(10), 0, S(1278), S(765));
    Memo1->setFont(designFont(QStringLiteral("Courier New"), S(58)));
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::WindowText, palette().color(QPalette::Text));
    Memo1->setPalette(mp);
    Memo1->setAccessibleName(QStringLiteral("Transcript"));
    Memo1->setAccessibleDescription(QStringLiteral("Text spelled on the device"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setFixedHeight(S(19));
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);

    File1 = menuBar()->addMenu(QStringLiteral("File"));
    Save1 = File1->addAction(QStringLiteral("Save"));
    File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("Exit"));
    Connect1 = menuBar()->addAction(QStringLiteral("Connect"));
    About1 = menuBar()->addAction(QStringLiteral("About"));
    connect(Save1, &QAction::triggered, this, [this] { guarded([this] { Save1Click(); }); });
    connect(Exit1, &QAction::triggered, this, [this] { guarded([this] { Exit1Click(); }); });
    connect(Connect1, &QAction::triggered, this, [this] { guarded([this] { Connect1Click(); }); });
    connect(About1, &QAction::triggered, this, [this] { guarded([this] { About1Click(); }); });

    ComPort1 = new ComPort(ComPort::Handshake::RtsReceive, this);
    connect(ComPort1, &ComPort::rxChar, this,
            [this](int count) { guarded([this, count] { ComPort1RxChar(count); }); });
    connect(ComPort1, &ComPort::linkLost, this,
            [this](const QString& why) { guarded([this, why] { linkLost(why); }); });

    CustomSaveDialog1 = new TCustomSaveDialog(this);
    CustomSaveDialog1->DefaultExt = QStringLiteral("txt");

    // Key preview: every typed character passes here before the focused control sees it.
    qApp->installEventFilter(this);

    guarded([this] { FormCreate(); });

    // The other windows come after the main window, the connection dialog last: it takes the
    // remembered port name from the settings loaded above.
    AboutBox = new TAboutBox(Memo2, TAboutBox::Variant::Viewer, this);
    ConnectBox = new TConnectBox(*this, TConnectBox::Variant::Viewer, this);
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    // Children outlive the members they report to.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void TForm1::FormCreate() {
    Memo3.loadFromFile(QStringLiteral("cfg.def"), Lookup::OwnFile);
    Memo2.loadFromFile(QStringLiteral("Lang.def"), Lookup::OwnFile);
    File1->setTitle(langText(Memo2, 0));
    Save1->setText(langText(Memo2, 2));
    Exit1->setText(langText(Memo2, 3));
    About1->setText(langText(Memo2, 4));
    CustomSaveDialog1->CancelText = langText(Memo2, 12);
    CustomSaveDialog1->FileNameText = langText(Memo2, 13);
    CustomSaveDialog1->FileTypeText = langText(Memo2, 14);
    CustomSaveDialog1->DriveText = langText(Memo2, 15);
    CustomSaveDialog1->OKText = langText(Memo2, 16);
    CustomSaveDialog1->Title = langText(Memo2, 17);
    Connect1->setText(langText(Memo2, 18));
}

void TForm1::ComPort1RxChar(int count) {
    Memo1->setReadOnly(false);
    QByteArray bytes(count, Qt::Uninitialized);
    // A port that delivers fewer bytes than announced: take what came.
    const qint64 got = ComPort1->read(bytes.data(), count);
    for (qint64 i = 0; i < got; ++i) {
        switch (Memo1->receive(uchar(bytes[i]))) {
            case Transcript::Effect::Appended:
            case Transcript::Effect::Nothing:
                Memo1->setReadOnly(true);
                break;
            default:
                break;
        }
    }
    Memo1->endReceive();
}

void TForm1::Save1Click() {
    CustomSaveDialog1->Filter = QStringLiteral("Text (*.txt)|*.txt");
    if (CustomSaveDialog1->Execute()) {
        // The transcript as it stands when the user confirms, byte for byte. The old file is
        // replaced only once the new one is complete.
        writeFileAtomic(CustomSaveDialog1->FileName, Memo1->transcript().bytes());
    }
    update();
}

void TForm1::Exit1Click() {
    ComPort1->setConnected(false);
    close();
}

void TForm1::Connect1Click() {
    ConnectBox->exec();
    update();
}

void TForm1::About1Click() {
    AboutBox->exec();
    update();
}

void TForm1::FormClose() { ComPort1->setConnected(false); }

void TForm1::linkLost(const QString& reason) {
    showError(QStringLiteral("The connection to the device was lost (%1). The text received so "
                             "far is kept; choose Connect to connect again")
                  .arg(reason));
}

void TForm1::closeEvent(QCloseEvent* e) {
    guarded([this] { FormClose(); });
    e->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isActiveWindow()) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (!ke->text().isEmpty()) {
            QWidget* w = qobject_cast<QWidget*>(watched);
            if (w && w->window() == this) Memo1->setReadOnly(true);
        }
    }
    if (watched == m_surface) {
        // Dragging by the margin moves the window, as dragging its title bar would.
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            if (QWindow* w = windowHandle()) w->startSystemMove();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace talvix::viewer
