#pragma once

#include <cstdint>
#include <string>

// The thirteen persisted settings, each field named as its key in QUORVEL.INI.
// The toolbar owns one complete copy; the configuration dialog owns another and
// uses every field but the two positions. Texts are 8-bit strings of at most
// 255 characters, passed through without any change of character set.
//
// The initial values are the settings' defaults, and the only place they are
// written down: a read of a key that the file lacks gives the value a default
// ToolbarSettings holds.
struct ToolbarSettings {
    bool AlwaysOnTop = true;
    bool StartWithWindows = false;
    bool ShowHints = true;
    bool SaveToolbarPosition = true;
    std::int16_t PositionTop = 16;
    std::int16_t PositionLeft = 500;
    std::string WinsockPath = "c:\\www\\tcpman.exe";
    std::string BrowserPath = "c:\\www\\netscape.exe";
    std::string MailPath = "c:\\www\\weudora.exe";
    std::string NewsPath = "c:\\www\\newsxprs.exe";
    std::string FTPPath = "c:\\www\\ftp.exe";
    std::string TelnetPath = "c:\\www\\telnet.exe";
    std::string GopherPath = "c:\\www\\gopher.exe";

    bool operator==(const ToolbarSettings&) const = default;
};
