#pragma once

#include <Qt>

#include <functional>

class TForm;

// Driving a form from a test while its modal loop runs.

// Queues `action` to run once the modal loop is going.
void WhenShown(const std::function<void()>& action);

// Shows `form` modally and runs `whileShown` inside its loop. The callback is
// to close the form; a form it leaves open fails the test and is cancelled.
// Returns the modal result.
int ShowWith(TForm& form, const std::function<void()>& whileShown);

// Presses `key` on the control of `form` that has the focus, or on the form
// when none has.
void Press(TForm& form, int key, Qt::KeyboardModifiers modifiers = {});
