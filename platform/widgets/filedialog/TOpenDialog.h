#pragma once

#include "widgets/filedialog/DialogChoice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>

class QWidget;

// The open-file dialog: Execute asks the user for one file, or one installed
// application, and returns true only when one was confirmed, which then
// becomes FileName: the file's full path, or the application's desktop-file
// ID. FileName is also what the dialog's file-name box starts with (not when
// it is an ID).
//
// Filter is the text "Name|patterns|Name|patterns...", patterns separated by
// ";". Applications, when its name is set, adds one more entry after them,
// which lists the installed applications for a subject in place of files
// (ApplicationListModel: its default application first and selected, then
// those of its categories, then the rest, by name). FilterIndex (from 1) picks
// the entry selected when the dialog opens, the applications entry being
// ApplicationsFilterIndex(); the user's choice does not change it. Title,
// InitialDir and DefaultExt are passed on when not empty.
//
// With ofOfferTerminal the dialog offers "Run in a terminal" for a file;
// RunInTerminal says whether the file confirmed was to run in one.
//
// The system dialog is Qt's own file dialog in a window of the program
// (OpenFileForm), application-modal (every other window of the program takes
// no input meanwhile), horizontally centred on the screen with its top at a
// third of the height it leaves free. An entry with a program ending (*.exe,
// *.com, *.bat, *.pif) also lists every file the user may execute. Afterwards
// the window that was active before is activated again.
//
// A chosen path longer than MaxFileNameLength bytes (UTF-8), when one is set,
// counts as a failure of the dialog and changes nothing: its owner sets the
// length it can keep.
class TOpenDialog : public QObject {
    Q_OBJECT
public:
    enum Option { ofHideReadOnly = 0x1, ofFileMustExist = 0x2, ofOfferTerminal = 0x4 };
    Q_DECLARE_FLAGS(Options, Option)

    struct FilterEntry {
        QString name;
        QStringList patterns;
        bool operator==(const FilterEntry&) const = default;
    };

    // The entry of "Files of type" that lists the installed applications, and
    // the subject they are ordered for.
    struct ApplicationsEntry {
        QString name;            // "Applications (menu entries)"; empty: no such entry
        QString scheme;          // whose default application comes first ("mailto"); empty: none
        QStringList categories;  // whose applications come next, most fitting first
        bool operator==(const ApplicationsEntry&) const = default;
    };

    // What the system dialog is asked to show.
    struct Request {
        QList<FilterEntry> filters;
        ApplicationsEntry applications;
        int filterIndex = 1;  // among the filters, then the applications entry
        QString fileName;
        QString title;
        QString initialDir;
        QString defaultExt;
        Options options;
        QWidget* owner = nullptr;  // the window active when Execute was called
    };

    // Shows the dialog; the chosen file or application, or nothing when the
    // user cancelled or the dialog failed.
    using Chooser = std::function<std::optional<DialogChoice>(const Request&)>;

    explicit TOpenDialog(QObject* parent);

    QString FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    const ApplicationsEntry& Applications() const { return applications_; }
    void SetApplications(const ApplicationsEntry& applications) { applications_ = applications; }
    // The FilterIndex of the applications entry: after Filter's entries.
    [[nodiscard]] int ApplicationsFilterIndex() const;
    Options GetOptions() const { return options_; }
    void SetOptions(Options options) { options_ = options; }
    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    QString InitialDir() const { return initialDir_; }
    void SetInitialDir(const QString& dir) { initialDir_ = dir; }
    QString DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const QString& ext) { defaultExt_ = ext; }
    // No limit unless set.
    std::size_t MaxFileNameLength() const { return maxFileNameLength_; }
    void SetMaxFileNameLength(std::size_t bytes) { maxFileNameLength_ = bytes; }

    [[nodiscard]] bool Execute();
    // Whether the file Execute confirmed is a program to run in a terminal.
    bool RunInTerminal() const { return runInTerminal_; }

    // The request Execute would make now.
    [[nodiscard]] Request MakeRequest() const;

    [[nodiscard]] static QList<FilterEntry> ParseFilter(const QString& filter);
    // The folder a dialog for `path` opens on: the part of `path` before its
    // last "/" ("/" for a file at the root), absolute, when that is an existing
    // folder; otherwise `fallback`.
    [[nodiscard]] static QString FolderOf(const QString& path, const QString& fallback);
    // Qt's form of an entry, e.g. "Programs (*.exe *.pif *.com *.bat)". "*.*",
    // which means every file, becomes "*".
    [[nodiscard]] static QString NameFilter(const FilterEntry& entry);

    // Replaces the system dialog (for tests); an empty chooser brings it back.
    // Returns the chooser replaced.
    static Chooser SetChooser(Chooser chooser);
    [[nodiscard]] static std::optional<DialogChoice> SystemDialog(const Request& request);

private:
    QString fileName_;
    bool runInTerminal_ = false;
    QString filter_;
    ApplicationsEntry applications_;
    int filterIndex_ = 1;
    Options options_;
    QString title_;
    QString initialDir_;
    QString defaultExt_;
    std::size_t maxFileNameLength_ = std::numeric_limits<std::size_t>::max();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenDialog::Options)
