// The About box: product name, product information ending in the version line, and the maker's
// web address, which opens in the browser.
#pragma once

#include <QDialog>

#include "linelist.h"

class QLabel;
class QPlainTextEdit;

namespace talvix {

class TPanel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    enum class Variant { Viewer, Editor };
    TAboutBox(const LineList& language, Variant variant, QWidget* parent = nullptr);

    TPanel* Panel1;
    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QLabel* Label2;

    static QString webAddress();
    // The address handed to the desktop: a bare host name is given an https scheme.
    static QUrl webUrl();
    static QStringList productLines();

    void Label2Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const LineList& m_language;
};

}  // namespace talvix
