// Sound effects and the three music loops, synthesised at 22050 Hz mono (Output::Sound writes
// them at the mixer's rate). Music notes are written modulo the loop length, so a note that
// rings past the end sounds at the start and the loop joins without a click.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Output.h"

namespace assetgen {
namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

using Buffer = std::vector<float>;

// Equal temperament around note 69 = 440 Hz: 81 gives 880 Hz and 60 about 261.6 Hz. Fractional
// notes work, which Voice::detune relies on.
float Midi(float note) {
    return 440.f * std::pow(2.f, (note - 69) / 12.f);
}

enum class Wave { Sine, Triangle, Square, Saw };

// Only the fractional part of the phase counts, so callers can pass an ever-growing frequency *
// time. Square and saw are scaled down to 0.6 and 0.7, while sine and triangle reach 1.
float Osc(Wave w, float phase) {  // phase in cycles
    float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(p * kTau);
        case Wave::Triangle:
            return 4 * std::abs(p - 0.5f) - 1;
        case Wave::Square:
            return p < 0.5f ? 0.6f : -0.6f;
        case Wave::Saw:
            return (2 * p - 1) * 0.7f;
    }
    return 0;
}

// Attack / decay / sustain level / release, in seconds.
struct Envelope {
    float attack = 0.005f, decay = 0.1f, sustain = 0.6f, release = 0.1f;
    // Both t and held count from the start of the note, so held includes attack and decay. A note
    // held for less than those still completes them: with attack 0.003, decay 0.12 and held 0.08,
    // the release begins at 0.123 s. Zero-length stages are skipped by the comparisons and never
    // divided by.
    float At(float t, float held) const {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1 - (1 - sustain) * (t - attack) / decay;
        if (t < held) return sustain;
        float r = t - std::max(held, attack + decay);
        return r < release ? sustain * (1 - r / release) : 0;
    }
};

// Music fills this in by position, so reordering the fields would silently change its voices.
struct Voice {
    Wave wave = Wave::Sine;
    Envelope env;
    float gain = 0.3f;
    float cutoff = 0;  // one-pole low-pass in Hz (0 = none)
    float detune = 0;  // a second oscillator this many semitones apart
};

// Adds a note; positions wrap around the buffer so loops are seamless.
void Note(Buffer& out, const Voice& v, float start, float note, float held) {
    // The buffer must not be empty and start must not be negative, since the write index is taken
    // modulo the size. In a 48 s loop of 1,058,400 samples, index 1,058,410 lands on sample 10.
    float f = Midi(note), f2 = Midi(note + v.detune);
    int n = static_cast<int>((held + v.env.release) * kRate);
    int s0 = static_cast<int>(start * kRate);
    // Smoothing factor of the low-pass: a cutoff of 500 Hz gives about 0.13. With no cutoff it is
    // 1, and lp simply follows the input.
    float lp = 0, k = v.cutoff > 0 ? 1 - std::exp(-kTau * v.cutoff / kRate) : 1;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float x = Osc(v.wave, f * t);
        // Averaging the two oscillators keeps the level of one. Their slight difference in pitch
        // makes a slow beat: 0.08 semitones at 440 Hz is about 2 Hz.
        if (v.detune != 0) x = 0.5f * (x + Osc(v.wave, f2 * t));
        lp += (x - lp) * k;
        out[static_cast<size_t>(s0 + i) % out.size()] += lp * v.env.At(t, held) * v.gain;
    }
}

void Kick(Buffer& out, float start, float gain) {
    int s0 = static_cast<int>(start * kRate), n = kRate / 3;
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // The pitch falls from 160 Hz towards 50 Hz, so the phase is summed step by step;
        // multiplying the current frequency by t would bend the sweep.
        phase += (50 + 110 * std::exp(-t * 30)) / kRate;
        out[static_cast<size_t>(s0 + i) % out.size()] += std::sin(phase * kTau) * std::exp(-t * 9) * gain;
    }
}

void NoiseHit(Buffer& out, float start, float length, float decay, float tone, float gain, uint32_t seed,
              float highpass) {
    // decay is a rate per second: 22 over 0.2 s fades to about 1 percent. tone is in Hz, with 0
    // for pure noise, and highpass is a filter coefficient below 1, with 0 to bypass it. The same
    // seed repeats the same noise.
    int s0 = static_cast<int>(start * kRate), n = static_cast<int>(length * kRate);
    Rng rng(seed);
    float prev = 0, hp = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float x = rng.Uniform(-1, 1);
        hp = highpass * (hp + x - prev);  // simple high-pass
        prev = x;
        float y = highpass > 0 ? hp : x;
        if (tone > 0) y = 0.6f * y + 0.5f * std::sin(kTau * tone * t);
        out[static_cast<size_t>(s0 + i) % out.size()] += y * std::exp(-t * decay) * gain;
    }
}

// Scales to the given peak, then rounds off loud parts with tanh. The curve lifts the result a
// little: a peak of 0.85 comes out near 0.92. Run it last, after everything is mixed. The tiny
// starting value of m avoids dividing by zero on a silent buffer.
void Finish(Buffer& b, float peak = 0.85f) {
    float m = 1e-6f;
    for (float s : b) m = std::max(m, std::abs(s));
    float g = peak / m;
    for (float& s : b) s = std::tanh(s * g * 1.1f) / std::tanh(1.1f);
}

