// The editor window's files: Open and Save of vocabulary files, and the close sequence that
// writes cfg.def and the table without asking.
#include <QCloseEvent>
#include <QFile>

#include "download.h"
#include "editorwindow.h"
#include "errors.h"
#include "filedialogs.h"
#include "settingslines.h"
#include "texts.h"
#include "vocabfile.h"

namespace talvix::editor {

void TForm1::Open1Click() {
    if (!CustomOpenDialog1->Execute()) return;
    const QString name = CustomOpenDialog1->FileName;
    m_table.open(readVocabularyFile(name));
    m_settings.put(cfgline::LastFile, QFile::encodeName(name));
    TabControl1Change();
}

void TForm1::SaveCharacterMap1Click() {
    commitAll();  // the text in the focused field belongs in the file
    if (!CustomSaveDialog1->Execute()) return;
    const QString name = CustomSaveDialog1->FileName;
    m_settings.put(cfgline::LastFile, QFile::encodeName(name));
    m_table.lines().saveToFile(name);
}

bool TForm1::tableGoesToLastFile() const {
    return !m_settings.get(cfgline::LastFile).isEmpty() && m_table.openedFromFile();
}

QString TForm1::tableTarget() const {
    return tableGoesToLastFile() ? QFile::decodeName(m_settings.get(cfgline::LastFile))
                                 : QStringLiteral("temp.tvx");
}

void TForm1::writeTable() {
    // The last file is used exactly as named; the scratch file is one of our own bare names.
    m_table.lines().saveToFile(tableTarget(),
                               tableGoesToLastFile() ? Lookup::Exact : Lookup::OwnFile);
}

// The close sequence writes cfg.def and the table once.
void TForm1::Exit1Click() { close(); }

bool TForm1::FormClose() {
    try {
        m_settings.saveToFile(QStringLiteral("cfg.def"), Lookup::OwnFile);
        commitAll();
        writeTable();
    } catch (const Error& e) {
        showError(e.message());
        // The user can still leave: after a failed close, the next one asks once.
        if (m_closeFailed && askYesNo(this, uiText(Text::QuitWithoutSaving, {tableTarget()})))
            return true;
        m_closeFailed = true;
        return false;
    }
    m_closeFailed = false;
    return true;
}

void TForm1::closeEvent(QCloseEvent* e) {
    // A running download is stopped first: the device gets the end packet, and the table is
    // written as it was sent.
    m_download->stop();
    bool ok = false;
    guarded([&] { ok = FormClose(); });
    if (ok)
        e->accept();
    else
        e->ignore();
}

}  // namespace talvix::editor
