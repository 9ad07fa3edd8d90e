// The port connection dialog: the user names the serial port and clicks the connect picture.
#pragma once

#include <QDialog>

#include "limitededit.h"
#include "linelist.h"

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
    // Viewer: 96 dpi design, labels set at every paint, settings file written when the dialog
    // closes, hover pictures by bare name. Editor: 120 dpi design, labels set by the main window,
    // settings kept in memory, hover pictures from the program's folder.
    enum class Variant { Viewer, Editor };

    TConnectBox(ConnectHost& host, Variant variant, QWidget* parent = nullptr);

    TPanel* Panel1;
    LimitedEdit* Edit2;
    QLabel* Label1;
    QLabel* Label2;
    TImage* Image1;

    bool image1Hover() const { return m_image1Hover; }

    // The heading and the port label, from the language table; a box grows to show its whole
    // text.
    void setLabelTexts(const QString& heading, const QString& portLabel);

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
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QString hoverPicturePath(const QString& name) const;
    void setHoverPicture(const QString& name);

    ConnectHost& m_host;
    Variant m_variant;
    bool m_image1Hover = false;
    bool m_closeFailed = false;
};

}  // namespace talvix