// ---- effects --------------------------------------------------------------------------

Buffer Swish(float length, float fromHz, float toHz, uint32_t seed) {
    Buffer b(static_cast<size_t>(length * kRate));
    Rng rng(seed);
    float lp = 0, bp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        // Here t is the fraction of the sound from 0 to 1, not seconds, so the sweep and envelope
        // stretch with the length.
        float t = static_cast<float>(i) / b.size();
        float f = fromHz + (toHz - fromHz) * t;
        // State-variable band-pass swept across the noise.
        float k = 2 * std::sin(3.14159f * f / kRate), q = 0.35f;
        float x = rng.Uniform(-1, 1);
        // The order matters: the high-pass output uses the previous step's lp and bp, then bp is
        // updated, and lp takes the new bp.
        float hp = x - lp - q * bp;
        bp += k * hp;
        lp += k * bp;
        float env = std::sin(3.14159f * std::pow(t, 0.5f)) * (1 - t);
        b[i] = bp * env;
    }
    // The wet squish at the end.
    NoiseHit(b, length * 0.45f, length * 0.5f, 30, 140, 0.25f, seed + 1, 0);
    Finish(b, 0.8f);
    return b;
}

Buffer Explosion() {
    Buffer b(static_cast<size_t>(1.4f * kRate));
    Rng rng(77);
    float lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float cut = 2500 * std::exp(-t * 3) + 120;
        float k = 1 - std::exp(-kTau * cut / kRate);
        lp += (rng.Uniform(-1, 1) - lp) * k;
        // The last factor ramps up over 4 ms so that the noise doesn't start with a click.
        b[i] = lp * std::exp(-t * 2.6f) * 2.2f * std::min(1.f, t / 0.004f);
    }
    Kick(b, 0, 1.0f);
    Kick(b, 0.02f, 0.6f);
    Finish(b, 0.9f);
    return b;
}

Buffer Click() {
    Buffer b(static_cast<size_t>(0.08f * kRate));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        b[i] = (std::sin(kTau * 1400 * t) * 0.7f + std::sin(kTau * 2800 * t) * 0.3f) * std::exp(-t * 70);
    }
    Finish(b, 0.6f);
    return b;
}

// A note of 0 is a rest that still takes up its step. Four notes with step 0.08, held 0.12 and the
// default tail make 0.84 s.
Buffer Melody(const std::vector<float>& notes, float step, float held, Voice v, float tail = 0.4f) {
    Buffer b(static_cast<size_t>((notes.size() * step + held + tail) * kRate));
    for (size_t i = 0; i < notes.size(); ++i)
        if (notes[i] > 0) Note(b, v, i * step, notes[i], held);
    Finish(b, 0.75f);
    return b;
}

Voice Bell() {
    Voice v;
    v.wave = Wave::Triangle;
    v.env = {0.003f, 0.12f, 0.35f, 0.25f};
    v.gain = 0.5f;
    return v;
}

// ---- music ----------------------------------------------------------------------------

struct Song {
    std::string file;
    float bpm;
    int bars;
    int root;                 // MIDI note of the key
    std::vector<int> chords;  // scale degree offsets (semitones) of each bar's chord root, cycled
    Wave lead;
    uint32_t seed;
    bool minor;
};

