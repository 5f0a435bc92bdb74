/*
 * Provides the building blocks of sound synthesis: a resonant filter, envelopes, generators for
 * struck tones, noise and thumps, and level tools for finished buffers. The generators add to what
 * a buffer already holds, so sounds are layered by calling them in turn, and they stop at its end
 * instead of growing or wrapping it. Times are given in seconds and converted to sample frames.
 * Scaling to a peak belongs after the layering and fading, since both change the peak.
 */
#include "Synth.h"

#include <algorithm>

namespace soundgen {

// Changes only the coefficients and leaves the filter's memory alone, so the cutoff can move while
// sound is running through. The clamp keeps the tangent finite, as it grows without limit towards
// half the sample rate, and the floor on q avoids dividing by zero.
void Svf::Set(float cutoffHz, float q) {
    const float cutoff = std::clamp(cutoffHz, 10.0f, 0.45f * SampleRate);
    const float g = std::tan(Pi * cutoff / SampleRate);
    k_ = 1.0f / std::max(0.1f, q);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

// Both outputs are solved from the old state before either state is advanced, so the order
// matters. The three results satisfy low + k * band + high = input.
Svf::Out Svf::Process(float input) {
    const float v3 = input - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, input - k_ * v1 - v2};
}

void FilterLooped(Samples& samples, float cutoffHz, float q, FilterMode mode) {
    Svf filter(cutoffHz, q);
    auto pick = [mode](const Svf::Out& o) {
        return mode == FilterMode::Low ? o.low : mode == FilterMode::Band ? o.band : o.high;
    };
    // A first pass settles the filter into the state the loop's end leaves it in.
    for (const float s : samples) filter.Process(s);
    for (float& s : samples) s = pick(filter.Process(s));
}

// Linear ramps, multiplied together, so where they overlap the level may not reach 1: attack,
// release and length all 0.1 give 0.25 at the middle. A zero attack or release means no ramp.
float AttackRelease(float t, float attack, float release, float length) {
    if (t < 0 || t > length) return 0;
    const float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    const float fall = release > 0 ? std::min(1.0f, (length - t) / release) : 1.0f;
    return rise * fall;
}

void AddStruck(Samples& out, double at, float hz, const std::vector<Partial>& partials, float gain,
               float attack) {
    const std::size_t start = FrameOf(at);
    for (const Partial& p : partials) {
        const float f = hz * p.ratio;
        // Partials this high are dropped before they can alias.
        if (f >= 0.45f * SampleRate) continue;
        // Until the partial is 80 dB down.
        const std::size_t frames = std::size_t(p.decay * 9.2f * SampleRate);
        const float step = TwoPi * f / SampleRate;
        for (std::size_t i = 0; i < frames && start + i < out.size(); ++i) {
            const float t = float(SecondsOf(i));
            out[start + i] += gain * p.gain * AttackDecay(t, attack, p.decay) * std::sin(step * i);
        }
    }
}

void AddSweptNoise(Samples& out, Noise& noise, double at, double length, float fromHz, float toHz,
                   float q, float gain, float attack, float release) {
    const std::size_t start = FrameOf(at);
    const std::size_t frames = FrameOf(length);
    Svf filter(fromHz, q);
    for (std::size_t i = 0; i < frames && start + i < out.size(); ++i) {
        const float u = float(i) / float(frames);
        // A glide in pitch space sounds even; a linear one in Hz rushes at the top.
        if (i % 32 == 0) filter.Set(fromHz * std::pow(toHz / fromHz, u), q);
        const float env = AttackRelease(float(SecondsOf(i)), attack, release, float(length));
        out[start + i] += gain * env * filter.Process(noise.White()).band;
    }
}

void AddThump(Samples& out, double at, float fromHz, float toHz, float decay, float gain) {
    const std::size_t start = FrameOf(at);
    const std::size_t frames = std::size_t(decay * 8 * SampleRate);
    float phase = 0;
    for (std::size_t i = 0; i < frames && start + i < out.size(); ++i) {
        const float t = float(SecondsOf(i));
        const float hz = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.5f));
        // The pitch changes constantly, so the phase is summed step by step; multiplying the
        // current pitch by the time would bend it wrongly. From 110 to 50 Hz with decay 0.08, the
        // pitch is about 72 Hz after 0.04 s.
        phase += TwoPi * hz / SampleRate;
        out[start + i] += gain * AttackDecay(t, 0.002f, decay) * std::sin(phase);
    }
}

void AddBurst(Samples& out, Noise& noise, double at, float cutoffHz, FilterMode mode, float decay,
              float gain) {
    const std::size_t start = FrameOf(at);
    // Eight decay times bring the level down to about 0.0003, so the cut is inaudible.
    const std::size_t frames = std::size_t(decay * 8 * SampleRate);
    Svf filter(cutoffHz, 0.9f);
    for (std::size_t i = 0; i < frames && start + i < out.size(); ++i) {
        const Svf::Out o = filter.Process(noise.White());
        const float s = mode == FilterMode::Low    ? o.low
                        : mode == FilterMode::Band ? o.band
                                                   : o.high;
        out[start + i] += gain * AttackDecay(float(SecondsOf(i)), 0.0008f, decay) * s;
    }
}

// Whatever runs past the end of the target is dropped, and sums are not clipped.
void MixInto(Samples& into, const Samples& sound, double at, float gain) {
    const std::size_t start = FrameOf(at);
    for (std::size_t i = 0; i < sound.size() && start + i < into.size(); ++i)
        into[start + i] += gain * sound[i];
}

float Peak(const Samples& samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

void Normalize(Samples& samples, float peak) {
    const float current = Peak(samples);
    // Silence and empty buffers have no peak to scale by and stay as they are.
    if (current <= 0) return;
    const float scale = peak / current;
    for (float& s : samples) s *= scale;
}

// The fades are shortened to fit the buffer and bring the very first and last samples to exactly
// zero. A fade-out of four samples multiplies the last four by 0.75, 0.5, 0.25 and 0. A fade of no
// samples does nothing.
void FadeEdges(Samples& samples, double inSeconds, double outSeconds) {
    const std::size_t in = std::min(samples.size(), FrameOf(inSeconds));
    const std::size_t out = std::min(samples.size(), FrameOf(outSeconds));
    for (std::size_t i = 0; i < in; ++i) samples[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < out; ++i) samples[samples.size() - 1 - i] *= float(i) / float(out);
}

} // namespace soundgen
