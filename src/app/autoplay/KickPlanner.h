// The autoplay bot's choice of kick moments: from the bottle standing still, the first kick now
// with or without a second kick at each later frame of the flight; in the air, a kick now, later
// or never. Each option is predicted with the flight model and scored; a landing is also scored
// by the best flight that can follow it (two flights of look-ahead).
//
// Rules: scores prefer a flight into the finish, then a safe landing (upright, well inside a
// surface the ray check confirms) further ahead; a crash scores lowest, ordered by the distance
// it reaches, so some option always exists. Options banned after a lost attempt score below
// every allowed one. Pure computation on the model: no scene access except through the
// landing check the caller hands in.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "app/autoplay/FlightModel.h"

namespace bh {

struct KickPlan {
    int secondKick = 0;  // frame of the second tap after the first (0: none)
    float score = 0;
    FlightResult result;
};

class KickPlanner {
  public:
    // Confirms a predicted landing on the real colliders (true when it holds). It may read only
    // the landing's position: it is asked once per position a plan meets.
    using LandingCheck = std::function<bool(const FlightResult&)>;

    static constexpr int kFirstSecondKick = 3;
    static constexpr int kLastSecondKick = 60;
    static constexpr float kWinScore = 100000;
    static constexpr float kCrashScore = -10000;
    // Subtracted from a banned option: below every allowed one, in the same order among banned.
    // The game is deterministic, so the same kicks from the same spot lose again.
    static constexpr float kBannedPenalty = 1000000;

    KickPlanner(const FlightModel& model, const FlightParams& params, LandingCheck check = {});

    // The bottle stands: the first tap comes at the next frame.
    KickPlan PlanFromGround(const FlightState& state, const std::set<long>& banned = {});
    // The bottle flies: the best frame for the next tap (secondKick 1 = the next frame, 0 = no
    // tap). Taps for which `banned` says true score below every other choice.
    KickPlan PlanInAir(const FlightState& state, const std::function<bool(int)>& banned = {});

    // The key a lost attempt bans: the standing spot and the second tap chosen there.
    static long BanKey(float x, int secondKick);

  private:
    float Score(const FlightResult& r, float startX, int depth);
    float BestFromStanding(const FlightResult& landing, int depth);

    const FlightModel& model_;
    FlightParams params_;
    LandingCheck check_;
    bool Confirmed(const FlightResult& landing);

    std::map<std::pair<int, int>, float> standingMemo_;
    // The landing check's answers by position (the bits of x and y).
    std::unordered_map<uint64_t, bool> confirmed_;
};

}  // namespace bh
