/*
 * Turns editor entries into Windows-1252 print lines with a point size and paints them onto a
 * paged device. printDocument picks the printer and hands the document to layOut, which draws the
 * lines page by page and counts the pages; any failure surfaces as a thrown Error.
 */
#include "printdoc.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "errors.h"
#include "fonts.h"
#include "linelist.h"
#include "slots.h"
#include "text8bit.h"
#include "texts.h"

namespace talvix::editor {
namespace {
const QByteArray kTitle("Talvix  ");
const QByteArray kSpacer("    ");

QByteArray entryLine(int slot, const QByteArray& text) {
    QByteArray line;
    line.append(entryKey(slot)).append("  ").append(text);
    return line;
}
}  // namespace

// Missing fields print as empty entries, since QList::value returns an empty array past the end;
// for letter 2 the slots run 20 to 29.
PrintDocument printCurrentDocument(int letter, const QList<QByteArray>& fields) {
    PrintDocument doc;
    doc.pointSize = 24;
    doc.lines << kTitle << kSpacer;
    for (int d = 0; d < 10; ++d)
        doc.lines << entryLine(letter * 10 + d, fields.value(d)) << kSpacer;
    return doc;
}

// Empty entries are skipped, so a table with no text prints only the title and its spacer.
PrintDocument printAllDocument(const LineList& table) {
    PrintDocument doc;
    doc.pointSize = 12;
    doc.lines << kTitle << kSpacer;
    for (int slot = 0; slot < kSlots; ++slot) {
        const QByteArray text = table.get(slot);
        if (!text.isEmpty()) doc.lines << entryLine(slot, text);
    }
    return doc;
}

QString printFontFamily() { return QStringLiteral("MS Sans Serif"); }

int layOut(const PrintDocument& doc, QPagedPaintDevice* device) {
    QPainter p;
    if (!p.begin(device)) return 0;
    QFont font = designFont(printFontFamily(), 1);
    font.setPointSize(doc.pointSize);
    p.setFont(font);
    p.setPen(Qt::black);
    // The painter's origin is the top-left corner of the printable area.
    const QFontMetricsF fm(font, device);
    const double pageHeight = device->height();
    const double lineHeight = fm.lineSpacing();
    int pages = 1;
    double y = 0;
    for (const QByteArray& line : doc.lines) {
        // The y > 0 test always draws a page's first line even if it alone overflows, so one tall
        // line cannot start pages endlessly; with page height 1000 and line height 300, lines sit
        // at 0, 300 and 600, and the fourth starts page two.
        if (y > 0 && y + lineHeight > pageHeight) {
            if (!device->newPage()) {
                p.end();
                return 0;
            }
            ++pages;
            y = 0;
        }
        // drawText takes a baseline, so adding the ascent puts the line's top at y.
        p.drawText(QPointF(0, y + fm.ascent()), fromCp1252(line));
        y += lineHeight;
    }
    return p.end() ? pages : 0;
}

void printDocument(const PrintDocument& doc, const QString& jobName,
                   const std::function<void(QPrinter&)>& setup) {
    QPrinter printer(QPrinter::HighResolution);
    if (setup) {
        setup(printer);
    } else {
        const QPrinterInfo target = QPrinterInfo::defaultPrinter();
        if (target.isNull()) throw Error(uiText(Text::NoDefaultPrinter));
        printer.setPrinterName(target.printerName());
    }
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(false);
    printer.setDocName(jobName);
    // layOut reports only painter and page failures; the printer's own error state is checked as
    // well, and the message names the output file when printing to one.
    if (layOut(doc, &printer) == 0 || printer.printerState() == QPrinter::Error) {
        const QString where =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        throw Error(uiText(Text::PrintingFailed, {where}));
    }
}

}  // namespace talvix::editor
