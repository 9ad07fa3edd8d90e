/*
 * Builds the editor's main window and keeps its entry fields in step with the table. The
 * constructor calls the builders in an order they rely on: the port before the download area, and
 * every widget before showDownloading and applyOwnTexts. The fields show one letter at a time, and
 * m_shownLetter records which one. EditExit therefore commits into the letter shown even after the
 * tab has moved, and the tab change and FormActivate commit before they refill the fields.
 * Language texts come from lang.def in FormActivate, which runs at the first show and after each
 * dialog.
 */
#include "editorwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>

#include "aboutbox.h"
#include "comport.h"
#include "editordesign.h"
#include "entryedit.h"
#include "errors.h"
#include "filedialogs.h"
#include "fonts.h"
#include "langlines.h"
#include "text8bit.h"
#include "texts.h"
#include "translation.h"
#include "ui.h"

namespace talvix::editor {

namespace D = design;

namespace {
using D::px;

// autoFillBackground is what makes the palette's Window colour paint; without it the panel would
// show its parent.
QWidget* panel(QWidget* parent, const QRect& r, QColor colour) {
    auto* w = new QWidget(parent);
    w->setGeometry(r);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return w;
}

QFont tabFont() { return designFont(QStringLiteral("Times New Roman"), px(D::kTabFontPx)); }

const QString kDivider = QStringLiteral("   -------------------------");
}  // namespace

// AboutBox and ConnectBox are made after FormCreate but before FormActivate, which uses both.
// FormActivate runs only at the first show, after this constructor has returned.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent), m_settings(QByteArray("\r\n")) {
    setObjectName(QStringLiteral("Form1"));
    useLanguage(&m_language);
    QWidget* client = buildClientArea();
    QWidget* panel1 = panel(client, px(D::kPanel1), QColor(D::kPanelColour));
    panel1->setAttribute(Qt::WA_NoMousePropagation);  // not the bare window area
    buildLetterTabs(panel1);
    buildEntryGrid(panel1);
    buildPortAndDialogs();
    buildDownloadArea(client);
    buildMenus();
    showDownloading(false);
    applyOwnTexts();
    fixSize(client);

    guarded([this] { FormCreate(); });
    AboutBox = new TAboutBox(m_language, D::aboutBox(QStringLiteral(TALVIX_VERSION)), this);
    ConnectBox = new TConnectBox(*this, D::kConnectBox, this);
}

// forgetLanguage pairs with the constructor's useLanguage.
TForm1::~TForm1() {
    forgetLanguage(&m_language);
    // Children outlive the members they report to: when the window goes, a field losing the
    // focus must not commit into a table that no longer exists.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
    m_client->removeEventFilter(this);
}

// Mouse tracking lets moves with no button pressed reach eventFilter, which is how the download
// picture loses its highlight.
QWidget* TForm1::buildClientArea() {
    m_client = panel(this, QRect(), QColor(D::kClientColour));
    m_client->setMouseTracking(true);
    m_client->installEventFilter(this);  // pointer moves over the bare window area
    setCentralWidget(m_client);
    setFont(designFont(QStringLiteral("MS Sans Serif"), px(D::kWindowFontPx)));
    return m_client;
}

void TForm1::buildLetterTabs(QWidget* panel1) {
    TabControl1 = new QTabBar(panel1);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setGeometry(px(D::kTabControl1));
    TabControl1->setFont(tabFont());
    TabControl1->setDrawBase(false);
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(false);
    TabControl1->setStyleSheet(
        QStringLiteral(
            "QTabBar::tab { min-width: %1px; max-width: %1px; padding: 2px; border: 1px solid #888;"
            " background: #bcbcbc; }"
            "QTabBar::tab:hover { background: #dcdcdc; } QTabBar::tab:selected { background: #fff; "
            "}")
            .arg(px(D::kTabWidth)));
    // Tab index i shows letter 'A' + i, and that index is the letter number used with the table.
    for (int i = 0; i < kLetters; ++i) TabControl1->addTab(QString(QChar('A' + i)));
    // The tab bar reports a change once the selection has moved; the changing step still
    // commits into the letter the fields show until the refill.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int) {
        guarded([this] {
            TabControl1Changing();
            TabControl1Change();
        });
    });
}

