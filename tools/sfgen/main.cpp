// Synthesizes the game's own soundfont: a small family of mechanical
// instruments (music box, celesta, glockenspiel, marimba, harp, a soft bass,
// a warm pad and a wooden tick for the drum channel), additive tones with
// partials that fade at their own rates during the attack. Each sample then
// settles into a loop of whole cycles of every partial, so the loop repeats
// with no seam; the volume envelope does the long decay. Deterministic: the
// same program writes the same bytes.
//
// Usage: quirlo-sfgen <output file>
#include "Sf2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kForever = 0;   // a partial that keeps its level in the sample

struct Partial {
    double ratio;   // to the fundamental
    double amp;
    double fade;    // seconds for the partial to fall to 1/e against the fundamental
};

struct Strike {
    double amount = 0;   // of the peak partial level
    double fade = 0.003;
    double cutoff = 4000;   // Hz
};

using sf2::Gen;
using Gens = std::vector<std::pair<Gen, std::int16_t>>;

struct Voice {
    std::string name;
    std::vector<int> program;   // bank 0, or bank 128 for the tick
    std::vector<int> roots;     // one sample per root key
    double rate;
    double attack;              // seconds before the loop
    double loop;                // seconds of loop; 0 plays once and fades in the sample
    std::function<std::vector<Partial>(double f0)> partials;
    Strike strike;
    Gens envelope;
    std::int16_t attenuation;   // cB, to balance the family
    bool layered = false;       // two detuned layers spread across the stereo field
    int bank = 0;
    int keyLo = 0, keyHi = 127;
};

struct Noise {
    std::uint32_t s;
    double operator()()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s / 2147483647.5 - 1.0;
    }
};

