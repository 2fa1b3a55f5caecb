#include "integration/AndroidRateService.h"

#include "platform/core/Log.h"
#include "platform/services/IBrowser.h"
#include "platform/store/KeyValueStore.h"
#include "util/BoolText.h"

namespace Integration {

AndroidRateService::AndroidRateService(Platform::KeyValueStore& store, Platform::IBrowser& browser,
                                       std::string storePage)
    : _store(store), _browser(browser), _storePage(std::move(storePage)) {}

void AndroidRateService::Initialize() {
    _isRated = Util::BoolText::Parse(_store.GetString(RATED_KEY, "false"));
}

void AndroidRateService::RateApp() {
    _isRated = true;
    _store.SetString(RATED_KEY, Util::BoolText::ToText(true));
    // The rating counts as given either way; a page that cannot be opened is only worth a line.
    if (!_browser.OpenUrl(_storePage)) Platform::Log::Warning("rate app: the store page could not be opened");
}

} // namespace Integration
