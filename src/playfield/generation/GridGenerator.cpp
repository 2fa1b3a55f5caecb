/*
 * Lays a width by height block of dominoes under a parent transform, taking colours and gaps from
 * a picture when one is set. The picture is first rescaled to one pixel per domino and then
 * flood-filled from pixel (0, 0), so pixel colours and path nodes are both looked up by the
 * domino's own column and row. Column 0, row 0 stands at the parent's world x and z, at height 0.
 */
#include "playfield/generation/GridGenerator.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/render/Texture.h"
#include "playfield/Cell.h"
#include "playfield/generation/CurveGenerator.h"

namespace Playfield::Generation {

using Platform::Vector3;

std::shared_ptr<Platform::Texture> GridGenerator::Resize(const Platform::Texture& source, int newWidth,
                                                         int newHeight) {
    if (newWidth <= 0 || newHeight <= 0) return nullptr;
    std::vector<std::uint8_t> px(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 4);
    const auto& from = source.Pixels();
    // Each target pixel takes the source pixel under its centre.
    for (int y = 0; y < newHeight; ++y) {
        // Doubling keeps the pixel's centre, y + 0.5, in whole numbers: shrinking 5 rows to 2
        // takes rows 1 * 5 / 4 = 1 and 3 * 5 / 4 = 3. As 2y + 1 is below 2 * newHeight, the result
        // stays below the source height.
        const int sy =
            static_cast<int>((static_cast<long long>(y) * 2 + 1) * source.Height() / (2LL * newHeight));
        for (int x = 0; x < newWidth; ++x) {
            const int sx =
                static_cast<int>((static_cast<long long>(x) * 2 + 1) * source.Width() / (2LL * newWidth));
            const size_t s =
                (static_cast<size_t>(sy) * static_cast<size_t>(source.Width()) + static_cast<size_t>(sx)) * 4;
            const size_t d =
                (static_cast<size_t>(y) * static_cast<size_t>(newWidth) + static_cast<size_t>(x)) * 4;
            for (int k = 0; k < 4; ++k)
                px[d + static_cast<size_t>(k)] = from[s + static_cast<size_t>(k)];
        }
    }
    auto texture = std::make_shared<Platform::Texture>(newWidth, newHeight, std::move(px));
    texture->SetFilter(Platform::Texture::Filter::Point);
    return texture;
}

std::vector<Cell*> GridGenerator::GenerateGrid() {
    const Vector3 p0 = cellsParent ? cellsParent->Position() : Vector3{};
    std::shared_ptr<Platform::Texture> texture;
    const PicturePathFinder* graph = nullptr;
    if (picture) {
        _pathFinder = std::make_unique<PicturePathFinder>();
        texture = Resize(*picture, width, height);
        if (texture) {
            // The fill runs whether or not pathFinding is set, so PathFinder() can show its graph;
            // the flag decides only whether the dominoes are turned by it.
            _pathFinder->FindPath({0, 0}, *texture);
            if (pathFinding) graph = _pathFinder.get();
        }
    }
    if (width <= 0) return {};
    Platform::Engine& engine = GetEngine();
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r) {
            Platform::Color color = dominoColor;
            if (texture)
                color = texture->GetPixel(texture->Width() / width * c, texture->Height() / height * r);
            if (!PlacesDomino(color)) continue;
            Platform::SceneObject& o =
                cellPrefab ? cellPrefab->Instantiate(engine, cellsParent ? &cellsParent->Object() : nullptr)
                           : engine.CreateObject("Domino", cellsParent ? &cellsParent->Object() : nullptr);
            Cell* cell = o.GetComponent<Cell>();
            if (!cell) cell = &o.AddComponent<Cell>();
            cell->SetColor(color, false);
            Platform::Transform& t = o.GetTransform();
            t.SetPositionAndRotation(
                {p0.x + spacingX * static_cast<float>(c), 0.0f, p0.z + spacingY * static_cast<float>(r)},
                Platform::Quaternion::AngleAxis(angle, Vector3::Up()));
            cell->SetCoords({t.Position().x, t.Position().z, 0.0f});
            if (graph) {
                if (const PathNode* node = graph->NodeAt({c, r})) {
                    Platform::Log::Dev("finded");
                    // The start pixel has no previous node and keeps the plain angle. The previous
                    // place is worked out from its pixel, not read from a domino, because the
                    // column by column loop may not have reached that one yet.
                    if (const PathNode* q = node->PreviousNode)
                        CurveGenerator::FaceAlongRow(t,
                                                     {p0.x + spacingX * static_cast<float>(q->Pixel.x), 0.0f,
                                                      p0.z + spacingY * static_cast<float>(q->Pixel.y)});
                }
            }
            // Read back from the transform, because FaceAlongRow may have replaced the angle set
            // above.
            cell->SetAngle(t.EulerAngles().y);
        }
    return {};
}

} // namespace Playfield::Generation
