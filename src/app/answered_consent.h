// A save of a player who answered the consent windows in an earlier run: the save record's
// consent flags are on, the privacy window's answer ("cons") and the stand-in consent platform's
// answer are stored, so the game starts without either window and accepts taps at once. For
// tests and benchmarks that play without going through the windows; call it before the first
// frame.
#pragma once

namespace bh {

class IGameDataService;
class IPreferenceStore;

void SeedAnsweredConsent(IGameDataService& data, IPreferenceStore& prefs);

}  // namespace bh
