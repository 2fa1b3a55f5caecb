#include "Painters.h"

namespace BallGen {

namespace {

// Where a resting ball shows its face: towards the game's camera, which looks down the table from +x.
const Dir FRONT = Normalize({0.85f, 0.45f, 0.28f});

// Coordinates of p on the plane touching the sphere at c (a gnomonic view): straight lines there are
// great circles on the ball. `right` and `up` span the plane.
struct Tangent {
    float x, y;
    bool front;
};
Tangent OnPlane(Dir p, Dir c) {
    Dir up = Normalize(Add(Dir{0, 1, 0}, Mul(c, -c.y)));
    Dir right = Cross(up, c);
    const float d = Dot(p, c);
    if (d <= 0.05f) return {0, 0, false};
    return {Dot(p, right) / d, Dot(p, up) / d, true};
}

float Band(float v, float centre, float halfWidth, float soft) {
    return 1.0f - SmoothStep(halfWidth - soft, halfWidth + soft, Abs(v - centre));
}

Rgba Blend(Rgba under, Rgb over, float t) {
    return {under.r + (over.r - under.r) * t, under.g + (over.g - under.g) * t,
            under.b + (over.b - under.b) * t, under.a};
}

// 1 inside a stripe of x that rises over in0..in1 and falls over out0..out1, 0 outside it.
float Stripe(float x, float in0, float in1, float out0, float out1) {
    return SmoothStep(in0, in1, x) * (1.0f - SmoothStep(out0, out1, x));
}

// Bands of latitude: 0 to 1 and back, `count` / 2pi times from pole to pole.
float Bands(float latitude, float count) {
    return Sin(latitude * count) * 0.5f + 0.5f;
}

// The latitude v pushed up and down by noise, so bands of it wander.
float Wandering(Dir p, float v, float frequency, std::uint32_t seed, int octaves, float amount) {
    const float t = Fbm(p, frequency, seed, octaves) - 0.5f;
    return v + t * amount;
}

// p pushed aside by noise (seeds `seed` to `seed` + 2), for swirls.
Dir Warp(Dir p, float frequency, std::uint32_t seed, float amount) {
    return Normalize(
        Add(p, Mul(Dir{Fbm(p, frequency, seed), Fbm(p, frequency, seed + 1), Fbm(p, frequency, seed + 2)},
                   amount)));
}

// The straight distance between two points of the sphere whose directions have this cosine.
float Chord(float cosine) {
    return Sqrt(Max(0.0f, 2.0f - 2.0f * cosine));
}

// The nearest of `count` points spread over the sphere: the cosines to it and to the next one, and
// which it is.
struct Nearest {
    float best = -2.0f, second = -2.0f;
    int index = 0;
};
Nearest NearestSpherePoint(Dir p, int count) {
    Nearest n;
    for (int i = 0; i < count; ++i) {
        const float d = Dot(p, SpherePoint(i, count));
        if (d > n.best)
            n.second = n.best, n.best = d, n.index = i;
        else if (d > n.second)
            n.second = d;
    }
    return n;
}

// The distance from the centre of an ellipse on a tangent plane, its radii counting 1.
float Ellipse(Tangent t, float cx, float cy, float rx, float ry) {
    const float ex = (t.x - cx) / rx, ey = (t.y - cy) / ry;
    return Sqrt(ex * ex + ey * ey);
}

// --- regular balls ---

Rgba Soccer(Dir p, float, float) {
    // A truncated icosahedron: the face a ray meets first is the one whose plane is nearest along it.
    static const float g = 1.61803399f;
    static const Dir ico[12] = {Normalize({0, 1, g}),   Normalize({0, -1, g}),  Normalize({0, 1, -g}),
                                Normalize({0, -1, -g}), Normalize({1, g, 0}),   Normalize({-1, g, 0}),
                                Normalize({1, -g, 0}),  Normalize({-1, -g, 0}), Normalize({g, 0, 1}),
                                Normalize({-g, 0, 1}),  Normalize({g, 0, -1}),  Normalize({-g, 0, -1})};
    static const Dir dodeca[20] = {
        Normalize({1, 1, 1}),       Normalize({1, 1, -1}),     Normalize({1, -1, 1}),
        Normalize({1, -1, -1}),     Normalize({-1, 1, 1}),     Normalize({-1, 1, -1}),
        Normalize({-1, -1, 1}),     Normalize({-1, -1, -1}),   Normalize({0, g, 1 / g}),
        Normalize({0, -g, 1 / g}),  Normalize({0, g, -1 / g}), Normalize({0, -g, -1 / g}),
        Normalize({1 / g, 0, g}),   Normalize({-1 / g, 0, g}), Normalize({1 / g, 0, -g}),
        Normalize({-1 / g, 0, -g}), Normalize({g, 1 / g, 0}),  Normalize({-g, 1 / g, 0}),
        Normalize({g, -1 / g, 0}),  Normalize({-g, -1 / g, 0})};
    const float pentagon = 1.0265f, hexagon = 1.0f; // the faces' distances from the centre
    float best = 1e9f, next = 1e9f;
    bool isPentagon = false;
    auto consider = [&](Dir n, float d, bool pent) {
        const float c = Dot(p, n);
        if (c <= 0.0f) return;
        const float t = d / c;
        if (t < best) {
            next = best;
            best = t;
            isPentagon = pent;
        } else if (t < next) {
            next = t;
        }
    };
    for (const Dir& n : ico)
        consider(n, pentagon, true);
    for (const Dir& n : dodeca)
        consider(n, hexagon, false);
    const float seam = SmoothStep(0.004f, 0.012f, next - best);
    const Rgb leather = isPentagon ? Hex(0x1B1E24) : Hex(0xF6F7F9);
    // A little grain, so the leather does not read as plastic.
    const float grain = 0.96f + 0.04f * Fbm(p, 24.0f, 5u, 3);
    return Opaque(Mix(Hex(0x3A3F47), Scale(leather, grain), seam));
}

// The tennis and baseball seam: a curve that winds round the ball like a figure of eight.
Dir SeamPoint(float t) {
    const float a = 0.55f, b = 0.45f, c = 2.0f * Sqrt(a * b);
    return Normalize({a * Cos(t) + b * Cos(3.0f * t), a * Sin(t) - b * Sin(3.0f * t), c * Sin(2.0f * t)});
}
float SeamDistance(Dir p, float* along = nullptr) {
    float best = -2.0f, bestT = 0.0f;
    for (int i = 0; i < 360; ++i) {
        const float t = 2.0f * PI * static_cast<float>(i) / 360.0f;
        const float d = Dot(p, SeamPoint(t));
        if (d > best) best = d, bestT = t;
    }
    if (along) *along = bestT;
    return Chord(best);
}

Rgba Tennis(Dir p, float, float) {
    const float fuzz = Fbm(p, 30.0f, 11u, 4);
    const Rgb felt = Mix(Hex(0xC7E23A), Hex(0xE4F25C), fuzz);
    const float d = SeamDistance(p);
    const float line = 1.0f - SmoothStep(0.035f, 0.055f, d);
    return Opaque(Mix(Scale(felt, 0.92f + 0.08f * fuzz), Hex(0xFAFAF2), line));
}

Rgba Baseball(Dir p, float, float) {
    const float grain = Fbm(p, 20.0f, 13u, 3);
    // Worn cream leather, scuffed tan in places.
    Rgb leather = Mix(Hex(0xE9DCC0), Hex(0xF8F0DC), grain);
    leather = Mix(leather, Hex(0xC9AE84), SmoothStep(0.62f, 0.8f, Fbm(p, 5.0f, 14u, 4)) * 0.5f);
    float t = 0.0f;
    const float d = SeamDistance(p, &t);
    // The seam is a groove; bold red stitches cross it in slanted dashes on both sides.
    const float groove = 1.0f - SmoothStep(0.008f, 0.02f, d);
    Rgb c = Mix(leather, Hex(0xA8977A), groove);
    const float stitch = Fract(t * 40.0f / (2.0f * PI) + d * 5.0f);
    const float dash = Stripe(stitch, 0.02f, 0.12f, 0.55f, 0.68f);
    const float beside = 1.0f - SmoothStep(0.07f, 0.085f, d);
    c = Mix(c, Hex(0xD01F35), dash * beside * SmoothStep(0.012f, 0.022f, d));
    return Opaque(c);
}

Rgba Volleyball(Dir p, float, float) {
    // Eighteen panels: on each face of a cube three stripes, turned on alternate faces.
    const float ax = Abs(p.x), ay = Abs(p.y), az = Abs(p.z);
    float s, major;
    int face;
    if (ax >= ay && ax >= az)
        face = 0, major = ax, s = (face + (p.x > 0)) % 2 ? p.y : p.z;
    else if (ay >= az)
        face = 1, major = ay, s = (face + (p.y > 0)) % 2 ? p.z : p.x;
    else
        face = 2, major = az, s = (face + (p.z > 0)) % 2 ? p.x : p.y;
    const float q = s / major; // -1 .. 1 across the face
    const float stripe = (q + 1.0f) * 1.5f;
    const int index = static_cast<int>(Floor(Min(stripe, 2.999f)));
    static const unsigned colours[3] = {0x1F5FBF, 0xFFD23F, 0xF7F7F2};
    const Rgb panel = Hex(colours[(index + face) % 3]);
    const float edge = Abs(Fract(stripe) - 0.5f) * 2.0f; // 1 at a stripe's edge
    float seam = 1.0f - SmoothStep(0.9f, 0.97f, edge);
    if (stripe < 0.05f || stripe > 2.95f) seam = 1.0f; // the face's own border is drawn below
    const float a = Max(ax, Max(ay, az));
    const float second = ax + ay + az - a - Min(ax, Min(ay, az));
    seam = Min(seam, SmoothStep(0.0f, 0.03f, a - second));
    return Opaque(Mix(Hex(0x5A6270), panel, seam));
}

Rgba Basketball(Dir p, float, float) {
    const float pebble = Fbm(p, 40.0f, 17u, 3);
    const Rgb leather = Mix(Hex(0xD9631E), Hex(0xF07F2E), pebble);
    // Two great circles and two bowed seams between them.
    const float w = 0.022f;
    const auto seam = [w](float distance) { return 1.0f - SmoothStep(w, w + 0.012f, distance); };
    const float bow = Abs(Abs(p.z) - 0.62f - 0.3f * p.x * p.x);
    const float line = Max(Max(seam(Abs(p.x)), seam(Abs(p.y))), seam(bow));
    return Opaque(Mix(Scale(leather, 0.9f + 0.1f * pebble), Hex(0x231A17), line));
}

Rgba Beach(Dir p, float u, float) {
    static const unsigned gores[6] = {0xE53935, 0xFFFFFF, 0x1E88E5, 0xFDD835, 0x43A047, 0xFFFFFF};
    const float sector = u * 6.0f;
    const int i = static_cast<int>(Floor(sector)) % 6;
    Rgb c = Hex(gores[i]);
    const float edge = Min(Fract(sector), 1.0f - Fract(sector));
    c = Mix(Scale(c, 0.85f), c, SmoothStep(0.0f, 0.05f, edge));
    // A cap at each pole, the valve on the top one.
    const float cap = SmoothStep(0.86f, 0.88f, Abs(p.y));
    c = Mix(c, Hex(0xF5F5F5), cap);
    const float valve = SmoothStep(0.985f, 0.99f, p.y);
    c = Mix(c, Hex(0xB0BEC5), valve);
    return Opaque(c);
}

Rgba Bowling(Dir p, float, float) {
    // A dark swirled resin with three finger holes on its face.
    const float swirl = Ridge(Warp(p, 2.0f, 21u, 1.6f), 2.5f, 24u, 4);
    Rgb c = Mix(Hex(0x1A1446), Hex(0x6A3FC8), SmoothStep(0.35f, 0.9f, swirl));
    c = Mix(c, Hex(0x2EC4E6), SmoothStep(0.82f, 0.98f, swirl) * 0.7f);
    const Dir holes[3] = {Normalize({0.82f, 0.55f, 0.12f}), Normalize({0.8f, 0.5f, 0.38f}),
                          Normalize({0.93f, 0.2f, 0.3f})};
    for (int i = 0; i < 3; ++i) {
        const float d = Chord(Dot(p, holes[i]));
        const float r = i == 2 ? 0.11f : 0.085f;
        const float hole = 1.0f - SmoothStep(r - 0.01f, r, d);
        const float rim = Band(d, r + 0.012f, 0.01f, 0.006f);
        c = Mix(c, Hex(0x9E8CF0), rim * 0.6f);
        c = Mix(c, Scale(Hex(0x05040C), 1.0f + 2.0f * (d / r)), hole);
    }
    return Opaque(c);
}

Rgba EightBall(Dir p, float, float) {
    Rgb c = Hex(0x121316);
    const Tangent t = OnPlane(p, FRONT);
    if (t.front) {
        const float r = Sqrt(t.x * t.x + t.y * t.y);
        const float disc = 1.0f - SmoothStep(0.36f, 0.38f, r);
        c = Mix(c, Hex(0xFAFAF5), disc);
        // An "8": two rings on top of each other.
        const float upper = Abs(Sqrt(t.x * t.x * 1.3f + (t.y - 0.1f) * (t.y - 0.1f)) - 0.085f);
        const float lower = Abs(Sqrt(t.x * t.x * 1.2f + (t.y + 0.1f) * (t.y + 0.1f)) - 0.105f);
        const float ink = 1.0f - SmoothStep(0.022f, 0.034f, Min(upper, lower));
        c = Mix(c, Hex(0x121316), ink * disc);
    }
    return Opaque(c);
}

Rgba Golf(Dir p, float, float) {
    // Dimples: a shallow shadow inside each and a light edge round it.
    const float dist = Chord(NearestSpherePoint(p, 240).best);
    const float radius = 0.105f;
    const float inside = 1.0f - SmoothStep(radius * 0.6f, radius, dist);
    const float rim = Band(dist, radius * 1.02f, radius * 0.12f, radius * 0.1f);
    Rgb c = Hex(0xF7F8F5);
    c = Mix(c, Hex(0xD8DBD6), inside * (0.6f + 0.4f * SmoothStep(0.0f, radius, dist)));
    c = Mix(c, Hex(0xFFFFFF), rim);
    // A putting line round the ball, navy with a sky-blue edge, across its face.
    const Dir axis = Normalize({0.3f, 0.2f, -0.93f});
    const float across = Abs(Dot(p, axis));
    c = Mix(c, Hex(0x4FC3F7), 1.0f - SmoothStep(0.2f, 0.22f, across));
    c = Mix(c, Hex(0x1A237E), 1.0f - SmoothStep(0.14f, 0.16f, across));
    return Opaque(c);
}

Rgba Disco(Dir p, float u, float v) {
    // Mirror tiles in rows; each catches the light a little differently.
    const float rows = 22.0f;
    const float row = Floor(v * rows);
    const float ring = Sin((row + 0.5f) / rows * PI);
    const float perRow = Max(4.0f, Floor(ring * 44.0f));
    const float col = Floor(u * perRow);
    const float fu = Fract(u * perRow), fv = Fract(v * rows);
    const float tone = Lattice(static_cast<int>(row), static_cast<int>(col), 0, 31u);
    const float tint = Lattice(static_cast<int>(row), static_cast<int>(col), 1, 31u);
    Rgb c = Mix(Hex(0x8A93A6), Hex(0xF4F7FF), tone * tone);
    if (tint > 0.9f)
        c = Mix(c, Hex(0xB388FF), 0.6f);
    else if (tint > 0.82f)
        c = Mix(c, Hex(0x80DEEA), 0.6f);
    const float grout =
        Min(SmoothStep(0.0f, 0.08f, Min(fu, 1.0f - fu)), SmoothStep(0.0f, 0.08f, Min(fv, 1.0f - fv)));
    (void)p;
    return Opaque(Mix(Hex(0x2B2F38), c, grout));
}

Rgba Gold(Dir p, float, float) {
    // Polished gold engraved with a lattice of waves.
    const float waves = Sin(p.x * 14.0f + Sin(p.y * 9.0f) * 1.5f) * Sin(p.z * 14.0f + Sin(p.y * 7.0f) * 1.5f);
    const float engraving = 1.0f - SmoothStep(0.06f, 0.14f, Abs(waves));
    const float sheen = Fbm(p, 3.0f, 41u, 3);
    Rgb c = Mix(Hex(0xC8922B), Hex(0xFFD966), sheen);
    c = Mix(c, Hex(0x7A4E12), engraving * 0.8f);
    return Opaque(c);
}

Rgba Candy(Dir p, float u, float v) {
    // A peppermint: red and white stripes wound from pole to pole.
    const float s = Fract(u * 6.0f + v * 1.5f);
    Rgb c = Mix(Hex(0xFFF8F5), Hex(0xE0233A), Stripe(s, 0.45f, 0.5f, 0.95f, 1.0f));
    (void)p;
    return Opaque(c);
}

Rgba Watermelon(Dir p, float u, float) {
    const float wobble = (Fbm(p, 6.0f, 51u, 4) - 0.5f) * 0.18f;
    const float s = Fract(u * 9.0f + wobble * 9.0f);
    const float stripe = Stripe(s, 0.2f, 0.3f, 0.62f, 0.74f);
    const float speck = Fbm(p, 28.0f, 52u, 2);
    Rgb c = Mix(Hex(0x8BC34A), Hex(0x1B5E20), stripe);
    c = Scale(c, 0.9f + 0.15f * speck);
    // The ends where the stem was.
    c = Mix(c, Hex(0x9CCC65), SmoothStep(0.93f, 0.97f, Abs(p.y)) * 0.7f);
    return Opaque(c);
}

Rgba Lava(Dir p, float, float) {
    const float rock = Fbm(p, 5.0f, 61u, 5);
    const float cracks = Ridge(p, 3.0f, 62u, 4);
    Rgb c = Mix(Hex(0x1E1412), Hex(0x4A2A22), rock);
    const float glow = SmoothStep(0.55f, 0.85f, cracks);
    c = Mix(c, Hex(0xFF5A1F), glow);
    c = Mix(c, Hex(0xFFD54A), SmoothStep(0.8f, 0.97f, cracks));
    return Opaque(c);
}

Rgba Mystic(Dir p, float, float) {
    // A nebula in a crystal orb, with stars.
    const Dir warped = Warp(p, 1.5f, 71u, 2.0f);
    const float n = Fbm(warped, 3.0f, 74u, 5);
    Rgb c = Mix(Hex(0x1A0B3D), Hex(0x6C2BD9), SmoothStep(0.3f, 0.7f, n));
    c = Mix(c, Hex(0x25D3F2), SmoothStep(0.6f, 0.85f, n) * 0.8f);
    c = Mix(c, Hex(0xFF7BEA), SmoothStep(0.75f, 0.95f, Fbm(warped, 5.0f, 75u, 3)) * 0.6f);
    float nearest, second, id;
    Cells(p, 14.0f, 76u, nearest, second, id);
    if (id > 0.7f) c = Mix(c, Hex(0xFFFFFF), 1.0f - SmoothStep(0.03f, 0.09f, nearest));
    return Opaque(c);
}

Rgba Bouncy(Dir p, float, float) {
    // Polka dots in two colours on hot pink.
    const Nearest nearest = NearestSpherePoint(p, 42);
    const float dot = 1.0f - SmoothStep(0.17f, 0.19f, Chord(nearest.best));
    const Rgb spot = nearest.index % 3 == 0 ? Hex(0xFFFFFF) : Hex(0x2EE6C8);
    return Opaque(Mix(Hex(0xFF3D8B), spot, dot));
}

Rgba Rainbow(Dir p, float, float v) {
    // A smooth rainbow from pole to pole, brighter in the middle.
    static const unsigned stops[7] = {0xFF4E50, 0xFF9A3C, 0xFFE35C, 0x6BD96B, 0x3CC3F0, 0x6C7CF0, 0xB05CE8};
    const float x = Clamp01(v) * 6.0f;
    const int i = static_cast<int>(Floor(Min(x, 5.999f)));
    Rgb c = Mix(Hex(stops[i]), Hex(stops[i + 1]), Smooth(x - static_cast<float>(i)));
    c = Mix(c, Hex(0xFFFFFF), 0.08f * (1.0f - Abs(p.y)));
    return Opaque(c);
}

Rgba Smiley(Dir p, float, float) {
    Rgb c = Mix(Hex(0xFFC928), Hex(0xFFDD55), Fbm(p, 4.0f, 81u, 2));
    const Tangent t = OnPlane(p, FRONT);
    if (t.front) {
        for (const float side : {-1.0f, 1.0f}) {
            const float eye = 1.0f - SmoothStep(0.85f, 1.0f, Ellipse(t, side * 0.22f, 0.16f, 0.085f, 0.15f));
            c = Mix(c, Hex(0x3B2414), eye);
        }
        // The smile: part of a ring under the eyes.
        const float r = Sqrt(t.x * t.x + (t.y - 0.1f) * (t.y - 0.1f));
        const float arc = Band(r, 0.4f, 0.045f, 0.012f) * SmoothStep(-0.02f, -0.14f, t.y - 0.1f);
        c = Mix(c, Hex(0x3B2414), arc);
        const float cheek =
            1.0f - SmoothStep(0.0f, 0.12f,
                              Sqrt((Abs(t.x) - 0.4f) * (Abs(t.x) - 0.4f) + (t.y + 0.02f) * (t.y + 0.02f)));
        c = Mix(c, Hex(0xFF8A65), cheek * 0.5f);
    }
    return Opaque(c);
}

Rgba MarbleShell(Dir p, float, float) {
    // Clear glass, a little green, with a few tiny bubbles.
    float nearest, second, id;
    Cells(p, 18.0f, 91u, nearest, second, id);
    const float bubble = id > 0.85f ? 1.0f - SmoothStep(0.02f, 0.05f, nearest) : 0.0f;
    Rgba c{0.78f, 0.94f, 0.92f, 0.26f + 0.04f * Fbm(p, 3.0f, 92u, 2)};
    c = Blend(c, Hex(0xFFFFFF), bubble);
    c.a = c.a + bubble * 0.5f;
    return c;
}

Rgba MarbleCore(Dir p, float u, float v) {
    // A cat's eye: four twisted vanes of colour in clear glass.
    const float twist = u * 4.0f + (v - 0.5f) * 1.6f;
    const float vane = Abs(Fract(twist) - 0.5f) * 2.0f; // 0 at a vane's middle
    const float width = 0.28f + 0.08f * Fbm(p, 4.0f, 93u, 2);
    const float on = 1.0f - SmoothStep(width - 0.06f, width, 1.0f - vane);
    const int i = static_cast<int>(Floor(twist)) % 4;
    static const unsigned vanes[4] = {0x1E88E5, 0xFF7043, 0x1E88E5, 0xFFCA28};
    Rgb c = Mix(Hex(vanes[(i + 4) % 4]), Hex(0xFFFFFF), 0.25f * SmoothStep(0.7f, 1.0f, 1.0f - vane));
    return {c.r, c.g, c.b, on};
}

// --- planets ---

float Craters(Dir p, int count, std::uint32_t seed, float minRadius, float maxRadius, float& rim) {
    float floor = 0.0f;
    rim = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Dir c = SpherePoint(i, count);
        const Dir jitter =
            Normalize(Add(c, Mul(Dir{Lattice(i, 0, 0, seed) - 0.5f, Lattice(i, 1, 0, seed) - 0.5f,
                                     Lattice(i, 2, 0, seed) - 0.5f},
                                 0.5f)));
        const float r = minRadius + (maxRadius - minRadius) * Lattice(i, 3, 0, seed) * Lattice(i, 4, 0, seed);
        const float d = Chord(Dot(p, jitter));
        if (d > r * 1.4f) continue;
        floor = Max(floor, 1.0f - SmoothStep(r * 0.75f, r, d));
        rim = Max(rim, Band(d, r * 1.05f, r * 0.12f, r * 0.1f));
    }
    return floor;
}

Rgba Mercury(Dir p, float, float) {
    // Scorched brown-grey rock, a few wide craters and many small ones.
    const float n = Fbm(p, 4.0f, 101u, 5);
    Rgb c = Mix(Hex(0x5B4E45), Hex(0x9C8A78), n);
    c = Mix(c, Hex(0x3F352F), SmoothStep(0.6f, 0.75f, Fbm(p, 2.0f, 104u, 4)) * 0.5f);
    float rim;
    const float big = Craters(p, 24, 102u, 0.12f, 0.3f, rim);
    c = Mix(c, Hex(0x4A3F38), big * 0.55f);
    c = Mix(c, Hex(0xC9B8A2), rim * 0.6f);
    const float small = Craters(p, 220, 103u, 0.015f, 0.05f, rim);
    c = Mix(c, Hex(0x453A33), small * 0.5f);
    c = Mix(c, Hex(0xBCAA94), rim * 0.4f);
    return Opaque(c);
}

Rgba Moon(Dir p, float, float) {
    // Pale highlands, wide dark seas, a handful of bright craters.
    const float n = Fbm(p, 3.0f, 111u, 5);
    Rgb c = Mix(Hex(0xA9A9AE), Hex(0xD6D6DA), n);
    c = Mix(c, Hex(0x6A6C74), SmoothStep(0.56f, 0.64f, Fbm(p, 1.8f, 112u, 5)) * 0.8f);
    float rim;
    const float crater = Craters(p, 40, 113u, 0.04f, 0.12f, rim);
    c = Mix(c, Hex(0x8C8C92), crater * 0.45f);
    c = Mix(c, Hex(0xFFFFFF), rim * 0.7f);
    return Opaque(c);
}

Rgba Venus(Dir p, float, float v) {
    const Dir warped = Normalize(Add(p, Mul(Dir{Fbm(p, 2.0f, 121u), 0.0f, Fbm(p, 2.0f, 122u)}, 1.2f)));
    const float swirl = Fbm(warped, 3.0f, 123u, 5);
    const float bands = Bands(v + swirl * 0.15f, 18.0f);
    Rgb c = Mix(Hex(0xD2802A), Hex(0xFFD27A), SmoothStep(0.25f, 0.75f, swirl));
    c = Mix(c, Hex(0xA4501E), bands * SmoothStep(0.4f, 0.7f, swirl) * 0.45f);
    return Opaque(c);
}

Rgba Earth(Dir p, float, float) {
    const float land = Fbm(p, 1.8f, 131u, 6);
    const float coast = SmoothStep(0.52f, 0.545f, land);
    const float height = SmoothStep(0.55f, 0.78f, land);
    const float lat = Abs(p.y);
    Rgb sea = Mix(Hex(0x0B3D91), Hex(0x1E74C9), SmoothStep(0.3f, 0.52f, land));
    Rgb ground = Mix(Hex(0x3E8E3A), Hex(0x8D7B4A), height);
    ground =
        Mix(ground, Hex(0xD8C28A),
            SmoothStep(0.2f, 0.35f, Fbm(p, 4.0f, 132u, 3)) * (1.0f - SmoothStep(0.2f, 0.45f, lat)) * 0.6f);
    Rgb c = Mix(sea, ground, coast);
    const float ice = SmoothStep(0.8f, 0.86f, lat + 0.05f * Fbm(p, 6.0f, 133u, 3));
    c = Mix(c, Hex(0xF3F7FA), ice);
    return Opaque(c);
}

Rgba EarthClouds(Dir p, float, float) {
    const float n = Fbm(Warp(p, 2.5f, 141u, 0.8f), 3.0f, 144u, 5);
    const float cover = SmoothStep(0.5f, 0.72f, n);
    return {1.0f, 1.0f, 1.0f, cover * 0.85f};
}

Rgba Mars(Dir p, float, float) {
    const float n = Fbm(p, 2.5f, 151u, 6);
    Rgb c = Mix(Hex(0x9C3B1B), Hex(0xE0793D), n);
    c = Mix(c, Hex(0x5A2314), SmoothStep(0.55f, 0.7f, Fbm(p, 1.5f, 152u, 4)) * 0.7f);
    float rim;
    const float crater = Craters(p, 70, 153u, 0.03f, 0.12f, rim);
    c = Mix(c, Hex(0x7A2E16), crater * 0.5f);
    c = Mix(c, Hex(0xF0A070), rim * 0.4f);
    c = Mix(c, Hex(0xFBF3EC), SmoothStep(0.9f, 0.93f, Abs(p.y) + 0.03f * Fbm(p, 8.0f, 154u, 2)));
    return Opaque(c);
}

Rgba Jupiter(Dir p, float, float v) {
    const float lat = Wandering(p, v, 6.0f, 161u, 5, 0.035f);
    static const unsigned bands[8] = {0xE8D8BF, 0xC9935F, 0xF2E6D0, 0xB06F3C,
                                      0xE9D3B0, 0xA5643A, 0xF0E2C8, 0xC08A58};
    const float x = Clamp01(lat) * 14.0f;
    const int i = static_cast<int>(Floor(x));
    Rgb c = Mix(Hex(bands[i % 8]), Hex(bands[(i + 1) % 8]), SmoothStep(0.6f, 1.0f, Fract(x)));
    c = Scale(c, 0.94f + 0.12f * Fbm(p, 12.0f, 162u, 3));
    // The great red spot, south of the equator on the side that faces the camera at rest.
    const Tangent t = OnPlane(p, Normalize({0.9f, -0.3f, 0.25f}));
    if (t.front) {
        const float r = Ellipse(t, 0.0f, 0.0f, 0.2f, 0.11f);
        c = Mix(c, Hex(0xC4472A), 1.0f - SmoothStep(0.7f, 1.0f, r));
        c = Mix(c, Hex(0xF0D8B8), Band(r, 1.1f, 0.1f, 0.08f) * 0.6f);
    }
    return Opaque(c);
}

Rgba Saturn(Dir p, float, float v) {
    const float lat = Wandering(p, v, 5.0f, 171u, 4, 0.012f);
    Rgb c = Mix(Hex(0xE6CD8E), Hex(0xC9A560), Bands(lat, 55.0f) * 0.6f);
    c = Mix(c, Hex(0xF5E6B8), Stripe(v, 0.42f, 0.5f, 0.5f, 0.58f) * 0.5f);
    c = Mix(c, Hex(0xB59A6A), SmoothStep(0.12f, 0.0f, v) * 0.6f);
    return Opaque(c);
}

Rgba SaturnRing(Dir, float u, float v) {
    // Bands from the inner edge (v = 0) to the outer one, with the dark gap two thirds out.
    const float grain = Lattice(static_cast<int>(v * 180.0f), 0, 0, 181u);
    float alpha = 0.55f + 0.35f * Sin(v * 40.0f) * Sin(v * 13.0f) + 0.2f * grain;
    alpha *= Stripe(v, 0.0f, 0.08f, 0.92f, 1.0f);
    alpha *= 1.0f - 0.9f * Band(v, 0.66f, 0.025f, 0.01f);
    Rgb c = Mix(Hex(0xCDB483), Hex(0xF2E3BC), v);
    (void)u;
    return {c.r, c.g, c.b, Clamp01(alpha)};
}

Rgba Uranus(Dir p, float, float v) {
    Rgb c = Mix(Hex(0x8FD8E0), Hex(0xB9EEF0), v);
    c = Mix(c, Hex(0x7CC6D2), Bands(v, 30.0f) * 0.15f);
    c = Scale(c, 0.97f + 0.05f * Fbm(p, 6.0f, 191u, 3));
    return Opaque(c);
}

Rgba UranusRing(Dir, float, float v) {
    const float alpha =
        0.75f * (Band(v, 0.2f, 0.05f, 0.02f) + Band(v, 0.55f, 0.03f, 0.015f) + Band(v, 0.85f, 0.08f, 0.03f));
    return {0.8f, 0.92f, 0.95f, Clamp01(alpha)};
}

Rgba Neptune(Dir p, float, float v) {
    const float lat = Wandering(p, v, 4.0f, 201u, 5, 0.05f);
    Rgb c = Mix(Hex(0x1E3FA8), Hex(0x3E6FE0), Bands(lat, 22.0f));
    // White streaks of high cloud.
    c = Mix(c, Hex(0xE8F0FF),
            SmoothStep(0.72f, 0.9f, Fbm(Dir{p.x * 0.4f, p.y * 3.0f, p.z * 0.4f}, 3.0f, 202u, 4)) * 0.7f);
    const Tangent spot = OnPlane(p, Normalize({0.85f, -0.35f, -0.3f}));
    if (spot.front) {
        c = Mix(c, Hex(0x0E1E5C), 1.0f - SmoothStep(0.7f, 1.0f, Ellipse(spot, 0.0f, 0.0f, 0.16f, 0.09f)));
    }
    return Opaque(c);
}

Rgba Sun(Dir p, float, float) {
    // Boiling granules, red-orange between them, and a few dark spots with lighter edges.
    float nearest, second, id;
    Cells(p, 18.0f, 211u, nearest, second, id);
    const float granule = SmoothStep(0.0f, 0.3f, second - nearest);
    const float n = Fbm(p, 5.0f, 212u, 4);
    Rgb c = Mix(Hex(0xE84A0C), Hex(0xFFB52E), granule);
    c = Mix(c, Hex(0xFFE9A0), SmoothStep(0.6f, 0.85f, n) * 0.6f);
    const float spots = Fbm(p, 3.0f, 213u, 3) * (1.0f - SmoothStep(0.45f, 0.65f, Abs(p.y)));
    c = Mix(c, Hex(0xFF8A3D), SmoothStep(0.72f, 0.78f, spots));
    c = Mix(c, Hex(0x5A1A00), SmoothStep(0.8f, 0.84f, spots));
    return Opaque(c);
}

// --- the follow icon ---

Rgba Follow(Dir, float u, float v) {
    // A rounded square in a warm gradient with a camera drawn in white lines.
    const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    auto roundedBox = [](float px, float py, float half, float radius) {
        const float qx = Abs(px) - half + radius, qy = Abs(py) - half + radius;
        const float ox = Max(qx, 0.0f), oy = Max(qy, 0.0f);
        return Sqrt(ox * ox + oy * oy) + Min(Max(qx, qy), 0.0f) - radius;
    };
    const float outer = roundedBox(x, y, 0.92f, 0.3f);
    const float shape = 1.0f - SmoothStep(-0.02f, 0.02f, outer);
    Rgb c = Mix(Hex(0xFFC14D), Hex(0xE8336A), Clamp01((u + v) * 0.6f));
    c = Mix(c, Hex(0x7B3FE4), Clamp01((v - u) * 0.8f + 0.1f));
    const float frame = Abs(roundedBox(x, y, 0.56f, 0.18f)) - 0.07f;
    const float lens = Abs(Sqrt(x * x + y * y) - 0.24f) - 0.07f;
    const float dx = x - 0.33f, dy = y + 0.33f;
    const float flash = Sqrt(dx * dx + dy * dy) - 0.07f;
    const float line = 1.0f - SmoothStep(-0.015f, 0.015f, Min(frame, Min(lens, flash)));
    c = Mix(c, Hex(0xFFFFFF), line);
    return {c.r, c.g, c.b, shape};
}

} // namespace

