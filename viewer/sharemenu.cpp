// The viewer window's sharing: View > Share with phones and tablets, its dialog, the status
// line while shared, and cfg.def lines 4-6.
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

#include "accesscode.h"
#include "addresses.h"
#include "glyphrow.h"
#include "settingslines.h"
#include "sharedialog.h"
#include "shareserver.h"
#include "texts.h"
#include "transcriptview.h"
#include "translation.h"
#include "ui.h"
#include "viewerwindow.h"

namespace talvix::viewer {

namespace {
// Drops single '&' access-key markers but keeps a doubled one as a literal '&'. The '\x01' parks
// each pair while the rest are removed: "Dark &on light" becomes "Dark on light", and "A && B"
// becomes "A & B".
QString withoutAccessKey(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}
}  // namespace

// Creates the server over the transcript's bytes, using the same per-byte display mapping as the
// view. It also adds the checkable Share item, the link item and the status label. m_share must
// exist before showSharingState() runs, because that reads sharing().
void TForm1::buildShareMenu() {
    m_share = new share::ShareServer(Memo1->transcript().bytes(), &GlyphRow::displayChar, this);
    View1->addSeparator();
    Share1 = named(View1->addAction(uiText(Text::ShareItem)), "Share1");
    Share1->setCheckable(true);
    // From the menu, turning sharing on also opens the dialog.
    connect(Share1, &QAction::triggered, this, [this](bool on) { setSharing(on, true); });
    ShareLink1 = named(View1->addAction(uiText(Text::ShareLinkItem)), "ShareLink1");
    onTriggered(ShareLink1, this, [this] { showShareDialog(); });
    sharingState = new QLabel(StatusBar1);
    sharingState->setObjectName(QStringLiteral("sharingState"));
    sharingState->setTextFormat(Qt::PlainText);
    // Clear of the window's edge.
    sharingState->setContentsMargins(0, 0, sharingState->fontMetrics().averageCharWidth(), 0);
    StatusBar1->addPermanentWidget(sharingState);
    connect(m_share, &share::ShareServer::readersChanged, this, &TForm1::showSharingState);
    showSharingState();
}

// Sends the translated texts to the server for the reader page. Menu texts have their access keys
// removed, since the page has none.
void TForm1::applyShareTexts() {
    Share1->setText(uiText(Text::ShareItem));
    ShareLink1->setText(uiText(Text::ShareLinkItem));
    share::PageTexts page;
    page.language = tableLocale(m_language).bcp47Name();
    page.title = uiText(Text::TranscriptName);
    page.typeSize = uiText(Text::PageTypeSize);
    page.colours = withoutAccessKey(uiText(Text::ColoursMenu));
    page.darkOnLight = withoutAccessKey(uiText(Text::DarkOnLightItem));
    page.lightOnDark = withoutAccessKey(uiText(Text::LightOnDarkItem));
    page.yellowOnBlack = withoutAccessKey(uiText(Text::YellowOnBlackItem));
    page.newest = uiText(Text::PageNewest);
    page.waiting = uiText(Text::PageWaiting);
    page.reconnecting = uiText(Text::PageReconnecting);
    page.replaced = uiText(Text::PageReplaced);
    page.full = uiText(Text::PageFull);
    m_share->setPageTexts(page);
    if (m_shareDialog) m_shareDialog->applyTexts();
    showSharingState();
}

bool TForm1::sharing() const { return m_share->isListening(); }

void TForm1::setSharing(bool on, bool showDialog) {
    // Already in the asked state: triggering the item may have flipped its check mark, so it is
    // set back to match.
    if (on == sharing()) {
        if (on && showDialog) showShareDialog();
        Share1->setChecked(on);
        return;
    }
    if (!on) {
        m_share->stop();
        saveSetting(cfgline::Shared, "0");
        if (m_shareDialog) m_shareDialog->hide();
        showSharingState();
        return;
    }
    // The code of the last share, so that a saved link keeps working; a new one the first time.
    QByteArray code = m_settings.get(cfgline::ShareCode);
    // A missing or malformed saved code is replaced and saved at once.
    if (!share::isAccessCode(code)) {
        code = share::newAccessCode();
        saveSetting(cfgline::ShareCode, code);
    }
    m_share->setCode(code);
    bool ok = false;
    const int asked = m_settings.get(cfgline::SharePort).toInt(&ok);
    // The saved port is used only if it parses to 1 through 65535. "0", "70000" or a non-number
    // fall back to the default.
    const quint16 port =
        ok && asked > 0 && asked <= 65535 ? quint16(asked) : share::ShareServer::kDefaultPort;
    m_shareNote.clear();
    // On failure, the warning is always logged, but a message box appears only when the user asked
    // for sharing. The refresh clears the check mark.
    if (!m_share->start(port)) {
        const QString why = uiText(Text::ShareFailed, {m_share->errorString()});
        qWarning("%s", qPrintable(why));
        if (showDialog) QMessageBox::warning(this, windowTitle().trimmed(), why);
        showSharingState();
        return;
    }
    // The server can start on another port than the one asked for. The note names both, and the
    // actual port is saved for next time.
    if (m_share->port() != port)
        m_shareNote =
            uiText(Text::SharePortTaken, {QString::number(port), QString::number(m_share->port())});
    saveSetting(cfgline::SharePort, QByteArray::number(m_share->port()));
    saveSetting(cfgline::Shared, "1");
    showSharingState();
    if (showDialog) showShareDialog();
}

void TForm1::newShareLink() {
    const QByteArray code = share::newAccessCode();
    saveSetting(cfgline::ShareCode, code);
    m_share->setCode(code);  // who holds the old link reads no more
    showSharingState();
}

void TForm1::showShareDialog() {
    // Opens nothing while sharing is off. The dialog is created once and kept for later openings.
    if (!sharing()) return;
    if (!m_shareDialog) {
        m_shareDialog = new ShareDialog(this);
        connect(m_shareDialog, &ShareDialog::newLinkAsked, this, &TForm1::newShareLink);
    }
    showSharingState();
    m_shareDialog->show();
    m_shareDialog->raise();
    m_shareDialog->activateWindow();
}

void TForm1::showSharingState() {
    const bool on = sharing();
    Share1->setChecked(on);
    ShareLink1->setEnabled(on);
    sharingState->setVisible(on);
    if (on)
        sharingState->setText(
            uiText(Text::StatusShared, {QString::number(m_share->readerCount())}));
    // The dialog is filled only while it exists and sharing is on. With no address at all, the
    // no-address text replaces any port note.
    if (!m_shareDialog || !on) return;
    const QStringList addresses = share::pageAddresses(m_share->port(), m_share->code());
    m_shareDialog->setAddresses(addresses);
    m_shareDialog->setReaders(m_share->readerCount());
    QString note = m_shareNote;
    if (addresses.isEmpty()) note = uiText(Text::ShareNoAddress);
    m_shareDialog->setNote(note);
}

share::ShareServer& TForm1::shareServer() { return *m_share; }

}  // namespace talvix::viewer
