#pragma once

#include <map>
#include <string>

// What a first start launches: each toolbar button's default path, as the
// user's guide lists them. Written out here, not taken from the program, so
// that tests compare the program against the promise.
inline const std::map<std::string, std::string>& ExpectedDefaultPaths()
{
    static const std::map<std::string, std::string> paths = {
        {"TCPManB", "c:\\www\\tcpman.exe"},    {"NetscapeB", "c:\\www\\netscape.exe"},
        {"MailB", "c:\\www\\weudora.exe"},     {"NewsXPressB", "c:\\www\\newsxprs.exe"},
        {"FTPB", "c:\\www\\ftp.exe"},          {"TelnetB", "c:\\www\\telnet.exe"},
        {"GopherB", "c:\\www\\gopher.exe"},
    };
    return paths;
}
