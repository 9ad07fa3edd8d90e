#include "viewerwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QWheelEvent>
#include <QWindow>

#include "aboutbox.h"
#include "colours.h"
#include "comport.h"
#include "errors.h"
#include "filedialogs.h"
#include "fonts.h"
#include "langlines.h"
#include "reconnect.h"
#include "settingslines.h"
#include "shareserver.h"
#include "speech.h"
#include "texts.h"
#include "transcriptview.h"
#include "translation.h"
#include "typesize.h"
#include "ui.h"
#include "viewerdesign.h"

namespace talvix::viewer {

namespace D = design;

using D::px;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("   Talvix"));
    useLanguage(&m_language);
    buildSurface();
    buildTranscript();
    buildStatusLine();
    buildMenus();
    buildPort();
    buildTypeSizeKeys();
    buildViewMenu();
    buildShareMenu();
    CustomSaveDialog1 = new TCustomSaveDialog(this);
    CustomSaveDialog1->DefaultExt = QStringLiteral("txt");

    guarded([this] { FormCreate(); });
    // Also when the files could not be read: the built-in texts stand in.
    applyOwnTexts();
    showConnectionState();
    showSpeakState();
    // Shared when the viewer last closed: the page's readers find it again at once.
    if (m_settings.get(cfgline::Shared) == "1") setSharing(true, false);

    // The other windows come after the main window, the connection dialog last: it takes the
    // remembered port name from the settings loaded above. Their texts come from the language
    // table as it was loaded, or from an empty one.
    AboutBox = new TAboutBox(m_language, D::aboutBox(QStringLiteral(TALVIX_VERSION)), this);
    ConnectBox = new TConnectBox(*this, D::kConnectBox, this);
    ConnectBox->applyTexts(m_language);
}

TForm1::~TForm1() {
    forgetLanguage(&m_language);
    // Children outlive the members they report to.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void TForm1::buildSurface() {
    // The window's own surface: a margin around the transcript, by which the window is dragged.
    m_surface = new QWidget(this);
    m_surface->setObjectName(QStringLiteral("surface"));
    QPalette pal = m_surface->palette();
    pal.setColor(QPalette::Window, QColor(D::kSurfaceColour));
    m_surface->setPalette(pal);
    m_surface->setAutoFillBackground(true);
    m_surface->setMouseTracking(false);
    m_surface->installEventFilter(this);
    setCentralWidget(m_surface);
    setFont(designFont(QStringLiteral("Microsoft Sans Serif"), px(D::kWindowFontPx)));
}

void TForm1::buildTranscript() {
    Memo1 = new TranscriptView(m_surface);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layoutTranscript();
    applyTypeSize();
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::WindowText, palette().color(QPalette::Text));
    Memo1->setPalette(mp);
    // The wheel with Ctrl over the transcript sets the type size (eventFilter).
    Memo1->viewport()->installEventFilter(this);
}

void TForm1::buildStatusLine() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);
    // The connection's state in words. A screen reader hears each new text (a label announces
    // a change of its text while it has no accessible name of its own).
    connectionState = new QLabel(StatusBar1);
    connectionState->setObjectName(QStringLiteral("connectionState"));
    connectionState->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(connectionState, 1);
    // The designed height, or more where the face needs it: the status text is never cut.
    StatusBar1->setFixedHeight(
        std::max(px(D::kStatusBarHeight), connectionState->sizeHint().height() + 6));
}

void TForm1::buildMenus() {
    File1 = named(menuBar()->addMenu(QStringLiteral("File")), "File1");
    Save1 = named(File1->addAction(QStringLiteral("Save")), "Save1");
    Speak1 = named(File1->addAction(uiText(Text::MenuSpeak)), "Speak1");
    Speak1->setCheckable(true);
    File1->setToolTipsVisible(true);
    File1->addSeparator();
    Exit1 = named(File1->addAction(QStringLiteral("Exit")), "Exit1");
    Connect1 = named(menuBar()->addAction(QStringLiteral("Connect")), "Connect1");
    About1 = named(menuBar()->addAction(QStringLiteral("About")), "About1");
    onTriggered(Save1, this, [this] { Save1Click(); });
    onTriggered(Exit1, this, [this] { Exit1Click(); });
    onTriggered(Connect1, this, [this] { Connect1Click(); });
    onTriggered(About1, this, [this] { About1Click(); });
    connect(Speak1, &QAction::triggered, this,
            [this](bool on) { guarded([this, on] { setSpeaking(on); }); });
}

