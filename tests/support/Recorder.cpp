// A program for the launch tests to start. It gets no arguments it could use,
// so it reads its output directory from QUORVEL_RECORDER_DIR (inherited from
// the test) and writes <dir>/<pid>.rec: its argv, working directory, open
// descriptors, signal mask and ignored signals, and environment. Byte texts are
// hex-encoded, one item a line. With QUORVEL_RECORDER_LINGER set it then stays
// alive (at most a minute) until the test kills it.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string LinkTarget(const std::string& path)
{
    std::vector<char> buffer(4096);
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    return n < 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(n));
}

// "fd <n> <hex target>" for every open descriptor except the listing's own.
std::string DescriptorLines()
{
    std::string lines;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return lines;
    const std::string own = std::to_string(dirfd(dir));
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == own)
            continue;
        lines += "fd " + name + " " + Hex(LinkTarget("/proc/self/fd/" + name)) + "\n";
    }
    closedir(dir);
    return lines;
}

std::string SignalLines()
{
    std::ifstream status("/proc/self/status");
    std::string lines;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0)
            lines += line + "\n";
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string descriptors = DescriptorLines();  // before we open anything
    const char* outDir = std::getenv("QUORVEL_RECORDER_DIR");
    if (!outDir)
        return 2;

    std::string record = descriptors + SignalLines();
    for (int i = 0; i < argc; ++i)
        record += "arg " + Hex(argv[i]) + "\n";
    std::vector<char> cwd(8192);
    record += "cwd " + Hex(getcwd(cwd.data(), cwd.size()) ? cwd.data() : "") + "\n";
    for (char** entry = environ; *entry; ++entry)
        record += "env " + Hex(*entry) + "\n";
    record += "pid " + std::to_string(getpid()) + "\n";

    const std::string base = std::string(outDir) + "/" + std::to_string(getpid());
    {
        std::ofstream out(base + ".tmp", std::ios::binary);
        out << record;
    }
    std::rename((base + ".tmp").c_str(), (base + ".rec").c_str());

    if (std::getenv("QUORVEL_RECORDER_LINGER"))
        sleep(60);
    return 0;
}
