// Fuzz target for the preference store's file: any prefs.json must load (or be moved aside)
// without a crash, and the store must then save a file that a new store reads back.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz/fuzz_support.h"
#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bh::fuzz::Quiet();
    bh::fuzz::ClearScratch();
    const std::string dir = bh::fuzz::ScratchDir().string();
    std::ofstream(dir + "/prefs.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string record;
    {
        auto store = bh::CreateFilePreferenceStore(dir);
        record = store->GetString("GameDataService.GameDataDto_save_v001");
        store->SetInt("fuzz.marker", 7);
        if (!store->Flush()) {
            std::abort();
        }
    }
    auto again = bh::CreateFilePreferenceStore(dir);
    if (again->GetInt("fuzz.marker") != 7 ||
        again->GetString("GameDataService.GameDataDto_save_v001") != record) {
        std::abort();  // what the store kept must survive its own write
    }
    return 0;
}
