#pragma once

class TForm;

// What a form needs to know of the application it lives in: which form is the
// main window, and whether the application is ending. Application, which owns
// the forms, keeps it; the forms read it here instead of reaching up to the
// application object.
class ApplicationState {
public:
    // The main window: the first form the application created; null before
    // that and after it has been freed.
    [[nodiscard]] static TForm* MainForm();
    static void SetMainForm(TForm* form);

    // True once the quit request has been posted.
    [[nodiscard]] static bool Terminated();
    // Posts the quit request: every running event loop ends, the modal ones
    // first, and no modal loop starts any more.
    static void Terminate();
};
