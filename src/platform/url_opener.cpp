/*
 * Judges an address by its scheme, first host character and bytes, and starts xdg-open only for
 * one that passes. Started processes are remembered between calls in a static list, so each later
 * launch can collect those that have finished.
 */
#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/log.h"

extern char** environ;

namespace bh {

bool IsWebUrl(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() > scheme.size()) {
            bool same = true;
            for (size_t i = 0; i < scheme.size() && same; ++i) {
                same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
            }
            if (same) {
                rest = url.substr(scheme.size());
                break;
            }
        }
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '-') {
        return false;
    }
    for (char ch : url) {
        // Where char is signed, bytes from 0x80 up would be negative without this cast and fail
        // the 0x20 test.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
            c == '>') {
            return false;
        }
    }
    return true;
}

bool SpawnUrlOpener(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Error("open url: '{}' is not an http or https address; not opened", url);
        return false;
    }
    // The openers run on their own; the ones that have exited are reaped here, without blocking,
    // so none is left a zombie for long.
    static std::vector<pid_t> running;
    // waitpid gives 0 while a child still runs; its id or -1 drops the entry.
    std::erase_if(running, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    char opener[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so strerror gets rc, not errno.
    const int rc = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("open url: cannot start xdg-open ({}); the link is not opened",
                     std::strerror(rc));
        return false;
    }
    running.push_back(pid);
    return true;
}

}  // namespace bh
