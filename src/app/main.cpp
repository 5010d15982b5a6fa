// Entry point of the desktop game and the headless runner.
#include <cstdio>
#include <string>

#include "app/app_options.h"
#include "app/desktop_runner.h"
#include "app/headless_runner.h"

int main(int argc, char** argv) {
    bh::AppOptions options;
    std::string error = bh::ParseAppOptions(argc, argv, options);
    // The word help arrives through the same string as a real error, so it is tested first: it
    // prints to stdout and exits 0, while other text exits 2.
    if (error == "help") {
        std::fputs(bh::AppHelp(), stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n%s", error.c_str(), bh::AppUsage());
        return 2;
    }
    return options.headless ? bh::RunHeadless(options) : bh::RunDesktop(options);
}
