/*
 * Registers the accessible-interface factories for the program's form, panel and tab-strip
 * classes.
 */
#include "widgets/accessible/AccessibleControls.h"

#include "widgets/accessible/TFormAccessible.h"
#include "widgets/accessible/TPanelAccessible.h"
#include "widgets/accessible/TTabSetAccessible.h"

#include <QAccessible>

void AccessibleControls::Install()
{
    // A function-local static runs its initializer once, so later calls install nothing again.
    static const bool installed = [] {
        QAccessible::installFactory(&TFormAccessible::Factory);
        QAccessible::installFactory(&TPanelAccessible::Factory);
        QAccessible::installFactory(&TTabSetAccessible::Factory);
        return true;
    }();
    (void)installed;
}
