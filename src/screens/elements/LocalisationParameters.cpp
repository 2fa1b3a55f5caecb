/*
 * Holds at most one registration; the stored pointer doubles as the flag that one exists.
 */
#include "screens/elements/LocalisationParameters.h"

namespace Screens::Elements {

void LocalisationParameters::Register(Platform::ILocalisation* localisation,
                                      Platform::ILocalisation::ParameterSource source) {
    // Runs before the null check, so registering with null just drops the earlier source.
    Unregister();
    if (!localisation) return;
    _localisation = localisation;
    _id = localisation->RegisterParameterSource(std::move(source));
    // Comes last, so the refreshed texts already find the new source.
    localisation->LocaliseAll();
}

void LocalisationParameters::Unregister() {
    if (!_localisation) return;
    _localisation->UnregisterParameterSource(_id);
    // Clearing the pointer makes a second call, such as the destructor's, do nothing.
    _localisation = nullptr;
}

} // namespace Screens::Elements
