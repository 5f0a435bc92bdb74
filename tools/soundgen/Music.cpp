/*
 * Composes three looping pieces by adding synthesized notes and percussion into a stereo buffer
 * exactly as long as the loop. Each piece walks a table of eight chords, one per bar, and derives
 * its pads, bass and plucked figures from the current chord; two of them then lay a melody table
 * on top. Sample positions are taken modulo the buffer length, so a sound that outlasts the final
 * bar continues at the beginning. Gains are only relative until the finished mix is scaled to its
 * peak and interleaved, so that step has to come last.
 */
#include "Music.h"

#include <algorithm>
#include <array>

namespace soundgen {

namespace {

// A loop being written: anything that rings past the end wraps round to the start.
struct Stereo {
    // The right side takes its length from the left, which works because left is declared first
    // and so is constructed first.
    explicit Stereo(double seconds) : left(FrameOf(seconds), 0.0f), right(left.size(), 0.0f) {}
    std::size_t Frames() const { return left.size(); }
    Samples left, right;
};

// How an instrument's note sounds: its partials' levels and decays, a gate with attack and
// release, and a slight detune between the sides that makes sustained notes wide.
struct Instrument {
    // Decays are in seconds. The pads use 1000, so their partials hardly fade during a note and
    // the attack and release alone shape them; the plucks, basses and chimes fade by themselves.
    std::vector<Partial> partials;
    float attack;
    float release;
    // With 0.0025, a 440 Hz note sounds at 438.9 Hz on the left and 441.1 Hz on the right.
    float detune = 0; // fraction of the pitch, + on the right, - on the left
};

const Instrument Pad{
    {{1, 1.0f, 1000}, {2, 0.35f, 1000}, {3, 0.18f, 1000}, {4, 0.08f, 1000}, {5, 0.04f, 1000}},
    0.35f,
    0.6f,
    0.0025f};
const Instrument NightPad{
    {{1, 1.0f, 1000}, {2, 0.28f, 1000}, {3, 0.1f, 1000}, {4, 0.04f, 1000}}, 1.0f, 1.2f, 0.003f};
const Instrument Pluck{
    {{1, 1.0f, 0.8f}, {2, 0.35f, 0.35f}, {3, 0.12f, 0.18f}, {4, 0.05f, 0.1f}}, 0.004f, 0.08f};
const Instrument Bass{{{1, 1.0f, 0.7f}, {2, 0.3f, 0.4f}, {3, 0.08f, 0.2f}}, 0.01f, 0.08f};
const Instrument SoftBass{{{1, 1.0f, 2.0f}, {2, 0.2f, 1.0f}}, 0.04f, 0.3f};
const Instrument Chime{
    {{1, 1.0f, 1.1f}, {2, 0.25f, 0.5f}, {3, 0.06f, 0.3f}, {4.2f, 0.04f, 0.2f}}, 0.003f, 0.2f};

// Adds one sine per partial to each side. The length includes the release: the gate starts to
// close that long before the end and reaches zero there, so a note meant to overlap the next one
// must be given extra length.
void AddNote(Stereo& out, double at, double length, int midiNote, const Instrument& instrument,
             float gain, float pan) {
    const float hz = NoteHz(midiNote);
    // Equal power across the stereo field.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * Pi / 4;
    // Pan -1 gives an angle of 0 and only the left side, +1 only the right; at 0 both get about
    // 0.707 of the gain, so the summed power stays the same.
    const float sideGain[2] = {gain * std::cos(angle), gain * std::sin(angle)};
    Samples* sides[2] = {&out.left, &out.right};
    const std::size_t start = FrameOf(at);
    const std::size_t frames = FrameOf(length);
    const float len = float(length);
    for (int side = 0; side < 2; ++side) {
        const float sideHz = hz * (1 + (side == 0 ? -instrument.detune : instrument.detune));
        Samples& s = *sides[side];
        for (const Partial& p : instrument.partials) {
            const float step = TwoPi * sideHz * p.ratio / SampleRate;
            // Partials from 90% of half the sample rate upward are left out, since those above
            // half would fold back as false lower tones.
            if (step >= Pi * 0.9f) continue;
            for (std::size_t i = 0; i < frames; ++i) {
                const float t = float(SecondsOf(i));
                const float gate = std::min(1.0f, (len - t) / instrument.release);
                const float env = AttackDecay(t, instrument.attack, p.decay) * gate;
                // The phase is multiplied out in double because a float product loses precision as
                // i grows, which would roughen long notes.
                s[(start + i) % s.size()] +=
                    sideGain[side] * p.gain * env * float(std::sin(double(step) * double(i)));
            }
        }
    }
}

// A soft shaker tick, the same on both sides.
void AddShaker(Stereo& out, Noise& noise, double at, float gain) {
    // The noise generator is the caller's, so successive ticks draw on one running stream. At 0.08
    // s the tick has lasted more than four of its 0.018 s decays, so the cut is faint.
    const std::size_t start = FrameOf(at);
    const std::size_t frames = FrameOf(0.08);
    Svf filter(7000, 0.7f);
    for (std::size_t i = 0; i < frames; ++i) {
        const float s = gain * AttackDecay(float(SecondsOf(i)), 0.004f, 0.018f) *
                        filter.Process(noise.White()).high;
        out.left[(start + i) % out.Frames()] += s;
        out.right[(start + i) % out.Frames()] += s;
    }
}

// A round, quiet kick: felt more than heard under the bass.
void AddKick(Stereo& out, double at, float gain) {
    // Rendered into a buffer of its own first, because AddThump stops at the end of its buffer
    // where a loop needs the tail to wrap.
    Samples kick = Silence(0.4);
    AddThump(kick, 0, 110, 50, 0.08f, gain);
    const std::size_t start = FrameOf(at);
    for (std::size_t i = 0; i < kick.size(); ++i) {
        out.left[(start + i) % out.Frames()] += kick[i];
        out.right[(start + i) % out.Frames()] += kick[i];
    }
}

// One scale serves both sides, taken from the louder, so the stereo balance is kept. A silent mix
// is left unscaled rather than divided by zero.
Samples Interleave(Stereo& music, float peak) {
    const float current = std::max(Peak(music.left), Peak(music.right));
    const float scale = current > 0 ? peak / current : 1.0f;
    Samples out(music.Frames() * 2);
    for (std::size_t i = 0; i < music.Frames(); ++i) {
        out[2 * i] = music.left[i] * scale;
        out[2 * i + 1] = music.right[i] * scale;
    }
    return out;
}

struct Chord {
    // Bass and pad are MIDI note numbers. The plucked figures index the pad, so the order of its
    // four notes decides their melody.
    int bass;
    std::array<int, 4> pad; // low to high
};

} // namespace

Samples DayMusic() {
    constexpr double Beat = 0.75;
    constexpr double Bar = 4 * Beat;
    // I - vi - ii - V, I - vi - IV - V6 in C.
    const Chord chords[8] = {{36, {48, 55, 59, 64}}, {45, {48, 55, 57, 64}}, {38, {48, 53, 57, 62}},
                             {43, {47, 53, 55, 62}}, {36, {48, 55, 59, 64}}, {45, {48, 55, 57, 64}},
                             {41, {48, 52, 57, 65}}, {43, {50, 55, 59, 64}}};
    // Indexes into the chord's pad, one per eighth note. In the first bar, raised an octave, they
    // give 60, 67, 71, 76, 67, 71, 76, 71.
    const int arpeggio[8] = {0, 1, 2, 3, 1, 2, 3, 2};
    Stereo music(8 * Bar);
    Noise noise(211);
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar];
        const double start = bar * Bar;
        // The pad outlasts its bar by 0.4 s and its release takes 0.6 s, so it begins to fade 0.2
        // s before the next chord enters. The last bar's pad ends at 24.4 s and wraps 0.4 s into
        // the start.
        for (const int note : c.pad) AddNote(music, start, Bar + 0.4, note, Pad, 0.09f, 0);
        AddNote(music, start, 1.5 * Beat, c.bass, Bass, 0.42f, 0);
        AddNote(music, start + 2 * Beat, 1.2 * Beat, c.bass, Bass, 0.36f, 0);
        // A fifth above the root on the last half beat leads into the next bar. The three bass
        // notes end before one another's starts, so the low end stays clear.
        AddNote(music, start + 3.5 * Beat, 0.5 * Beat, c.bass + 7, Bass, 0.25f, 0);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int note = c.pad[std::size_t(arpeggio[eighth])] + 12;
            const float pan = eighth % 2 ? 0.35f : -0.35f;
            const float accent = eighth % 4 == 0 ? 1.0f : 0.75f;
            // Each pluck lasts a beat but they come every half beat, so neighbours overlap, on
            // opposite sides. The first and fifth are accented, while the shaker is louder on the
            // off-beats.
            AddNote(music, start + eighth * Beat / 2, Beat, note, Pluck, 0.13f * accent, pan);
            AddShaker(music, noise, start + eighth * Beat / 2, eighth % 2 ? 0.05f : 0.025f);
        }
        AddKick(music, start, 0.3f);
        AddKick(music, start + 2 * Beat, 0.22f);
    }
    return Interleave(music, 0.55f);
}

