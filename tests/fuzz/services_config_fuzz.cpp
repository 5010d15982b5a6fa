// Fuzz target for the outside services' files of the data folder: the input as services.json,
// then as remote_config.json. Any text gives a configuration or an error, never a crash, a hang
// or a value out of its range.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz/fuzz_support.h"
#include "platform/sim/sim_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bh::fuzz::Quiet();
    const std::string dir = bh::fuzz::ScratchDir().string();
    for (const char* name : {"/services.json", "/remote_config.json"}) {
        bh::fuzz::ClearScratch();
        std::ofstream(dir + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        bh::SimConfig config;
        const std::string error = bh::LoadSimConfig(dir, config);
        if (error.empty() &&
            (config.consentCount < 0 || config.consentCount > bh::SimConfig::kMaxConsentCount)) {
            std::abort();
        }
    }
    return 0;
}
