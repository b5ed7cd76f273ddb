// Desktop entries: how many a second are parsed in memory and read from their
// files, and how long the application catalog and a default application take
// to find among 1,000 generated entries (GeneratedEntries.h).

#include "GeneratedEntries.h"

#include "desktop/ApplicationCatalog.h"
#include "desktop/DesktopEntry.h"
#include "desktop/MimeApps.h"
#include "system/ProgramSearch.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int CatalogSize = 1000;

const GeneratedEntries& Entries()
{
    static const GeneratedEntries entries(CatalogSize);
    return entries;
}

void BM_ParseEntry(benchmark::State& state)
{
    const std::string text = GeneratedEntryText(1);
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
