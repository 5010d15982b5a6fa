// Fuzz target for the headless script parser: any text parses or fails with file:line, every
// action it accepts has a time that converts to a frame, and every debug line is checked and run
// against a console with an option of each kind, which refuses a bad value without calling it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/debug_console.h"
#include "platform/headless/script.h"

namespace {

// One option of each kind; a setter called with a value its option refuses aborts.
bh::DebugConsole& Console() {
    static bh::DebugConsole console;
    static bh::ScopedConnection table = [] {
        std::vector<bh::DebugOption> options(5);
        options[0].name = "Text";
        options[0].getText = [] { return std::string("text"); };
        options[1].name = "Flag";
        options[1].kind = bh::DebugOption::Kind::Bool;
        options[1].getBool = [] { return true; };
        options[1].setBool = [](bool) {};
        options[2].name = "Count";
        options[2].kind = bh::DebugOption::Kind::Int;
        options[2].getInt = [] { return 1; };
        options[2].setInt = [](int) {};
        options[3].name = "Slider";
        options[3].kind = bh::DebugOption::Kind::Float;
        options[3].minValue = 5;
        options[3].maxValue = 50;
        options[3].getFloat = [] { return 5.0f; };
        options[3].setFloat = [](float v) {
            if (!(v >= 5 && v <= 50)) {
                std::abort();
            }
        };
        options[4].name = "Button";
        options[4].kind = bh::DebugOption::Kind::Action;
        options[4].action = [] {};
        return bh::ScopedConnection(console.AddOptions(std::move(options)));
    }();
    return console;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bh::fuzz::Quiet();
    const bh::ScriptParseResult parsed =
        bh::ParseScript(std::string(bh::fuzz::Text(data, size)), "fuzz.txt");
    if (!parsed.error.empty()) {
        if (parsed.error.rfind("fuzz.txt:", 0) != 0 || !parsed.actions.empty()) {
            std::abort();
        }
        return 0;
    }
    uint64_t last = 0;
    for (const bh::ScriptAction& a : parsed.actions) {
        if (!bh::IsScriptTime(a.at)) {
            std::abort();
        }
        const uint64_t frame = bh::FrameForTime(a.at, 1.0 / 60.0);
        if (frame < last) {
            std::abort();  // sorted by time
        }
        last = frame;
        if (a.kind == bh::ScriptAction::Kind::Debug) {
            std::string after;
            const bool accepted = Console().Check(a.text, a.value).empty();
            if (Console().Run(a.text, a.value, after).empty() != accepted) {
                std::abort();
            }
        }
    }
    return 0;
}
