#include "app/autoplay/KickPlanner.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace bh {

namespace {
// A landing this close to an edge may topple off; tilted landings may fall over.
constexpr float kSafeMargin = 0.2f;
constexpr float kSafeTilt = 25.0f;
// The centre this close to an edge (or past it) topples off.
constexpr float kMinMargin = 0.1f;
// Look-ahead second taps are tried every other frame (the chosen flight is planned in full).
constexpr int kLookAheadStep = 2;
}  // namespace

KickPlanner::KickPlanner(const FlightModel& model, const FlightParams& params, LandingCheck check)
    : model_(model), params_(params), check_(std::move(check)) {}

long KickPlanner::BanKey(float x, int secondKick) {
    return long(std::lround(x * 10.0f)) * 1000 + secondKick;
}

float KickPlanner::Score(const FlightResult& r, float startX, int depth) {
    const float progress = r.position.x - startX;
    switch (r.outcome) {
        case FlightResult::Outcome::Win:
            return kWinScore - float(r.frames) * 10.0f;
        case FlightResult::Outcome::Crash:
        case FlightResult::Outcome::Timeout:
            return kCrashScore + progress;
        case FlightResult::Outcome::Landed:
            break;
    }
    // A landing the bottle cannot stand on (centre off the surface, nothing under it on the
    // real colliders) is as bad as a crash, however good the flights after it would be.
    if (r.margin < kMinMargin || !Confirmed(r)) {
        return kCrashScore * 0.5f + progress;
    }
    float score = progress * 10.0f;
    if (r.tilt > kSafeTilt) {
        score -= 30.0f;
    }
    if (r.margin < kSafeMargin) {
        score -= 30.0f + (kSafeMargin - r.margin) * 200.0f;
    }
    if (progress < 0.3f) {
        score -= 20.0f;
    }
    if (depth > 1) {
        const float next = BestFromStanding(r, depth - 1);
        // A landing from which every flight crashes is a dead end, still better than a crash.
        // Otherwise the best flight after it counts almost in full (a direct way is preferred),
        // and the landing's own penalties order landings that lead to the same end.
        score = next <= kCrashScore * 0.5f ? kCrashScore * 0.25f + score : 0.98f * next + score;
    }
    return score;
}

bool KickPlanner::Confirmed(const FlightResult& landing) {
    if (!check_) {
        return true;
    }
    const uint64_t key = uint64_t(std::bit_cast<uint32_t>(landing.position.x)) << 32 |
                         std::bit_cast<uint32_t>(landing.position.y);
    auto [it, fresh] = confirmed_.try_emplace(key, false);
    if (fresh) {
        it->second = check_(landing);
    }
    return it->second;
}

float KickPlanner::BestFromStanding(const FlightResult& landing, int depth) {
    const std::pair<int, int> key{landing.surface, int(std::lround(landing.position.x * 20.0f))};
    if (auto it = standingMemo_.find(key); it != standingMemo_.end()) {
        return it->second;
    }
    const FlightState s = FlightModel::StandingAt(landing.position.x,
                                                  landing.position.y - params_.halfHeight, params_);
    float best = kCrashScore * 2;
    const FlightBranches flights(model_, s, params_, {1});
    for (int second = 0; second <= kLastSecondKick;
         second = second == 0 ? kFirstSecondKick : second + kLookAheadStep) {
        const FlightResult r = flights.With(second ? 1 + second : 0);
        best = std::max(best, Score(r, s.position.x, depth));
        if (best >= kWinScore * 0.5f) {
            break;
        }
    }
    standingMemo_[key] = best;
    return best;
}

KickPlan KickPlanner::PlanFromGround(const FlightState& state, const std::set<long>& banned) {
    KickPlan best;
    best.score = -kBannedPenalty * 4;
    const FlightBranches flights(model_, state, params_, {1});
    for (int second = 0; second <= kLastSecondKick;
         second = second == 0 ? kFirstSecondKick : second + 1) {
        const FlightResult r = flights.With(second ? 1 + second : 0);
        float score = Score(r, state.position.x, 2);
        if (banned.count(BanKey(state.position.x, second))) {
            score -= kBannedPenalty;
        }
        if (score > best.score) {
            best = {second, score, r};
        }
    }
    return best;
}

KickPlan KickPlanner::PlanInAir(const FlightState& state, const std::function<bool(int)>& banned) {
    KickPlan best;
    best.score = -kBannedPenalty * 4;
    const FlightBranches flights(model_, state, params_, {});
    for (int at = 0; at <= kLastSecondKick; ++at) {
        const FlightResult r = flights.With(at);
        float score = Score(r, state.position.x, 2);
        if (banned && banned(at)) {
            score -= kBannedPenalty;
        }
        if (score > best.score) {
            best = {at, score, r};
        }
        // Once the flight has ended without a tap, later taps come too late.
        if (at > r.frames && r.outcome != FlightResult::Outcome::Timeout) {
            break;
        }
    }
    return best;
}

}  // namespace bh
