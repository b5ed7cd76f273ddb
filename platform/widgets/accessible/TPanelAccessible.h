#pragma once

#include <QAccessibleWidget>

class TPanel;

// What assistive tools see of a panel: its controls in reading order, top to
// bottom and left to right by their place on the panel, whatever the order in
// which they were made. That order is the stacking order, which decides who
// draws (and takes the clicks on) a pixel that two controls share, so it
// stays as the layout made it.
class TPanelAccessible : public QAccessibleWidget {
public:
    explicit TPanelAccessible(TPanel* panel);

    // For QAccessible::installFactory: the interface of a TPanel.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QAccessibleInterface*> ChildrenInReadingOrder() const;
};
