/*
 * Draws a ball template into a small picture on the CPU and keeps the result by name. Icon answers
 * from its cache or calls Render, which builds a hidden copy of the template, gathers, frames and
 * sorts its meshes, and sends their triangles and then the sprites to a Canvas. The Canvas keeps
 * premultiplied colour and depth at SUPERSAMPLE times the wanted size, and Resolve averages that
 * down to bytes. The hidden copy must live until the last sprite is drawn, because the gathered
 * items point into it.
 */
#include "ball/BallIcons.h"

#include "ball/ClickBall.h"

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Ball {

using Platform::Color;
using Platform::Vector3;

namespace {

// Samples per picture pixel along each axis, so 2 gives four samples a pixel. Resolve steps
// through the canvas in blocks of this size.
constexpr int SUPERSAMPLE = 2;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // premultiplied
};

// A camera looking at the ball from above and in front, as the game's camera does; orthographic.
struct View {
    Vector3 right, up, forward, toLight, toCamera;
    float scale = 1;  // pixels per world unit
    float centre = 0; // pixel of the origin on both axes
};

// Bilinear lookup with texel centres at half positions. For a width of 4, u = 0 gives x = -0.5, so
// x0 = -1 and fx = 0.5: a repeating texture mixes texels 3 and 0 evenly, a clamped one reads texel
// 0 twice. A missing or empty texture counts as white, which leaves the material's tint unchanged.
Color Sample(const Platform::Texture* t, float u, float v) {
    if (!t || t->Width() <= 0 || t->Height() <= 0) return Color::White();
    const int w = t->Width(), h = t->Height();
    const bool wrap = t->GetWrap() == Platform::Texture::Wrap::Repeat;
    float x = u * static_cast<float>(w) - 0.5f, y = v * static_cast<float>(h) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        i = wrap ? ((i % w) + w) % w : std::clamp(i, 0, w - 1);
        j = std::clamp(j, 0, h - 1);
        const std::uint8_t* p =
            &t->Pixels()[(static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4];
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    const Color top = Color::Lerp(at(x0, y0), at(x0 + 1, y0), fx);
    const Color bottom = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
    return Color::Lerp(top, bottom, fy);
}

// The lit shader's look without shadows: wrapped Lambert, a fill from the viewer, a hemisphere ambient,
// a soft rim and a highlight.
Color Shade(const View& view, const Platform::Material& m, Color albedo, Vector3 n) {
    const Vector3 ambient{0.5f, 0.53f, 0.62f};
    const Vector3 light{1.0f, 0.95f, 0.88f};
    const float ndl = Vector3::Dot(n, view.toLight);
    // Light wraps past the edge of the lit half: diffuse reaches 0 at ndl = -0.3 rather than at 0,
    // and a face side-on to the light still gets 0.3 / 1.3, about 0.23.
    const float diffuse = Platform::Mathf::Clamp01((ndl + 0.3f) / 1.3f);
    const float ndv = std::max(Vector3::Dot(n, view.toCamera), 0.0f);
    const float fill = 0.35f * ndv * (1.0f - diffuse);
    const Vector3 h = (view.toLight + view.toCamera).Normalized();
    const float gloss = m.GetFloat("_Glossiness", 0.5f), specular = m.GetFloat("_Specular", 0.3f);
    const float shininess = 8.0f + (96.0f - 8.0f) * gloss;
    // The (shininess + 8) factor brightens highlights as they narrow. With the fallback gloss 0.5
    // and specular 0.3, shininess is 52 and the peak is 0.3 * 60 / 64, about 0.28.
    const float highlight =
        std::pow(std::max(Vector3::Dot(n, h), 0.0f), shininess) * specular * (shininess + 8.0f) / 64.0f;
    const float hemisphere = 0.92f + (1.08f - 0.92f) * (n.y * 0.5f + 0.5f);
    const float rim = std::pow(1.0f - ndv, 3.0f) * 0.18f;
    const Color e = m.Emission();
    Color c;
    const float lit = diffuse + fill;
    c.r = albedo.r * (ambient.x * hemisphere + light.x * lit) + light.x * highlight + ambient.x * rim + e.r;
    c.g = albedo.g * (ambient.y * hemisphere + light.y * lit) + light.y * highlight + ambient.y * rim + e.g;
    c.b = albedo.b * (ambient.z * hemisphere + light.z * lit) + light.z * highlight + ambient.z * rim + e.b;
    c.a = albedo.a;
    return c;
}

// Colour and depth buffers of one square picture. Drawing goes through Put, which knows nothing of
// depth: Triangle tests before calling it, Glow does not, so glows land over whatever is already
// there.
class Canvas {
public:
    explicit Canvas(int size)
        : _size(size), _color(static_cast<size_t>(size * size)), _depth(_color.size(), 1e30f) {}

    int Size() const { return _size; }

    // One triangle: screen positions (x, y, depth), world normals, uvs. Opaque ones test and write depth,
    // see-through ones only test it.
    void Triangle(const View& view, const Platform::Material& m, const Platform::Texture* tex,
                  const Vector3 p[3], const Vector3 n[3], const Platform::Vector2 uv[3], bool blend,
                  bool additive) {
        // Twice the signed area of the triangle. Its sign follows the winding, and dividing the
        // edge values by it below makes the weights positive inside for either winding. A triangle
        // seen edge-on has almost no area and is dropped before that division.
        const float area = Edge(p[0], p[1], p[2].x, p[2].y);
        if (std::fabs(area) < 1e-8f) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        const int x1 = std::min(_size - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        const int y1 = std::min(_size - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        const Color tint = m.GetColor();
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Each weight comes from the edge opposite its corner, so it is 1 at the corner
                // and 0 along that edge. The projection is orthographic, so the same weights give
                // depth and uv with no perspective correction.
                const float w0 = Edge(p[1], p[2], px, py) / area, w1 = Edge(p[2], p[0], px, py) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(_size) + static_cast<size_t>(x);
                // Depth grows away from the viewer, so a smaller z is nearer. On a tie the earlier
                // triangle stays.
                if (z >= _depth[i]) continue;
                Vector3 normal = (n[0] * w0 + n[1] * w1 + n[2] * w2).Normalized();
                // Both faces of thin pieces (a ring) are lit as the face the camera sees.
                if (Vector3::Dot(normal, view.toCamera) < 0) normal = normal * -1.0f;
                const float u = w0 * uv[0].x + w1 * uv[1].x + w2 * uv[2].x;
                const float v = w0 * uv[0].y + w1 * uv[1].y + w2 * uv[2].y;
                Color albedo = tint * Sample(tex, u, v);
                const Color c =
                    additive ? Color{albedo.r, albedo.g, albedo.b, albedo.a} : Shade(view, m, albedo, normal);
                Put(i, c, blend, additive);
                // See-through pieces leave depth alone, so a later one behind them is still drawn.
                if (!blend) _depth[i] = z;
            }
    }

    // A camera-facing glow (sprites).
    void Glow(float cx, float cy, float radius, const Platform::Texture* tex, Color color) {
        const int x0 = std::max(0, static_cast<int>(cx - radius)),
                  x1 = std::min(_size - 1, static_cast<int>(cx + radius));
        const int y0 = std::max(0, static_cast<int>(cy - radius)),
                  y1 = std::min(_size - 1, static_cast<int>(cy + radius));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float u = (static_cast<float>(x) + 0.5f - (cx - radius)) / (2.0f * radius);
                const float v = (static_cast<float>(y) + 0.5f - (cy - radius)) / (2.0f * radius);
                const Color c = color * Sample(tex, u, v);
                Put(static_cast<size_t>(y) * static_cast<size_t>(_size) + static_cast<size_t>(x), c, true,
                    true);
            }
    }

    // Straight-alpha RGBA8 at `out` pixels a side (a box filter over the supersamples).
    std::vector<std::uint8_t> Resolve(int out) const {
        std::vector<std::uint8_t> px(static_cast<size_t>(out * out * 4));
        // Samples per pixel a side, 384 / 192 = 2 at the default size. The canvas size must be a
        // whole multiple of out, or the remaining samples go unread.
        const int k = _size / out;
        for (int y = 0; y < out; ++y)
            for (int x = 0; x < out; ++x) {
                Rgba sum;
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i) {
                        const Rgba& c = _color[static_cast<size_t>((y * k + j) * _size + x * k + i)];
                        sum.r += c.r, sum.g += c.g, sum.b += c.b, sum.a += c.a;
                    }
                const float n = static_cast<float>(k * k);
                const float a = sum.a / n;
                auto byte = [](float v) {
                    return static_cast<std::uint8_t>(Platform::Mathf::Clamp01(v) * 255.0f + 0.5f);
                };
                std::uint8_t* p = &px[static_cast<size_t>((y * out + x) * 4)];
                // Dividing the mean colour by the mean alpha keeps edges from darkening. With two
                // of four samples opaque white and two clear, the mean red is 0.5 and a is 0.5,
                // giving 255 with an alpha of 128. Where a is 0 there is nothing to divide, and
                // the pixel becomes clear black.
                p[0] = byte(a > 0 ? sum.r / n / a : 0);
                p[1] = byte(a > 0 ? sum.g / n / a : 0);
                p[2] = byte(a > 0 ? sum.b / n / a : 0);
                p[3] = byte(a);
            }
        return px;
    }

private:
    static float Edge(const Vector3& a, const Vector3& b, float x, float y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    }

    void Put(size_t i, Color c, bool blend, bool additive) {
        Rgba& d = _color[i];
        c.r = std::max(c.r, 0.0f), c.g = std::max(c.g, 0.0f), c.b = std::max(c.b, 0.0f);
        const float a = Platform::Mathf::Clamp01(c.a);
        if (additive) {
            d.r += c.r * a, d.g += c.g * a, d.b += c.b * a;
            // Light added over a clear background needs some alpha to show, so alpha grows with
            // the brightest channel: white at a = 0.5 adds 0.4. The cap at 1 keeps it a valid
            // coverage.
            d.a = std::min(1.0f, d.a + a * std::max({c.r, c.g, c.b}) * 0.8f);
        } else if (blend) {
            d.r = c.r * a + d.r * (1 - a), d.g = c.g * a + d.g * (1 - a), d.b = c.b * a + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        } else {
            d = {c.r, c.g, c.b, 1.0f};
        }
    }

    // Members are initialised in this order, and _depth takes its length from _color, so _color
    // must stay before it.
    int _size;
    std::vector<Rgba> _color;
    std::vector<float> _depth;
};

struct MeshItem {
    const Platform::MeshRenderer* renderer;
    Platform::Matrix4x4 world;
    int queue;
    bool blend, additive;
};

} // namespace

