#include "texts.h"

#include <iterator>

#include "langlines.h"
#include "linelist.h"
#include "ui.h"

namespace talvix {
namespace {

struct Row {
    Text id;
    int line;  // -1: built in only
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
    {Text::ComPortNotAvailable, -1, "COM PORT not available"},
    {Text::CannotOpenFile, -1, "Cannot open file %1"},
    {Text::CannotCreateFile, -1, "Cannot create file %1"},
    {Text::StreamWriteError, -1, "Stream write error"},
    {Text::CannotOpenPort, -1, "Cannot open %1: %2"},
    {Text::UnexpectedError, -1, "Unexpected error"},
    {Text::LinkLostInDownload, -1,
     "The connection to the device was lost during the download (%1). Download again once the "
     "device is connected"},
    {Text::LinkLost, -1,
     "The connection to the device was lost (%1). Choose Connect to connect again"},
    {Text::QuitWithoutSaving, -1,
     "The vocabulary could not be written to %1 and the settings to cfg.def. Quit without saving "
     "them?"},
    {Text::NoDefaultPrinter, -1,
     "There is no default printer. Install a printer or choose the default printer in the "
     "system's printer settings, then print again"},
    {Text::PrintingFailed, -1, "Printing on %1 failed"},
    {Text::VocabularyTooLarge, -1, "%1 is not a vocabulary file: it is too large (%2 MB)"},
    {Text::VocabularyBinary, -1, "%1 is not a vocabulary file: it holds binary data"},
    {Text::PortFieldTip, -1, "Type Com port name in capitals eg COM43"},
    {Text::PortFieldName, -1, "Serial port name"},
    {Text::ConnectPictureName, -1, "Connect"},
    {Text::ConnectPictureDescription, -1, "Opens the serial port named above"},
    {Text::DownloadPictureName, -1, "Download to the device"},
    {Text::DownloadProgressName, -1, "Download progress"},
    {Text::LetterTabsName, -1, "Letter"},
    {Text::TranscriptName, -1, "Transcript"},
    {Text::TranscriptDescription, -1, "Text spelled on the device"},
    {Text::ConnectionStateDescription, -1, "Connection to the device"},
    {Text::AboutHeading, -1, "Talvix Software"},
    {Text::AboutProduct, -1,
     "Talvix companion programs for the Talvix device\n"
     "\n"
     "Talvix PC shows the text spelled on the device\n"
     "in very large type and saves the transcript.\n"
     "\n"
     "Talvix Vocabulary edits, saves, prints and downloads\n"
     "the device's table of 260 stored phrases.\n"
     "\n"
     "Both connect over a Bluetooth serial port.\n"
     "\n"
     "Copyright Talvix Software"},
    {Text::ProductInformationName, -1, "Product information"},
    {Text::WebSiteName, -1, "Maker's web site"},
    {Text::OpenDialogDefaultTitle, -1, "Open"},
    {Text::SaveDialogDefaultTitle, -1, "Save As"},
    {Text::TextFiles, -1, "Text"},
};

const Row& row(Text id) { return kTexts[int(id)]; }

const LineList* g_language = nullptr;

}  // namespace

constexpr bool rowsInEnumOrder() {
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (size_t(kTexts[i].id) != i) return false;
    return std::size(kTexts) == size_t(Text::TextFiles) + 1;
}
static_assert(rowsInEnumOrder(), "a row for every text, in the order of the enum");

void useLanguage(const LineList* lang) { g_language = lang; }

void forgetLanguage(const LineList* lang) {
    if (g_language == lang) g_language = nullptr;
}

int textLine(Text id) { return row(id).line; }

QString englishText(Text id) { return QString::fromUtf8(row(id).english); }

QString uiText(Text id, const QStringList& values) {
    QString text;
    if (g_language && row(id).line >= 0) text = langText(*g_language, row(id).line);
    if (text.isEmpty()) text = englishText(id);
    return values.isEmpty() ? text : fillIn(text, values);
}

QString builtInText(int line) {
    for (const Row& r : kTexts)
        if (r.line >= 0 && r.line == line) return QString::fromUtf8(r.english);
    return QString();
}

}  // namespace talvix
