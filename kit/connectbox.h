// The port connection dialog: the user names the serial port and clicks the connect picture.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <memory>

#include "limitededit.h"
#include "linelist.h"
#include "ui.h"

class QLabel;

namespace talvix {

class ComPort;
class TImage;
class TPanel;

// What the dialog uses of the program's main window.
class ConnectHost {
public:
    virtual ~ConnectHost() = default;
    virtual LineList& languageList() = 0;
    virtual LineList& settingsList() = 0;
    virtual ComPort& comPort() = 0;
};

class TConnectBox : public QDialog {
    Q_OBJECT
public:
    // The dialog's design, in pixels of a screen of `dpi` dots per inch.
    struct Layout {
        int dpi;
        int clientW, clientH;
        QRect panel, label2, label1, edit2;
        int label2Font, label1Font, editFont;
        QPoint image1;
        int extraWidth;  // room for long device paths outside Windows
    };
    // What the program asks of its dialog.
    struct Options {
        Layout layout;
        bool savesSettings;      // cfg.def is written when the dialog closes with a new port name
        PictureLookup pictures;  // where con1.bmp and con2.bmp are found
    };

    TConnectBox(ConnectHost& host, const Options& options, QWidget* parent = nullptr);
    ~TConnectBox() override;

    // The title, the heading and the port label from the language table, and the dialog's
    // tooltips and accessible names; a label grows to show its whole text.
    void applyTexts(const LineList& lang);

    bool image1Hover() const { return m_hover->highlighted(); }

    // Handlers, public so that the window system and tests reach them alike.
    void Image1Click();
    void Image1MouseMove();
    void FormMouseMove();
    // Returns false when the close must not go ahead (settings file not written).
    bool FormClose();

    // Longest port name that can be typed here.
    static int maxPortNameLength();

    void done(int result) override;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void buildPanel(const Layout& L, int extra);
    void buildPortField(const Layout& L, int extra);
    void buildLabels(const Layout& L, int extra);
    void buildPicture(const Layout& L, int extra);
    void setLabelTexts(const QString& heading, const QString& portLabel);
    // Tooltips and accessible names, in the language in use.
    void applyOwnTexts();

    ConnectHost& m_host;
    Options m_options;
    TPanel* Panel1;
    LimitedEdit* Edit2;  // the port name
    QLabel* Label1;      // the port label
    QLabel* Label2;      // the heading
    TImage* Image1;      // the connect picture
    std::unique_ptr<HoverPictures> m_hover;
    bool m_closeFailed = false;
};

}  // namespace talvix
