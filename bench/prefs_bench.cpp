// The main thread's cost of saving: a setter on the file store must cost a copy in memory, never
// a disk sync; Flush() is where the wait for the disk is.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs.h"

namespace bh {
namespace {

// A save record-sized JSON text (about 20 KB).
std::string SaveRecordText(int variant) {
    std::string text = fmt::format("{{\"Gems\":{},\"Levels\":[", variant);
    for (int i = 0; text.size() < 20000; ++i) {
        text += fmt::format("{{\"id\":{},\"stars\":3,\"best\":12.5,\"name\":\"level\"}},", i);
    }
    text.back() = ']';
    return text + "}";
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bh-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : "bh-bench";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

void BM_FilePrefsSetString20KB(benchmark::State& state) {
    TempFolder dir;
    auto store = CreateFilePreferenceStore(dir.Path());
    for (int i = 0; i < 20; ++i) {
        store->SetInt(fmt::format("setting{}", i), i);  // the other keys a game keeps
    }
    const std::string texts[2] = {SaveRecordText(1), SaveRecordText(2)};
    int n = 0;
    for (auto _ : state) {
        store->SetString("GameDataService.GameDataDto_save_v001", texts[n++ & 1]);
    }
    store->Flush();  // outside the timed loop
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(texts[0].size()));
}
BENCHMARK(BM_FilePrefsSetString20KB);

void BM_FilePrefsSetStringAndFlush20KB(benchmark::State& state) {
    TempFolder dir;
    auto store = CreateFilePreferenceStore(dir.Path());
    const std::string texts[2] = {SaveRecordText(1), SaveRecordText(2)};
    int n = 0;
    for (auto _ : state) {
        store->SetString("GameDataService.GameDataDto_save_v001", texts[n++ & 1]);
        benchmark::DoNotOptimize(store->Flush());
    }
}
BENCHMARK(BM_FilePrefsSetStringAndFlush20KB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bh
