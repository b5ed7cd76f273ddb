#pragma once

#include "core/ToolbarSettings.h"
#include "widgets/TForm.h"

#include "ui_Configur.h"

#include <string>

class TOpenDialog;
struct LaunchTarget;

// The configuration dialog: two pages, "&Paths" with the seven program paths
// and "&General" with the four switches, chosen by a tab strip, and OK and
// Cancel on the right. Every showing reloads the values from the settings
// file; OK writes all eleven back and closes with mrOk (a failed write is
// reported and the dialog stays open, nothing saved), Cancel (Esc, the
// system menu) writes nothing and closes with mrCancel. The dialog applies
// nothing itself: after OK the toolbar's configure command takes what it
// saved (Saved).
//
// A program, file or URL dropped onto a Paths edit fills that edit
// (PathDrop); like typing, it is stored by OK alone.
//
// A browse button asks for the row's program with OpenDialog1: a file, or an
// installed application, which the row then names by its desktop-file ID. It
// opens on the applications when the row names a menu entry or no existing
// file; a program chosen to run in a terminal gets a menu entry of its own
// (WriteTerminalEntry, named after the row's button), whose ID the row takes.
//
// Kept across showings: the page shown, the position and the file name last
// chosen with a browse button.
class TMultPageDlg : public TForm, public Ui::Configur {
    Q_OBJECT
public:
    TMultPageDlg();
    ~TMultPageDlg() override;

    // Components besides the layout's (Ui::Configur).
    TOpenDialog* OpenDialog1 = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void TabSetClick();
    void OKBtnClick();
    void BrowseClick(QObject* sender);
    void EditDrop(QObject* sender, const std::string& path);

    // The edit and the browse button on the target's row.
    [[nodiscard]] QLineEdit* EditOf(const LaunchTarget& target) const;
    [[nodiscard]] QPushButton* BrowseOf(const LaunchTarget& target) const;
    // The path the target's edit holds, as the settings keep it: its bytes
    // (ByteText: a byte the file held that is not UTF-8 comes back as that
    // byte), cut to the settings' text length.
    [[nodiscard]] std::string PathOf(const LaunchTarget& target) const;

    // The settings the last OK saved: what the configure command applies
    // after the dialog closed with mrOk. The positions mean nothing here.
    [[nodiscard]] const ToolbarSettings& Saved() const { return settings_; }

private:
    void BuildWindow();
    void BuildOpenDialog();
    void BindHandlers();
    void WatchDrops();
    void Browse(const LaunchTarget& target);

    // The dialog's own copy of the settings: the staging area between the
    // controls and the settings file. The positions are never used.
    ToolbarSettings settings_;
};

// The configuration dialog, filled before its creation handler runs.
extern TMultPageDlg* MultPageDlg;
