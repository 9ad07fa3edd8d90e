// The vocabulary editor's main window: 26 letter tabs, ten entries per letter, files, close.
// Built and wired in editorwindow.cpp; its files and close sequence in editorfiles.cpp; its
// download area in editordownload.cpp.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "connectbox.h"
#include "download.h"
#include "linelist.h"
#include "printdoc.h"
#include "vocabtable.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTabBar;

namespace talvix {

class ComPort;
class HoverPictures;
class TAboutBox;
class TCustomOpenDialog;
class TCustomSaveDialog;
class TImage;

namespace editor {

class EntryEdit;

class TForm1 : public QMainWindow, public ConnectHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The table being edited, with its rules.
    VocabTable& table() { return m_table; }
    const VocabTable& table() const { return m_table; }
    // Runs the downloads over ComPort1.
    Download& download() { return *m_download; }
    bool downloading() const;
    // Whether the download picture shows its highlighted state.
    bool downLoadHighlighted() const;
    // The document last printed.
    const PrintDocument& printedDocument() const { return m_printed; }
    // The entry field and label of digit k (Edit21 .. Edit30), the letter tabs and the dialogs,
    // for the tests and the screenshots.
    EntryEdit* entryField(int k) const { return edits[size_t(k)]; }
    QLabel* entryLabel(int k) const { return labels[size_t(k)]; }
    QTabBar* letterTabs() const { return TabControl1; }
    TAboutBox& aboutBox() { return *AboutBox; }
    TConnectBox& connectBox() { return *ConnectBox; }
    TCustomOpenDialog& openDialog() { return *CustomOpenDialog1; }
    TCustomSaveDialog& saveDialog() { return *CustomSaveDialog1; }

    // ConnectHost
    LineList& languageList() override { return m_language; }
    LineList& settingsList() override { return m_settings; }
    ComPort& comPort() override { return *ComPort1; }

    int currentLetter() const;

    // Handlers
    void FormCreate();
    void FormActivate();
    void TabControl1Changing();  // commit of the ten fields into the letter they show
    void TabControl1Change();    // refill
    void EditExit(int k);        // commit of field k
    void commitAll();
    void Open1Click();
    void SaveCharacterMap1Click();
    void Exit1Click();
    void Connect1Click();
    void About1Click();
    // The close sequence; false when a write failed and the window must stay open.
    bool FormClose();
    // Download
    void downLoadClick();
    void downLoadMouseMove();
    void FormMouseMove();
    void linkLost(const QString& reason);
    // Printing
    void PrintCurrent1Click();
    void PrintAll1Click();
    // Where print jobs go: the system's default printer unless set (tests print to PDF).
    std::function<void(QPrinter&)> printerSetup;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Building the window.
    QWidget* buildClientArea();
    void buildLetterTabs(QWidget* panel1);
    void buildEntryGrid(QWidget* panel1);
    void buildDownloadArea(QWidget* client);
    void buildMenus();
    void buildPortAndDialogs();
    void fixSize(QWidget* client);
    // The captions of lang.def lines 0-30, at each activation that read the table.
    void applyLanguageLines();
    // The texts with built-in English (also before a table was read) and Qt's own texts, in
    // the table's language.
    void applyOwnTexts();

    // Where the close sequence and Exit write the table: the file opened in this run (named in
    // settings line 0), or else the scratch file "temp.tvx".
    bool tableGoesToLastFile() const;
    QString tableTarget() const;
    void writeTable();
    void print(const PrintDocument& doc);
    void downloadFinished(Download::Outcome outcome);
    void showDownloadProgress(int slot, int packet, int packets);
    void showDownloading(bool on);

    QTabBar* TabControl1;
    std::array<QLabel*, kEntriesPerLetter> labels{};
    std::array<EntryEdit*, kEntriesPerLetter> edits{};  // Edit21 .. Edit30
    TImage* downLoad;
    // Shown while a download runs: what is being sent, how far it has come, and Stop (Escape).
    QLabel* downloadText;
    QProgressBar* downloadProgress;
    QPushButton* downloadStop;
    QMenu* File1;    // LoadCharacterMap1 of the design
    QAction* Open1;  // LoadCharacterMap2 of the design
    QAction *SaveCharacterMap1, *PrintCurrent1, *PrintAll1, *Exit1;
    QAction *Connect1, *About1;
    ComPort* ComPort1;
    TCustomOpenDialog* CustomOpenDialog1;
    TCustomSaveDialog* CustomSaveDialog1;
    TAboutBox* AboutBox = nullptr;
    TConnectBox* ConnectBox = nullptr;

    VocabTable m_table;       // Memo1 of the design, kept apart from the ten fields
    LineList m_language;      // Memo2 of the design: lang.def
    LineList m_settings;      // lastFile of the design: the whole of cfg.def
    PrintDocument m_printed;  // RichEdit1 of the design: the document last printed
    Download* m_download = nullptr;
    std::unique_ptr<HoverPictures> m_downLoadHover;

    QWidget* m_client = nullptr;
    int m_shownLetter = 0;  // the letter whose entries the fields show
    bool m_activatedOnce = false;
    bool m_closeFailed = false;
};

}  // namespace editor
}  // namespace talvix
