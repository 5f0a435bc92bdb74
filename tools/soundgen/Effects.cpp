#include "Effects.h"

#include <algorithm>

namespace soundgen {

namespace {

// Peaks stay well under full scale: effects overlap each other and the music.
constexpr float EffectPeak = 0.6f;

Samples Finish(Samples s, float peak = EffectPeak) {
    // Long tails are cut at the buffer's end: let them fade rather than stop.
    FadeEdges(s, 0.001, std::min(0.08, 0.2 * SecondsOf(s.size())));
    Normalize(s, peak);
    return s;
}

// A small metal body: inharmonic partials, the higher ones dying first.
std::vector<Partial> MetalPartials(float ring) {
    return {{1.0f, 1.0f, ring},
            {2.32f, 0.55f, ring * 0.6f},
            {4.25f, 0.30f, ring * 0.35f},
            {6.63f, 0.16f, ring * 0.2f},
            {9.38f, 0.08f, ring * 0.12f}};
}

// A bell: a strong hum an octave below the strike note and a bright minor-third colour.
std::vector<Partial> BellPartials(float ring) {
    return {{0.5f, 0.35f, ring * 1.4f}, {1.0f, 1.0f, ring},          {1.19f, 0.30f, ring * 0.8f},
            {1.5f, 0.25f, ring * 0.6f}, {2.0f, 0.40f, ring * 0.45f}, {2.74f, 0.15f, ring * 0.3f},
            {3.76f, 0.08f, ring * 0.2f}};
}

// Wood: a knock with a few quick modes.
void AddKnock(Samples& s, Noise& noise, double at, float hz, float gain) {
    AddStruck(s, at, hz, {{1.0f, 1.0f, 0.045f}, {2.7f, 0.35f, 0.02f}, {5.1f, 0.15f, 0.01f}}, gain,
              0.0008f);
    AddBurst(s, noise, at, 1800, FilterMode::Band, 0.006f, gain * 0.8f);
}

// A mechanism sliding: band-passed noise with a rolling flutter.
void AddRattle(Samples& s, Noise& noise, double at, double length, float hz, float flutterHz,
               float gain) {
    const std::size_t start = FrameOf(at);
    const std::size_t frames = FrameOf(length);
    Svf filter(hz, 1.2f);
    for (std::size_t i = 0; i < frames && start + i < s.size(); ++i) {
        const float t = float(SecondsOf(i));
        const float flutter = 0.6f + 0.4f * std::sin(TwoPi * flutterHz * t);
        const float env = AttackRelease(t, 0.03f, 0.06f, float(length));
        s[start + i] += gain * env * flutter * filter.Process(noise.White()).band;
    }
}

} // namespace

Samples Click() {
    Samples s = Silence(0.06);
    Noise noise(11);
    AddStruck(s, 0, 2400, {{1.0f, 1.0f, 0.006f}, {1.6f, 0.3f, 0.004f}}, 1.0f, 0.0005f);
    AddBurst(s, noise, 0, 4000, FilterMode::High, 0.002f, 0.5f);
    return Finish(s, 0.45f);
}

Samples Beep() {
    Samples s = Silence(0.1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(SecondsOf(i));
        const float env = AttackRelease(t, 0.004f, 0.02f, 0.09f);
        s[i] = env * (std::sin(TwoPi * 1320 * t) + 0.18f * std::sin(TwoPi * 2640 * t));
    }
    // A steady tone sounds far louder than a transient of the same peak.
    return Finish(s, 0.25f);
}

Samples Scanner() {
    Samples s = Silence(0.17);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(SecondsOf(i));
        const float env = AttackRelease(t, 0.003f, 0.025f, 0.15f);
        // A rounded square: its odd harmonics, gently.
        const float w = TwoPi * 1860 * t;
        s[i] = env * (std::sin(w) + 0.22f * std::sin(3 * w) + 0.07f * std::sin(5 * w));
    }
    return Finish(s, 0.25f);
}

