// The headless runner: the game without a window, at fixed 1/60 s frames, driven by a script of
// timed input, until a frame or time limit or a scripted quit.
#pragma once

#include "app/app_options.h"

namespace bh {

// Returns the process exit code.
int RunHeadless(const AppOptions& options);

}  // namespace bh