Samples NightMusic() {
    constexpr double Beat = 0.875;
    constexpr double Bar = 4 * Beat;
    // i9 - VImaj7 - IIImaj7 - v7, iv9 - i7 - VImaj7 - Vsus in A minor.
    const Chord chords[8] = {{45, {55, 59, 60, 64}}, {41, {53, 57, 60, 64}}, {48, {55, 59, 60, 64}},
                             {40, {55, 59, 62, 64}}, {38, {53, 57, 60, 64}}, {45, {55, 57, 60, 64}},
                             {41, {52, 57, 60, 65}}, {40, {52, 57, 59, 62}}};
    // A pentatonic tune, a few notes a bar: (bar, beat, note).
    struct Tone {
        // Bars and beats count from zero: {1, 0.5, 72} starts at 3.5 + 0.4375 = 3.9375 s.
        int bar;
        double beat;
        int note;
    };
    const Tone melody[] = {{0, 0, 76}, {0, 1.5, 72}, {0, 3, 71},   {1, 0.5, 72}, {1, 2, 69},
                           {2, 0, 74}, {2, 1, 76},   {2, 2.5, 79}, {3, 0, 71},   {3, 2, 74},
                           {4, 0, 76}, {4, 1.5, 77}, {4, 3, 74},   {5, 0.5, 72}, {5, 2, 76},
                           {6, 0, 81}, {6, 1.5, 79}, {6, 2.5, 76}, {7, 0, 74},   {7, 2, 71}};
    Stereo music(8 * Bar);
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar];
        const double start = bar * Bar;
        // The 1.2 s release begins 0.3 s before the next bar, whose pad takes a full second to
        // rise, so the chords melt into each other.
        for (const int note : c.pad) AddNote(music, start, Bar + 0.9, note, NightPad, 0.1f, 0);
        AddNote(music, start, Bar, c.bass, SoftBass, 0.3f, 0);
        for (int beat = 0; beat < 4; ++beat)
            AddNote(music, start + beat * Beat, 1.5 * Beat, c.pad[std::size_t(beat)] + 12, Pluck,
                    0.05f, -0.3f);
    }
    for (const Tone& t : melody) {
        const double at = t.bar * Bar + t.beat * Beat;
        AddNote(music, at, 2.5, t.note, Chime, 0.16f, 0.2f);
        // Its echo, three quarters of a beat later on the other side.
        AddNote(music, at + 0.75 * Beat, 2.5, t.note, Chime, 0.06f, -0.35f);
    }
    return Interleave(music, 0.5f);
}

