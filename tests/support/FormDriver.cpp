/*
 * Runs test code inside a form's modal loop by queueing it on a zero-delay timer before ShowModal
 * starts that loop. ShowWith then queues a check after the callback, which fails the test and
 * cancels a form the callback left open so ShowModal still returns.
 */
#include "FormDriver.h"

#include "widgets/ModalResult.h"
#include "widgets/TForm.h"

#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

void WhenShown(const std::function<void()>& action) { QTimer::singleShot(0, action); }

int ShowWith(TForm& form, const std::function<void()>& whileShown)
{
    // Shared so the queued check can still read it, and skip itself, after ShowModal has returned.
    const auto finished = std::make_shared<bool>(false);
    WhenShown([&form, whileShown, finished] {
        whileShown();
        QTimer::singleShot(0, [&form, finished] {
            // Only a form still open with no result counts as left open; a form that set a result
            // is closing on its own.
            if (!*finished && form.Result() == mrNone) {
                ADD_FAILURE() << "left open";
                form.SetModalResult(mrCancel);
            }
        });
    });
    const int result = form.ShowModal();
    *finished = true;
    return result;
}

void Press(TForm& form, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = form.focusWidget();
    // Falls back to the form itself when no control has the focus.
    QTest::keyClick(focus ? focus : &form, static_cast<Qt::Key>(key), modifiers);
}
