// Started by the profile file tests, as another user or several at once.
// Stores entries in QUORVEL.INI under $XDG_CONFIG_HOME, one write each:
//   quorvel_test_profile_writer SECTION KEY VALUE          KEY=VALUE
//   quorvel_test_profile_writer SECTION KEY VALUE COUNT    KEY<n>=VALUE<n>, n = 0 .. COUNT-1
// Prints how many writes failed, and why each failed on standard error;
// exits 0 when none did, 1 when some did.

#include "system/ProfileFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s SECTION KEY VALUE [COUNT]\n", argv[0]);
        return 2;
    }
    const std::string section = argv[1];
    const std::string key = argv[2];
    const std::string value = argv[3];
    int failed = 0;
    const auto write = [&failed](const std::string& key, const std::string& value, const std::string& section) {
        const WriteResult result = WritePrivateProfileString(section, key, value, "QUORVEL.INI");
        if (!result) {
            ++failed;
            std::fprintf(stderr, "%s: %s\n", ProfileFilePath("QUORVEL.INI").c_str(), result.Reason().c_str());
        }
    };
    if (argc == 4) {
        write(key, value, section);
    } else {
        const int count = std::atoi(argv[4]);
        for (int n = 0; n < count; ++n) {
            const std::string suffix = std::to_string(n);
            write(key + suffix, value + suffix, section);
        }
    }
    std::printf("%d writes failed\n", failed);
    return failed == 0 ? 0 : 1;
}
