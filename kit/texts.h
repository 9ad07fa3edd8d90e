// Every text the programs show besides the design captions of lang.def lines 0-30: messages,
// tooltips, accessible names and the About box's own words. Each has built-in English and a
// lang.def line (numbered in langlines.h), read from there when the line is not empty. A new
// text takes a row in texts.cpp and the next free line.
#pragma once

#include <QString>
#include <QStringList>

namespace talvix {

class LineList;

enum class Text {
    // On lang.def lines from 31 on.
    StatusNotConnected,
    StatusConnected,  // %1 port
    StatusLinkLost,   // %1 port, %2 time
    MenuSpeak,
    SpeakUnavailable,
    DownloadEntry,   // %1 entry, %2 packet, %3 packets
    DownloadPacket,  // %1 packet, %2 packets
    DownloadStop,
    ComPortNotAvailable,
    CannotOpenFile,    // %1 file name
    CannotCreateFile,  // %1 file name
    StreamWriteError,
    CannotOpenPort,  // %1 port, %2 reason
    UnexpectedError,
    LinkLostInDownload,  // %1 reason
    LinkLost,            // %1 reason
    QuitWithoutSaving,   // %1 vocabulary file
    NoDefaultPrinter,
    PrintingFailed,      // %1 printer or file
    VocabularyTooLarge,  // %1 file, %2 megabytes
    VocabularyBinary,    // %1 file
    PortFieldTip,        // the connection dialog's port field
    PortFieldName,       // its accessible name
    ConnectPictureName,  // the connect picture: accessible name and tooltip
    ConnectPictureDescription,
    DownloadPictureName,  // the download picture: accessible name and tooltip
    DownloadProgressName,
    LetterTabsName,
    TranscriptName,
    TranscriptDescription,
    ConnectionStateDescription,
    AboutHeading,
    // The About box's product information: paragraphs, then the version.
    AboutPurpose,
    AboutViewer,
    AboutEditor,
    AboutConnection,
    AboutCopyright,
    AboutVersion,  // %1 the version, "5.00"
    ProductInformationName,
    WebSiteName,
    OpenDialogDefaultTitle,  // the file dialogs' titles where lang.def gives none
    SaveDialogDefaultTitle,
    TextFiles,  // the kind of file a transcript is saved as
    // The viewer's View menu.
    ViewMenu,
    FullScreenItem,
    ColoursMenu,
    DarkOnLightItem,
    LightOnDarkItem,
    YellowOnBlackItem,
    FillWindowItem,
    // Sharing with phones and tablets, and the shared page.
    ShareItem,
    ShareLinkItem,
    ShareTitle,
    ShareExplain,
    ShareAddressLabel,
    ShareReaders,  // %1 the number
    ShareNewLink,
    ShareNewLinkTip,
    SharePortTaken,  // %1 the port asked for, %2 the one used
    ShareNoAddress,
    ShareFailed,   // %1 why
    StatusShared,  // %1 the number of readers
    QrCodeName,
    PageTypeSize,
    PageNewest,
    PageWaiting,
    PageReconnecting,
    PageReplaced,
    PageFull,  // %1 the most readers at once
};

// The language table the texts are read from: the program's lang.def, held by its main window.
// Null (the default) gives the built-in English everywhere.
void useLanguage(const LineList* lang);
// The table is going away: the built-in English stands in, unless another table is in use.
void forgetLanguage(const LineList* lang);

// A text in the language in use, its %1, %2 ... filled in with values (see fillIn()).
QString uiText(Text id, const QStringList& values = {});
// A text's built-in English.
QString englishText(Text id);

}  // namespace talvix
