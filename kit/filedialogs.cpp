#include "filedialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QShowEvent>

namespace talvix {
namespace {

// Runs a hook each time the dialog is shown, after its own show work.
class ShowHookDialog : public QFileDialog {
public:
    ShowHookDialog(QWidget* parent, std::function<void()> hook)
        : QFileDialog(parent), m_hook(std::move(hook)) {}

protected:
    void showEvent(QShowEvent* e) override {
        QFileDialog::showEvent(e);
        m_hook();
    }

private:
    std::function<void()> m_hook;
};

QAbstractButton* dialogButton(QFileDialog* d, QDialogButtonBox::ButtonRole role) {
    auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box) return nullptr;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == role) return b;
    return nullptr;
}

}  // namespace

QStringList qtFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        // A description that already lists its patterns keeps them as they stand.
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
            out << desc.left(desc.lastIndexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") +
                       patterns + QLatin1Char(')');
        else
            out << desc + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

TCustomOpenDialog::TCustomOpenDialog(QWidget* owner) : QObject(owner), m_owner(owner) {}
TCustomOpenDialog::~TCustomOpenDialog() = default;

bool TCustomOpenDialog::Execute() { return run(false); }

bool TCustomOpenDialog::run(bool save) {
    ShowHookDialog dlg(m_owner, [this] { DoShow(); });
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = qtFilters(Filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.value(qMax(1, FilterIndex) - 1, filters.first()));
    }
    if (!DefaultExt.isEmpty()) dlg.setDefaultSuffix(DefaultExt);
    dlg.setDirectory(InitialDir.isEmpty() ? QDir::currentPath() : InitialDir);
    if (!FileName.isEmpty()) {
        // The last choice is offered again, in its own folder. Selecting it by bare name puts it
        // in the name field at once, so nothing replaces what the user types next.
        const QFileInfo last(FileName);
        if (last.dir().exists()) dlg.setDirectory(last.absolutePath());
        dlg.selectFile(last.fileName());
    }
    dlg.setWindowTitle(Title.isEmpty() ? (save ? QStringLiteral("Save As") : QStringLiteral("Open"))
                                       : Title);
    // The dialog puts its own "&Save" or "&Open" back on the OK button as the user types or
    // moves between folders; the caption set here stays, an empty one too. These connections
    // are made after the dialog's own, so they run after it.
    auto keepOkText = [this, &dlg] {
        if (QAbstractButton* b = dialogButton(&dlg, QDialogButtonBox::AcceptRole))
            if (b->text() != OKText) b->setText(OKText);
    };
    if (auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(edit, &QLineEdit::textChanged, &dlg, keepOkText);
    connect(&dlg, &QFileDialog::currentChanged, &dlg, keepOkText);
    connect(&dlg, &QFileDialog::directoryEntered, &dlg, keepOkText);
    connect(&dlg, &QFileDialog::filterSelected, &dlg, keepOkText);
    m_dialog = &dlg;
    const int result = dlg.exec();
    m_dialog = nullptr;
    if (result != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    FileName = QDir::toNativeSeparators(dlg.selectedFiles().first());
    return true;
}

void TCustomOpenDialog::DoShow() {
    if (!(EnhancedOptions & ofOKButton)) HideControl("accept");
    if (!(EnhancedOptions & ofCancelButton)) HideControl("reject");
    if (!(EnhancedOptions & ofDrive)) {
        HideControl("lookInLabel");
        HideControl("lookInCombo");
    }
    if (!(EnhancedOptions & ofFileName)) {
        HideControl("fileNameLabel");
        HideControl("fileNameEdit");
    }
    if (!(EnhancedOptions & ofFileType)) {
        HideControl("fileTypeLabel");
        HideControl("fileTypeCombo");
    }
    SetControlText("accept", OKText);
    SetControlText("reject", CancelText);
    SetControlText("readOnly", ReadOnlyText);  // no such control here: kept for callers
    SetControlText("fileTypeLabel", FileTypeText);
    SetControlText("fileNameLabel", FileNameText);
    SetControlText("lookInLabel", DriveText);
    SetControlText("help", HelpText);  // no such control here: kept for callers
    emit shown(m_dialog);
}

void TCustomOpenDialog::SetControlText(const char* controlName, const QString& text) {
    if (!m_dialog) return;
    const QByteArray name(controlName);
    if (name == "accept") {
        m_dialog->setLabelText(QFileDialog::Accept, text);
        if (QAbstractButton* b = dialogButton(m_dialog, QDialogButtonBox::AcceptRole))
            b->setText(text);
    } else if (name == "reject") {
        m_dialog->setLabelText(QFileDialog::Reject, text);
        if (QAbstractButton* b = dialogButton(m_dialog, QDialogButtonBox::RejectRole))
            b->setText(text);
    } else if (name == "fileTypeLabel" || name == "fileNameLabel" || name == "lookInLabel") {
        // Texts from the language table are shown as they stand, never as rich text.
        if (auto* label = m_dialog->findChild<QLabel*>(QString::fromLatin1(name)))
            label->setTextFormat(Qt::PlainText);
        m_dialog->setLabelText(name == "fileTypeLabel"   ? QFileDialog::FileType
                               : name == "fileNameLabel" ? QFileDialog::FileName
                                                         : QFileDialog::LookIn,
                               text);
    }
    // A control the dialog does not have is left alone.
}

void TCustomOpenDialog::HideControl(const char* controlName) {
    if (!m_dialog) return;
    const QByteArray name(controlName);
    QWidget* w = nullptr;
    if (name == "accept")
        w = dialogButton(m_dialog, QDialogButtonBox::AcceptRole);
    else if (name == "reject")
        w = dialogButton(m_dialog, QDialogButtonBox::RejectRole);
    else
        w = m_dialog->findChild<QWidget*>(QString::fromLatin1(name));
    if (w) w->hide();
}

TCustomSaveDialog::TCustomSaveDialog(QWidget* owner) : TCustomOpenDialog(owner) {
    OKText = QStringLiteral("&Save");
}

bool TCustomSaveDialog::Execute() { return run(true); }

}  // namespace talvix