BallIcons::BallIcons(Platform::Engine& engine, const Platform::TemplateRegistry& templates, int size)
    : _engine(engine), _templates(templates), _size(std::max(size, 16)) {}

// A name not found is not remembered, so a template registered later under it is still picked up.
// A finished picture stays in the cache: replacing its template does not redraw it.
std::shared_ptr<const Platform::Texture> BallIcons::Icon(const std::string& templateName) {
    if (auto it = _icons.find(templateName); it != _icons.end()) return it->second;
    const Platform::ObjectTemplate* t = _templates.Find(templateName);
    if (!t) return nullptr;
    std::shared_ptr<const Platform::Texture> icon = Render(_engine, *t, _size);
    _icons.emplace(templateName, icon);
    return icon;
}

// The names are taken by value because the routine is suspended between frames: the copy lives in
// the coroutine, while a reference could outlast the caller's list.
Platform::Routine BallIcons::Prewarm(std::vector<std::string> templateNames) {
    for (const std::string& name : templateNames) {
        co_await Platform::WaitFrame{};
        Icon(name);
    }
}

std::shared_ptr<Platform::Texture> BallIcons::Render(Platform::Engine& engine,
                                                     const Platform::ObjectTemplate& ball, int size) {
    // Built under an inactive holder: its hooks past creation never run and nothing of it enters the
    // world or the renderer's lists.
    Platform::SceneObject& holder = engine.CreateObject("BallIconStudio");
    holder.SetActive(false);
    Platform::SceneObject& o = ball.Instantiate(engine, &holder);

    View view;
    const Vector3 toCamera = Vector3{0.62f, 0.50f, 0.60f}.Normalized();
    const Platform::Quaternion look = Platform::Quaternion::LookRotation(toCamera * -1.0f, Vector3::Up());
    view.right = look * Vector3::Right();
    view.up = look * Vector3::Up();
    view.forward = look * Vector3::Forward();
    view.toCamera = toCamera;
    // Light from the upper left of the picture and somewhat in front. It is built from the view
    // axes, so turning the camera turns the light with it.
    view.toLight = (view.up * 0.75f + view.right * -0.45f + toCamera * 0.55f).Normalized();

    // The picture is framed on the ball's own look (its surface, rings, haze); what hangs further out
    // (a moon) is drawn only where it fits whole: a sliver cut by the frame reads as a fault.
    const ClickBall* clickBall = o.GetComponent<ClickBall>();
    auto framed = [clickBall](const Platform::MeshRenderer* r) {
        if (!clickBall) return true;
        const auto& parts = clickBall->LookParts();
        return r == clickBall->Renderer() || std::find(parts.begin(), parts.end(), r) != parts.end();
    };
    std::vector<MeshItem> items;
    std::vector<float> reaches; // of each item, on the picture's axes
    float reach = 0.5f;
    for (const Platform::MeshRenderer* r : o.GetComponentsInChildren<Platform::MeshRenderer>(true)) {
        if (!r->Enabled() || !r->mesh() || !r->sharedMaterial()) continue;
        const Platform::Material& m = *r->sharedMaterial();
        MeshItem item{r, r->GetTransform().LocalToWorldMatrix(), m.RenderQueue(), m.IsTransparent(),
                      m.Blend() == Platform::BlendMode::Additive};
        float own = 0.0f;
        for (const Vector3& v : r->mesh()->vertices) {
            const Vector3 w = item.world.MultiplyPoint3x4(v);
            own = std::max({own, std::fabs(Vector3::Dot(w, view.right)), std::fabs(Vector3::Dot(w, view.up))});
        }
        items.push_back(item);
        // Framed items store 0 and so pass the test below whatever their size; the others keep
        // their true reach.
        reaches.push_back(framed(r) ? 0.0f : own);
        if (framed(r)) reach = std::max(reach, own);
    }
    // Runs after the loop because reach is final once all items are measured. Going backwards
    // keeps the lower indices of items in step with reaches, which is not shortened.
    for (std::size_t i = items.size(); i-- > 0;)
        if (reaches[i] > reach) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    // Opaque items come first so their depth is in place before see-through ones test against it.
    // Equal queues keep the order in which they were found.
    std::stable_sort(items.begin(), items.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.blend != b.blend) return !a.blend;
        return a.queue < b.queue;
    });

    const int canvasSize = size * SUPERSAMPLE;
    // The farthest framed point lands 0.47 of the canvas width from the centre, leaving a margin
    // of 3% a side. At size 192 and reach 0.5 that is 384 * 0.47 / 0.5, about 361 samples per
    // world unit.
    view.scale = static_cast<float>(canvasSize) * 0.47f / reach;
    view.centre = static_cast<float>(canvasSize) * 0.5f;
    Canvas canvas(canvasSize);
    auto project = [&view](Vector3 w) {
        // Screen y grows downwards.
        return Vector3{view.centre + Vector3::Dot(w, view.right) * view.scale,
                       view.centre - Vector3::Dot(w, view.up) * view.scale, Vector3::Dot(w, view.forward)};
    };
    struct Tri {
        std::array<std::uint32_t, 3> index;
        float depth;
    };
    std::vector<Tri> tris;
    std::vector<Vector3> screen, normals;
    for (const MeshItem& item : items) {
        const Platform::Mesh& mesh = *item.renderer->mesh();
        const Platform::Material& m = *item.renderer->sharedMaterial();
        const Platform::Texture* tex = m.MainTexture().get();
        screen.resize(mesh.vertices.size());
        normals.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            screen[i] = project(item.world.MultiplyPoint3x4(mesh.vertices[i]));
            // A vertex without a normal is taken as facing up. As the camera looks from above,
            // such a face also passes the facing test further down and is drawn.
            normals[i] = i < mesh.normals.size() ? item.world.MultiplyVector(mesh.normals[i]).Normalized()
                                                 : Vector3::Up();
        }
        tris.clear();
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const std::array<std::uint32_t, 3> idx{mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
            tris.push_back({idx, screen[idx[0]].z + screen[idx[1]].z + screen[idx[2]].z});
        }
        // See-through pieces back to front.
        if (item.blend)
            std::stable_sort(tris.begin(), tris.end(),
                             [](const Tri& a, const Tri& b) { return a.depth > b.depth; });
        for (const Tri& t : tris) {
            const Vector3 p[3] = {screen[t.index[0]], screen[t.index[1]], screen[t.index[2]]};
            const Vector3 n[3] = {normals[t.index[0]], normals[t.index[1]], normals[t.index[2]]};
            Platform::Vector2 uv[3];
            for (int k = 0; k < 3; ++k)
                uv[k] = t.index[static_cast<size_t>(k)] < mesh.uv.size()
                            ? mesh.uv[t.index[static_cast<size_t>(k)]]
                            : Platform::Vector2{};
            // Only faces turned to the camera (thin pieces carry a face each way).
            if (Vector3::Dot(n[0] + n[1] + n[2], view.toCamera) < 0) continue;
            canvas.Triangle(view, m, tex, p, n, uv, item.blend, item.additive);
        }
    }
    for (const Platform::SpriteRenderer* s : o.GetComponentsInChildren<Platform::SpriteRenderer>(true)) {
        if (!s->Enabled()) continue;
        const Platform::Material* m = s->sharedMaterial().get();
        const Platform::Texture* tex = m && m->MainTexture() ? m->MainTexture().get() : s->sprite().get();
        const Color color = (m ? m->GetColor() : Color::White()) * s->color();
        const Vector3 c = project(s->GetTransform().Position());
        // A glow wider than the picture would end in its edges: it is kept inside.
        canvas.Glow(c.x, c.y, std::min(s->Size().x * 0.5f * view.scale, view.centre), tex, color);
    }
    // The renderers the items point to are gone after this line. The canvas holds its own samples,
    // so Resolve can follow.
    engine.DestroyImmediate(holder);
    const std::vector<std::uint8_t> pixels = canvas.Resolve(size);
    return Platform::Texture::FromPixels(size, size, pixels.data());
}

} // namespace Ball
