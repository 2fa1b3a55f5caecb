#pragma once

#include "platform/services/ILocalisation.h"

namespace Screens {

// A screen's answers to the placeholders of its texts, registered while the screen is open.
// Registering asks every text to fetch itself again; unregistering does not, so a closing screen
// fades out with its filled-in texts rather than raw placeholders.
class LocalisationParameters {
public:
    LocalisationParameters() = default;
    LocalisationParameters(const LocalisationParameters&) = delete;
    LocalisationParameters& operator=(const LocalisationParameters&) = delete;
    ~LocalisationParameters() { Unregister(); }

    // Replaces an earlier registration of this holder.
    void Register(Platform::ILocalisation* localisation, Platform::ILocalisation::ParameterSource source);
    void Unregister();
    bool Registered() const { return _localisation != nullptr; }

private:
    Platform::ILocalisation* _localisation = nullptr;
    Platform::ILocalisation::ParameterSourceId _id = 0;
};

} // namespace Screens
