/*
 * Builds the pill, its badge and its count label, and returns plain pointers to the parts that
 * callers drive. The struct does not own them, so it is usable only while those nodes live. The
 * count reads "0" until a caller writes to it.
 */
#include "screens/elements/CrystalBalance.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/elements/UiTheme.h"

namespace Screens::Elements {

CrystalBalance CrystalBalance::Create(Platform::Engine& engine, Platform::SceneObject& parent, float inset) {
    CrystalBalance balance;
    // Half of the height, 60, as the corner makes the ends fully round; the 96-wide badge does the
    // same with 48.
    Platform::Image& pill = UiTheme::RimmedCard(engine, "CrystalBalance", parent, HEIGHT * 0.5f);
    balance.root = &UiTheme::Rect(pill.Object());
    // The pill pivots on its top-right corner, so a positive inset has to become a negative offset
    // on both axes.
    balance.root->Place({1.0f, 1.0f}, {WIDTH, HEIGHT}, {-inset, -inset});

    // The icon: a round crystal-blue badge with a white diamond glyph.
    Platform::Image& badge = UiTheme::Card(engine, "CrystalIcon", pill.Object(), UiTheme::Crystal(), 48);
    badge.SetRaycastTarget(false);
    UiTheme::Rect(badge.Object()).Place({0.0f, 0.5f}, {96, 96}, {12, 0});
    Platform::Text& glyph = UiTheme::Label(engine, "Glyph", badge.Object(), "\u25C6", 60);
    UiTheme::Stretch(UiTheme::Rect(glyph.Object()));
    balance.animator = &UiTheme::CollectedBounce(engine, badge.Object());

    balance.count = &UiTheme::Label(engine, "Count", pill.Object(), "0", 64);
    // The badge ends at 12 + 96 = 108, so a left inset of 116 leaves 8 units before the count.
    UiTheme::Stretch(UiTheme::Rect(balance.count->Object()), 116, 8, 24, 8);
    return balance;
}

} // namespace Screens::Elements
