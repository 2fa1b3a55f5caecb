/*
 * Copies the scroller's clamped position into the fill image on each Update, so p = 0.25 fills a
 * quarter.
 */
#include "screens/elements/ScrollBullet.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/elements/ScrollPosition.h"

namespace Screens::Elements {

void ScrollBullet::Update() {
    fillImage->SetFillAmount(ScrollPosition(*scrollView));
}

} // namespace Screens::Elements
