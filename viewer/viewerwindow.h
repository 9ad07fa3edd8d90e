// The viewer's main window: the transcript in very large type, the menus, the serial port.
#pragma once

#include <QMainWindow>

#include "connectbox.h"
#include "linelist.h"

class QAction;
class QMenu;
class QStatusBar;

namespace talvix {

class ComPort;
class TAboutBox;
class TCustomSaveDialog;
class TranscriptView;

namespace viewer {

class TForm1 : public QMainWindow, public ConnectHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TranscriptView* Memo1;
    LineList Memo2;  // language table
    LineList Memo3;  // settings
    QStatusBar* StatusBar1;
    QMenu* File1;
    QAction* Save1;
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

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* m_surface;
};

}  // namespace viewer
}  // namespace talvix
