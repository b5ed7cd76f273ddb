// Started by the profile file tests, as another user or several at once.
// Stores entries in QUORVEL.INI under $XDG_CONFIG_HOME, one write each:
//   quorvel_test_profile_writer SECTION KEY VALUE          KEY=VALUE
//   quorvel_test_profile_writer SECTION KEY VALUE COUNT    KEY<n>=VALUE<n>, n = 0 .. COUNT-1
// Prints how many writes failed; exits 0 when none did, 1 when some did.

#include "ProfileFile.h"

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
    if (argc == 4) {
        failed = WritePrivateProfileString(section, key, value, "QUORVEL.INI") ? 0 : 1;
    } else {
        const int count = std::atoi(argv[4]);
        for (int n = 0; n < count; ++n) {
            const std::string suffix = std::to_string(n);
            if (!WritePrivateProfileString(section, key + suffix, value + suffix, "QUORVEL.INI"))
                ++failed;
        }
    }
    std::printf("%d writes failed\n", failed);
    return failed == 0 ? 0 : 1;
}
