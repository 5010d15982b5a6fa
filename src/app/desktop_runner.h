// The desktop front end: a 540 x 960 portrait window at real frame times until it is closed.
#pragma once

#include "app/app_options.h"

namespace bh {

// Returns the process exit code.
int RunDesktop(const AppOptions& options);

}  // namespace bh
