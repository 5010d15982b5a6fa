// Opening web links outside the game. Only http and https addresses are opened: a scheme, "://",
// a host, and no spaces, quotes or control characters anywhere. The desktop hands the address to
// the system's opener (xdg-open) as its one argument, started directly, never through a shell,
// so no text of a link can become a command.
#pragma once

#include <string>
#include <string_view>

namespace bh {

bool IsWebUrl(std::string_view url);

// Starts the opener for a web address without waiting for it; false when the address is refused
// (logged as an error) or the opener cannot be started (a warning: it is optional).
bool SpawnUrlOpener(const std::string& url);

}  // namespace bh
