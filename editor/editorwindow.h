// The vocabulary editor's main window: 26 letter tabs, ten entries per letter, files, close.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <array>
#include <functional>

#include "connectbox.h"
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
class TAboutBox;
class TCustomOpenDialog;
class TCustomSaveDialog;
class TImage;

namespace editor {

class Download;
class EntryEdit;

class TForm1 : public QMainWindow, public ConnectHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The table being edited, with its rules.
    VocabTable& table() { return Memo1; }
    const VocabTable& table() const { return Memo1; }
    // Runs the downloads over ComPort1.
    Download& download() { return *m_download; }
    bool downloading() const;
    // Whether the download picture shows its highlighted state.
    bool downLoadHighlighted() const { return downLoadHover == 1; }
    // The document last printed.
    const PrintDocument& printedDocument() const { return RichEdit1; }

    QTabBar* TabControl1;
    std::array<QLabel*, 10> labels{};
    std::array<EntryEdit*, 10> edits{};  // Edit21 .. Edit30
    TImage* downLoad;
    // Shown while a download runs: what is being sent, how far it has come, and Stop (Escape).
    QLabel* downloadText;
    QProgressBar* downloadProgress;
    QPushButton* downloadStop;
    QMenu* LoadCharacterMap1;
    QAction *LoadCharacterMap2, *SaveCharacterMap1, *PrintCurrent1, *PrintAll1, *Exit1;
    QAction *Connect1, *About1;
    ComPort* ComPort1;
    TCustomOpenDialog* CustomOpenDialog1;
    TCustomSaveDialog* CustomSaveDialog1;
    TAboutBox* AboutBox = nullptr;
    TConnectBox* ConnectBox = nullptr;

    // ConnectHost
    LineList& languageList() override { return Memo2; }
    LineList& settingsList() override { return lastFile; }
    ComPort& comPort() override { return *ComPort1; }

    int currentLetter() const;

    // Handlers
    void FormCreate();
    void FormActivate();
    void TabControl1Changing();  // commit of the ten fields into the letter they show
    void TabControl1Change();    // refill
    void EditExit(int k);        // commit of field k
    void commitAll();
    void LoadCharacterMap2Click();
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
    // Where the close sequence and Exit write the table: the file opened in this run (named in
    // settings line 0), or else the scratch file "temp.tvx".
    bool tableGoesToLastFile() const;
    QString tableTarget() const;
    void writeTable();
    void print(const PrintDocument& doc);
    void showDownloadProgress(int slot, int packet, int packets);
    void showDownloading(bool on);

    VocabTable Memo1;   // the table, kept apart from the ten fields that show one letter of it
    LineList Memo2;     // language table
    LineList lastFile;  // settings: line 0 last vocabulary file, line 1 port name
    Download* m_download = nullptr;
    int downLoadHover = 0;
    PrintDocument RichEdit1;

    QWidget* m_client = nullptr;
    int m_shownLetter = 0;  // the letter whose entries the fields show
    bool m_activatedOnce = false;
    bool m_closeFailed = false;
};

}  // namespace editor
}  // namespace talvix
