#pragma once

#include <string>

// What the launch knows of the button it starts for: what the user calls it,
// and its subject on the desktop, for when its path is still the default one
// and names nothing here.
struct LaunchSubject {
    std::string name;         // "WWW Browser": names an empty path in a notice
    std::string defaultPath;  // the button's default path, "c:\www\netscape.exe"
    std::string scheme;       // the URL scheme of its default application, "http"; empty: none
    std::string noun;         // what the user calls such an application, "web browser"
};