void TForm1::buildPort() {
    ComPort1 = new ComPort(ComPort::Handshake::RtsReceive, this);
    ComPort1->setObjectName(QStringLiteral("ComPort1"));
    connect(ComPort1, &ComPort::rxChar, this,
            [this](int count) { guarded([this, count] { ComPort1RxChar(count); }); });
    connect(ComPort1, &ComPort::linkLost, this,
            [this](const QString& why) { guarded([this, why] { linkLost(why); }); });
    m_reconnector = new Reconnector(*ComPort1, this);
    m_speech = new Speech(this);
    connect(m_speech, &Speech::failed, this, [this](const QString& reason) {
        qWarning("speech stopped: %s", qPrintable(reason));
        m_speechFailed = true;
        showSpeakState();
    });
    connect(ComPort1, &ComPort::opened, this, [this] {
        m_reconnector->stop();
        showConnectionState();
    });
    connect(ComPort1, &ComPort::closed, this, &TForm1::showConnectionState);
    connect(m_reconnector, &Reconnector::gaveUp, this, &TForm1::showConnectionState);
}

void TForm1::buildTypeSizeKeys() {
    // Type size: Ctrl with +, - or 0, or with the mouse wheel over the transcript (seen by the
    // event filter). The keys are taken here and never reach the transcript.
    auto shortcut = [this](const QKeySequence& keys, auto action) {
        auto* sc = new QShortcut(keys, this);
        sc->setContext(Qt::WindowShortcut);
        connect(sc, &QShortcut::activated, this, action);
    };
    const auto larger = [this] { setTypeSize(typesize::larger(m_typeSize)); };
    const auto smaller = [this] { setTypeSize(typesize::smaller(m_typeSize)); };
    shortcut(QKeySequence(QKeySequence::ZoomIn), larger);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), larger);  // + without Shift
    shortcut(QKeySequence(QKeySequence::ZoomOut), smaller);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setTypeSize(typesize::kDesigned); });
}

void TForm1::FormCreate() {
    // A settings file that cannot be read leaves the language table unread too.
    loadSettings();
    loadLanguage();
}

void TForm1::loadSettings() {
    m_settings.loadFromFile(QStringLiteral("cfg.def"), Lookup::OwnFile);
    m_typeSize = typesize::parse(m_settings.get(cfgline::TypeSize));
    applyTypeSize();
    if (m_settings.get(cfgline::Speak) == "1" && !m_speech->setOn(true)) m_speechFailed = true;
    m_colours = colours::parse(m_settings.get(cfgline::Colours));
    m_fillWindow = m_settings.get(cfgline::FillWindow) == "1";
    applyColours();
    layoutTranscript();
}

void TForm1::loadLanguage() {
    m_language.loadFromFile(QStringLiteral("Lang.def"), Lookup::OwnFile);
    applyLanguageLines();
}

void TForm1::applyLanguageLines() {
    auto t = [this](int line) { return langText(m_language, line); };
    File1->setTitle(t(langline::FileMenu));
    Save1->setText(t(langline::SaveItem));
    Exit1->setText(t(langline::ExitItem));
    About1->setText(t(langline::AboutMenu));
    CustomSaveDialog1->setTexts(m_language, kSaveDialogLines);
    Connect1->setText(t(langline::ConnectMenu));
}

void TForm1::applyOwnTexts() {
    useQtTranslation(tableLocale(m_language));
    Speak1->setText(uiText(Text::MenuSpeak));
    CustomSaveDialog1->Filter = QStringLiteral("%1 (*.txt)|*.txt").arg(uiText(Text::TextFiles));
    Memo1->setAccessibleName(uiText(Text::TranscriptName));
    Memo1->setAccessibleDescription(uiText(Text::TranscriptDescription));
    connectionState->setAccessibleDescription(uiText(Text::ConnectionStateDescription));
    applyViewTexts();
    applyShareTexts();
    m_speech->setLocale(tableLocale(m_language));
}

void TForm1::showSpeakState() {
    const bool engine = !Speech::engineName().isEmpty();
    Speak1->setChecked(m_speech->isOn());
    // Where no engine works the command cannot be chosen, and says what to install.
    Speak1->setEnabled(engine && (m_speech->isOn() || !m_speechFailed));
    Speak1->setToolTip(Speak1->isEnabled() ? QString() : uiText(Text::SpeakUnavailable));
}

void TForm1::setSpeaking(bool on) {
    if (!m_speech->setOn(on)) m_speechFailed = true;
    showSpeakState();
    saveSetting(cfgline::Speak, m_speech->isOn() ? "1" : "0");
}

