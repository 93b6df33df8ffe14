// LowPassFilter: a two-pole low-pass (the usual biquad, Q = 1/sqrt(2)) whose
// cutoff may move while it runs, for softening bright tones and shaping
// noise into whooshes.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

class LowPassFilter {
public:
    explicit LowPassFilter(double sampleRate) : rate_(sampleRate) {}

    // Sets the cutoff in Hz, kept below the Nyquist frequency.
    void SetCutoff(double hz) {
        const double f = std::clamp(hz, 10.0, rate_ * 0.45);
        const double w = 2 * std::numbers::pi * f / rate_;
        const double alpha = std::sin(w) / std::numbers::sqrt2;  // sin(w) / 2Q
        const double cosw = std::cos(w);
        const double a0 = 1 + alpha;
        b0_ = (1 - cosw) / 2 / a0;
        b1_ = (1 - cosw) / a0;
        b2_ = b0_;
        a1_ = -2 * cosw / a0;
        a2_ = (1 - alpha) / a0;
    }

    // Filters one sample.
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double rate_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
