#pragma once

#include "widgets/TForm.h"
#include "widgets/filedialog/DialogChoice.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class ChooserDialog;
class QScreen;

// The window of the open-file dialog: Qt's own file dialog (its widgets, not
// the desktop's, with the installed applications beside the files:
// ChooserDialog) inside a form of the program, so that it wears the program's
// dialog frame, caption bar and dialog font like the other windows. The
// caption is the setup's title, else Qt's ("Open"). Like every form it keeps
// its opening size, which is never larger than the screen.
//
// The dialog opens on the setup's folder (Qt's choice when there is none) with
// the setup's name filter selected; "Programs" and other filters that name
// program endings also list the executable files (ExecutableFilterModel).
// With an applications filter, that entry follows the name filters and lists
// the installed applications for the setup's subject; selected, the dialog
// opens on them. The file-name box starts with the setup's file name, as text
// only: the folder shown stays the opening one, a file elsewhere is offered
// by its full path, and a desktop-file ID is not offered. The labels carry
// accelerators that focus their controls (Alt+L the folder list, Alt+N the
// file name, Alt+T the file types), and the columns of the detailed list
// (name, size, type, date) are wide enough at the opening size for their
// headers and the usual sizes, types and dates. With offerTerminal the check
// box "Run in a terminal" (Alt+R) stands below the file types.
//
// Browsing is read-only: the dialog renames, deletes and creates nothing.
class OpenFileForm : public TForm {
    Q_OBJECT
public:
    // What the dialog shows, in Qt's terms.
    struct Setup {
        QStringList nameFilters;  // "Programs (*.exe *.pif *.com *.bat)", ...
        QString selectedFilter;   // one of them or the applications filter; none selected when empty
        QString applicationsFilter;  // "Applications (menu entries)"; empty: no such entry
        QString scheme;              // the subject's URL scheme, whose default application comes first
        QStringList categories;      // the subject's menu categories, most fitting first
        bool offerTerminal = false;  // the check box "Run in a terminal" below the file types
        QString fileName;
        QString title;
        QString initialDir;
        QString defaultSuffix;
        bool fileMustExist = false;
        QWidget* owner = nullptr;  // the window the dialog is for
    };

    explicit OpenFileForm(const Setup& setup);
    ~OpenFileForm() override;

    // Shows the form application-modal, horizontally centred on the owner's
    // screen with its top at a third of the height it leaves free, until the
    // user opens a file, cancels (Esc, Cancel, the system menu) or the
    // application terminates. The chosen file or application, or nothing.
    [[nodiscard]] std::optional<DialogChoice> Run();

private:
    void SetUpFiles(const Setup& setup);
    void SetUpFilters(const Setup& setup);
    void OfferFileName(const QString& name);
    void NameLabels();
    void FitColumns();
    void FitForm();
    void Place();
    // The screen the dialog comes up on: its owner's, else the primary one.
    [[nodiscard]] const QScreen* Screen() const;

    ChooserDialog* files_ = nullptr;
    QPointer<QWidget> owner_;
};
