// Open and save dialogs whose button and label texts are set by the program (from the language
// table) and written onto the dialog every time it is shown.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "langlines.h"

class QFileDialog;
class QWidget;

namespace talvix {

enum TEnhancedOption {
    ofOKButton = 1,
    ofCancelButton = 2,
    ofDrive = 4,
    ofFileName = 8,
    ofFileType = 16
};
using TEnhancedOptions = int;
constexpr TEnhancedOptions kAllEnhancedOptions =
    ofOKButton | ofCancelButton | ofDrive | ofFileName | ofFileType;

// "Talvix|*.tvx;*.TVX" (description|patterns pairs, patterns separated by ';') in Qt's form
// "Talvix (*.tvx *.TVX)", entries joined by ";;".
QStringList qtFilters(const QString& filter);

class TCustomOpenDialog : public QObject {
    Q_OBJECT
public:
    explicit TCustomOpenDialog(QWidget* owner);
    ~TCustomOpenDialog() override;

    QString OKText = QStringLiteral("&Open");
    QString CancelText = QStringLiteral("Cancel");
    QString DriveText = QStringLiteral("Look &in");
    QString FileNameText = QStringLiteral("File &name");
    QString FileTypeText = QStringLiteral("File &type");
    TEnhancedOptions EnhancedOptions = kAllEnhancedOptions;

    QString Filter;
    int FilterIndex = 1;  // 1-based; 0 means the first
    QString DefaultExt;
    QString FileName;    // the chosen path after Execute; offered again at the next Execute
    QString InitialDir;  // empty: the current working directory
    QString Title;       // empty: the dialog's own title

    // The buttons', labels' and title's texts from language lines, as they stand.
    void setTexts(const LineList& lang, const FileDialogLines& lines);

    // Shows the dialog modally; true when the user confirmed a file (then in FileName).
    virtual bool Execute();

    // The dialog while it is shown (tests drive it); null otherwise.
    QFileDialog* dialog() const { return m_dialog; }

signals:
    // Emitted once the dialog's controls carry their texts, before the user can act.
    void shown(QFileDialog* dialog);

protected:
    bool run(bool save);
    virtual void DoShow();
    // The controls of the dialog that the texts and options address.
    enum class Control {
        OkButton,
        CancelButton,
        LookInLabel,
        LookInList,
        FileNameLabel,
        FileNameField,
        FileTypeLabel,
        FileTypeList,
    };
    void SetControlText(Control control, const QString& text);
    void HideControl(Control control);
    // The control while the dialog is shown; null when the dialog has no such control.
    QWidget* control(Control control) const;

    QWidget* m_owner;
    QFileDialog* m_dialog = nullptr;
};

class TCustomSaveDialog : public TCustomOpenDialog {
    Q_OBJECT
public:
    explicit TCustomSaveDialog(QWidget* owner);
    bool Execute() override;
};

}  // namespace talvix
