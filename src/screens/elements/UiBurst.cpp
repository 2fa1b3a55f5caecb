/*
 * Creates a fixed set of hidden spark images once and reuses them for each burst. Playing sends
 * every spark from the centre along its own direction, with one tween for the position and one for
 * the opacity, and the end of the last spark's fade clears the playing flag. Awake has to come
 * before Play, which animates only the sparks already made.
 */
#include "screens/elements/UiBurst.h"

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <cmath>

namespace Screens::Elements {

void UiBurst::Awake() {
    for (int i = 0; i < SPARKS; ++i) {
        Platform::Image& spark = Platform::UiFactory::CreateImage(GetEngine(), "Spark", Object(), _a);
        spark.SetRoundedRect(14.0f);
        spark.SetRaycastTarget(false);
        spark.Object().GetComponent<Platform::RectTransform>()->Place({0.5f, 0.5f}, {28, 28});
        spark.Object().SetActive(false);
        _sparks.push_back(&spark);
    }
}

void UiBurst::Play() {
    Platform::Engine& e = GetEngine();
    Platform::TweenManager& tweens = e.Tweens();
    _playing = true;
    for (std::size_t i = 0; i < _sparks.size(); ++i) {
        Platform::Image* spark = _sparks[i];
        Platform::RectTransform* rect = spark->Object().GetComponent<Platform::RectTransform>();
        // A replay can catch sparks in flight; their old tweens, found by target, would otherwise
        // fight the new ones.
        tweens.KillTweensOf(spark);
        // Each spark starts within the first 60 percent of its own slice, so the ring stays evenly
        // spread. For random values from 0 to 1, spark 3 of 14 flies between about 77 and 93
        // degrees.
        const float angle = (static_cast<float>(i) + e.Random().Value() * 0.6f) /
                            static_cast<float>(_sparks.size()) * 2.0f * Platform::Mathf::PI;
        const float reach = _reach * (0.6f + 0.4f * e.Random().Value());
        Platform::Color c = i % 2 == 0 ? _a : _b;
        spark->SetColor(c);
        rect->SetAnchoredPosition({});
        spark->Object().SetActive(true);
        const Platform::Vector2 to{std::cos(angle) * reach, std::sin(angle) * reach};
        // All fades last equally long, so the final spark's completion stands for the whole burst.
        const bool last = i + 1 == _sparks.size();
        tweens
            .To<Platform::Vector2>([rect] { return rect->AnchoredPosition(); },
                                   [rect](Platform::Vector2 p) { rect->SetAnchoredPosition(p); }, to, SECONDS)
            .SetEase(Platform::Ease::OutCubic)
            .SetTarget(Platform::TweenTarget{spark, spark->Object().Lifetime()});
        tweens
            .Float(1.0f, 0.0f, SECONDS,
                   [spark, c](float a) {
                       Platform::Color f = c;
                       f.a = c.a * a;
                       spark->SetColor(f);
                   })
            .SetEase(Platform::Ease::InQuad)
            .SetTarget(Platform::TweenTarget{spark, spark->Object().Lifetime()})
            .OnComplete([this, spark, last] {
                spark->Object().SetActive(false);
                if (last) _playing = false;
            });
    }
}

} // namespace Screens::Elements