const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"Soccer", 256, 128, true, Soccer},
        {"MarbleShell", 256, 128, true, MarbleShell},
        {"MarbleCore", 256, 128, true, MarbleCore},
        {"Tennis", 256, 128, true, Tennis},
        {"Volleyball", 256, 128, true, Volleyball},
        {"Basketball", 256, 128, true, Basketball},
        {"Beach", 256, 128, true, Beach},
        {"Bowling", 256, 128, true, Bowling},
        {"EightBall", 256, 128, true, EightBall},
        {"Golf", 256, 128, true, Golf},
        {"Disco", 256, 128, true, Disco},
        {"Gold", 256, 128, true, Gold},
        {"Candy", 256, 128, true, Candy},
        {"Watermelon", 256, 128, true, Watermelon},
        {"Lava", 256, 128, true, Lava},
        {"Mystic", 256, 128, true, Mystic},
        {"Bouncy", 256, 128, true, Bouncy},
        {"Rainbow", 64, 128, true, Rainbow},
        {"Smiley", 256, 128, true, Smiley},
        {"Baseball", 256, 128, true, Baseball},
        {"Mercury", 384, 192, true, Mercury},
        {"Venus", 384, 192, true, Venus},
        {"Earth", 512, 256, true, Earth},
        {"EarthClouds", 384, 192, true, EarthClouds},
        {"Mars", 384, 192, true, Mars},
        {"Jupiter", 512, 256, true, Jupiter},
        {"Saturn", 384, 192, true, Saturn},
        {"SaturnRing", 8, 128, false, SaturnRing},
        {"Uranus", 256, 128, true, Uranus},
        {"UranusRing", 8, 64, false, UranusRing},
        {"Neptune", 384, 192, true, Neptune},
        {"Sun", 384, 192, true, Sun},
        {"Moon", 384, 192, true, Moon},
        {"Follow", 128, 128, false, Follow},
    };
    return pictures;
}

std::vector<std::uint8_t> PaintPicture(const Picture& picture) {
    const int w = picture.width, h = picture.height;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    for (int j = 0; j < h; ++j) {
        const float v = (static_cast<float>(j) + 0.5f) / static_cast<float>(h);
        const float phi = v * PI;
        const float sp = Sin(phi), cp = Cos(phi);
        for (int i = 0; i < w; ++i) {
            const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(w);
            const float theta = u * 2.0f * PI;
            const Dir d = picture.sphere ? Dir{sp * Cos(theta), cp, sp * Sin(theta)} : Dir{};
            const Rgba c = picture.paint(d, u, v);
            std::uint8_t* p = &px[(static_cast<std::size_t>(j) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(i)) *
                                  4];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    }
    return px;
}

} // namespace BallGen