Samples Coin() {
    Samples s = Silence(0.7);
    Noise noise(23);
    AddStruck(s, 0.0, 2100, MetalPartials(0.22f), 0.8f, 0.0006f);
    AddStruck(s, 0.075, 2460, MetalPartials(0.18f), 0.55f, 0.0006f);
    AddBurst(s, noise, 0.0, 5000, FilterMode::High, 0.003f, 0.3f);
    return Finish(s);
}

Samples Kaching() {
    Samples s = Silence(1.4);
    Noise noise(31);
    // The key and the drawer's catch...
    AddBurst(s, noise, 0.0, 1500, FilterMode::Band, 0.015f, 0.9f);
    AddThump(s, 0.0, 160, 90, 0.05f, 0.6f);
    AddRattle(s, noise, 0.05, 0.3, 900, 38, 0.5f);
    AddThump(s, 0.34, 120, 70, 0.05f, 0.5f);
    // ...then the register's bell.
    AddStruck(s, 0.09, 1568, BellPartials(0.45f), 0.55f, 0.001f);
    AddStruck(s, 0.12, 2093, BellPartials(0.40f), 0.45f, 0.001f);
    return Finish(s, 0.65f);
}

Samples Bell() {
    Samples s = Silence(1.8);
    // A shop-door bell on its spring: a few strikes, quieter each time.
    const float notes[] = {1760, 2217, 1760, 2217};
    const double times[] = {0.0, 0.11, 0.25, 0.43};
    const float gains[] = {1.0f, 0.75f, 0.5f, 0.3f};
    for (int i = 0; i < 4; ++i) AddStruck(s, times[i], notes[i], BellPartials(0.5f), gains[i]);
    return Finish(s);
}

Samples DoorOpen() {
    Samples s = Silence(0.7);
    Noise noise(41);
    // The seal lets go, air rushes in, the door swings.
    AddThump(s, 0.0, 110, 60, 0.05f, 0.7f);
    AddBurst(s, noise, 0.0, 500, FilterMode::Low, 0.02f, 0.6f);
    AddSweptNoise(s, noise, 0.02, 0.5, 900, 300, 1.5f, 0.5f, 0.03f, 0.3f);
    return Finish(s, 0.5f);
}

Samples DoorClose() {
    Samples s = Silence(0.5);
    Noise noise(43);
    AddSweptNoise(s, noise, 0.0, 0.12, 300, 700, 1.5f, 0.35f, 0.05f, 0.03f);
    AddThump(s, 0.11, 90, 55, 0.06f, 1.0f);
    AddBurst(s, noise, 0.11, 400, FilterMode::Low, 0.03f, 0.8f);
    // The bottles in the door.
    AddStruck(s, 0.14, 3300, MetalPartials(0.03f), 0.12f);
    AddStruck(s, 0.17, 3900, MetalPartials(0.025f), 0.08f);
    return Finish(s, 0.55f);
}

Samples SlidingDoor() {
    Samples s = Silence(0.8);
    Noise noise(47);
    AddRattle(s, noise, 0.0, 0.62, 650, 24, 0.8f);
    AddSweptNoise(s, noise, 0.0, 0.6, 1400, 800, 2.0f, 0.25f, 0.05f, 0.1f);
    AddKnock(s, noise, 0.6, 180, 0.35f);
    return Finish(s, 0.5f);
}

Samples EntranceOpen() {
    Samples s = Silence(0.9);
    Noise noise(53);
    AddKnock(s, noise, 0.0, 900, 0.25f); // the latch
    AddSweptNoise(s, noise, 0.03, 0.7, 300, 1200, 1.2f, 0.6f, 0.15f, 0.35f);
    return Finish(s, 0.5f);
}

