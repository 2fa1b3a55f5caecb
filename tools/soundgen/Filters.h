#pragma once

namespace SoundGen {

// First-order low-pass; its complement gives the matching high-pass.
class OnePole {
public:
    explicit OnePole(double cutoffHz = 1000.0) { SetCutoff(cutoffHz); }
    void SetCutoff(double cutoffHz);
    double Lowpass(double x) {
        state_ += coefficient_ * (x - state_);
        return state_;
    }
    double Highpass(double x) { return x - Lowpass(x); }

private:
    double coefficient_ = 1.0;
    double state_ = 0.0;
};

// Topology-preserving state-variable filter: stays stable and smooth while its cutoff is swept every
// sample, which the whooshes and the explosion rely on.
class StateVariableFilter {
public:
    struct Output {
        double lowpass;
        double bandpass;
        double highpass;
    };

    StateVariableFilter(double cutoffHz = 1000.0, double q = 0.707) { Set(cutoffHz, q); }
    void Set(double cutoffHz, double q);
    Output Process(double x);

private:
    double k_ = 1.414;
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double s1_ = 0.0, s2_ = 0.0;
};

} // namespace SoundGen
