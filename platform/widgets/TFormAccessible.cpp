/*
 * Gives each TForm an accessible interface whose role is Window for the main form and Dialog for
 * any other.
 */
#include "TFormAccessible.h"

#include "TForm.h"

TFormAccessible::TFormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

QAccessibleInterface* TFormAccessible::Factory(const QString& className, QObject* object)
{
    if (className != QLatin1String("TForm") || !object || !object->isWidgetType())
        return nullptr;
    return new TFormAccessible(static_cast<TForm*>(object));
}

void TFormAccessible::Install()
{
    // The static initialiser registers the factory only once, however often Install is called.
    static const bool installed = [] {
        QAccessible::installFactory(&TFormAccessible::Factory);
        return true;
    }();
    (void)installed;
}

QAccessible::Role TFormAccessible::role() const
{
    return static_cast<const TForm*>(widget())->IsMainForm() ? QAccessible::Window : QAccessible::Dialog;
}
