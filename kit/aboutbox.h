// The About box: product name, product information ending in the version line, and the maker's
// web address, which opens in the browser.
#pragma once

#include <QDialog>
#include <QSize>

#include "linelist.h"

class QLabel;
class QPlainTextEdit;

namespace talvix {

class TPanel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // What the program asks of its box: its design (pixels at 120 dots per inch) and version.
    struct Options {
        QSize size;
        int panelWidth;
        int memoWidth;
        int trailingLines;  // empty lines after the product information, which then ends in " "
        bool blackText;     // the product information in black rather than the style's colour
        QString version;    // "5.0.0", shown as "Version 5.00"
    };

    TAboutBox(const LineList& language, const Options& options, QWidget* parent = nullptr);

    // The title from the language table, and the box's own texts in the language in use.
    void applyTexts(const LineList& lang);

    static QString webAddress();
    // The address handed to the desktop: a bare host name is given an https scheme.
    static QUrl webUrl();
    // "5.00" for "5.0.0".
    static QString versionNumber(const QString& version);
    // The product information as shown.
    QString productText() const;

    void Label2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildProductText();
    void buildWebAddress();
    QString productInformation() const;

    Options m_options;
    TPanel* Panel1;
    QLabel* Label1;         // the maker's name
    QPlainTextEdit* Memo1;  // the product information
    QLabel* Label2;         // the web address
};

}  // namespace talvix