Samples EntranceClose() {
    Samples s = Silence(0.9);
    Noise noise(59);
    AddSweptNoise(s, noise, 0.0, 0.6, 1100, 300, 1.2f, 0.55f, 0.1f, 0.2f);
    AddThump(s, 0.58, 100, 60, 0.06f, 0.8f);
    AddKnock(s, noise, 0.6, 700, 0.3f);
    return Finish(s, 0.5f);
}

Samples DrawerOpen() {
    Samples s = Silence(0.45);
    Noise noise(61);
    AddBurst(s, noise, 0.0, 2000, FilterMode::Band, 0.01f, 0.6f); // the catch springs
    AddRattle(s, noise, 0.01, 0.28, 1100, 45, 0.7f);
    AddThump(s, 0.29, 140, 80, 0.04f, 0.7f);
    return Finish(s, 0.5f);
}

Samples DrawerClose() {
    Samples s = Silence(0.4);
    Noise noise(67);
    AddRattle(s, noise, 0.0, 0.2, 1000, 50, 0.6f);
    AddThump(s, 0.2, 150, 70, 0.05f, 1.0f);
    AddBurst(s, noise, 0.2, 2500, FilterMode::Band, 0.008f, 0.7f);
    return Finish(s, 0.55f);
}

Samples Footstep(int variant) {
    Samples s = Silence(0.28);
    Noise noise(std::uint32_t(70 + variant));
    const float shift = noise.Uniform(0.9f, 1.1f);
    AddThump(s, 0.0, 95 * shift, 60 * shift, 0.03f, 0.8f);
    AddBurst(s, noise, 0.0, 380 * shift, FilterMode::Low, 0.025f, 1.0f);
    // The sole rolls off: a soft scuff a moment later.
    AddSweptNoise(s, noise, 0.04, 0.09, 2500 * shift, 1500 * shift, 1.0f, 0.12f, 0.01f, 0.06f);
    return Finish(s, 0.45f);
}

Samples Paper() {
    Samples s = Silence(0.35);
    Noise noise(79);
    Noise crackle(83);
    Svf filter(3200, 0.6f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(SecondsOf(i));
        // Sparse crackles: a noise value raised to a high power is mostly near zero.
        const float c = crackle.White();
        const float grain = c * c * c * c * c * c;
        const float env = AttackRelease(t, 0.03f, 0.15f, 0.33f);
        s[i] = env * (0.25f + grain) * filter.Process(noise.White()).band;
    }
    return Finish(s, 0.4f);
}

Samples LevelUp() {
    Samples s = Silence(1.6);
    // Up the major chord, then the chord rings together an octave higher.
    const std::vector<Partial> mallet = {
        {1.0f, 1.0f, 0.5f}, {2.0f, 0.3f, 0.25f}, {3.0f, 0.12f, 0.12f}, {4.0f, 0.05f, 0.08f}};
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) AddStruck(s, 0.09 * i, NoteHz(arpeggio[i]), mallet, 0.5f, 0.004f);
    const std::vector<Partial> ring = {
        {1.0f, 1.0f, 0.7f}, {2.0f, 0.25f, 0.3f}, {3.0f, 0.08f, 0.15f}};
    for (const int note : {84, 88, 91}) AddStruck(s, 0.4, NoteHz(note), ring, 0.35f, 0.006f);
    AddStruck(s, 0.4, NoteHz(60), {{1.0f, 1.0f, 0.5f}, {2.0f, 0.3f, 0.2f}}, 0.3f, 0.01f);
    return Finish(s, 0.6f);
}

Samples Flip() {
    Samples s = Silence(0.18);
    Noise noise(89);
    AddSweptNoise(s, noise, 0.0, 0.06, 800, 2000, 1.0f, 0.5f, 0.01f, 0.03f);
    AddThump(s, 0.05, 200, 140, 0.025f, 0.6f);
    AddBurst(s, noise, 0.05, 900, FilterMode::Low, 0.012f, 0.7f);
    return Finish(s, 0.45f);
}

