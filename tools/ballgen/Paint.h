#pragma once

#include <cstdint>

// The painter's arithmetic: only additions, multiplications, divisions, floor and square roots of
// floats (sines and cosines by polynomial), so the pictures come out byte for byte the same on every
// machine when built without contracted multiply-adds.
namespace BallGen {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
struct Dir {
    float x = 0, y = 0, z = 0;
};

constexpr float PI = 3.14159265358979f;

Rgb Hex(unsigned rgb);
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb a, float k);
Rgba Opaque(Rgb c);
float Clamp01(float v);
float Smooth(float t);
float SmoothStep(float a, float b, float v);
float Sin(float x);
float Cos(float x);
float Sqrt(float x);
float Abs(float x);
float Floor(float x);
float Fract(float x);
float Max(float a, float b);
float Min(float a, float b);

float Dot(Dir a, Dir b);
Dir Normalize(Dir d);
Dir Cross(Dir a, Dir b);
Dir Add(Dir a, Dir b);
Dir Mul(Dir a, float k);

// Uniform value in [0, 1) for a lattice point.
float Lattice(int x, int y, int z, std::uint32_t seed);
// Smooth value noise in [0, 1] at a point in space; a sphere's directions give seamless pictures.
float Noise(float x, float y, float z, std::uint32_t seed);
// Five octaves of it, normalised to [0, 1].
float Fbm(Dir p, float frequency, std::uint32_t seed, int octaves = 5);
// 1 on the creases of the noise, 0 away from them (veins, cracks, marble).
float Ridge(Dir p, float frequency, std::uint32_t seed, int octaves = 4);

// Points spread evenly over the sphere (a Fibonacci spiral).
Dir SpherePoint(int i, int count);
// The cell of a jittered lattice a point falls in: distances to the nearest and second-nearest seeds.
void Cells(Dir p, float frequency, std::uint32_t seed, float& nearest, float& second, float& id);

} // namespace BallGen
