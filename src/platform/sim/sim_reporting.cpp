/*
 * Turns calls to the reporting services into local records. The attribution and social classes
 * hold no queue: each call becomes one entry in the shared SimHub, under "attribution" or
 * "social", with an "event" or "name" field telling the calls apart. The online-services class
 * writes no entry; it logs a line or throws, as its configuration says.
 */
#include "platform/sim/sim_reporting.h"

#include <stdexcept>

#include "platform/log.h"

namespace bh {

namespace {
// Starts from an explicit object, so an empty list gives an empty object and not null. When a key
// occurs twice, the last value wins.
EventLog::Fields PairsToJson(const TextPairs& pairs) {
    EventLog::Fields out = EventLog::Fields::object();
    for (const auto& [k, v] : pairs) {
        out[k] = v;
    }
    return out;
}
}  // namespace

void SimAttributionSdk::SetCustomerUserId(const std::string& id) {
    hub_.Write("attribution", {{"event", "customer-user-id"}, {"id", id}});
}

void SimAttributionSdk::Init(const std::string& devKey, const std::string& appId, bool debug) {
    hub_.Write("attribution", {{"event", "init"}, {"appId", appId}, {"debug", debug}});
}

void SimAttributionSdk::Start() {
    hub_.Write("attribution", {{"event", "start"}});
}

void SimAttributionSdk::LogAdRevenue(const AdRevenueRecord& r) {
    hub_.Write("attribution", {{"event", "ad-revenue"},
                               {"monetizationNetwork", r.monetizationNetwork},
                               {"mediationNetwork", r.mediationNetwork},
                               {"currency", r.currency},
                               {"revenue", r.revenue},
                               {"parameters", PairsToJson(r.additionalParameters)}});
}

void SimAttributionSdk::SendEvent(const std::string& name, const TextPairs& values) {
    hub_.Write("attribution", {{"event", name}, {"values", PairsToJson(values)}});
}

void SimSocialSdk::Init() {
    initialized_ = true;
    hub_.Write("social", {{"event", "init"}});
}

// The lambda builds the entry from arguments captured by reference, so it must run before this
// call returns.
void SimSocialSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                               const std::vector<SocialParam>& parameters) {
    hub_.WriteWith("social", [&] {
        EventLog::Fields params = EventLog::Fields::object();
        for (const SocialParam& p : parameters) {
            // The visit stores the value under its own type, so a number stays a number in the log
            // and is not turned into text.
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        }
        EventLog::Fields fields = {{"name", name}, {"params", params}};
        // The field is left out when no value was given, which keeps "no value" apart from a value
        // of 0.
        if (valueToSum) {
            fields["valueToSum"] = *valueToSum;
        }
        return fields;
    });
}

// The failure flag is read through a reference on each call, so a later change of the
// configuration takes effect. Callers must be ready for the exception.
void SimOnlineServices::Initialize(const std::string& environment) {
    if (config_.onlineServicesFail) {
        throw std::runtime_error("online services: the project is not linked (environment '" +
                                 environment + "')");
    }
    Log::Info("online services initialised in environment {}", environment);
}

}  // namespace bh
