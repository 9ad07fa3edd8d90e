// The viewer's main window: the transcript in very large type, the menus, the serial port.
#pragma once

#include <QMainWindow>

#include "connectbox.h"
#include "linelist.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

namespace talvix {

class ComPort;
class TAboutBox;
class TCustomSaveDialog;
class TranscriptView;

namespace viewer {

class Reconnector;
class Speech;

class TForm1 : public QMainWindow, public ConnectHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TranscriptView* Memo1 = nullptr;
    LineList Memo2;  // language table
    LineList Memo3;  // settings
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

    // ConnectHost
    LineList& languageList() override { return Memo2; }
    LineList& settingsList() override { return Memo3; }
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

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyTypeSize();
    void saveSetting(int line, const QByteArray& value);
    void showSpeakState();
    QWidget* m_surface;
    Reconnector* m_reconnector;
    Speech* m_speech;
    bool m_speechFailed = false;  // the engine could not be started
    int m_typeSize = 100;
    int m_wheelAngle = 0;  // wheel turns not yet a whole step
};

}  // namespace viewer
}  // namespace talvix