Buffer Music(const Song& s) {
    float beat = 60.f / s.bpm, bar = beat * 4;
    // The length is exactly the bars, with no tail: 24 bars of 2 s give 1,058,400 samples. Notes
    // still ringing at the end wrap to the start.
    Buffer b(static_cast<size_t>(std::lround(s.bars * bar * kRate)));
    const std::vector<int> scale =
        s.minor ? std::vector<int>{0, 3, 5, 7, 10} : std::vector<int>{0, 2, 4, 7, 9};

    Voice bass{Wave::Saw, {0.005f, 0.15f, 0.5f, 0.08f}, 0.32f, 500, 0};
    Voice pad{Wave::Triangle, {0.25f, 0.3f, 0.7f, 0.4f}, 0.07f, 1200, 0.08f};
    Voice lead{s.lead, {0.01f, 0.12f, 0.55f, 0.12f}, 0.16f, 2600, 0.06f};

    // Two phrases of two bars, used as A A B A.
    Rng rng(s.seed);
    // Makes 16 half-beat steps as a random walk over scale degrees 2 to 10, where -1 means that no
    // note starts. Steps on the beat always get a note; others are dropped one time in three.
    // Adding or reordering rng draws changes every later note of the song.
    auto phrase = [&]() {
        std::vector<int> steps(16, -1);
        int degree = 5 + static_cast<int>(rng.Next() % 3);
        for (int i = 0; i < 16; ++i) {
            bool strong = i % 4 == 0;
            if (!strong && rng.Next() % 3 == 0) continue;
            int move = static_cast<int>(rng.Next() % 5) - 2;
            degree = std::clamp(degree + move, 2, 10);
            steps[i] = degree;
        }
        steps[15] = -1;
        return steps;
    };
    std::vector<std::vector<int>> phrases = {phrase(), phrase()};
    const int form[] = {0, 0, 1, 0};

    for (int barIndex = 0; barIndex < s.bars; ++barIndex) {
        float t0 = barIndex * bar;
        int chord = s.root + s.chords[barIndex % s.chords.size()];
        // Bass: root on the beats, octave on the off-beats.
        for (int e = 0; e < 8; ++e)
            Note(b, bass, t0 + e * beat / 2, chord - 24 + (e % 2 ? 12 : 0), beat * 0.4f);
        // Pad: the triad for the whole bar.
        int third = s.minor ? 3 : 4;
        // The pad's release outlasts the bar in all three songs, which blends one chord into the
        // next.
        for (int off : {0, third, 7}) Note(b, pad, t0, chord + off, bar * 0.9f);
        // Drums.
        Kick(b, t0, 0.55f);
        Kick(b, t0 + 2 * beat, 0.55f);
        if (barIndex % 4 == 3) Kick(b, t0 + 3.5f * beat, 0.35f);
        // The two snare seeds differ within a bar and from bar to bar, so no two hits share the
        // same noise.
        NoiseHit(b, t0 + beat, 0.2f, 22, 190, 0.25f, s.seed + barIndex * 7, 0);
        NoiseHit(b, t0 + 3 * beat, 0.2f, 22, 190, 0.25f, s.seed + barIndex * 7 + 3, 0);
        for (int e = 0; e < 8; ++e)
            NoiseHit(b, t0 + e * beat / 2, 0.05f, 90, 0, e % 2 ? 0.06f : 0.09f, e, 0.9f);
        // Lead: the first bars stay quiet so the loop has room to breathe.
        if (barIndex < 2) continue;
        const auto& ph = phrases[form[(barIndex / 2) % 4]];
        int half = barIndex % 2;
        for (int i = 0; i < 8; ++i) {
            int d = ph[half * 8 + i];
            if (d < 0) continue;
            // Five degrees make an octave: in a major key with root 60, degree 7 is 60 + 12 + 4 =
            // 76.
            int note = s.root + 12 * (d / 5) + scale[d % 5];
            int len = 1;
            while (i + len < 8 && ph[half * 8 + i + len] < 0 && len < 3) ++len;
            // The note has been stretched over following empty steps, up to three steps and never
            // past the bar. The factor 0.85 leaves a small gap: two steps at 120 bpm are held for
            // 0.425 s.
            Note(b, lead, t0 + i * beat / 2, static_cast<float>(note), len * beat / 2 * 0.85f);
        }
    }
    // Must wait for the last bar, because its wrapped tails add to samples at the start.
    Finish(b, 0.8f);
    return b;
}

}  // namespace

void AddSoundTasks(std::vector<Task>& tasks) {
    const Song songs[] = {
        {"audio/music1.wav", 120, 24, 60, {0, 9, 5, 7}, Wave::Square, 101, false},    // 48 s, C major
        {"audio/music2.wav", 100, 16, 57, {0, 8, 3, 10}, Wave::Triangle, 202, true},  // 38.4 s, A minor
        {"audio/music3.wav", 132, 28, 62, {0, 5, 9, 7}, Wave::Saw, 303, false},       // ~50.9 s, D major
    };
    // The song is captured by value because the array is gone by the time a worker runs the task.
    // One task per song lets them be rendered in parallel.
    for (const Song& s : songs) tasks.push_back([s](Output& out) { out.Sound(s.file, Music(s), kRate); });

    tasks.push_back([](Output& out) {
        out.Sound("audio/slice1.wav", Swish(0.28f, 600, 4200, 11), kRate);
        out.Sound("audio/slice2.wav", Swish(0.24f, 900, 5200, 12), kRate);
        out.Sound("audio/slice3.wav", Swish(0.32f, 400, 3400, 13), kRate);
        out.Sound("audio/explosion.wav", Explosion(), kRate);
        out.Sound("audio/click.wav", Click(), kRate);
        // Keeps the bell's envelope but takes a square wave at lower gain.
        Voice sq = Bell();
        sq.wave = Wave::Square;
        sq.gain = 0.3f;
        out.Sound("audio/combo.wav", Melody({72, 76, 79, 84}, 0.08f, 0.12f, sq), kRate);
        out.Sound("audio/gameover.wav", Melody({67, 66, 65, 0, 64, 0, 60}, 0.22f, 0.3f, Bell(), 0.8f), kRate);
        out.Sound("audio/purchase.wav", Melody({88, 93}, 0.09f, 0.2f, Bell()), kRate);
        out.Sound("audio/equip.wav", Melody({67, 74}, 0.06f, 0.08f, sq, 0.15f), kRate);
        out.Sound("audio/star.wav", Melody({84, 88, 91, 96}, 0.06f, 0.15f, Bell()), kRate);
        out.Sound("audio/win.wav", Melody({60, 64, 67, 72, 0, 67, 72}, 0.14f, 0.25f, sq, 0.8f), kRate);
    });
}

}  // namespace assetgen
