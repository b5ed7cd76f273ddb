// Desktop entries: how many a second are parsed in memory and read from their
// files, and how long the application catalog and a default application take
// to find among 1,000 generated entries. Each entry is as large as a
// distribution's: 30 translations of Name, GenericName and Comment, Keywords,
// Exec, Icon, Categories and MimeType, and a desktop action after the main
// group; one in four has a TryExec found on PATH.

#include "desktop/ApplicationCatalog.h"
#include "desktop/DesktopEntry.h"
#include "desktop/MimeApps.h"
#include "system/ProgramSearch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int CatalogSize = 1000;

const char* const Languages[] = {"ar", "bg", "ca", "cs", "da", "de", "el", "es", "et", "eu",
                                 "fi", "fr", "gl", "he", "hr", "hu", "it", "ja", "ko", "lt",
                                 "nb", "nl", "pl", "pt_BR", "ro", "ru", "sk", "sv", "tr", "zh_CN"};

std::string EntryText(int number)
{
    const std::string name = "Application " + std::to_string(number);
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + name + "\n";
    for (const char* language : Languages)
        text += std::string("Name[") + language + "]=" + name + " (" + language + ")\n";
    text += "GenericName=Network Tool\n";
    for (const char* language : Languages)
        text += std::string("GenericName[") + language + "]=Network tool in " + language + "\n";
    text += "Comment=Does something useful with the network\n";
    for (const char* language : Languages)
        text += std::string("Comment[") + language + "]=Does something useful, said in " + language + "\n";
    text += "Keywords=network;internet;tool;\n";
    text += "Exec=application-" + std::to_string(number) + " --new-window %U\n";
    if (number % 4 == 0)
        text += "TryExec=sh\n";
    text += "Icon=application-" + std::to_string(number) + "\nTerminal=false\nStartupNotify=true\n";
    text += "Categories=Network;WebBrowser;\nMimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n";
    text += "Actions=new-window;\n\n[Desktop Action new-window]\nName=New Window\nExec=application --new-window\n";
    return text;
}

// A private XDG tree for the whole run, holding the generated entries.
class GeneratedEntries {
public:
    GeneratedEntries()
    {
        char pattern[] = "/tmp/quorvel-bench-desktop.XXXXXX";
        root_ = mkdtemp(pattern);
        const std::filesystem::path applications = root_ / "data" / "applications";
        std::filesystem::create_directories(applications);
        for (int number = 0; number < CatalogSize; ++number)
            std::ofstream(applications / ("application-" + std::to_string(number) + ".desktop")) << EntryText(number);
        first_ = (applications / "application-0.desktop").string();
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root_ / "none").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root_ / "none").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    ~GeneratedEntries() { std::filesystem::remove_all(root_); }

    const std::string& FirstFile() const { return first_; }

private:
    std::filesystem::path root_;
    std::string first_;
};

const GeneratedEntries& Entries()
{
    static const GeneratedEntries entries;
    return entries;
}

void BM_ParseEntry(benchmark::State& state)
{
    const std::string text = EntryText(1);
    const MessageLocale locale = MessageLocale::Parse("de_DE.UTF-8");
    for (auto _ : state) {
        Outcome<DesktopEntry> entry = ParseDesktopEntry(text, "/x.desktop", locale);
        benchmark::DoNotOptimize(entry);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes_per_entry"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseEntry)->MinTime(0.5);

void BM_ReadEntry(benchmark::State& state)
{
    const std::string file = Entries().FirstFile();
    const MessageLocale locale = MessageLocale::Parse("de_DE.UTF-8");
    for (auto _ : state) {
        Outcome<DesktopEntry> entry = ReadDesktopEntry(file, locale);
        benchmark::DoNotOptimize(entry);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadEntry)->MinTime(0.5);

void BM_ListApplications(benchmark::State& state)
{
    Entries();
    std::size_t listed = 0;
    for (auto _ : state) {
        const std::vector<CatalogItem> items = ListApplications();
        listed = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    if (listed != CatalogSize)
        state.SkipWithError("the catalog did not list every generated entry");
    state.SetItemsProcessed(state.iterations() * CatalogSize);
}
BENCHMARK(BM_ListApplications)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Without any mimeapps.list: every entry is read to find those that claim the type.
void BM_DefaultApplicationByClaims(benchmark::State& state)
{
    Entries();
    const std::string searchPath = LaunchSearchPath();
    for (auto _ : state) {
        std::optional<std::string> id = DefaultApplicationFor("x-scheme-handler/http", searchPath);
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_DefaultApplicationByClaims)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
