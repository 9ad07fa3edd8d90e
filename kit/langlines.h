// The lines of lang.def, all numbered here. Lines 0-30 are the first programs' texts: each is
// applied as it stands, an empty or missing one giving an empty caption. The lines after 30 hold
// the texts of the features added since; their built-in English (kit/texts.cpp) is shown where
// the line is missing or empty, so that a lang.def written for the first programs still works.
// A new text takes the next free number here, a row in the README's table of lang.def lines and
// its line in every delivered table.
#pragma once

#include <QString>
#include <QStringList>

#include "linelist.h"

namespace talvix {

namespace langline {
enum : int {
    FileMenu = 0,   // File menu
    OpenItem = 1,   // File > Open (editor)
    SaveItem = 2,   // File > Save
    ExitItem = 3,   // File > Exit
    AboutMenu = 4,  // About menu
    // Line 5 is not used.
    // The open dialog (editor): buttons, labels and title.
    OpenDialogCancel = 6,
    OpenDialogFileName = 7,
    OpenDialogFileType = 8,
    OpenDialogDrive = 9,
    OpenDialogOk = 10,
    OpenDialogTitle = 11,
    // The save dialog (both programs).
    SaveDialogCancel = 12,
    SaveDialogFileName = 13,
    SaveDialogFileType = 14,
    SaveDialogDrive = 15,
    SaveDialogOk = 16,
    SaveDialogTitle = 17,
    ConnectMenu = 18,       // Connect menu
    ConnectHeading = 19,    // the connection dialog's heading
    ConnectPortLabel = 20,  // the connection dialog's port label
    ConnectTitle = 21,      // the connection dialog's title, after the title prefix
    AboutTitle = 22,        // the About box's title, after the title prefix
    EditorTitle = 23,       // the editor window's title, after the title prefix
    PortNotOpen = 24,       // a download was asked for while the port is closed
    DeviceNoAnswer = 25,    // the device did not answer a download packet
    // Lines 26-28 are not used.
    PrintAllItem = 29,      // File > Print All (editor)
    PrintCurrentItem = 30,  // File > Print Current (editor)

    // The viewer's status line. %1 is the port's name, %2 the time the link was lost.
    StatusNotConnected = 31,
    StatusConnected = 32,
    StatusLinkLost = 33,
    // The viewer's File menu: the Speak command, and its tooltip where no engine speaks.
    MenuSpeak = 34,
    SpeakUnavailable = 35,
    // The editor's download progress: %1 the entry ("B3"), %2 the packet, %3 the packets; the
    // start and end packets have no entry (%1 and %2 of the second text are packet and packets).
    DownloadEntry = 36,
    DownloadPacket = 37,
    DownloadStop = 38,
    // The table's language: "en", "de", "fr" ... Qt's own texts (dialog buttons, context menus)
    // and the speaking voice follow it; where it is missing or empty, the system's locale.
    LanguageCode = 39,
    // Messages, tooltips, accessible names and the About box's texts (kit/texts.cpp). %1 and
    // %2 as in their English.
    ComPortNotAvailable = 40,
    CannotOpenFile = 41,
    CannotCreateFile = 42,
    StreamWriteError = 43,
    CannotOpenPort = 44,
    UnexpectedError = 45,
    LinkLostInDownload = 46,
    LinkLost = 47,
    QuitWithoutSaving = 48,
    NoDefaultPrinter = 49,
    PrintingFailed = 50,
    VocabularyTooLarge = 51,
    VocabularyBinary = 52,
    PortFieldTip = 53,
    PortFieldName = 54,
    ConnectPictureName = 55,
    ConnectPictureDescription = 56,
    DownloadPictureName = 57,
    DownloadProgressName = 58,
    LetterTabsName = 59,
    TranscriptName = 60,
    TranscriptDescription = 61,
    ConnectionStateDescription = 62,
    AboutHeading = 63,
    AboutPurpose = 64,
    AboutViewer = 65,
    AboutEditor = 66,
    AboutConnection = 67,
    AboutCopyright = 68,
    AboutVersion = 69,
    ProductInformationName = 70,
    WebSiteName = 71,
    OpenDialogDefaultTitle = 72,
    SaveDialogDefaultTitle = 73,
    TextFiles = 74,
    // The viewer's View menu.
    ViewMenu = 75,
    FullScreenItem = 76,
    ColoursMenu = 77,
    DarkOnLightItem = 78,
    LightOnDarkItem = 79,
    YellowOnBlackItem = 80,
    FillWindowItem = 81,
    // Sharing the transcript with phones and tablets, and the shared page.
    ShareItem = 82,
    ShareLinkItem = 83,
    ShareTitle = 84,
    ShareExplain = 85,
    ShareAddressLabel = 86,
    ShareReaders = 87,
    ShareNewLink = 88,
    ShareNewLinkTip = 89,
    SharePortTaken = 90,
    ShareNoAddress = 91,
    ShareFailed = 92,
    StatusShared = 93,
    QrCodeName = 94,
    PageTypeSize = 95,
    PageNewest = 96,
    PageWaiting = 97,
    PageReconnecting = 98,
    PageReplaced = 99,
    PageFull = 100,
    // The first number not yet taken.
    End = 101,
};
}  // namespace langline

// The lines of the file dialogs' texts: the open dialog's or the save dialog's.
struct FileDialogLines {
    int cancel, fileName, fileType, drive, ok, title;
};
constexpr FileDialogLines kOpenDialogLines{
    langline::OpenDialogCancel, langline::OpenDialogFileName, langline::OpenDialogFileType,
    langline::OpenDialogDrive,  langline::OpenDialogOk,       langline::OpenDialogTitle};
constexpr FileDialogLines kSaveDialogLines{
    langline::SaveDialogCancel, langline::SaveDialogFileName, langline::SaveDialogFileType,
    langline::SaveDialogDrive,  langline::SaveDialogOk,       langline::SaveDialogTitle};

// A text with %1, %2 ... replaced by the given values, each once and as it stands. A translation
// that leaves a mark out, or repeats one, does no harm.
QString fillIn(QString text, const QStringList& values);

}  // namespace talvix
