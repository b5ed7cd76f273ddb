#include "Configur.h"

#include "LaunchTarget.h"

#include <QLineEdit>

TMultPageDlg* MultPageDlg = nullptr;

TMultPageDlg::TMultPageDlg() : TForm(nullptr) {}

QLineEdit* TMultPageDlg::EditOf(const LaunchTarget& target) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(target.edit));
}