// Field k of every letter sits at the same place, set by labelPos(k). TabControl1Change gives the
// labels their text again for each letter. Leaving a field commits it through EditExit.
void TForm1::buildEntryGrid(QWidget* panel1) {
    QWidget* panel3 = panel(panel1, px(D::kPanel3), QColor(D::kPanelColour));
    for (int k = 0; k < kEntriesPerLetter; ++k) {
        labels[k] = new QLabel(QString::fromLatin1(entryKey(k)), panel3);
        labels[k]->setObjectName(QStringLiteral("lb%1").arg(k));
        labels[k]->setTextFormat(Qt::PlainText);
        labels[k]->setFont(tabFont());
        labels[k]->setGeometry(px(QRect(D::labelPos(k), D::kLabelSize)));
        edits[k] = new EntryEdit(panel3);
        edits[k]->setObjectName(QStringLiteral("Edit%1").arg(21 + k));
        edits[k]->setFont(tabFont());
        edits[k]->setGeometry(px(D::fieldRect(k)));
        labels[k]->setBuddy(edits[k]);
        connect(edits[k], &QLineEdit::editingFinished, this,
                [this, k] { guarded([this, k] { EditExit(k); }); });
    }
    // Tab moves through the fields in k order, the left column first.
    for (int k = 0; k + 1 < kEntriesPerLetter; ++k) setTabOrder(edits[k], edits[k + 1]);
}

// These English texts stand until applyLanguageLines replaces them at the first show.
void TForm1::buildMenus() {
    File1 = named(menuBar()->addMenu(QStringLiteral("File")), "File1");
    Open1 = named(File1->addAction(QStringLiteral("Open")), "Open1");
    SaveCharacterMap1 = named(File1->addAction(QStringLiteral("Save ")), "SaveCharacterMap1");
    File1->addAction(kDivider)->setEnabled(false);
    PrintCurrent1 = named(File1->addAction(QStringLiteral("Print Current1")), "PrintCurrent1");
    PrintAll1 = named(File1->addAction(QStringLiteral("Print All1")), "PrintAll1");
    File1->addAction(kDivider)->setEnabled(false);
    File1->addAction(QString())->setEnabled(false);
    Exit1 = named(File1->addAction(QStringLiteral("Exit")), "Exit1");
    Connect1 = named(menuBar()->addAction(QStringLiteral("Connect")), "Connect1");
    About1 = named(menuBar()->addAction(QStringLiteral("About")), "About1");
    onTriggered(Open1, this, [this] { Open1Click(); });
    onTriggered(SaveCharacterMap1, this, [this] { SaveCharacterMap1Click(); });
    onTriggered(Exit1, this, [this] { Exit1Click(); });
    onTriggered(PrintCurrent1, this, [this] { PrintCurrent1Click(); });
    onTriggered(PrintAll1, this, [this] { PrintAll1Click(); });
    onTriggered(Connect1, this, [this] { Connect1Click(); });
    onTriggered(About1, this, [this] { About1Click(); });
}

void TForm1::buildPortAndDialogs() {
    ComPort1 = new ComPort(ComPort::Handshake::None, this);
    ComPort1->setObjectName(QStringLiteral("ComPort1"));
    // A lost link reaches linkLost(), which lets a running download report it instead.
    connect(ComPort1, &ComPort::linkLost, this,
            [this](const QString& why) { guarded([this, why] { linkLost(why); }); });
    CustomOpenDialog1 = new TCustomOpenDialog(this);
    CustomOpenDialog1->Filter = QStringLiteral("Talvix|*.tvx;*.TVX");
    CustomSaveDialog1 = new TCustomSaveDialog(this);
    CustomSaveDialog1->Filter = QStringLiteral("Talvix|*.tvx;*.TVX");
    CustomSaveDialog1->DefaultExt = QStringLiteral("tvx");
    CustomSaveDialog1->FilterIndex = 0;
}

void TForm1::fixSize(QWidget* client) {
    // Fixed size, centred on the desktop, minimise but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    client->setMinimumSize(px(D::kClient.width()), px(D::kClient.height()));
    client->setMaximumSize(px(D::kClient.width()), px(D::kClient.height()));
    // SetFixedSize on the window's layout makes the window take the client's fixed size plus the
    // menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

int TForm1::currentLetter() const { return TabControl1->currentIndex(); }

void TForm1::FormCreate() {
    // The dialogs start in the working folder (an empty InitialDir means just that).
    m_settings.loadFromFile(QStringLiteral("cfg.def"), Lookup::OwnFile);
    m_table.needStartPacket();  // not when the settings could not be read
}

// Centring happens only once and before the base class shows the window, so a window the user has
// moved stays put on later shows. FormActivate likewise runs only once from here; later calls come
// from the dialogs.
void TForm1::showEvent(QShowEvent* e) {
    if (!m_activatedOnce) centreOnScreen(this);
    QMainWindow::showEvent(e);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        guarded([this] { FormActivate(); });
    }
}

