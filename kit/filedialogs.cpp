/*
 * Wraps Qt's non-native file dialog so that the program's own captions, filters and hidden
 * controls apply. run() builds a fresh dialog on each call, points m_dialog at it while it runs,
 * and through ShowHookDialog calls DoShow() on every show; DoShow() hides the controls whose
 * option bit is clear, writes the captions and emits shown(). control() finds widgets by the
 * object names the non-native dialog gives them and returns null outside a run. The chosen path
 * goes back into FileName.
 */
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

#include "texts.h"
#include "ui.h"

namespace talvix {
namespace {

// Runs a hook each time the dialog is shown, after its own show work.
class ShowHookDialog : public QFileDialog {
public:
    ShowHookDialog(QWidget* parent, std::function<void()> hook)
        : QFileDialog(parent), m_hook(std::move(hook)) {}

protected:
    void showEvent(QShowEvent* e) override {
        // The base show runs first so the dialog's widgets are in place before DoShow() edits
        // them.
        QFileDialog::showEvent(e);
        m_hook();
    }

private:
    std::function<void()> m_hook;
};

QAbstractButton* dialogButton(QFileDialog* d, QDialogButtonBox::ButtonRole role) {
    // The non-native dialog keeps its buttons in a box named buttonBox; OK and Cancel are told
    // apart by role.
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
    // Entries come in description and pattern pairs; a description with no patterns after it is
    // dropped. Example: 'Text (*.txt)|*.txt;*.log' gives 'Text (*.txt *.log)'.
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

void TCustomOpenDialog::setTexts(const LineList& lang, const FileDialogLines& lines) {
    CancelText = langText(lang, lines.cancel);
    FileNameText = langText(lang, lines.fileName);
    FileTypeText = langText(lang, lines.fileType);
    DriveText = langText(lang, lines.drive);
    OKText = langText(lang, lines.ok);
    Title = langText(lang, lines.title);
}

TCustomOpenDialog::~TCustomOpenDialog() = default;

bool TCustomOpenDialog::Execute() { return run(false); }

bool TCustomOpenDialog::run(bool save) {
    ShowHookDialog dlg(m_owner, [this] { DoShow(); });
    // The native dialog is turned off because control() relies on the widget names of Qt's own
    // dialog; no overwrite question is asked.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = qtFilters(Filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // FilterIndex is 1-based: 0 and 1 both pick the first filter, and an index past the end
        // falls back to the first.
        dlg.selectNameFilter(filters.value(qMax(1, FilterIndex) - 1, filters.first()));
    }
    if (!DefaultExt.isEmpty()) dlg.setDefaultSuffix(DefaultExt);
    // FileName's folder, where it exists, replaces this starting folder below.
    dlg.setDirectory(InitialDir.isEmpty() ? QDir::currentPath() : InitialDir);
    if (!FileName.isEmpty()) {
        // The last choice is offered again, in its own folder. Selecting it by bare name puts it
        // in the name field at once, so nothing replaces what the user types next.
        const QFileInfo last(FileName);
        if (last.dir().exists()) dlg.setDirectory(last.absolutePath());
        dlg.selectFile(last.fileName());
    }
    dlg.setWindowTitle(!Title.isEmpty() ? Title
                       : save           ? uiText(Text::SaveDialogDefaultTitle)
                                        : uiText(Text::OpenDialogDefaultTitle));
    // The dialog puts its own "&Save" or "&Open" back on the OK button as the user types or
    // moves between folders; the caption set here stays, an empty one too. These connections
    // are made after the dialog's own, so they run after it.
    auto keepOkText = [this] {
        if (auto* b = qobject_cast<QAbstractButton*>(control(Control::OkButton)))
            if (b->text() != OKText) b->setText(OKText);
    };
    // control() and keepOkText work only while m_dialog points at the live dialog, so it is set
    // before the connections and cleared once exec() returns.
    m_dialog = &dlg;
    if (auto* edit = qobject_cast<QLineEdit*>(control(Control::FileNameField)))
        connect(edit, &QLineEdit::textChanged, &dlg, keepOkText);
    connect(&dlg, &QFileDialog::currentChanged, &dlg, keepOkText);
    connect(&dlg, &QFileDialog::directoryEntered, &dlg, keepOkText);
    connect(&dlg, &QFileDialog::filterSelected, &dlg, keepOkText);
    const int result = dlg.exec();
    m_dialog = nullptr;
    // Cancelling leaves FileName as it was; acceptance stores the first selected path with the
    // platform's separators, backslashes on Windows.
    if (result != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    FileName = QDir::toNativeSeparators(dlg.selectedFiles().first());
    return true;
}

void TCustomOpenDialog::DoShow() {
    // A cleared option bit hides its control, together with that control's label where it has one.
    if (!(EnhancedOptions & ofOKButton)) HideControl(Control::OkButton);
    if (!(EnhancedOptions & ofCancelButton)) HideControl(Control::CancelButton);
    if (!(EnhancedOptions & ofDrive)) {
        HideControl(Control::LookInLabel);
        HideControl(Control::LookInList);
    }
    if (!(EnhancedOptions & ofFileName)) {
        HideControl(Control::FileNameLabel);
        HideControl(Control::FileNameField);
    }
    if (!(EnhancedOptions & ofFileType)) {
        HideControl(Control::FileTypeLabel);
        HideControl(Control::FileTypeList);
    }
    // Captions are written on every show, so texts changed between runs take effect at the next
    // Execute.
    SetControlText(Control::OkButton, OKText);
    SetControlText(Control::CancelButton, CancelText);
    SetControlText(Control::FileTypeLabel, FileTypeText);
    SetControlText(Control::FileNameLabel, FileNameText);
    SetControlText(Control::LookInLabel, DriveText);
    // shown() comes last, so receivers see the final captions and hidden controls.
    emit shown(m_dialog);
}

QWidget* TCustomOpenDialog::control(Control c) const {
    if (!m_dialog) return nullptr;
    auto named = [this](const char* name) {
        return m_dialog->findChild<QWidget*>(QString::fromLatin1(name));
    };
    switch (c) {
        case Control::OkButton:
            return dialogButton(m_dialog, QDialogButtonBox::AcceptRole);
        case Control::CancelButton:
            return dialogButton(m_dialog, QDialogButtonBox::RejectRole);
        case Control::LookInLabel:
            return named("lookInLabel");
        case Control::LookInList:
            return named("lookInCombo");
        case Control::FileNameLabel:
            return named("fileNameLabel");
        case Control::FileNameField:
            return named("fileNameEdit");
        case Control::FileTypeLabel:
            return named("fileTypeLabel");
        case Control::FileTypeList:
            return named("fileTypeCombo");
    }
    return nullptr;
}

void TCustomOpenDialog::SetControlText(Control c, const QString& text) {
    if (!m_dialog) return;
    switch (c) {
        case Control::OkButton:
        case Control::CancelButton:
            // The caption is both registered with the dialog and set directly on the existing
            // button.
            m_dialog->setLabelText(
                c == Control::OkButton ? QFileDialog::Accept : QFileDialog::Reject, text);
            if (auto* b = qobject_cast<QAbstractButton*>(control(c))) b->setText(text);
            break;
        case Control::LookInLabel:
        case Control::FileNameLabel:
        case Control::FileTypeLabel:
            // Texts from the language table are shown as they stand, never as rich text.
            if (auto* label = qobject_cast<QLabel*>(control(c)))
                label->setTextFormat(Qt::PlainText);
            m_dialog->setLabelText(c == Control::LookInLabel     ? QFileDialog::LookIn
                                   : c == Control::FileNameLabel ? QFileDialog::FileName
                                                                 : QFileDialog::FileType,
                                   text);
            break;
        default:
            break;  // a control without a caption, or one the dialog does not have
    }
}

void TCustomOpenDialog::HideControl(Control c) {
    // A control the dialog lacks, or any control outside a run, makes this do nothing.
    if (QWidget* w = control(c)) w->hide();
}

TCustomSaveDialog::TCustomSaveDialog(QWidget* owner) : TCustomOpenDialog(owner) {
    // Only the OK caption differs from the open dialog's defaults; Execute() then runs the dialog
    // in save mode.
    OKText = QStringLiteral("&Save");
}

bool TCustomSaveDialog::Execute() { return run(true); }

}  // namespace talvix
