#pragma once

#include <QString>

// What the user chose in the open-file dialog: a file, or an installed
// application by its desktop-file ID ("org.example.Mail.desktop"). A file may
// come with the wish that the program be run in a terminal.
struct DialogChoice {
    QString path;             // the file's full path, or the application's desktop-file ID
    bool inTerminal = false;  // the file, a program, is to run in a terminal
};
