#pragma once

#include <cmath>
#include <cstdint>

// Elementary functions built from +, -, *, / and exact library calls (floor, ldexp, sqrt) only, so the
// generated samples do not depend on the C library's sin/exp, which may differ by an ulp between
// versions and would change the committed bytes.
namespace SoundGen::StableMath {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TWO_PI = 2.0 * PI;
inline constexpr double LN2 = 0.69314718055994530942;
inline constexpr double LN10 = 2.30258509299404568402;
inline constexpr double SQRT2 = 1.41421356237309504880;

// sin(x) for any finite x: reduced to [-pi/2, pi/2], then an odd Taylor polynomial (error < 1e-9).
inline double Sin(double x) {
    // Two-part 2*pi keeps the reduction accurate for the phases reached in a minute of audio.
    constexpr double TwoPiHi = 6.28318530717958623200;
    constexpr double TwoPiLo = 2.44929359829470635445e-16;
    const double k = std::floor(x / TWO_PI + 0.5);
    double r = (x - k * TwoPiHi) - k * TwoPiLo;
    if (r > PI / 2) r = PI - r;
    if (r < -PI / 2) r = -PI - r;
    const double r2 = r * r;
    double p = 1.0 / 6227020800.0; // 1/13!
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * r2 * p;
}

inline double Cos(double x) {
    return Sin(x + PI / 2);
}

// sin of a phase given in cycles.
inline double SinCycles(double phase) {
    return Sin(TWO_PI * phase);
}

// e^x: x = k ln2 + r with |r| <= ln2/2, a Taylor polynomial for e^r, scaled exactly by 2^k.
inline double Exp(double x) {
    if (x < -700.0) return 0.0;
    if (x > 700.0) x = 700.0;
    const double k = std::floor(x / LN2 + 0.5);
    const double r = x - k * LN2;
    double p = 1.0 / 39916800.0;
    const double inverseFactorials[] = {
        1.0 / 3628800.0, 1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0,
        1.0 / 24.0,      1.0 / 6.0,      1.0 / 2.0,     1.0,          1.0};
    for (double c : inverseFactorials)
        p = p * r + c;
    return std::ldexp(p, static_cast<int>(k));
}

// Natural logarithm for x > 0: exact split into mantissa and exponent, then the atanh series.
inline double Log(double x) {
    if (x <= 0.0) return -700.0;
    int exponent = 0;
    double m = std::frexp(x, &exponent); // x = m * 2^exponent, m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --exponent;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double p = 1.0 / 17.0;
    for (int n = 15; n >= 1; n -= 2)
        p = p * s2 + 1.0 / n;
    return 2.0 * s * p + exponent * LN2;
}

// x^y for x > 0.
inline double Pow(double x, double y) {
    return Exp(y * Log(x));
}

inline double Pow2(double x) {
    return Exp(x * LN2);
}

inline double Tanh(double x) {
    if (x > 20.0) return 1.0;
    if (x < -20.0) return -1.0;
    const double e = Exp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

inline double DbToGain(double db) {
    return Exp(db * LN10 / 20.0);
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz), fractional numbers allowed.
inline double MidiToHz(double note) {
    return 440.0 * Pow2((note - 69.0) / 12.0);
}

// Gain that makes a signal fall by 60 dB over `t60` seconds, per sample.
inline double DecayPerSample(double t60, double sampleRate) {
    return Exp(-6.907755278982137 / (t60 * sampleRate));
}

} // namespace SoundGen::StableMath
