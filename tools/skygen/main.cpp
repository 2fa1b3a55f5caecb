// krevolt-skygen OUTDIR: paints the sky of every visual scheme into OUTDIR/<Scheme>.png. The committed
// pictures in assets/textures/skies are its output (checked by a test).
#include "SkyPainter.h"
#include "platform/assets/ImageFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using SkyGen::Rgb;
using SkyGen::SkyRecipe;

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

Rgb Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

std::vector<SkyRecipe> Recipes() {
    std::vector<SkyRecipe> skies;
    // A clear day: deep blue overhead, pale at the horizon, a few white clouds.
    skies.push_back({"Default",
                     {{0.0f, Hex(0x4FA6EA)},
                      {0.22f, Hex(0x86C6F2)},
                      {0.42f, Hex(0xC9E8F8)},
                      {0.56f, Hex(0xF4F1EA)},
                      {1.0f, Hex(0xFBEBD9)}},
                     {0.78f, 0.40f, 0.55f, 0.28f, Hex(0xFFF6DE), 0.55f},
                     {0.47f, 0.10f, Hex(0xFFFFFF), 0.45f},
                     {0.06f, 0.48f, 0.50f, 3.0f, Hex(0xFFFFFF), 0.85f, 11u},
                     {0, 0.0f, 0.0f, 0u}});
    // Evening: violet dusk over a coral and gold horizon, the sun low on the left, pink clouds.
    skies.push_back({"Sunset",
                     {{0.0f, Hex(0x2E3A78)},
                      {0.18f, Hex(0x5B4B91)},
                      {0.32f, Hex(0xB0609A)},
                      {0.43f, Hex(0xF2876B)},
                      {0.52f, Hex(0xFFC27A)},
                      {1.0f, Hex(0xFFDDA8)}},
                     {0.26f, 0.48f, 0.42f, 0.20f, Hex(0xFFE7A3), 0.85f},
                     {0.49f, 0.07f, Hex(0xFFD996), 0.55f},
                     {0.10f, 0.44f, 0.46f, 4.0f, Hex(0xF59AA8), 0.55f, 23u},
                     {0, 0.0f, 0.0f, 0u}});
    // Fresh mint morning: teal to pale green, soft cream glow, light clouds.
    skies.push_back({"Mint",
                     {{0.0f, Hex(0x3FBF96)},
                      {0.24f, Hex(0x86DDB5)},
                      {0.42f, Hex(0xC8F0D6)},
                      {0.56f, Hex(0xF1FBEC)},
                      {1.0f, Hex(0xFFF6E2)}},
                     {0.30f, 0.42f, 0.60f, 0.26f, Hex(0xFFFBE0), 0.5f},
                     {0.48f, 0.09f, Hex(0xFFFFFF), 0.4f},
                     {0.08f, 0.46f, 0.44f, 3.5f, Hex(0xFFFFFF), 0.7f, 37u},
                     {0, 0.0f, 0.0f, 0u}});
    // Night: ink blue overhead with stars, a violet glow at the horizon and a pale moon glow.
    skies.push_back({"Night",
                     {{0.0f, Hex(0x070B24)},
                      {0.22f, Hex(0x141C4A)},
                      {0.40f, Hex(0x2B3270)},
                      {0.50f, Hex(0x5A4E8E)},
                      {0.58f, Hex(0x3A3D78)},
                      {1.0f, Hex(0x1E2352)}},
                     {0.74f, 0.17f, 0.20f, 0.11f, Hex(0xDDE6FF), 0.6f},
                     {0.50f, 0.06f, Hex(0x8A77B8), 0.45f},
                     {0.18f, 0.46f, 0.40f, 4.5f, Hex(0x3C4478), 0.6f, 41u},
                     {140, 0.5f, 0.9f, 7u}});
    return skies;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: krevolt-skygen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "krevolt-skygen: cannot make %s: %s\n", out.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const SkyRecipe& recipe : Recipes()) {
        const std::filesystem::path file = out / (std::string(recipe.name) + ".png");
        std::string error;
        if (!Platform::ImageFile::WritePng(file, WIDTH, HEIGHT, SkyGen::PaintSky(recipe, WIDTH, HEIGHT),
                                           error)) {
            std::fprintf(stderr, "krevolt-skygen: %s: %s\n", file.string().c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
