#pragma once

#include "RenderGame.h"

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A hidden window with the OpenGL backend, an engine and a frame renderer; skips when no display exists.
class GlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = gl.Open(); !why.empty()) GTEST_SKIP() << why;
        backend = std::move(gl.backend);
        ASSERT_TRUE(backend) << "the OpenGL backend did not start";
        engine = std::make_unique<Platform::Engine>();
        renderer = std::make_unique<Platform::Renderer>(*engine, *backend);
    }
    void TearDown() override {
        renderer.reset();
        engine.reset();
        backend.reset();
        gl.window.reset();
    }

    // Runs frames and renders them; the last one is then readable.
    void Frames(int n, const Platform::UiDrawList* ui = nullptr) {
        for (int i = 0; i < n; ++i) {
            engine->RunFrame(1.0f / 60.0f);
            renderer->Render(ui);
        }
        ASSERT_TRUE(backend->ReadPixels(pixels, width, height));
    }

    // Pixel with x from the left and y from the BOTTOM (the cameras' screen space).
    Platform::Color At(float x, float yFromBottom) const {
        int ix = static_cast<int>(x), iy = height - 1 - static_cast<int>(yFromBottom);
        ix = ix < 0 ? 0 : (ix >= width ? width - 1 : ix);
        iy = iy < 0 ? 0 : (iy >= height ? height - 1 : iy);
        const std::uint8_t* p =
            &pixels[(static_cast<size_t>(iy) * static_cast<size_t>(width) + static_cast<size_t>(ix)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
    static float Distance(Platform::Color a, Platform::Color b) {
        const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
        return std::sqrt(dr * dr + dg * dg + db * db);
    }

    GlWindow gl;
    std::unique_ptr<Platform::GlRenderBackend> backend;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::Renderer> renderer;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};
