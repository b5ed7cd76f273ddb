#pragma once

#include <QLabel>

// The pop-up hint: a borderless window with the short hint in window text on
// the pale yellow hint background, framed by a black line. It takes neither
// focus nor input.
class HintWindow : public QLabel {
    Q_OBJECT
public:
    explicit HintWindow(QWidget* parent);

    void ShowAt(const QString& text, const QPoint& globalPos);
};
