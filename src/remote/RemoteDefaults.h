#pragma once

#include <string_view>

// Built-in values of the remote tuning values: what the remote-settings service is asked for as its
// default, and, where it differs, what the stored copy starts from before any pass has run.
namespace Remote::RemoteDefaults {

inline constexpr int RewardCrystalsOnWatchInMarket = 500;
inline constexpr int GiftBallLevelsInterval = 9;
inline constexpr std::string_view StoredABTestGroup = "control";
inline constexpr std::string_view ABTestGroup = "";
inline constexpr int AdContinueType = 0;
inline constexpr int AdCrystalsMultType = 1;
inline constexpr int AdKeyRewardType = 1;
inline constexpr int AdEndLevelType = 0;
inline constexpr float AdInterTimeout = 30.0f;
inline constexpr float AdRewardTimeout = 45.0f;
inline constexpr int AdEndLevelStartFrom = 2;
inline constexpr float StoredBallSpeed = 25.0f;
inline constexpr float BallSpeed = 12.5f;
inline constexpr float EndLevelDelay = 1.0f;
inline constexpr bool BallSpawnDelay = true;
inline constexpr float InterstageDelay = 2.0f;
inline constexpr float EndLevelTimer = 10.0f;
inline constexpr float IndicatorMinimum = 0.3f;
inline constexpr float IndicatorMaximum = 1.08f;
inline constexpr int PayCrystalsAmount = 120;
inline constexpr float TrajectoryWidth = 0.1f;
inline constexpr float TrajectoryLength = 9.0f;
inline constexpr float BallMassZeroTimer = 0.1f;
inline constexpr int DominosLeftCount = 0;
inline constexpr bool PayCrystalsOnLoose = false;
inline constexpr int BallOpenPrice = 1500;
inline constexpr std::string_view BallOpenPrices = "1000,1250,1500,2000,2500";
inline constexpr std::string_view PlanetPrices = "2500,3000,3500,900,2500,3500,4000,5000,6000";
inline constexpr int CrystalsMultFactor = 5;
inline constexpr int CrystalsMultFrom = 10;
inline constexpr std::string_view StoredLevelsWithRate = "3,15,100";
inline constexpr std::string_view LevelsWithRate = "2,15,100";
inline constexpr int NotifyHour = 20;
inline constexpr int MinLevelForRateUs = 2;
inline constexpr float MusicVolume = 0.0f;
inline constexpr std::string_view LocNewsHeaders = "We miss you...,What’s up?!,Having a tough day?";
inline constexpr std::string_view LocNewsTexts =
    "Come back and become the best player!,It's perfect time to do it now,Complete levels to relax";
inline constexpr std::string_view LocDailyHeaders = "Take a present!,Take a present!";
inline constexpr std::string_view LocDailyTexts =
    "A free gift is waiting for you in the game,Tap here to get it!";
// "cN" is a present of N crystals; any other entry names a ball.
inline constexpr std::string_view PresentNames =
    "c75,Soccer,c150,c50,c75,c200,c50,c300,c250,c100,c75,c50,c150,c75,c300,c150,c50,c50,c75,c150,c75,c50,"
    "c300,c250,c50,c75,c150,c100,c50,c50,c150,c75,c75,c50,c300,c300,c150,c250,c50,c200,c100,c150,c200,c100,"
    "c75,c250,c150,c100,c250,c75,c50,c100,c150,c200,c300,c150,c100,c50,c150,c200,c300,c150,c75,c100,c50,c75,"
    "c150,c150,c75,c250,c100,c300,c50,c150,c200";
inline constexpr std::string_view SpecPresentNames =
    "c300,c250,c300,c100,c50,c250,c150,c300,c200,c150,c75,c200,c100,c50,c250,c300,c100,c75,c150,c300,c100";
inline constexpr std::string_view PresentMinutes = "6,30,180";
inline constexpr std::string_view RewardCrystals = "50,75,100,150,200,250,300,350";
inline constexpr int SpecPresentNLevels = 5;

} // namespace Remote::RemoteDefaults