// lang.def is read again on each call, so after Connect or About the texts follow the file as it
// stands then.
void TForm1::FormActivate() {
    m_language.loadFromFile(QStringLiteral("lang.def"), Lookup::OwnFile);
    applyLanguageLines();
    applyOwnTexts();
    // Text typed before a dialog opened is kept: commit before the fields are filled again.
    commitAll();
    TabControl1Change();
    for (EntryEdit* e : edits) e->setUpperCase(true);
    // Setting the text again shows it in capitals; the table keeps what it holds.
    for (EntryEdit* e : edits) e->setProgramText(e->text());
}

void TForm1::applyLanguageLines() {
    auto t = [this](int line) { return langText(m_language, line); };
    File1->setTitle(t(langline::FileMenu));
    Open1->setText(t(langline::OpenItem));
    SaveCharacterMap1->setText(t(langline::SaveItem));
    Exit1->setText(t(langline::ExitItem));
    About1->setText(t(langline::AboutMenu));
    CustomOpenDialog1->setTexts(m_language, kOpenDialogLines);
    CustomSaveDialog1->setTexts(m_language, kSaveDialogLines);
    Connect1->setText(t(langline::ConnectMenu));
    ConnectBox->applyTexts(m_language);
    AboutBox->applyTexts(m_language);
    PrintAll1->setText(t(langline::PrintAllItem));
    PrintCurrent1->setText(t(langline::PrintCurrentItem));
    setWindowTitle(kTitlePrefix + t(langline::EditorTitle));
}

void TForm1::applyOwnTexts() {
    useQtTranslation(tableLocale(m_language));
    downloadStop->setText(uiText(Text::DownloadStop));
    downLoad->setAccessibleName(uiText(Text::DownloadPictureName));
    downLoad->setToolTip(uiText(Text::DownloadPictureName));
    downloadProgress->setAccessibleName(uiText(Text::DownloadProgressName));
    TabControl1->setAccessibleName(uiText(Text::LetterTabsName));
}

void TForm1::TabControl1Changing() { commitAll(); }

// Example with ten fields per letter: letter C, at index 2, shows slots 20 to 29, and each label
// takes its slot's key. m_shownLetter is set first, so later commits go to this letter.
void TForm1::TabControl1Change() {
    const int L = currentLetter();
    m_shownLetter = L;
    const QList<QByteArray> entries = m_table.letter(L);
    for (int k = 0; k < kEntriesPerLetter; ++k) {
        labels[k]->setText(QString::fromLatin1(entryKey(L * kEntriesPerLetter + k)));
        edits[k]->setProgramText(fromCp1252(entries[k]));  // clears the mark
    }
}

// Only fields the user changed are written, and into m_shownLetter rather than the current tab,
// which may already have moved.
void TForm1::EditExit(int k) {
    EntryEdit* e = edits[k];
    if (e->changedByUser()) m_table.commit(m_shownLetter, k, toCp1252(e->text()));
}

void TForm1::commitAll() {
    for (int k = 0; k < kEntriesPerLetter; ++k) EditExit(k);
}

// After the dialog, FormActivate runs as at the first show: the texts are reloaded, and the fields
// are committed and refilled.
void TForm1::Connect1Click() {
    ConnectBox->exec();
    FormActivate();
}

void TForm1::About1Click() {
    AboutBox->exec();
    FormActivate();
}

// Panel1 does not pass its mouse moves on, so only moves over the bare client area count. The
// event goes on to the base class either way.
bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_client && e->type() == QEvent::MouseMove) guarded([this] { FormMouseMove(); });
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::PrintCurrent1Click() {
    // The ten fields as they stand on the screen, committed or not.
    QList<QByteArray> fields;
    for (EntryEdit* e : edits) fields << toCp1252(e->text());
    m_printed = printCurrentDocument(currentLetter(), fields);
    print(m_printed);
}

// Committed first, so the printout includes the text still being typed.
void TForm1::PrintAll1Click() {
    commitAll();
    m_printed = printAllDocument(m_table.lines());
    print(m_printed);
}

void TForm1::print(const PrintDocument& doc) { printDocument(doc, windowTitle(), printerSetup); }

}  // namespace talvix::editor
