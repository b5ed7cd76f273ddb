#pragma once

// What assistive tools read of the program's own forms and controls: the
// accessible interfaces of TForm (a frame for the main window, a dialog for
// the others), TPanel (its controls in reading order) and TTabSet (a page tab
// list with one page tab per tab). The application installs them once, before
// any window exists.
class AccessibleControls {
public:
    static void Install();
};
