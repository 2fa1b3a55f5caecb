// The settings records: the game's settings, the records curve (read by the victory screen's figure)
// and the power curve.
#include "FuzzSupport.h"

#include "ball/PowerCurve.h"
#include "levels/RecordsService.h"
#include "platform/core/IRandom.h"
#include "startup/GameSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    (void)Startup::GameSettings::FromJson(text, "settings.json");
    // The records as the victory screen uses them, over the levels a player reaches.
    Platform::SeededRandom random(7);
    Levels::RecordsService records(Levels::RecordsSettings::Parse(text, "records.json"), random);
    for (const int level : {1, 2, 10, 100, 1000, 1 << 30})
        (void)records.GetPercentForLevel(level);
    const Ball::PowerCurve curve = Ball::PowerCurve::Parse(text, "power_curve.json");
    for (const float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f})
        (void)curve.Evaluate(t);
    return 0;
}
