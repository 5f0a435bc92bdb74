// tools/soundgen/Synth.h
// The few building blocks the sounds are made of: noise, filters, envelopes and mixing.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

constexpr int SampleRate = 44100;
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2 * Pi;

using Samples = std::vector<float>;

inline std::size_t FrameOf(double seconds) {
    return std::size_t(seconds * SampleRate + 0.5);
}
inline double SecondsOf(std::size_t frame) {
    return double(frame) / SampleRate;
}
inline Samples Silence(double seconds) {
    return Samples(FrameOf(seconds), 0.0f);
}

// Equal-tempered pitch: MIDI note 69 is A4 = 440 Hz.
inline float NoteHz(int midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

// A repeatable white noise source, so every build writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float White() { // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / 2147483648.0f - 1.0f;
    }
    float Uniform(float low, float high) { return low + (high - low) * (White() * 0.5f + 0.5f); }

private:
    std::uint32_t state_;
};

// A state-variable filter (topology-preserving): low, band and high outputs of one stage.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Svf(float cutoffHz = 1000, float q = 0.707f) { Set(cutoffHz, q); }
    void Set(float cutoffHz, float q);
    Out Process(float input);

private:
    float k_ = 1.41f, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// Filters a whole buffer as if it repeated forever, so a loop has no seam at its ends.
enum class FilterMode { Low, Band, High };
void FilterLooped(Samples& samples, float cutoffHz, float q, FilterMode mode);

// Envelopes: t in seconds from the note's start.
inline float Decay(float t, float seconds) {
    return t < 0 ? 0 : std::exp(-t / seconds);
}
inline float AttackDecay(float t, float attack, float decay) {
    if (t < 0) return 0;
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}
// Rises over `attack`, holds, and falls over `release` to end at `length`.
float AttackRelease(float t, float attack, float release, float length);

// One sine component of a struck or plucked tone.
struct Partial {
    float ratio; // of the fundamental
    float gain;
    float decay; // seconds to fall to 1/e
};

// Adds a tone of decaying partials starting at `at`; each lasts until it is inaudible or
// the buffer ends. A short attack keeps it free of clicks.
void AddStruck(Samples& out, double at, float hz, const std::vector<Partial>& partials, float gain,
               float attack = 0.002f);

// Adds band-passed noise whose centre glides from one frequency to another over `length`,
// shaped by the attack/release envelope: whooshes, slides, rustles.
void AddSweptNoise(Samples& out, Noise& noise, double at, double length, float fromHz, float toHz,
                   float q, float gain, float attack, float release);

// Adds a low sine whose pitch drops as it decays: knocks, thumps and footfalls.
void AddThump(Samples& out, double at, float fromHz, float toHz, float decay, float gain);

// Adds a short burst of filtered noise: the contact part of knocks, clicks and clunks.
void AddBurst(Samples& out, Noise& noise, double at, float cutoffHz, FilterMode mode, float decay,
              float gain);

void MixInto(Samples& into, const Samples& sound, double at, float gain);
// Scales to the given peak (from silence nothing changes).
void Normalize(Samples& samples, float peak);
// Short fades at both ends: a one-shot must start and end at zero.
void FadeEdges(Samples& samples, double inSeconds, double outSeconds);
float Peak(const Samples& samples);

} // namespace soundgen
