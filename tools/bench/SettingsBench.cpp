// LoadToolbarSettings on a large settings file: 1 MiB of INI text holding
// 20,000 entries of other programs, with the toolbar's own [General] and
// [Paths] sections at the very end, where every read must scan past the rest.
//
// BM_ReadAndScanFloor is what thirteen reads cannot go below: the same file
// read whole and scanned line by line once per read, thirteen times.

#include "core/SettingsOccasions.h"
#include "core/ToolbarSettings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t FileSize = 1 << 20;
constexpr int OtherEntries = 20000;
constexpr int EntriesPerSection = 100;
constexpr int Reads = 13;

const char* const OwnSections =
    "[General]\n"
    "AlwaysOnTop=1\n"
    "StartWithWindows=0\n"
    "ShowHints=1\n"
    "SaveToolbarPosition=1\n"
    "PositionTop=120\n"
    "PositionLeft=300\n"
    "\n"
    "[Paths]\n"
    "Winsockpath=/usr/bin/tcpman\n"
    "BrowserPath=/usr/bin/browser\n"
    "MailPath=/usr/bin/mail\n"
    "NewsPath=/usr/bin/news\n"
    "FTPPath=/usr/bin/ftp\n"
    "TelnetPath=/usr/bin/telnet\n"
    "GopherPath=/usr/bin/gopher\n";

// 20,000 entries in sections of 100, each value padded so that the whole
// text, the toolbar's sections included, is 1 MiB.
std::string LargeSettingsText()
{
    const std::size_t headers = OtherEntries / EntriesPerSection;
    const std::size_t fixed = headers * std::strlen("[OtherProgram000]\n")
        + OtherEntries * std::strlen("OtherKey00000=\n") + std::strlen(OwnSections);
    const std::size_t padding = FileSize - fixed;
    std::string text;
    text.reserve(FileSize);
    char line[64];
    for (int entry = 0; entry < OtherEntries; ++entry) {
        if (entry % EntriesPerSection == 0) {
            std::snprintf(line, sizeof line, "[OtherProgram%03d]\n", entry / EntriesPerSection);
            text += line;
        }
        std::snprintf(line, sizeof line, "OtherKey%05d=", entry);
        text += line;
        const std::size_t width = padding / OtherEntries + (static_cast<std::size_t>(entry) < padding % OtherEntries);
        text.append(width, static_cast<char>('a' + entry % 26));
        text += '\n';
    }
    text += OwnSections;
    return text;
}

// A private XDG_CONFIG_HOME holding quorvel/QUORVEL.INI for the whole run.
class SettingsHome {
public:
    SettingsHome()
    {
        char pattern[] = "/tmp/quorvel-bench-settings.XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "quorvel");
        file_ = root_ / "quorvel" / SettingsFileName;
        const std::string text = LargeSettingsText();
        std::ofstream(file_, std::ios::binary) << text;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    ~SettingsHome() { std::filesystem::remove_all(root_); }

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path root_;
    std::filesystem::path file_;
};

const SettingsHome& Home()
{
    static const SettingsHome home;
    return home;
}

void BM_LoadToolbarSettings(benchmark::State& state)
{
    Home();
    ToolbarSettings settings;
    for (auto _ : state) {
        LoadToolbarSettings(settings);
        benchmark::DoNotOptimize(settings);
    }
    if (settings.PositionLeft != 300 || settings.MailPath != "/usr/bin/mail")
        state.SkipWithError("the settings were not read from the large file");
}
BENCHMARK(BM_LoadToolbarSettings)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// One read of the whole file and one pass over its lines.
std::size_t ReadAndScan(const char* path, std::string& buffer)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    buffer.resize(FileSize + 1);
    std::size_t used = 0;
    for (ssize_t got; (got = read(fd, buffer.data() + used, buffer.size() - used)) > 0;)
        used += static_cast<std::size_t>(got);
    close(fd);
    std::size_t lines = 0;
    for (const char* at = buffer.data(); const void* lf = std::memchr(at, '\n', buffer.data() + used - at);
         at = static_cast<const char*>(lf) + 1)
        ++lines;
    return lines;
}

void BM_ReadAndScanFloor(benchmark::State& state)
{
    const std::string path = Home().File().string();
    std::string buffer;
    for (auto _ : state) {
        for (int read = 0; read < Reads; ++read)
            benchmark::DoNotOptimize(ReadAndScan(path.c_str(), buffer));
    }
}
BENCHMARK(BM_ReadAndScanFloor)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
