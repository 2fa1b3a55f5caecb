#pragma once

namespace Platform {

// Size of the surface an engine's scene is drawn into, in pixels. The renderer drawing the engine keeps it
// to its backend's size; headless it stays at the portrait default so cameras and interface layout still
// have a screen. One per engine (RenderContext).
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Dots per inch; 0 when unknown.
    float Dpi() const { return _dpi; }
    float Aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }
    // Sizes below one pixel are clamped to one.
    void SetSize(int width, int height);
    void SetDpi(float dpi) { _dpi = dpi > 0.0f ? dpi : 0.0f; }

private:
    int _width = DEFAULT_WIDTH;
    int _height = DEFAULT_HEIGHT;
    float _dpi = 0.0f;
};

} // namespace Platform