Samples MenuMusic() {
    constexpr double Beat = 0.625;
    constexpr double Bar = 4 * Beat;
    // Imaj7 - iii7 - IVmaj7 - V, vi7 - ii7 - IVmaj7 - Vsus in F.
    const Chord chords[8] = {{41, {53, 57, 60, 64}}, {45, {52, 55, 57, 60}}, {46, {53, 57, 58, 62}},
                             {48, {52, 55, 58, 60}}, {50, {53, 57, 60, 62}}, {43, {53, 55, 58, 62}},
                             {46, {50, 53, 57, 58}}, {48, {53, 55, 58, 60}}};
    // A tune on the chimes, two or three notes a bar: (bar, beat, note).
    struct Tone {
        int bar;
        double beat;
        int note;
    };
    const Tone melody[] = {{0, 0, 72}, {0, 2, 76},   {1, 1, 74}, {1, 3, 72}, {2, 0, 77}, {2, 2, 81},
                           {3, 0, 79}, {3, 2.5, 76}, {4, 0, 74}, {4, 2, 77}, {5, 1, 74}, {5, 3, 70},
                           {6, 0, 72}, {6, 2, 77},   {7, 0, 76}, {7, 2, 72}};
    Stereo music(8 * Bar);
    Noise noise(97);
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar];
        const double start = bar * Bar;
        for (const int note : c.pad) AddNote(music, start, Bar + 0.5, note, Pad, 0.08f, 0);
        AddNote(music, start, 2 * Beat, c.bass, SoftBass, 0.34f, 0);
        // The second half of the bar moves to the fifth above the root.
        AddNote(music, start + 2 * Beat, 2 * Beat, c.bass + 7, SoftBass, 0.24f, 0);
        for (int beat = 0; beat < 4; ++beat) {
            // Steps through the pad as 0, 3, 2, 1: the lowest note, then down from the highest.
            // The first bar gives 65, 76, 72, 69.
            const int note = c.pad[std::size_t((beat * 3) % 4)] + 12;
            AddNote(music, start + beat * Beat, Beat, note, Pluck, 0.08f, beat % 2 ? 0.3f : -0.3f);
            AddShaker(music, noise, start + (beat + 0.5) * Beat, 0.02f);
        }
    }
    for (const Tone& t : melody)
        AddNote(music, t.bar * Bar + t.beat * Beat, 1.8, t.note, Chime, 0.15f, 0.15f);
    return Interleave(music, 0.5f);
}

} // namespace soundgen
