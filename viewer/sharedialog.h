// The dialog that shows where phones and tablets read the shared transcript: each address as
// text and, for the chosen one, as a QR code; how many read; and New link.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace talvix::viewer {

class ShareDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShareDialog(QWidget* parent = nullptr);

    void applyTexts();
    void setAddresses(const QStringList& addresses);
    void setReaders(int count);
    // A remark under the addresses (the port was taken, no address); empty: none.
    void setNote(const QString& note);

    QStringList addresses() const;
    QString chosenAddress() const;
    // The QR code as shown.
    QPixmap qrCode() const;

signals:
    void newLinkAsked();

private:
    void showCode();

    QLabel* m_explain;
    QLabel* m_addressLabel;
    QComboBox* m_addresses;
    QLabel* m_list;
    QLabel* m_code;
    QLabel* m_readers;
    QLabel* m_note;
    QPushButton* m_newLink;
    int m_readerCount = 0;
};

}  // namespace talvix::viewer
