// The viewer's main window: the transcript in very large type, the menus, the serial port.
#pragma once

#include <QMainWindow>
#include <QTimer>

#include "connectbox.h"
#include "linelist.h"

class QAction;
class QLabel;
class QMenu;
class QShortcut;
class QWheelEvent;
class QStatusBar;

namespace talvix {

class ComPort;
class TAboutBox;
class TCustomSaveDialog;
class TranscriptView;

namespace share {
class ShareServer;
}

namespace viewer {

class ShareDialog;
class Reconnector;
class Speech;

class TForm1 : public QMainWindow, public ConnectHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The transcript control (Memo1) and the dialogs, for the tests and the screenshots.
    TranscriptView& transcriptView() { return *Memo1; }
    TAboutBox& aboutBox() { return *AboutBox; }
    TConnectBox& connectBox() { return *ConnectBox; }
    TCustomSaveDialog& saveDialog() { return *CustomSaveDialog1; }

    // ConnectHost
    LineList& languageList() override { return m_language; }
    LineList& settingsList() override { return m_settings; }
    ComPort& comPort() override { return *ComPort1; }

    // Handlers
    void FormCreate();
    void ComPort1RxChar(int count);
    void Save1Click();
    void Exit1Click();
    void Connect1Click();
    void About1Click();
    void FormClose();
    void linkLost(const QString& reason);

    // The link comes back by itself after it was lost.
    Reconnector& reconnector() { return *m_reconnector; }
    void showConnectionState();

    // Speech: phrases spoken as they end; remembered in cfg.def.
    Speech& speech() { return *m_speech; }
    void setSpeaking(bool on);

    // The transcript's type size in percent of the designed size; remembered in cfg.def.
    int typeSize() const { return m_typeSize; }
    void setTypeSize(int percent);

    // View: the transcript alone on the whole screen (F11; F11 or Escape leaves), its colours
    // and whether it fills the window; the last two remembered in cfg.def.
    bool fullScreenView() const { return m_fullScreen; }
    void setFullScreenView(bool on);
    int colours() const { return m_colours; }
    void setColours(int scheme);
    bool fillsWindow() const { return m_fillWindow; }
    void setFillWindow(bool on);
    // In full screen the pointer hides after this long without moving (2 s).
    void setPointerHideMs(int ms) { m_pointerTimer.setInterval(ms); }

    // Sharing with phones and tablets (View menu): on at once at start where cfg.def says so;
    // when the user turns it on, the dialog with the page's addresses shows.
    bool sharing() const;
    void setSharing(bool on, bool showDialog);
    void newShareLink();  // a new access code: the old link reads no more
    void showShareDialog();
    ShareDialog* shareDialog() { return m_shareDialog; }
    share::ShareServer& shareServer();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildSurface();
    void buildTranscript();
    void buildStatusLine();
    void buildMenus();
    void buildPort();
    void buildTypeSizeKeys();
    void buildViewMenu();
    void applyViewTexts();
    void buildShareMenu();
    void applyShareTexts();
    void showSharingState();
    void applyColours();
    void layoutTranscript();
    void pointerMoved();
    void loadSettings();
    void loadLanguage();
    // The captions of lang.def lines 0-18, once the table was read.
    void applyLanguageLines();
    // The texts with built-in English (also where no table was read), Qt's own texts and the
    // voice, in the table's language.
    void applyOwnTexts();
    void applyTypeSize();
    void saveSetting(int line, const QByteArray& value);
    void showSpeakState();
    bool wheelSetsTypeSize(QWheelEvent* e);

    TranscriptView* Memo1 = nullptr;
    QStatusBar* StatusBar1;
    QLabel* connectionState;  // in the status line: not connected, connected, trying again
    QMenu* File1;
    QAction* Save1;
    QAction* Speak1;  // checkable: phrases are spoken
    QAction* Exit1;
    QAction* Connect1;
    QAction* About1;
    ComPort* ComPort1;
    TCustomSaveDialog* CustomSaveDialog1;
    TAboutBox* AboutBox = nullptr;
    TConnectBox* ConnectBox = nullptr;

    LineList m_language;  // Memo2 of the design: lang.def
    LineList m_settings;  // Memo3 of the design: cfg.def
    QWidget* m_surface;
    Reconnector* m_reconnector;
    Speech* m_speech;
    bool m_speechFailed = false;  // the engine could not be started
    int m_typeSize = 100;
    int m_wheelAngle = 0;  // wheel turns not yet a whole step

    QMenu* View1;
    QAction* FullScreen1;
    QMenu* Colours1;
    QAction* ColourItems[3];  // dark on light, light on dark, yellow on black
    QAction* FillWindow1;
    QShortcut* m_escapeFullScreen;
    QTimer m_pointerTimer;
    bool m_fullScreen = false;
    Qt::WindowStates m_stateBeforeFullScreen;
    int m_colours = 0;
    bool m_fillWindow = false;

    QAction* Share1;       // checkable: shared with phones and tablets
    QAction* ShareLink1;   // the dialog with the page's addresses
    QLabel* sharingState;  // in the status line while shared
    share::ShareServer* m_share;
    ShareDialog* m_shareDialog = nullptr;
    QString m_shareNote;  // the port asked for was taken
};

}  // namespace viewer
}  // namespace talvix
