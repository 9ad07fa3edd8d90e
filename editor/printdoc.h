// The printed vocabulary: the lines of a print document and laying them out on pages.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace talvix {
class LineList;
}

namespace talvix::editor {

struct PrintDocument {
    QList<QByteArray> lines;  // Windows-1252 bytes
    int pointSize = 12;
};

// The current letter as its ten fields stand: title, spacer, then each entry and a spacer.
PrintDocument printCurrentDocument(int letter, const QList<QByteArray>& fields);
// Every entry of the table with text, no spacers between them.
PrintDocument printAllDocument(const LineList& table);

// The face used for printing: "MS Sans Serif", or a comparable sans-serif face.
QString printFontFamily();

// Lays the lines out from the top-left of the printable area, one text line per document line,
// starting a new page when the next line does not fit. No headers, footers or page numbers.
// Returns the number of pages, or 0 when the device could not be painted on.
int layOut(const PrintDocument& doc, QPagedPaintDevice* device);

// Prints the document as a job of the given name: on the system's default printer, or on the
// printer that setup chooses when given (tests print to a PDF file). Throws Error when there
// is no default printer or printing fails.
void printDocument(const PrintDocument& doc, const QString& jobName,
                   const std::function<void(QPrinter&)>& setup = {});

}  // namespace talvix::editor