Samples Pick() {
    Samples s = Silence(0.25);
    Noise noise(97);
    AddSweptNoise(s, noise, 0.0, 0.16, 500, 1800, 1.4f, 0.7f, 0.05f, 0.08f);
    AddThump(s, 0.13, 170, 110, 0.03f, 0.5f);
    return Finish(s, 0.45f);
}

Samples Draw() {
    Samples s = Silence(0.3);
    Noise noise(101);
    AddSweptNoise(s, noise, 0.0, 0.26, 700, 2600, 1.6f, 0.8f, 0.08f, 0.12f);
    return Finish(s, 0.45f);
}

Samples Throw() {
    Samples s = Silence(0.5);
    Noise noise(103);
    AddSweptNoise(s, noise, 0.0, 0.45, 1800, 350, 1.3f, 0.9f, 0.12f, 0.25f);
    return Finish(s, 0.5f);
}

Samples Impact() {
    Samples s = Silence(0.45);
    Noise noise(107);
    // A cardboard box landing: a dull body, a papery slap, a short hollow ring.
    AddThump(s, 0.0, 120, 55, 0.07f, 1.0f);
    AddBurst(s, noise, 0.0, 700, FilterMode::Low, 0.03f, 0.9f);
    AddStruck(s, 0.0, 230, {{1.0f, 1.0f, 0.05f}, {1.9f, 0.4f, 0.03f}}, 0.35f, 0.001f);
    return Finish(s, 0.6f);
}

Samples Trash() {
    Samples s = Silence(0.9);
    Noise noise(109);
    // The lid hops and clatters back while the box lands inside.
    AddStruck(s, 0.0, 420, MetalPartials(0.16f), 0.6f, 0.0008f);
    AddThump(s, 0.05, 110, 60, 0.06f, 0.8f);
    AddBurst(s, noise, 0.05, 600, FilterMode::Low, 0.03f, 0.6f);
    AddStruck(s, 0.22, 455, MetalPartials(0.12f), 0.4f, 0.0008f);
    AddStruck(s, 0.31, 440, MetalPartials(0.08f), 0.25f, 0.0008f);
    AddRattle(s, noise, 0.05, 0.35, 1500, 30, 0.25f);
    return Finish(s, 0.6f);
}

Samples Construction() {
    Samples s = Silence(1.2);
    Noise noise(113);
    for (int i = 0; i < 3; ++i) {
        const double at = 0.28 * i;
        AddKnock(s, noise, at, 260, 1.0f);
        AddStruck(s, at, 1900, MetalPartials(0.05f), 0.12f, 0.0006f); // the hammer's face
    }
    AddSweptNoise(s, noise, 0.84, 0.3, 1200, 2200, 2.5f, 0.3f, 0.02f, 0.2f); // a plank set down
    AddThump(s, 1.0, 100, 60, 0.05f, 0.5f);
    return Finish(s, 0.55f);
}

Samples CarEngine() {
    // Two seconds holding a whole number of firing cycles and of wobbles, so it loops cleanly.
    Samples s = Silence(2.0);
    constexpr float Firing = 42; // Hz
    Samples rumble(s.size());
    Noise noise(127);
    for (float& r : rumble) r = noise.White();
    FilterLooped(rumble, 220, 0.7f, FilterMode::Low);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(SecondsOf(i));
        const float phase = TwoPi * Firing * t;
        float tone = 0;
        for (int h = 1; h <= 10; ++h)
            tone += std::sin(h * phase + h * h * 0.3f) / std::pow(float(h), 1.3f);
        // Each firing pushes a puff of noise; the whole sways once per loop.
        const float pulse = 0.5f + 0.5f * std::cos(phase);
        const float sway = 1.0f + 0.08f * std::sin(TwoPi * 0.5f * t);
        s[i] = sway * (0.6f * tone + 1.6f * pulse * pulse * rumble[i]);
    }
    FilterLooped(s, 900, 0.6f, FilterMode::Low);
    Normalize(s, 0.5f);
    return s;
}

} // namespace soundgen
