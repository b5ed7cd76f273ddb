/*
 * Builds failure results, never with an error of 0.
 */
#include "system/WriteResult.h"

#include <cctype>
#include <cerrno>
#include <system_error>

WriteResult WriteResult::Failed(int error, std::string reason)
{
    return WriteResult(error == 0 ? EIO : error, std::move(reason));
}

WriteResult WriteResult::FromErrno(int error)
{
    const int known = error == 0 ? EIO : error;
    std::string words = std::system_category().message(known);
    // The unsigned char cast keeps tolower defined for bytes above 0x7F.
    if (!words.empty())
        words.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(words.front())));
    return WriteResult(known, std::move(words));
}
