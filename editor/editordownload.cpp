// The editor window's download area: the download picture with its hover pictures, and while a
// download runs the packet being sent, a progress bar and Stop (Escape).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include "comport.h"
#include "download.h"
#include "editordesign.h"
#include "editorwindow.h"
#include "errors.h"
#include "langlines.h"
#include "pictures.h"
#include "texts.h"
#include "ui.h"

namespace talvix::editor {

namespace D = design;

using D::px;

// Needs ComPort1, so buildPortAndDialogs must run first. Stop and Escape both go straight to
// Download::stop, which does nothing while no download runs.
void TForm1::buildDownloadArea(QWidget* client) {
    downLoad = new TImage(client);
    downLoad->setObjectName(QStringLiteral("downLoad"));
    downLoad->setGeometry(px(D::kDownLoad));
    // The picture is stretched only when screen scaling brings its 108-pixel design height under
    // 88 pixels.
    downLoad->setScaledContents(px(D::kDownLoad).height() < 88);
    downLoad->setPicture(downloadPicture(false));
    m_downLoadHover =
        std::make_unique<HoverPictures>(downLoad, QStringLiteral("dl1.bmp"),
                                        QStringLiteral("dl2.bmp"), PictureLookup::ProgramFolder);
    connect(downLoad, &TImage::clicked, this, [this] { guarded([this] { downLoadClick(); }); });
    connect(downLoad, &TImage::mouseMoved, this,
            [this] { guarded([this] { downLoadMouseMove(); }); });

    downloadText = new QLabel(client);
    downloadText->setObjectName(QStringLiteral("downloadText"));
    downloadText->setTextFormat(Qt::PlainText);
    downloadText->setGeometry(px(D::kProgressText));
    downloadProgress = new QProgressBar(client);
    downloadProgress->setObjectName(QStringLiteral("downloadProgress"));
    downloadProgress->setGeometry(px(D::kProgressBar));
    downloadStop = new QPushButton(client);
    downloadStop->setObjectName(QStringLiteral("downloadStop"));
    downloadStop->setGeometry(px(D::kStopButton));
    downloadStop->setFocusPolicy(Qt::NoFocus);  // the focus stays in the entry being edited

    m_download = new Download(*ComPort1, this);
    connect(m_download, &Download::sending, this, &TForm1::showDownloadProgress);
    connect(m_download, &Download::finished, this, [this](Download::Outcome outcome) {
        guarded([this, outcome] { downloadFinished(outcome); });
    });
    connect(downloadStop, &QPushButton::clicked, m_download, &Download::stop);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_download, &Download::stop);
}

bool TForm1::downloading() const { return m_download->running(); }

bool TForm1::downLoadHighlighted() const { return m_downLoadHover->highlighted(); }

// Fields are committed before the port check and the start, so the text being typed goes out with
// the table. The wait cursor set here is restored in downloadFinished.
void TForm1::downLoadClick() {
    // A click while a download runs is ignored: downloads never nest.
    if (m_download->running()) return;
    commitAll();
    if (!ComPort1->connected()) {
        showMessage(this, langText(m_language, langline::PortNotOpen));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showDownloading(true);
    m_download->start(m_table.lines(), m_table.takeStartPacket());
}

// The controls come back for every outcome; only a lost link and a missing answer produce a
// message.
void TForm1::downloadFinished(Download::Outcome outcome) {
    showDownloading(false);
    QApplication::restoreOverrideCursor();
    switch (outcome) {
        case Download::Outcome::LinkLost:
            showError(uiText(Text::LinkLostInDownload, {m_download->lostReason()}));
            break;
        case Download::Outcome::NoAnswer:
            showMessage(this, langText(m_language, langline::DeviceNoAnswer));
            break;
        case Download::Outcome::Done:
        case Download::Outcome::Cancelled:
        case Download::Outcome::Stopped:  // the user knows: no message
            break;
    }
}

// Clearing on hide means the next download starts with empty text and a reset bar, not with the
// last one's figures.
void TForm1::showDownloading(bool on) {
    // Open would replace the table being sent; the others wait for the port or the table too.
    for (QAction* a : {Open1, SaveCharacterMap1, PrintCurrent1, PrintAll1, Connect1})
        a->setEnabled(!on);
    downloadText->setVisible(on);
    downloadProgress->setVisible(on);
    downloadStop->setVisible(on);
    if (!on) {
        downloadText->clear();
        downloadProgress->reset();
    }
}

// Example: the second of five packets sets the range 0 to 5 and the value 2. An entry packet shows
// its entry's key together with the numbers; the start and end packets (slot -1) show only the
// numbers.
void TForm1::showDownloadProgress(int slot, int packet, int packets) {
    downloadProgress->setRange(0, packets);
    downloadProgress->setValue(packet);
    const QStringList numbers{QString::number(packet), QString::number(packets)};
    downloadText->setText(slot >= 0
                              ? uiText(Text::DownloadEntry,
                                       QStringList{QString::fromLatin1(entryKey(slot))} + numbers)
                              : uiText(Text::DownloadPacket, numbers));
}

// While a download runs, it takes the report and shows it once through downloadFinished. Only
// otherwise is the loss shown here.
void TForm1::linkLost(const QString& reason) {
    if (m_download->linkLost(reason)) return;  // the download reports it
    showError(uiText(Text::LinkLost, {reason}));
}

// The download picture is highlighted while the pointer moves over it.
void TForm1::downLoadMouseMove() { m_downLoadHover->pointerOver(); }

// A move over the bare client area, passed on by eventFilter, takes the highlight off.
void TForm1::FormMouseMove() { m_downLoadHover->pointerAway(); }

}  // namespace talvix::editor