void TForm1::saveSetting(int line, const QByteArray& value) {
    if (m_settings.get(line) == value) return;
    // The line is ours; the others are written back as they were read.
    m_settings.padTo(line + 1);
    m_settings.put(line, value);
    try {
        m_settings.saveToFile(QStringLiteral("cfg.def"), Lookup::OwnFile);
    } catch (const Error& e) {
        // The setting still holds for this run; it is not worth a box on the partner's screen.
        qWarning("%s", qPrintable(e.message()));
    }
}

void TForm1::showConnectionState() {
    QString text;
    if (ComPort1->connected())
        text = uiText(Text::StatusConnected, {ComPort1->port()});
    else if (m_reconnector->active())
        text = uiText(Text::StatusLinkLost,
                      {m_reconnector->portName(),
                       QLocale().toString(m_reconnector->lostAt().time(), QLocale::ShortFormat)});
    else
        text = uiText(Text::StatusNotConnected);
    if (connectionState->text() != text) connectionState->setText(text);
}

void TForm1::applyTypeSize() {
    const int designed = px(D::kTranscriptFontPx);
    Memo1->setFont(
        designFont(QStringLiteral("Courier New"), std::max(1, (designed * m_typeSize + 50) / 100)));
}

void TForm1::setTypeSize(int percent) {
    percent = std::clamp(percent, typesize::kSmallest, typesize::kLargest);
    if (percent == m_typeSize) return;
    m_typeSize = percent;
    applyTypeSize();
    saveSetting(cfgline::TypeSize, typesize::format(percent));  // remembered at once
}

void TForm1::ComPort1RxChar(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    // A port that delivers fewer bytes than announced: take what came.
    const qint64 got = ComPort1->read(bytes.data(), count);
    qsizetype shortest = Memo1->transcript().size();  // deletions, for the page's readers
    for (qint64 i = 0; i < got; ++i) {
        const Transcript::Effect effect = Memo1->receive(uchar(bytes[i]));
        m_speech->received(uchar(bytes[i]), effect);
        shortest = std::min(shortest, Memo1->transcript().size());
    }
    Memo1->endReceive();
    m_speech->endReceive();
    m_share->transcriptChanged(shortest);
}

void TForm1::Save1Click() {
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
    // Another name confirmed that did not open ends the tries under the old one.
    if (!ComPort1->connected() && m_reconnector->active() &&
        ComPort1->port() != m_reconnector->portName()) {
        m_reconnector->stop();
    }
    showConnectionState();
    update();
}

void TForm1::About1Click() {
    AboutBox->exec();
    update();
}

void TForm1::FormClose() {
    ComPort1->setConnected(false);
    // The page's readers are told that the viewer went; cfg.def still says it shares.
    m_share->stop();
}

void TForm1::linkLost(const QString& reason) {
    // No box: it would hide the text from the partner, and the link usually comes back by
    // itself (the device slept, went out of range, or was switched off and on). The status line
    // says what happened; the transcript stays and goes on when the port opens again.
    qInfo("link to %s lost (%s); trying again", qPrintable(ComPort1->port()), qPrintable(reason));
    m_reconnector->start();
    showConnectionState();
}

void TForm1::closeEvent(QCloseEvent* e) {
    guarded([this] { FormClose(); });
    e->accept();
}

bool TForm1::wheelSetsTypeSize(QWheelEvent* we) {
    if (!(we->modifiers() & Qt::ControlModifier)) return false;
    // One step for each notch (120 units); a touchpad's small steps add up.
    m_wheelAngle += we->angleDelta().y();
    for (; m_wheelAngle >= 120; m_wheelAngle -= 120) setTypeSize(typesize::larger(m_typeSize));
    for (; m_wheelAngle <= -120; m_wheelAngle += 120) setTypeSize(typesize::smaller(m_typeSize));
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Wheel && Memo1 && watched == Memo1->viewport() &&
        wheelSetsTypeSize(static_cast<QWheelEvent*>(e)))
        return true;
    if (watched == m_surface && e->type() == QEvent::Resize) layoutTranscript();
    if (Memo1 && watched == Memo1->viewport() && e->type() == QEvent::MouseMove) pointerMoved();
    // Dragging by the margin moves the window, as dragging its title bar would.
    if (watched == m_surface && !m_fullScreen && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (QWindow* w = windowHandle()) w->startSystemMove();
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace talvix::viewer
