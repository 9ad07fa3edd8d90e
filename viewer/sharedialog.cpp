/*
 * Builds the dialog that shows the shared addresses, and keeps it up to date as its owner pushes
 * addresses, reader counts and notes through the setters. Changing the chosen entry in the
 * read-only address box redraws the QR code through showCode(). A click on New link only emits
 * newLinkAsked() for the owner to handle. applyTexts() reloads every translated string and renders
 * the reader count again from the stored number, so a language change shows the current count.
 */
#include "sharedialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "qrcode.h"
#include "texts.h"

namespace talvix::viewer {

namespace {
// The QR code is this wide on the screen, so that a phone reads it from a metre away.
constexpr double kCodeCentimetres = 9.0;

// Plain text makes an address or note show literally, never as rich text; the object name lets the
// widget be found by name.
QLabel* plainLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}
}  // namespace

ShareDialog::ShareDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ShareDialog"));
    m_explain = plainLabel(this, "explain");
    m_addressLabel = plainLabel(this, "addressLabel");
    m_addresses = new QComboBox(this);
    m_addresses->setObjectName(QStringLiteral("addresses"));
    // The address can be selected and copied, not changed.
    m_addresses->setEditable(true);
    m_addresses->lineEdit()->setReadOnly(true);
    m_addressLabel->setBuddy(m_addresses);
    // Every address as text, to copy or to type on a phone.
    m_list = plainLabel(this, "addressList");
    m_list->setWordWrap(false);
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("qrCode"));
    m_code->setAlignment(Qt::AlignCenter);
    m_readers = plainLabel(this, "readers");
    m_note = plainLabel(this, "note");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_newLink = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    m_newLink->setObjectName(QStringLiteral("newLink"));
    // Not auto-default, so pressing Enter in the dialog does not make a new link.
    m_newLink->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_newLink, &QPushButton::clicked, this, &ShareDialog::newLinkAsked);
    connect(m_addresses, &QComboBox::currentIndexChanged, this, &ShareDialog::showCode);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_explain);
    auto* row = new QHBoxLayout;
    row->addWidget(m_addressLabel);
    row->addWidget(m_addresses, 1);
    layout->addLayout(row);
    layout->addWidget(m_list);
    // Stretch 1 gives the QR code the spare height when the dialog grows.
    layout->addWidget(m_code, 1);
    layout->addWidget(m_readers);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    applyTexts();
}

void ShareDialog::applyTexts() {
    setWindowTitle(uiText(Text::ShareTitle));
    m_explain->setText(uiText(Text::ShareExplain));
    m_addressLabel->setText(uiText(Text::ShareAddressLabel));
    m_addressLabel->setTextFormat(Qt::PlainText);
    m_code->setAccessibleName(uiText(Text::QrCodeName));
    m_newLink->setText(uiText(Text::ShareNewLink));
    m_newLink->setToolTip(uiText(Text::ShareNewLinkTip));
    // Renders the stored count again in the new language.
    setReaders(m_readerCount);
}

void ShareDialog::setAddresses(const QStringList& addresses) {
    // The owner sends the same list on every refresh; returning early keeps the reader's chosen
    // entry, which clearing the box would reset to the first.
    if (addresses == this->addresses()) return;
    // Blocks currentIndexChanged during clear and refill, so showCode() runs once, after the list
    // is complete.
    const QSignalBlocker quiet(m_addresses);
    m_addresses->clear();
    m_addresses->addItems(addresses);
    m_addresses->setEnabled(!addresses.isEmpty());
    m_list->setText(addresses.join(QLatin1Char('\n')));
    m_list->setVisible(addresses.size() > 1);  // one is in the box above
    showCode();
}

void ShareDialog::setReaders(int count) {
    m_readerCount = count;
    m_readers->setText(uiText(Text::ShareReaders, {QString::number(count)}));
}

void ShareDialog::setNote(const QString& note) {
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QStringList ShareDialog::addresses() const {
    QStringList all;
    for (int i = 0; i < m_addresses->count(); ++i) all << m_addresses->itemText(i);
    return all;
}

QString ShareDialog::chosenAddress() const { return m_addresses->currentText(); }

QPixmap ShareDialog::qrCode() const { return m_code->pixmap(); }

void ShareDialog::showCode() {
    const QString address = chosenAddress();
    m_code->setVisible(!address.isEmpty());
    if (address.isEmpty()) return;
    const QImage small = share::qrCode(address.toUtf8(), 1);
    const double inches = kCodeCentimetres / 2.54;
    // An integer factor with fast scaling keeps each module a sharp square. Example: 9 cm is 3.54
    // inches, which is 340 pixels at 96 dpi; an image 33 pixels wide gives factor 11, so 363
    // pixels. Small screens still get at least 4.
    const int factor = std::max(4, int(std::ceil(inches * logicalDpiX() / small.width())));
    m_code->setPixmap(QPixmap::fromImage(
        small.scaled(small.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    m_code->setToolTip(address);
}

}  // namespace talvix::viewer
