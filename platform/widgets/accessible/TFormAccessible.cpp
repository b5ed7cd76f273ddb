/*
 * Gives forms an accessible interface whose role depends on whether the form is the main form.
 */
#include "widgets/accessible/TFormAccessible.h"

#include "widgets/TForm.h"

TFormAccessible::TFormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

QAccessibleInterface* TFormAccessible::Factory(const QString& className, QObject* object)
{
    // Any other class name gets null, which leaves the object to other factories.
    if (className != QLatin1String("TForm") || !object || !object->isWidgetType())
        return nullptr;
    return new TFormAccessible(static_cast<TForm*>(object));
}

QAccessible::Role TFormAccessible::role() const
{
    return static_cast<const TForm*>(widget())->IsMainForm() ? QAccessible::Window : QAccessible::Dialog;
}