double keyHz(double key)
{
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

// One sample of `v` at `root`; `shift` is the most semitones it is played above its root.
sf2::Sample makeSample(const Voice &v, int root, int shift, std::uint32_t seed)
{
    sf2::Sample s;
    s.name = v.name.substr(0, 12) + " " + std::to_string(root);
    s.rate = std::uint32_t(v.rate);
    s.rootKey = root;
    const double f0 = keyHz(root);
    const bool loops = v.loop > 0;
    // The loop holds a whole number of periods; the fundamental moves by a
    // hundredth of a cent at most, which the header corrects.
    double fLoop = f0;
    std::size_t loopLen = 0;
    if (loops) {
        const double periods = std::max(1.0, std::round(v.loop * f0));
        loopLen = std::size_t(std::lround(periods * v.rate / f0));
        fLoop = periods * v.rate / double(loopLen);
        s.centsCorrection = int(std::lround(1200.0 * std::log2(f0 / fLoop)));
    }
    const std::size_t head = std::size_t(std::lround(v.attack * v.rate));
    const std::size_t total = head + loopLen + (loops ? 8 : 0);
    // Nothing above a little under half the sample rate once transposed up
    // to the zone's top: no partial folds back.
    const double limit = 0.45 * v.rate / std::pow(2.0, shift / 12.0);
    struct Osc {
        double freq, amp, fade, phase;
    };
    std::vector<Osc> oscs;
    Noise noise{seed};
    for (const Partial &p : v.partials(f0)) {
        double f = p.ratio * fLoop;
        if (loops)   // whole cycles in the loop
            f = std::round(f * double(loopLen) / v.rate) * v.rate / double(loopLen);
        if (f <= 0 || f > limit)
            continue;
        oscs.push_back({f, p.amp, p.fade, oscs.empty() ? 0.0 : (noise() + 1.0) * kPi});
    }
    std::vector<double> x(total, 0.0);
    for (std::size_t n = 0; n < total; ++n) {
        const double t = double(std::min(n, head)) / v.rate;   // levels freeze at the loop
        double sum = 0;
        for (const Osc &o : oscs) {
            const double level = o.fade > 0 ? o.amp * std::exp(-t / o.fade) : o.amp;
            sum += level * std::sin(2.0 * kPi * o.freq * double(n) / v.rate + o.phase);
        }
        x[n] = sum;
    }
    // The strike: a short low-passed noise burst, gone well before the loop.
    if (v.strike.amount > 0) {
        const double a = 1.0 - std::exp(-2.0 * kPi * std::min(v.strike.cutoff, 0.4 * v.rate) / v.rate);
        double y1 = 0, y2 = 0;
        const std::size_t len = std::min(head, std::size_t(v.strike.fade * 8 * v.rate));
        for (std::size_t n = 0; n < len; ++n) {
            y1 += a * (noise() - y1);
            y2 += a * (y1 - y2);
            const double taper = 0.5 + 0.5 * std::cos(kPi * double(n) / double(len));
            x[n] += v.strike.amount * 3.0 * y2 * std::exp(-double(n) / v.rate / v.strike.fade) * taper;
        }
    }
    // A soft onset of a millisecond and a half, and for a one-shot a soft end.
    const std::size_t fadeIn = std::size_t(0.0015 * v.rate);
    for (std::size_t n = 0; n < fadeIn && n < total; ++n)
        x[n] *= 0.5 - 0.5 * std::cos(kPi * double(n) / double(fadeIn));
    if (!loops) {
        const std::size_t fadeOut = total / 4;
        for (std::size_t n = 0; n < fadeOut; ++n)
            x[total - 1 - n] *= 0.5 - 0.5 * std::cos(kPi * double(n) / double(fadeOut));
    }
    double peak = 1e-9;
    for (double d : x)
        peak = std::max(peak, std::abs(d));
    s.data.resize(total);
    for (std::size_t n = 0; n < total; ++n)
        s.data[n] = std::int16_t(std::lround(x[n] / peak * 29000.0));
    if (loops) {
        s.loopStart = std::uint32_t(head);
        s.loopEnd = std::uint32_t(head + loopLen);
    } else {
        s.loopStart = std::uint32_t(total - 16);
        s.loopEnd = std::uint32_t(total - 8);
    }
    return s;
}

// A string plucked at `where` of its length: harmonics 1..n, the higher
// ones quieter and fading sooner.
std::vector<Partial> plucked(double f0, double where, double tilt, double fade, int count)
{
    std::vector<Partial> p;
    for (int n = 1; n <= count; ++n) {
        const double amp = std::abs(std::sin(n * kPi * where)) / std::pow(n, tilt) / std::sin(kPi * where);
        p.push_back({double(n), amp, n == 1 ? kForever : fade / (1.0 + 0.35 * (n - 1) * std::sqrt(f0 / 200.0))});
    }
    return p;
}

Gens percussive(double decay, double release, int keyDecay)
{
    return {{Gen::AttackVolEnv, sf2::timecents(0.001)}, {Gen::HoldVolEnv, sf2::timecents(0.01)},
            {Gen::DecayVolEnv, sf2::timecents(decay)},   {Gen::SustainVolEnv, 1000},
            {Gen::ReleaseVolEnv, sf2::timecents(release)}, {Gen::KeynumToVolEnvDecay, std::int16_t(keyDecay)}};
}

std::vector<Voice> family()
{
    std::vector<Voice> v;
    // A steel comb's tine: a pure fundamental with the bent bar's high,
    // quickly fading modes (6.27 and 17.55 times up).
    v.push_back({"Music Box", {10}, {57, 64, 71, 78, 85, 92}, 32000, 0.3, 0.12,
                 [](double) {
                     return std::vector<Partial>{{1, 1, kForever}, {2, 0.1, 0.5}, {3, 0.035, 0.3},
                                                 {6.27, 0.32, 0.09}, {17.55, 0.12, 0.025}};
                 },
                 {0.12, 0.004, 6000}, percussive(7.0, 1.2, 40), 0});
    // Felt hammers on tuned steel plates over wooden resonators.
    v.push_back({"Celesta", {0, 8}, {55, 62, 69, 76, 83, 90}, 32000, 0.3, 0.1,
                 [](double) {
                     return std::vector<Partial>{{1, 1, kForever}, {2, 0.12, 0.6}, {3, 0.05, 0.25},
                                                 {4, 0.22, 0.12}, {10, 0.06, 0.03}};
                 },
                 {0.1, 0.006, 3000}, percussive(6.0, 0.5, 40), 0});
    // Free steel bars (modes 2.76, 5.40, 8.93), struck with hard mallets.
    v.push_back({"Glockenspiel", {9}, {62, 69, 76, 83, 90, 97}, 32000, 0.3, 0.1,
                 [](double) {
                     return std::vector<Partial>{{1, 1, kForever}, {2.76, 0.3, 0.25}, {5.40, 0.14, 0.09},
                                                 {8.93, 0.06, 0.04}};
                 },
                 {0.18, 0.002, 9000}, percussive(7.0, 0.8, 40), 0});
    // Rosewood bars tuned 1:4:10 over pipes; the mallet's knock is woody.
    v.push_back({"Marimba", {12}, {40, 48, 56, 64, 72, 80, 88}, 32000, 0.2, 0.08,
                 [](double) {
                     return std::vector<Partial>{{1, 1, kForever}, {4, 0.3, 0.06}, {10, 0.08, 0.02}};
                 },
                 {0.25, 0.003, 2000}, percussive(3.5, 0.35, 50), 0});
    // Gut strings plucked near an end.
    v.push_back({"Harp", {46}, {36, 43, 50, 57, 64, 71, 78, 85}, 32000, 0.45, 0.06,
                 [](double f0) { return plucked(f0, 0.13, 1.4, 0.5, 40); },
                 {0.05, 0.003, 4000}, percussive(8.0, 1.0, 40), 0});
    // A round plucked bass: few harmonics, a soft thump.
    v.push_back({"Soft Bass", {32, 33}, {28, 35, 42, 49, 56}, 22050, 0.4, 0.1,
                 [](double f0) { return plucked(f0, 0.3, 1.8, 0.6, 8); },
                 {0.1, 0.01, 400}, percussive(5.0, 0.25, 20), 0});
    // Reed-like and warm: all harmonics, the upper ones rolled off, held;
    // two layers a few cents apart make it breathe.
    v.push_back({"Warm Pad", {89}, {36, 48, 60, 72, 84}, 22050, 0.02, 0.25,
                 [](double f0) {
                     std::vector<Partial> p;
                     for (int n = 1; n <= 40; ++n)
                         p.push_back({double(n), (n % 2 ? 1.0 : 0.6) / n / std::sqrt(1.0 + std::pow(n * f0 / 900.0, 2)),
                                      kForever});
                     return p;
                 },
                 {},
                 {{Gen::AttackVolEnv, sf2::timecents(0.6)}, {Gen::DecayVolEnv, sf2::timecents(2.0)},
                  {Gen::SustainVolEnv, 40}, {Gen::ReleaseVolEnv, sf2::timecents(1.2)},
                  {Gen::InitialFilterFc, 10000}, {Gen::VibLfoToPitch, 5},
                  {Gen::FreqVibLfo, std::int16_t(std::lround(1200 * std::log2(4.5 / 8.176)))},
                  {Gen::DelayVibLfo, sf2::timecents(0.4)}},
                 60, true});
    // The drum channel: a small wooden tick, its pitch moving a little with the key.
    Voice tick{"Wood Tick", {0}, {76}, 32000, 0.25, 0,
               [](double) {
                   return std::vector<Partial>{{1, 1, 0.05}, {2.71, 0.45, 0.025}, {4.6, 0.2, 0.012}};
               },
               {0.4, 0.002, 5000}, percussive(1.0, 0.2, 0), 0};
    tick.bank = 128;
    tick.keyLo = 27;
    tick.keyHi = 87;
    tick.envelope.push_back({Gen::ScaleTuning, 25});
    v.push_back(tick);
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    sf2::Font font;
    font.name = "Quirlo";
    font.copyright = "Zintar";
    font.comment = "Synthesized by the game's own generator.";
    std::uint32_t seed = 0x51f15eedu;
    for (const Voice &v : family()) {
        sf2::Instrument inst;
        inst.name = v.name;
        inst.global = v.envelope;
        inst.global.push_back({Gen::InitialAttenuation, v.attenuation});
        inst.global.push_back({Gen::SampleModes, std::int16_t(v.loop > 0 ? 1 : 0)});
        for (std::size_t i = 0; i < v.roots.size(); ++i) {
            const int root = v.roots[i];
            const int lo = i == 0 ? v.keyLo : (v.roots[i - 1] + root) / 2 + 1;
            const int hi = i + 1 == v.roots.size() ? v.keyHi : (root + v.roots[i + 1]) / 2;
            const int sample = int(font.samples.size());
            font.samples.push_back(makeSample(v, root, std::min(hi - root, 12), seed++));
            if (v.layered) {
                for (int side : {-1, 1})
                    inst.zones.push_back({sample, lo, hi,
                                          {{Gen::Pan, std::int16_t(250 * side)}, {Gen::FineTune, std::int16_t(6 * side)}}});
            } else {
                inst.zones.push_back({sample, lo, hi, {}});
            }
        }
        const int index = int(font.instruments.size());
        font.instruments.push_back(inst);
        for (int program : v.program)
            font.presets.push_back({v.name, program, v.bank, index});
    }
    const std::vector<std::uint8_t> bytes = font.write();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    std::fprintf(stderr, "%s: %zu bytes, %zu samples\n", argv[1], bytes.size(), font.samples.size());
    return out ? 0 : 1;
}
