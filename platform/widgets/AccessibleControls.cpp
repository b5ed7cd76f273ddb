/*
 * Registers the accessibility factories for forms, panels and tab sets.
 */
#include "AccessibleControls.h"

#include "TFormAccessible.h"
#include "TPanelAccessible.h"
#include "TTabSetAccessible.h"

#include <QAccessible>

void AccessibleControls::Install()
{
    // A function-local static is initialised once, so repeated Install calls register each factory
    // only once.
    static const bool installed = [] {
        QAccessible::installFactory(&TFormAccessible::Factory);
        QAccessible::installFactory(&TPanelAccessible::Factory);
        QAccessible::installFactory(&TTabSetAccessible::Factory);
        return true;
    }();
    (void)installed;
}
