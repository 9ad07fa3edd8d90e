#include "editorwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTabBar>

#include "aboutbox.h"
#include "comport.h"
#include "download.h"
#include "editordesign.h"
#include "entryedit.h"
#include "errors.h"
#include "filedialogs.h"
#include "fonts.h"
#include "langlines.h"
#include "pictures.h"
#include "text8bit.h"
#include "ui.h"
#include "vocabfile.h"

namespace talvix::editor {

namespace {
QWidget* panel(QWidget* parent, const QRect& r, QColor colour) {
    auto* w = new QWidget(parent);
    w->setGeometry(r);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return w;
}
const QString kDivider = QStringLiteral("   -------------------------");
}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), lastFile(QByteArray("\r\n")) {
    namespace D = design;
    auto S = [](int v) { return scaled(v, D::kDpi); };
    auto R = [&S](const QRect& r) {
        return QRect(S(r.x()), S(r.y()), S(r.width()), S(r.height()));
    };
    setObjectName(QStringLiteral("Form1"));
    auto* client = panel(this, QRect(), QColor(D::kClientColour));
    m_client = client;
    client->setMouseTracking(true);
    client->installEventFilter(this);
    setCentralWidget(client);
    setFont(designFont(QStringLiteral("MS Sans Serif"), S(D::kWindowFontPx)));

    QWidget* panel1 = panel(client, R(D::kPanel1), QColor(D::kPanelColour));
    panel1->setAttribute(Qt::WA_NoMousePropagation);  // not the bare window area
    const QFont tabFont = designFont(QStringLiteral("Times New Roman"), S(D::kTabFontPx));
    TabControl1 = new QTabBar(panel1);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setGeometry(R(D::kTabControl1));
    TabControl1->setFont(tabFont);
    TabControl1->setDrawBase(false);
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(false);
    TabControl1->setStyleSheet(
        QStringLiteral(
            "QTabBar::tab { min-width: %1px; max-width: %1px; padding: 2px; border: 1px solid #888;"
            " background: #bcbcbc; }"
            "QTabBar::tab:hover { background: #dcdcdc; } QTabBar::tab:selected { background: #fff; "
            "}")
            .arg(S(D::kTabWidth)));
    for (int i = 0; i < 26; ++i) TabControl1->addTab(QString(QChar('A' + i)));
    TabControl1->setAccessibleName(QStringLiteral("Letter"));
    // The tab bar reports a change once the selection has moved; the changing step still
    // commits into the letter the fields show until the refill.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int) {
        guarded([this] {
            TabControl1Changing();
            TabControl1Change();
        });
    });

    QWidget* panel3 = panel(panel1, R(D::kPanel3), QColor(D::kPanelColour));
    for (int k = 0; k < 10; ++k) {
        labels[k] = new QLabel(QString::fromLatin1(entryKey(k)), panel3);
        labels[k]->setObjectName(QStringLiteral("lb%1").arg(k));
        labels[k]->setTextFormat(Qt::PlainText);
        labels[k]->setFont(tabFont);
        labels[k]->setGeometry(R(QRect(D::labelPos(k), D::kLabelSize)));
        edits[k] = new EntryEdit(panel3);
        edits[k]->setObjectName(QStringLiteral("Edit%1").arg(21 + k));
        edits[k]->setFont(tabFont);
        edits[k]->setGeometry(R(D::fieldRect(k)));
        labels[k]->setBuddy(edits[k]);
        connect(edits[k], &QLineEdit::editingFinished, this,
                [this, k] { guarded([this, k] { EditExit(k); }); });
    }
    for (int k = 0; k < 9; ++k) setTabOrder(edits[k], edits[k + 1]);

    downLoad = new TImage(client);
    downLoad->setObjectName(QStringLiteral("downLoad"));
    downLoad->setGeometry(R(D::kDownLoad));
    downLoad->setScaledContents(S(D::kDownLoad.height()) < 88);
    downLoad->setPicture(downloadPicture(false));
    downLoad->setAccessibleName(QStringLiteral("Download to the device"));
    downLoad->setToolTip(QStringLiteral("Download to the device"));
    connect(downLoad, &TImage::clicked, this, [this] { guarded([this] { downLoadClick(); }); });
    connect(downLoad, &TImage::mouseMoved, this,
            [this] { guarded([this] { downLoadMouseMove(); }); });

    downloadText = new QLabel(client);
    downloadText->setObjectName(QStringLiteral("downloadText"));
    downloadText->setTextFormat(Qt::PlainText);
    downloadText->setGeometry(R(D::kProgressText));
    downloadProgress = new QProgressBar(client);
    downloadProgress->setObjectName(QStringLiteral("downloadProgress"));
    downloadProgress->setGeometry(R(D::kProgressBar));
    downloadProgress->setAccessibleName(QStringLiteral("Download progress"));
    downloadStop = new QPushButton(client);
    downloadStop->setObjectName(QStringLiteral("downloadStop"));
    downloadStop->setGeometry(R(D::kStopButton));
    downloadStop->setFocusPolicy(Qt::NoFocus);  // the focus stays in the entry being edited
    connect(downloadStop, &QPushButton::clicked, this, [this] { m_download->stop(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { m_download->stop(); });
    showDownloading(false);

    LoadCharacterMap1 = menuBar()->addMenu(QStringLiteral("File"));
    LoadCharacterMap2 = LoadCharacterMap1->addAction(QStringLiteral("Open"));
    SaveCharacterMap1 = LoadCharacterMap1->addAction(QStringLiteral("Save "));
    LoadCharacterMap1->addAction(kDivider)->setEnabled(false);
    PrintCurrent1 = LoadCharacterMap1->addAction(QStringLiteral("Print Current1"));
    PrintAll1 = LoadCharacterMap1->addAction(QStringLiteral("Print All1"));
    LoadCharacterMap1->addAction(kDivider)->setEnabled(false);
    LoadCharacterMap1->addAction(QString())->setEnabled(false);
    Exit1 = LoadCharacterMap1->addAction(QStringLiteral("Exit"));
    Connect1 = menuBar()->addAction(QStringLiteral("Connect"));
    About1 = menuBar()->addAction(QStringLiteral("About"));
    auto on = [this](QAction* a, void (TForm1::*handler)()) {
        connect(a, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(LoadCharacterMap2, &TForm1::LoadCharacterMap2Click);
    on(SaveCharacterMap1, &TForm1::SaveCharacterMap1Click);
    on(Exit1, &TForm1::Exit1Click);
    on(PrintCurrent1, &TForm1::PrintCurrent1Click);
    on(PrintAll1, &TForm1::PrintAll1Click);
    on(Connect1, &TForm1::Connect1Click);
    on(About1, &TForm1::About1Click);

    ComPort1 = new ComPort(ComPort::Handshake::None, this);
    m_download = new Download(*ComPort1, this);
    connect(m_download, &Download::sending, this, &TForm1::showDownloadProgress);
    connect(ComPort1, &ComPort::linkLost, this,
            [this](const QString& why) { guarded([this, why] { linkLost(why); }); });
    CustomOpenDialog1 = new TCustomOpenDialog(this);
    CustomOpenDialog1->Filter = QStringLiteral("Talvix|*.tvx;*.TVX");
    CustomSaveDialog1 = new TCustomSaveDialog(this);
    CustomSaveDialog1->Filter = QStringLiteral("Talvix|*.tvx;*.TVX");
    CustomSaveDialog1->DefaultExt = QStringLiteral("tvx");
    CustomSaveDialog1->FilterIndex = 0;

    // Fixed size, centred on the desktop, minimise but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    client->setMinimumSize(S(D::kClient.width()), S(D::kClient.height()));
    client->setMaximumSize(S(D::kClient.width()), S(D::kClient.height()));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    guarded([this] { FormCreate(); });
    AboutBox = new TAboutBox(Memo2, TAboutBox::Variant::Editor, this);
    ConnectBox = new TConnectBox(*this, TConnectBox::Variant::Editor, this);
}

TForm1::~TForm1() {
    // Children outlive the members they report to: when the window goes, a field losing the
    // focus must not commit into a table that no longer exists.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
    m_client->removeEventFilter(this);
}

int TForm1::currentLetter() const { return TabControl1->currentIndex(); }

void TForm1::FormCreate() {
    // The dialogs start in the working folder (an empty InitialDir means just that).
    lastFile.loadFromFile(QStringLiteral("cfg.def"), Lookup::OwnFile);
    Memo1.needStartPacket();  // not when the settings could not be read
}

void TForm1::showEvent(QShowEvent* e) {
    if (!m_activatedOnce) centreOnScreen(this);
    QMainWindow::showEvent(e);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        guarded([this] { FormActivate(); });
    }
}

void TForm1::FormActivate() {
    Memo2.loadFromFile(QStringLiteral("lang.def"), Lookup::OwnFile);
    auto t = [this](int line) { return langText(Memo2, line); };
    LoadCharacterMap1->setTitle(t(0));
    LoadCharacterMap2->setText(t(1));
    SaveCharacterMap1->setText(t(2));
    Exit1->setText(t(3));
    About1->setText(t(4));
    CustomOpenDialog1->CancelText = t(6);
    CustomOpenDialog1->FileNameText = t(7);
    CustomOpenDialog1->FileTypeText = t(8);
    CustomOpenDialog1->DriveText = t(9);
    CustomOpenDialog1->OKText = t(10);
    CustomOpenDialog1->Title = t(11);
    CustomSaveDialog1->CancelText = t(12);
    CustomSaveDialog1->FileNameText = t(13);
    CustomSaveDialog1->FileTypeText = t(14);
    CustomSaveDialog1->DriveText = t(15);
    CustomSaveDialog1->OKText = t(16);
    CustomSaveDialog1->Title = t(17);
    Connect1->setText(t(18));
    ConnectBox->setLabelTexts(t(19), t(20));
    PrintAll1->setText(t(29));
    PrintCurrent1->setText(t(30));
    downloadStop->setText(langTextOr(Memo2, langline::DownloadStop));
    setWindowTitle(kTitlePrefix + t(23));
    // Text typed before a dialog opened is kept: commit before the fields are filled again.
    commitAll();
    TabControl1Change();
    for (EntryEdit* e : edits) e->setUpperCase(true);
    // Setting the text again shows it in capitals; the table keeps what it holds.
    for (EntryEdit* e : edits) e->setProgramText(e->text());
}

void TForm1::TabControl1Changing() { commitAll(); }

void TForm1::TabControl1Change() {
    const int L = currentLetter();
    m_shownLetter = L;
    const QList<QByteArray> entries = Memo1.letter(L);
    for (int k = 0; k < 10; ++k) {
        labels[k]->setText(QString::fromLatin1(entryKey(L * 10 + k)));
        edits[k]->setProgramText(fromCp1252(entries[k]));  // clears the mark
    }
}

void TForm1::EditExit(int k) {
    EntryEdit* e = edits[k];
    if (e->changedByUser()) Memo1.commit(m_shownLetter, k, toCp1252(e->text()));
}

void TForm1::commitAll() {
    for (int k = 0; k < 10; ++k) EditExit(k);
}

void TForm1::LoadCharacterMap2Click() {
    if (!CustomOpenDialog1->Execute()) return;
    const QString name = CustomOpenDialog1->FileName;
    Memo1.open(readVocabularyFile(name));
    lastFile.put(0, QFile::encodeName(name));
    TabControl1Change();
}

void TForm1::SaveCharacterMap1Click() {
    commitAll();  // the text in the focused field belongs in the file
    if (!CustomSaveDialog1->Execute()) return;
    const QString name = CustomSaveDialog1->FileName;
    lastFile.put(0, QFile::encodeName(name));
    Memo1.lines().saveToFile(name);
}

bool TForm1::tableGoesToLastFile() const {
    return !lastFile.get(0).isEmpty() && Memo1.openedFromFile();
}

QString TForm1::tableTarget() const {
    return tableGoesToLastFile() ? QFile::decodeName(lastFile.get(0)) : QStringLiteral("temp.tvx");
}

void TForm1::writeTable() {
    // The last file is used exactly as named; the scratch file is one of our own bare names.
    Memo1.lines().saveToFile(tableTarget(),
                             tableGoesToLastFile() ? Lookup::Exact : Lookup::OwnFile);
}

void TForm1::Exit1Click() {
    writeTable();
    if (tableGoesToLastFile()) lastFile.saveToFile(QStringLiteral("cfg.def"), Lookup::OwnFile);
    close();
}

void TForm1::Connect1Click() {
    ConnectBox->exec();
    FormActivate();
}

void TForm1::About1Click() {
    AboutBox->exec();
    FormActivate();
}

bool TForm1::FormClose() {
    try {
        lastFile.saveToFile(QStringLiteral("cfg.def"), Lookup::OwnFile);
        commitAll();
        writeTable();
    } catch (const Error& e) {
        showError(e.message());
        // The user can still leave: after a failed close, the next one asks once.
        if (m_closeFailed) {
            if (askYesNo(this, QStringLiteral("The vocabulary could not be written to %1 and the "
                                              "settings to cfg.def. Quit without saving them?")
                                   .arg(tableTarget())))
                return true;
        }
        m_closeFailed = true;
        return false;
    }
    m_closeFailed = false;
    return true;
}

void TForm1::closeEvent(QCloseEvent* e) {
    bool ok = false;
    guarded([&] { ok = FormClose(); });
    if (ok) {
        e->accept();
        // A download still waiting for the device ends here.
        m_download->cancel();
    } else {
        e->ignore();
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_client && e->type() == QEvent::MouseMove) guarded([this] { FormMouseMove(); });
    return QMainWindow::eventFilter(watched, e);
}

bool TForm1::downloading() const { return m_download->running(); }

void TForm1::downLoadClick() {
    // A click while a download runs is ignored: downloads never nest.
    if (m_download->running()) return;
    commitAll();
    if (!ComPort1->connected()) {
        showMessage(this, langText(Memo2, 24));
        return;
    }
    const bool startPacket = Memo1.takeStartPacket();
    Download::Outcome outcome;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        showDownloading(true);
        const auto restore = qScopeGuard([this] {
            showDownloading(false);
            QApplication::restoreOverrideCursor();
        });
        outcome = m_download->run(Memo1.lines(), Memo1.originalStrings(), startPacket);
    }
    switch (outcome) {
        case Download::Outcome::LinkLost:
            showError(QStringLiteral("The connection to the device was lost during the download "
                                     "(%1). Download again once the device is connected")
                          .arg(m_download->lostReason()));
            break;
        case Download::Outcome::NoAnswer:
            showMessage(this, langText(Memo2, 25));
            break;
        case Download::Outcome::Done:
        case Download::Outcome::Cancelled:
        case Download::Outcome::Stopped:  // the user knows: no message
            break;
    }
}

void TForm1::showDownloading(bool on) {
    downloadText->setVisible(on);
    downloadProgress->setVisible(on);
    downloadStop->setVisible(on);
    if (!on) {
        downloadText->clear();
        downloadProgress->reset();
    }
}

void TForm1::showDownloadProgress(int slot, int packet, int packets) {
    downloadProgress->setRange(0, packets);
    downloadProgress->setValue(packet);
    const QStringList numbers{QString::number(packet), QString::number(packets)};
    downloadText->setText(slot >= 0
                              ? fillIn(langTextOr(Memo2, langline::DownloadEntry),
                                       QStringList{QString::fromLatin1(entryKey(slot))} + numbers)
                              : fillIn(langTextOr(Memo2, langline::DownloadPacket), numbers));
}

void TForm1::linkLost(const QString& reason) {
    if (m_download->linkLost(reason)) return;  // the download reports it
    showError(QStringLiteral("The connection to the device was lost (%1). Choose Connect to "
                             "connect again")
                  .arg(reason));
}

void TForm1::downLoadMouseMove() {
    if (downLoadHover == 1) return;
    downLoadHover = 1;  // first, so a missing picture is reported once, not at every move
    downLoad->setPicture(
        loadPictureFile(programFile(QStringLiteral("dl2.bmp")), QStringLiteral("dl2.bmp")));
}

void TForm1::FormMouseMove() {
    if (downLoadHover == 0) return;
    downLoadHover = 0;
    downLoad->setPicture(
        loadPictureFile(programFile(QStringLiteral("dl1.bmp")), QStringLiteral("dl1.bmp")));
}

void TForm1::PrintCurrent1Click() {
    // The ten fields as they stand on the screen, committed or not.
    QList<QByteArray> fields;
    for (EntryEdit* e : edits) fields << toCp1252(e->text());
    RichEdit1 = printCurrentDocument(currentLetter(), fields);
    print(RichEdit1);
}

void TForm1::PrintAll1Click() {
    commitAll();
    RichEdit1 = printAllDocument(Memo1.lines());
    print(RichEdit1);
}

void TForm1::print(const PrintDocument& doc) { printDocument(doc, windowTitle(), printerSetup); }

}  // namespace talvix::editor
