// The settings records: the game's settings, the records curve and the power curve.
#include "FuzzSupport.h"

#include "ball/PowerCurve.h"
#include "levels/RecordsSettings.h"
#include "startup/GameSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    (void)Startup::GameSettings::FromJson(text, "settings.json");
    (void)Levels::RecordsSettings::Parse(text, "records.json");
    const Ball::PowerCurve curve = Ball::PowerCurve::Parse(text, "power_curve.json");
    for (const float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f})
        (void)curve.Evaluate(t);
    return 0;
}
