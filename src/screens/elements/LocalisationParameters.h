#pragma once

#include "platform/services/ILocalisation.h"

namespace Screens::Elements {

// A screen's answers to the placeholders of its texts, registered from its opening until it has
// closed. Registering asks every text to fetch itself again, a closing screen's too: a screen keeps
// answering while it fades out, so that another one opening meanwhile leaves it no raw placeholder.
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

} // namespace Screens::Elements
