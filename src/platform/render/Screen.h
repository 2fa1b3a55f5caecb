#pragma once

namespace Platform {

// Size of the surface the 3D scene is drawn into, in pixels. The active render backend keeps it current;
// headless it stays at the portrait default so cameras and interface layout still have a screen.
class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    static int Width() { return _width; }
    static int Height() { return _height; }
    // Dots per inch; 0 when unknown.
    static float Dpi() { return _dpi; }
    static float Aspect() { return static_cast<float>(_width) / static_cast<float>(_height); }
    // Sizes below one pixel are clamped to one.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { _dpi = dpi > 0.0f ? dpi : 0.0f; }

private:
    static inline int _width = DefaultWidth;
    static inline int _height = DefaultHeight;
    static inline float _dpi = 0.0f;
};

} // namespace Platform
