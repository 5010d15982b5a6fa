/*
 * Answers questions about the device from the run's configuration. Locale and product texts are
 * settled at construction; identifier and web-request answers are queued on the SimHub with a
 * delay in frames. Their outcome is decided when the call is made and travels inside the queued
 * callback, so a delivery reads nothing back from the object that queued it.
 */
#include "platform/sim/sim_device.h"

#include <cstdlib>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/url_opener.h"

namespace bh {

std::optional<OsLocale> ParseLocaleText(const std::string& text) {
    // Cuts off the encoding and modifier, so "de_DE@euro" becomes "de_DE"; with neither mark
    // present the whole text is kept.
    std::string t = text.substr(0, text.find_first_of(".@"));
    if (t.empty() || t == "C" || t == "POSIX") {
        return std::nullopt;
    }
    OsLocale locale;
    size_t sep = t.find_first_of("_-");
    locale.language = t.substr(0, sep);
    if (sep != std::string::npos) {
        locale.country = t.substr(sep + 1);
    }
    if (locale.language == "he") {
        locale.language = "iw";
    }
    return locale;
}

SimOperatingSystem::SimOperatingSystem(const SimConfig& config, SimHub& hub)
    : hub_(hub), description_(config.osDescription), productName_(config.productName) {
    // A configured locale shuts out LANG even when it names none: "C" here ends in the default
    // below.
    if (!config.locale.empty()) {
        locale_ = ParseLocaleText(config.locale);
    } else if (const char* lang = std::getenv("LANG")) {
        locale_ = ParseLocaleText(lang);
    }
    // A phone always has a locale; a desktop whose LANG names none (unset, "C", "POSIX") is
    // taken as the game's default language.
    if (!locale_) {
        locale_ = OsLocale{"en", "US"};
    }
}

std::string SimOperatingSystem::ApplicationVersion() const {
    return BH_APP_VERSION;
}

void SimOperatingSystem::OpenUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Error("open url: '{}' is not an http or https address; not opened", url);
        return;
    }
    Log::Info("open url {}", url);
    if (!opensLinks_) {
        return;
    }
    const bool opened = opener_ ? opener_(url) : SpawnUrlOpener(url);
    if (!opened) {
        return;
    }
    // The browser takes the player away; coming back resumes the game.
    Engine& engine = hub_.GetEngine();
    // A link opened in frame 10 pauses the game in frame 11 and resumes it in frame 12. The
    // lambdas refer to the engine itself, not to this bridge or the local name.
    hub_.OnMainThreadAfter(1, [&engine] {
        engine.SetApplicationFocus(false);
        engine.SetApplicationPause(true);
    });
    hub_.OnMainThreadAfter(2, [&engine] {
        engine.SetApplicationPause(false);
        engine.SetApplicationFocus(true);
    });
}

void SimAppIdProvider::GetAppId(std::function<void(const std::string&)> onSuccess,
                                std::function<void(const std::optional<std::string>&)> onError) {
    const std::string answer = config_.identityAnswer;
    if (answer == "never") {
        return;
    }
    std::string id = answer == "empty" ? "" : config_.identityId;
    std::optional<std::string> message;
    if (answer == "error") {
        message = config_.identityError;
    }
    // "empty" is a success with an empty id. An answer that is neither it nor "success" reaches
    // onError, with nullopt as the message unless the answer is "error".
    hub_.OnSdkThreadAfter(config_.identityFrames, [answer, id, message, onSuccess, onError] {
        if (answer == "success" || answer == "empty") {
            onSuccess(id);
        } else {
            onError(message);
        }
    });
}

void SimNetwork::Get(const std::string& url,
                     std::function<void(const std::optional<std::string>&)> onComplete) {
    // connectivityCheckFails makes the request fail while IsReachable can still say true.
    bool ok = config_.reachable && !config_.connectivityCheckFails;
    hub_.OnMainThreadAfter(config_.webRequestFrames, [ok, onComplete] {
        onComplete(ok ? std::nullopt
                      : std::optional<std::string>("Cannot resolve destination host"));
    });
}

}  // namespace bh
