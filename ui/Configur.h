#pragma once

#include "TForm.h"
#include "ToolbarSettings.h"

#include <memory>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBitBtn;
class TNotebook;
class TOpenDialog;
class TPanel;
class TTabSet;
struct LaunchTarget;

namespace Ui {
class Configur;
}

// The configuration dialog: two pages, "&Paths" with the seven program paths
// and "&General" with the four switches, chosen by a tab strip, and OK and
// Cancel on the right. Every showing reloads the values from the settings
// file; OK writes all eleven back and closes with mrOk (a failed write is
// reported and the dialog stays open, nothing saved), Cancel (Esc, the
// system menu) writes nothing and closes with mrCancel. The dialog applies
// nothing itself: the toolbar's configure command reads the controls after OK.
//
// Kept across showings: the page shown, the position and the file name last
// chosen with a browse button.
class TMultPageDlg : public TForm {
    Q_OBJECT
public:
    TMultPageDlg();
    ~TMultPageDlg() override;

    // Components.
    TPanel* ButtonPanel = nullptr;
    TBitBtn* OKBtn = nullptr;
    TBitBtn* CancelBtn = nullptr;
    TTabSet* TabSet = nullptr;
    TNotebook* Notebook = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QPushButton* WinsockBrowse = nullptr;
    QPushButton* WWWBrowse = nullptr;
    QPushButton* MailBrowse = nullptr;
    QPushButton* NewsBrowse = nullptr;
    QPushButton* FTPBrowse = nullptr;
    QPushButton* TelnetBrowse = nullptr;
    QPushButton* GopherBrowse = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* AlwaysTop = nullptr;
    QCheckBox* StartWin = nullptr;
    QCheckBox* ShowToolHints = nullptr;
    QCheckBox* SaveBarPos = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void TabSetClick();
    void OKBtnClick();
    void BrowseClick(QObject* sender);

    // The edit and the browse button on the target's row.
    [[nodiscard]] QLineEdit* EditOf(const LaunchTarget& target) const;
    [[nodiscard]] QPushButton* BrowseOf(const LaunchTarget& target) const;
    // The path the target's edit holds, as the settings keep it: its bytes
    // (ByteText: a byte the file held that is not UTF-8 comes back as that
    // byte), cut to the settings' text length.
    [[nodiscard]] std::string PathOf(const LaunchTarget& target) const;

private:
    void BuildWindow();
    void TakeComponents();
    void BuildOpenDialog();
    void BindHandlers();

    std::unique_ptr<Ui::Configur> ui_;
    // The dialog's own copy of the settings: the staging area between the
    // controls and the settings file. The positions are never used.
    ToolbarSettings settings_;
};

// The configuration dialog, filled before its creation handler runs.
extern TMultPageDlg* MultPageDlg;
