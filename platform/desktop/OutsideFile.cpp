/*
 * Checks a file's stat status before reading it, then reads it through ReadWholeFile. Every way it
 * can fail becomes a sentence that starts with the caller's name for the file.
 */
#include "desktop/OutsideFile.h"

#include "system/AtomicFile.h"
#include "system/ShellResult.h"

#include <cerrno>
#include <cstdint>

#include <sys/stat.h>

namespace {

constexpr std::size_t MiB = 1 << 20;

std::string SizeText(std::size_t bytes)
{
    // A whole number of MiB is shown in MiB and anything else in bytes, so 1 << 20 gives "1 MiB"
    // and 1000 gives "1000 bytes".
    return bytes % MiB == 0 ? std::to_string(bytes / MiB) + " MiB" : std::to_string(bytes) + " bytes";
}

}  // namespace

Outcome<std::string> ReadOutsideFile(const std::string& path, std::size_t maxBytes, std::string_view what)
{
    const std::string name(what);
    const auto failure = [&](const std::string& problem) {
        return Outcome<std::string>::Failure(name + " " + problem);
    };
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return failure(errno == ENOENT ? "does not exist" : "cannot be read: " + ErrorPhrase(errno));
    if (!S_ISREG(status.st_mode))
        return failure("is not a regular file");
    // st_size is signed; the cast lets it be compared with the unsigned limit.
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        return failure("is larger than " + SizeText(maxBytes));
    // The read checks the opened file again, because the file can vanish or grow between stat and
    // the read. Those cases give the same words as the checks above, and any other failure gives
    // "cannot be read" with no error phrase.
    FileContents contents = ReadWholeFile(path, maxBytes);
    switch (contents.status) {
    case FileContents::Status::Read: return Outcome<std::string>::Success(std::move(contents.bytes));
    case FileContents::Status::Absent: return failure("does not exist");
    case FileContents::Status::TooLarge: return failure("is larger than " + SizeText(maxBytes));
    case FileContents::Status::Failed: break;
    }
    return failure("cannot be read");
}
