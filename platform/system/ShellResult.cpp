/*
 * Turns errno values into short lower-case phrases for ShellResult's reason. The errors a launch
 * commonly meets get fixed wording; any other error uses strerror's text with its first letter
 * lowered. FolderErrorPhrase rewords the two errors that read differently for a folder and passes
 * the rest to ErrorPhrase.
 */
#include "system/ShellResult.h"

#include <cctype>
#include <cerrno>
#include <cstring>

std::string ErrorPhrase(int error)
{
    switch (error) {
    case ENOENT: return "no such file";
    case ENOTDIR: return "a part of the path is not a folder";
    case EACCES:
    case EPERM: return "permission denied";
    case ELOOP: return "too many symbolic links";
    case ENAMETOOLONG: return "the name is too long";
    case ENOEXEC: return "not a program this system can run (a script needs a #! line)";
    case ETXTBSY: return "the file is being written";
    case ENOMEM: return "out of memory";
    case EAGAIN: return "too many processes";
    default: break;
    }
    std::string text = std::strerror(error);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string FolderErrorPhrase(int error)
{
    switch (error) {
    case ENOENT: return "no such folder";
    case ENOTDIR: return "not a folder";
    default: return ErrorPhrase(error);
    }
}
