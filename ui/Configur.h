#pragma once

// Contract used by the toolbar (TForm1::ConfigureMClick); the dialog's owner
// fills in the rest.

#include "TForm.h"

class QCheckBox;
class QLineEdit;
struct LaunchTarget;

class TMultPageDlg : public TForm {
    Q_OBJECT
public:
    TMultPageDlg();

    QCheckBox* AlwaysTop = nullptr;
    QCheckBox* ShowToolHints = nullptr;
    QCheckBox* SaveBarPos = nullptr;

    // The edit on the target's row.
    QLineEdit* EditOf(const LaunchTarget& target) const;
};

extern TMultPageDlg* MultPageDlg;
