#include "RenderGame.h"

#include "ball/BallIcons.h"
#include "economy/ShoppingService.h"
#include "platform/assets/ImageFile.h"
#include "platform/render/Texture.h"
#include "startup/GameSceneContext.h"
#include "support/GameRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every ball's shop picture on one sheet, over a backdrop like the shop's, in catalogue order.
TEST(BallCollectionPictures, EveryBallsPictureOnOneSheet) {
    TestSupport::GameRig rig;
    Economy::ShoppingService& shop = rig.Scene().Shopping();
    const auto& items = shop.BallItems();
    const int tile = Ball::BallIcons::DEFAULT_SIZE, columns = 6;
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    const int w = tile * columns, h = tile * rows;
    std::vector<std::uint8_t> sheet(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &sheet[static_cast<size_t>((y * w + x) * 4)];
            const bool odd = ((x / tile) + (y / tile)) % 2 == 1;
            p[0] = odd ? 48 : 58, p[1] = odd ? 56 : 66, p[2] = odd ? 92 : 104, p[3] = 255;
        }
    for (size_t i = 0; i < items.size(); ++i) {
        const auto icon = items[i].Image();
        ASSERT_TRUE(icon) << items[i].Name();
        ASSERT_EQ(icon->Width(), tile);
        const int ox = static_cast<int>(i % columns) * tile, oy = static_cast<int>(i / columns) * tile;
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x) {
                const std::uint8_t* s = &icon->Pixels()[static_cast<size_t>((y * tile + x) * 4)];
                std::uint8_t* d = &sheet[static_cast<size_t>(((oy + y) * w + ox + x) * 4)];
                const float a = s[3] / 255.0f;
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<std::uint8_t>(s[k] * a + d[k] * (1.0f - a) + 0.5f);
            }
    }
    std::string error;
    EXPECT_TRUE(Platform::ImageFile::WritePng(OutputPath("ball_pictures.png"), w, h, sheet, error)) << error;

    // No two pictures alike: each is reduced to an 8 x 8 grid of colours over the backdrop, and every
    // pair differs by a clear margin on average (a recoloured copy of a pattern would differ little in
    // places; two plain balls of one colour not at all).
    constexpr int G = 8;
    std::vector<std::vector<float>> grids;
    for (const auto& item : items) {
        const auto icon = item.Image();
        std::vector<float> g(G * G * 3, 0.0f);
        const int cell = tile / G;
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x) {
                const std::uint8_t* p = &icon->Pixels()[static_cast<size_t>((y * tile + x) * 4)];
                const float a = p[3] / 255.0f;
                for (int k = 0; k < 3; ++k)
                    g[static_cast<size_t>(((y / cell) * G + x / cell) * 3 + k)] +=
                        (p[k] / 255.0f * a + 0.3f * (1.0f - a)) / static_cast<float>(cell * cell);
            }
        grids.push_back(std::move(g));
    }
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            float d = 0.0f;
            for (size_t k = 0; k < grids[i].size(); ++k)
                d += std::fabs(grids[i][k] - grids[j][k]);
            d /= static_cast<float>(G * G);
            EXPECT_GT(d, 0.12f) << items[i].Name() << " and " << items[j].Name() << " look alike: " << d;
        }
}

} // namespace
