#pragma once

#include <QAccessibleWidget>

class TForm;

// What assistive tools see of a form: the application's main window is a frame
// (role Window), every other form a dialog; each is named by its caption.
class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(TForm* form);

    // For QAccessible::installFactory: the interface of a TForm and of every
    // form derived from it.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

    QAccessible::Role role() const override;
};
