#include "AccessibleControls.h"

#include "TFormAccessible.h"
#include "TPanelAccessible.h"
#include "TTabSetAccessible.h"

void AccessibleControls::Install()
{
    TFormAccessible::Install();
    TPanelAccessible::Install();
    TTabSetAccessible::Install();
}
