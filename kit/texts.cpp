/*
 * Maps each user-interface text id to its lang.def line and its built-in English, and looks texts
 * up in a language table that the caller registers by pointer. A static_assert ties the table to
 * the enum, so row() can index it directly by id. uiText prefers the registered table's line and
 * falls back to the English when no table is registered or the line is empty. It fills in values
 * only when some are given. The table is not copied, so a registered LineList must outlive its
 * registration or be passed to forgetLanguage first.
 */
#include "texts.h"

#include <iterator>

#include "langlines.h"
#include "linelist.h"
#include "ui.h"

namespace talvix {
namespace {

// One text: its id, which only the compile-time order check reads; the lang.def line passed to
// langText; and the English used when that line gives nothing.
struct Row {
    Text id;
    int line;  // its lang.def line
    const char* english;
};

// In the order of the enum.
constexpr Row kTexts[] = {
    {Text::StatusNotConnected, langline::StatusNotConnected, "Not connected"},
    {Text::StatusConnected, langline::StatusConnected, "Connected to %1"},
    {Text::StatusLinkLost, langline::StatusLinkLost,
     "Connection to %1 lost at %2. Trying again..."},
    {Text::MenuSpeak, langline::MenuSpeak, "Sp&eak"},
    {Text::SpeakUnavailable, langline::SpeakUnavailable,
     "No speech engine works on this computer. Install speech-dispatcher with espeak-ng (on "
     "Debian and Ubuntu: speech-dispatcher-espeak-ng and qt6-speech-speechd-plugin)."},
    {Text::DownloadEntry, langline::DownloadEntry, "Entry %1: packet %2 of %3"},
    {Text::DownloadPacket, langline::DownloadPacket, "Packet %1 of %2"},
    {Text::DownloadStop, langline::DownloadStop, "Stop"},
    {Text::ComPortNotAvailable, langline::ComPortNotAvailable, "COM PORT not available"},
    {Text::CannotOpenFile, langline::CannotOpenFile, "Cannot open file %1"},
    {Text::CannotCreateFile, langline::CannotCreateFile, "Cannot create file %1"},
    {Text::StreamWriteError, langline::StreamWriteError, "Stream write error"},
    {Text::CannotOpenPort, langline::CannotOpenPort, "Cannot open %1: %2"},
    {Text::UnexpectedError, langline::UnexpectedError, "Unexpected error"},
    {Text::LinkLostInDownload, langline::LinkLostInDownload,
     "The connection to the device was lost during the download (%1). Download again once the "
     "device is connected"},
    {Text::LinkLost, langline::LinkLost,
     "The connection to the device was lost (%1). Choose Connect to connect again"},
    {Text::QuitWithoutSaving, langline::QuitWithoutSaving,
     "The vocabulary could not be written to %1 and the settings to cfg.def. Quit without saving "
     "them?"},
    {Text::NoDefaultPrinter, langline::NoDefaultPrinter,
     "There is no default printer. Install a printer or choose the default printer in the "
     "system's printer settings, then print again"},
    {Text::PrintingFailed, langline::PrintingFailed, "Printing on %1 failed"},
    {Text::VocabularyTooLarge, langline::VocabularyTooLarge,
     "%1 is not a vocabulary file: it is too large (%2 MB)"},
    {Text::VocabularyBinary, langline::VocabularyBinary,
     "%1 is not a vocabulary file: it holds binary data"},
    {Text::PortFieldTip, langline::PortFieldTip, "Type Com port name in capitals eg COM43"},
    {Text::PortFieldName, langline::PortFieldName, "Serial port name"},
    {Text::ConnectPictureName, langline::ConnectPictureName, "Connect"},
    {Text::ConnectPictureDescription, langline::ConnectPictureDescription,
     "Opens the serial port named above"},
    {Text::DownloadPictureName, langline::DownloadPictureName, "Download to the device"},
    {Text::DownloadProgressName, langline::DownloadProgressName, "Download progress"},
    {Text::LetterTabsName, langline::LetterTabsName, "Letter"},
    {Text::TranscriptName, langline::TranscriptName, "Transcript"},
    {Text::TranscriptDescription, langline::TranscriptDescription, "Text spelled on the device"},
    {Text::ConnectionStateDescription, langline::ConnectionStateDescription,
     "Connection to the device"},
    {Text::AboutHeading, langline::AboutHeading, "Talvix Software"},
    {Text::AboutPurpose, langline::AboutPurpose, "Talvix companion programs for the Talvix device"},
    {Text::AboutViewer, langline::AboutViewer,
     "Talvix PC shows the text spelled on the device in very large type and saves the "
     "transcript."},
    {Text::AboutEditor, langline::AboutEditor,
     "Talvix Vocabulary edits, saves, prints and downloads the device's table of 260 stored "
     "phrases."},
    {Text::AboutConnection, langline::AboutConnection,
     "Both connect over a Bluetooth serial port."},
    {Text::AboutCopyright, langline::AboutCopyright, "Copyright Talvix Software"},
    {Text::AboutVersion, langline::AboutVersion, "Version %1"},
    {Text::ProductInformationName, langline::ProductInformationName, "Product information"},
    {Text::WebSiteName, langline::WebSiteName, "Maker's web site"},
    {Text::OpenDialogDefaultTitle, langline::OpenDialogDefaultTitle, "Open"},
    {Text::SaveDialogDefaultTitle, langline::SaveDialogDefaultTitle, "Save As"},
    {Text::TextFiles, langline::TextFiles, "Text"},
    {Text::ViewMenu, langline::ViewMenu, "&View"},
    {Text::FullScreenItem, langline::FullScreenItem, "&Full screen"},
    {Text::ColoursMenu, langline::ColoursMenu, "&Colours"},
    {Text::DarkOnLightItem, langline::DarkOnLightItem, "&Dark on light"},
    {Text::LightOnDarkItem, langline::LightOnDarkItem, "&Light on dark"},
    {Text::YellowOnBlackItem, langline::YellowOnBlackItem, "&Yellow on black"},
    {Text::FillWindowItem, langline::FillWindowItem, "Fill the &window"},
    {Text::ShareItem, langline::ShareItem, "&Share with phones and tablets"},
    {Text::ShareLinkItem, langline::ShareLinkItem, "Link for phones and &tablets..."},
    {Text::ShareTitle, langline::ShareTitle, "Share with phones and tablets"},
    {Text::ShareExplain, langline::ShareExplain,
     "Anyone on this network who has this link can read the transcript, but cannot change it. Open "
     "it on a phone or tablet, or scan the code:"},
    {Text::ShareAddressLabel, langline::ShareAddressLabel, "&Address:"},
    {Text::ShareReaders, langline::ShareReaders, "Reading now: %1"},
    {Text::ShareNewLink, langline::ShareNewLink, "&New link"},
    {Text::ShareNewLinkTip, langline::ShareNewLinkTip,
     "Makes a new link; whoever holds the old one can no longer read."},
    {Text::SharePortTaken, langline::SharePortTaken, "Port %1 was taken; sharing uses port %2."},
    {Text::ShareNoAddress, langline::ShareNoAddress,
     "This computer has no network address. Connect it to the network the phones and tablets use."},
    {Text::ShareFailed, langline::ShareFailed, "Sharing could not start: %1"},
    {Text::StatusShared, langline::StatusShared, "Shared: %1 reading"},
    {Text::QrCodeName, langline::QrCodeName, "QR code of the address"},
    {Text::PageTypeSize, langline::PageTypeSize, "Type size"},
    {Text::PageNewest, langline::PageNewest, "Newest text"},
    {Text::PageWaiting, langline::PageWaiting, "The viewer stopped sharing. Waiting for it..."},
    {Text::PageReconnecting, langline::PageReconnecting, "Connection lost. Reconnecting..."},
    {Text::PageReplaced, langline::PageReplaced, "This link no longer works. Ask for the new one."},
    {Text::PageFull, langline::PageFull,
     "Too many readers: at most %1 can read at once. Try again later."},
};

// Indexes directly by the enum's value, relying on the static_assert below to place row i at
// position i for every id up to PageFull.
const Row& row(Text id) { return kTexts[int(id)]; }

// The registered language table, or null for English only; every uiText call reads it.
const LineList* g_language = nullptr;

}  // namespace

// Runs at compile time. Every row must carry the id equal to its position, and the count must
// equal PageFull's value plus one, so a row missing or out of place for any id up to PageFull
// stops the build.
constexpr bool rowsInEnumOrder() {
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (size_t(kTexts[i].id) != i) return false;
    return std::size(kTexts) == size_t(Text::PageFull) + 1;
}
static_assert(rowsInEnumOrder(), "a row for every text, in the order of the enum");

// Stores the pointer, not a copy; passing null returns uiText to English.
void useLanguage(const LineList* lang) { g_language = lang; }

// Clears only when lang is the registered table, so releasing a table that has already been
// replaced leaves the newer one in use.
void forgetLanguage(const LineList* lang) {
    if (g_language == lang) g_language = nullptr;
}

// Decodes the built-in literal as UTF-8 on each call.
QString englishText(Text id) { return QString::fromUtf8(row(id).english); }

// With no table registered, uiText(Text::CannotOpenFile, {name}) takes "Cannot open file %1" and
// hands it with {name} to fillIn. With an empty list the text is returned as it stands,
// placeholders included.
QString uiText(Text id, const QStringList& values) {
    QString text;
    if (g_language) text = langText(*g_language, row(id).line);
    // An empty string from the table counts as untranslated, so a blank line shows the English.
    if (text.isEmpty()) text = englishText(id);
    return values.isEmpty() ? text : fillIn(text, values);
}

}  // namespace talvix
