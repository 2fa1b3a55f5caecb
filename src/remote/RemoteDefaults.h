/*
 * Supplies the constants from which RemoteSettingsHandler builds its settings table. A plain
 * constant answers for a key the service lacks and replaces a number out of range; it also starts
 * the stored copy unless a STORED_ twin exists, in which case the twin does. The replacement is
 * not checked again, so each number must lie within its setting's range. Lists are comma-separated
 * text because they go through the same parsing as remote text.
 */
#pragma once

#include <string_view>

// Built-in values of the remote tuning values: what the remote-settings service is asked for as its
// default, and, where it differs, what the stored copy starts from before any pass has run.
namespace Remote::RemoteDefaults {

inline constexpr int REWARD_CRYSTALS_ON_WATCH_IN_MARKET = 500;
inline constexpr int GIFT_BALL_LEVELS_INTERVAL = 9;
inline constexpr std::string_view STORED_AB_TEST_GROUP = "control";
inline constexpr std::string_view AB_TEST_GROUP = "";
inline constexpr int AD_CONTINUE_TYPE = 0;
inline constexpr int AD_CRYSTALS_MULT_TYPE = 1;
inline constexpr int AD_KEY_REWARD_TYPE = 1;
inline constexpr int AD_END_LEVEL_TYPE = 0;
inline constexpr float AD_INTER_TIMEOUT = 30.0f;
inline constexpr float AD_REWARD_TIMEOUT = 45.0f;
inline constexpr int AD_END_LEVEL_START_FROM = 2;
// With an empty store and no remote key, the speed loads as 25 and the first pass moves it to
// 12.5, since the difference of 12.5 is above the 0.001 threshold.
inline constexpr float STORED_BALL_SPEED = 25.0f;
inline constexpr float BALL_SPEED = 12.5f;
inline constexpr float END_LEVEL_DELAY = 1.0f;
inline constexpr bool BALL_SPAWN_DELAY = true;
inline constexpr float INTERSTAGE_DELAY = 2.0f;
inline constexpr float END_LEVEL_TIMER = 10.0f;
// Has to stay at or below INDICATOR_MAXIMUM: when the two received values are out of order, this
// pair is the fallback for both.
inline constexpr float INDICATOR_MINIMUM = 0.3f;
inline constexpr float INDICATOR_MAXIMUM = 1.08f;
inline constexpr int PAY_CRYSTALS_AMOUNT = 120;
inline constexpr float TRAJECTORY_WIDTH = 0.1f;
inline constexpr float TRAJECTORY_LENGTH = 9.0f;
inline constexpr float BALL_MASS_ZERO_TIMER = 0.1f;
inline constexpr int DOMINOS_LEFT_COUNT = 0;
inline constexpr bool PAY_CRYSTALS_ON_LOOSE = false;
inline constexpr int BALL_OPEN_PRICE = 1500;
// Every item has to read as a decimal int: loading relies on the built-in list parsing.
inline constexpr std::string_view BALL_OPEN_PRICES = "1000,1250,1500,2000,2500";
inline constexpr std::string_view PLANET_PRICES = "2500,3000,3500,900,2500,3500,4000,5000,6000";
inline constexpr int CRYSTALS_MULT_FACTOR = 5;
inline constexpr int CRYSTALS_MULT_FROM = 10;
// Loaded from an empty store; without a remote key the first pass then replaces the leading 3 by
// 2.
inline constexpr std::string_view STORED_LEVELS_WITH_RATE = "3,15,100";
inline constexpr std::string_view LEVELS_WITH_RATE = "2,15,100";
inline constexpr int NOTIFY_HOUR = 20;
inline constexpr int MIN_LEVEL_FOR_RATE_US = 2;
inline constexpr float MUSIC_VOLUME = 0.0f;
inline constexpr std::string_view LOC_NEWS_HEADERS = "We miss you...,What’s up?!,Having a tough day?";
inline constexpr std::string_view LOC_NEWS_TEXTS =
    "Come back and become the best player!,It's perfect time to do it now,Complete levels to relax";
inline constexpr std::string_view LOC_DAILY_HEADERS = "Take a present!,Take a present!";
inline constexpr std::string_view LOC_DAILY_TEXTS =
    "A free gift is waiting for you in the game,Tap here to get it!";
// "cN" is a present of N crystals; any other entry names a ball.
inline constexpr std::string_view PRESENT_NAMES =
    "c75,Soccer,c150,c50,c75,c200,c50,c300,c250,c100,c75,c50,c150,c75,c300,c150,c50,c50,c75,c150,c75,c50,"
    "c300,c250,c50,c75,c150,c100,c50,c50,c150,c75,c75,c50,c300,c300,c150,c250,c50,c200,c100,c150,c200,c100,"
    "c75,c250,c150,c100,c250,c75,c50,c100,c150,c200,c300,c150,c100,c50,c150,c200,c300,c150,c75,c100,c50,c75,"
    "c150,c150,c75,c250,c100,c300,c50,c150,c200";
inline constexpr std::string_view SPEC_PRESENT_NAMES =
    "c300,c250,c300,c100,c50,c250,c150,c300,c200,c150,c75,c200,c100,c50,c250,c300,c100,c75,c150,c300,c100";
inline constexpr std::string_view PRESENT_MINUTES = "6,30,180";
inline constexpr std::string_view REWARD_CRYSTALS = "50,75,100,150,200,250,300,350";
inline constexpr int SPEC_PRESENT_N_LEVELS = 5;

} // namespace Remote::RemoteDefaults
