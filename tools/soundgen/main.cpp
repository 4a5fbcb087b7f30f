// Synthesizes the game's five sound effects as 8-bit mono PCM WAVE files.
// Each file keeps the exact rate, length and chunk layout the game was
// designed around, so the embedded data is interchangeable with the
// originals' shape. Deterministic: the same program writes the same bytes.
//
// Usage: quirlo-soundgen <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small fixed-seed noise source (xorshift), so every run writes the same file.
struct Noise {
    std::uint32_t s = 0x9e3779b9u;
    double operator()()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 4294967295.0) * 2.0 - 1.0;
    }
};

// One-pole low-pass, cutoff in Hz.
struct LowPass {
    double a, y = 0;
    LowPass(double cutoff, double rate) : a(1.0 - std::exp(-2.0 * kPi * cutoff / rate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

// A two-pole resonator: rings at f with decay time tau when struck.
struct Resonator {
    double b1, b2, y1 = 0, y2 = 0;
    Resonator(double f, double tau, double rate)
    {
        const double r = std::exp(-1.0 / (tau * rate));
        b1 = 2.0 * r * std::cos(2.0 * kPi * f / rate);
        b2 = -r * r;
    }
    double operator()(double x)
    {
        const double y = x + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

void normalize(std::vector<double> &s, double peak)
{
    double m = 1e-9;
    for (double v : s)
        m = std::max(m, std::fabs(v));
    for (double &v : s)
        v *= peak / m;
}

// Short fades so no effect starts or stops with a step.
void fadeEdges(std::vector<double> &s, std::size_t in, std::size_t out)
{
    for (std::size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= double(i) / in;
    for (std::size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= double(i) / out;
}

// DUREV: the crisp click of a dial snapping into its next notch.
std::vector<double> click(int rate, std::size_t n)
{
    std::vector<double> s(n);
    Noise noise;
    Resonator body(2350, 0.006, rate), tick(4100, 0.0025, rate), detent(1650, 0.004, rate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double strike = noise() * std::exp(-t / 0.0012);
        const double t2 = t - 0.013;   // the pawl falling into the notch
        const double strike2 = t2 >= 0 ? 0.45 * noise() * std::exp(-t2 / 0.0009) : 0.0;
        s[i] = 0.5 * body(strike) + 0.35 * tick(strike) + 0.4 * detent(strike2) + 0.15 * strike;
    }
    normalize(s, 0.85);
    fadeEdges(s, 2, 40);
    return s;
}

// ZEDUZI: balls rolling round a ring, a soft rumble with little knocks.
std::vector<double> rumble(int rate, std::size_t n)
{
    std::vector<double> s(n);
    Noise noise;
    LowPass lp1(220, rate), lp2(220, rate), lp3(900, rate);
    Resonator knock(780, 0.012, rate), knock2(1130, 0.008, rate);
    const double len = double(n) / rate;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // The roll speeds up, then settles: bumps from the balls passing the seams.
        const double phase = 2.0 * kPi * (9.0 * t + 6.0 * t * t);
        const double bumps = 0.65 + 0.35 * std::sin(phase);
        const double low = lp2(lp1(noise())) * 4.0;
        const double hiss = lp3(noise()) * 0.25;
        // Knocks on every other seam.
        const double beat = std::fmod(9.0 * t + 6.0 * t * t, 1.0);
        const double hit = beat < 0.004 * 9.0 ? noise() : 0.0;
        const double env = std::min(1.0, t / 0.03) * std::pow(std::max(0.0, 1.0 - t / len), 0.8);
        s[i] = env * (bumps * low + hiss + 0.5 * knock(hit * 0.6) + 0.3 * knock2(hit * 0.4));
    }
    normalize(s, 0.8);
    fadeEdges(s, 20, 200);
    return s;
}

// RODE: a plate turning one step, a ratchet of quick pawl clicks.
std::vector<double> ratchet(int rate, std::size_t n)
{
    std::vector<double> s(n);
    Noise noise;
    Resonator ping(1850, 0.005, rate), wood(620, 0.009, rate);
    const double teeth[] = {0.000, 0.034, 0.066, 0.097, 0.127, 0.156, 0.184};
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        double strike = 0;
        for (int k = 0; k < 7; ++k) {
            const double d = t - teeth[k];
            if (d >= 0 && d < 0.004)
                strike += noise() * std::exp(-d / 0.0007) * (1.0 - 0.09 * k);
        }
        s[i] = 0.6 * ping(strike) + 0.5 * wood(strike) + 0.2 * strike;
    }
    normalize(s, 0.8);
    fadeEdges(s, 2, 60);
    return s;
}

// RAZID: discs gliding along their ring, a bright glassy sweep.
std::vector<double> glassySlide(int rate, std::size_t n)
{
    std::vector<double> s(n);
    Noise noise;
    LowPass lp(3000, rate);
    const double len = double(n) / rate;
    double p1 = 0, p2 = 0, p3 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double u = t / len;
        const double f = 1250.0 + 650.0 * (u * u * (3 - 2 * u));   // eases up in pitch
        p1 += 2.0 * kPi * f / rate;
        p2 += 2.0 * kPi * f * 2.76 / rate;   // glass rings with non-harmonic partials
        p3 += 2.0 * kPi * f * 5.40 / rate;
        const double tone = std::sin(p1) + 0.35 * std::sin(p2) + 0.12 * std::sin(p3);
        const double env = std::min(1.0, t / 0.008) * std::exp(-t / 0.09);
        s[i] = env * tone + 0.06 * lp(noise()) * std::exp(-t / 0.05);
    }
    normalize(s, 0.75);
    fadeEdges(s, 10, 200);
    return s;
}

// The solved fanfare: a short, bright major arpeggio up to a held top note.
std::vector<double> fanfare(int rate, std::size_t n)
{
    std::vector<double> s(n, 0.0);
    struct Note {
        double start, length, midi, gain;
    };
    const Note notes[] = {
        {0.00, 0.14, 67, 0.7}, {0.13, 0.14, 72, 0.75}, {0.26, 0.14, 76, 0.8}, {0.39, 0.26, 79, 0.9},
        {0.66, 0.12, 76, 0.75}, {0.79, 1.04, 79, 1.0},
        // The held chord under the last note.
        {0.79, 1.04, 72, 0.45}, {0.79, 1.04, 76, 0.4}, {0.79, 1.04, 60, 0.35},
    };
    for (const Note &note : notes) {
        const double f = 440.0 * std::pow(2.0, (note.midi - 69) / 12.0);
        const std::size_t a = std::size_t(note.start * rate);
        const std::size_t len = std::size_t(note.length * rate);
        for (std::size_t i = 0; i < len && a + i < n; ++i) {
            const double t = double(i) / rate;
            const double rel = note.length - t;
            // Brassy attack, light vibrato once the note holds.
            const double env = std::min(1.0, t / 0.012) * std::min(1.0, rel / 0.06) * (0.8 + 0.2 * std::exp(-t / 0.05));
            const double vib = 1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
            double v = 0;
            for (int k = 1; k <= 8; ++k) {
                if (f * k > rate * 0.45)
                    break;
                // Upper partials bloom in over the attack, as in a horn.
                const double bright = std::min(1.0, t / (0.004 * k + 0.004));
                v += std::sin(2 * kPi * f * k * vib * t) * bright / (k * 0.9 + 0.1);
            }
            s[a + i] += note.gain * env * v;
        }
    }
    normalize(s, 0.85);
    fadeEdges(s, 10, 400);
    return s;
}

void put16(std::vector<std::uint8_t> &b, unsigned v)
{
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
void put32(std::vector<std::uint8_t> &b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(std::vector<std::uint8_t> &b, const char *tag) { b.insert(b.end(), tag, tag + 4); }

// Chunk layouts of the five files.
enum class Layout {
    Plain,          // "fmt " of 16 bytes, "data"
    ExtendedFact,   // "fmt " of 18 bytes (cbSize 0), "fact", "data"
};

bool writeWave(const std::string &path, int rate, const std::vector<double> &samples, Layout layout,
               std::size_t expectedFileSize)
{
    std::vector<std::uint8_t> b;
    putTag(b, "RIFF");
    put32(b, 0);   // patched below
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, layout == Layout::Plain ? 16 : 18);
    put16(b, 1);   // PCM
    put16(b, 1);   // mono
    put32(b, rate);
    put32(b, rate);   // bytes per second: one byte a sample
    put16(b, 1);      // block align
    put16(b, 8);      // bits per sample
    if (layout == Layout::ExtendedFact) {
        put16(b, 0);
        putTag(b, "fact");
        put32(b, 4);
        put32(b, std::uint32_t(samples.size()));
    }
    putTag(b, "data");
    put32(b, std::uint32_t(samples.size()));
    for (double v : samples)
        b.push_back(std::uint8_t(std::clamp(std::lround(128.0 + 127.0 * v), 0L, 255L)));
    if (samples.size() % 2)
        b.push_back(0);   // chunks are word-aligned
    const std::uint32_t riffSize = std::uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = (riffSize >> (8 * i)) & 0xff;
    if (b.size() != expectedFileSize) {
        std::fprintf(stderr, "%s: %zu bytes, expected %zu\n", path.c_str(), b.size(), expectedFileSize);
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    struct Effect {
        const char *file;
        int rate;
        std::size_t dataBytes;
        std::vector<double> (*make)(int, std::size_t);
        Layout layout;
        std::size_t fileSize;
    };
    const Effect effects[] = {
        {"effect1.wav", 11025, 391, click, Layout::ExtendedFact, 450},
        {"effect2.wav", 22050, 10688, rumble, Layout::Plain, 10732},
        {"effect3.wav", 11000, 2625, ratchet, Layout::Plain, 2670},
        {"effect4.wav", 22050, 4572, glassySlide, Layout::Plain, 4616},
        {"effect5.wav", 22050, 40662, fanfare, Layout::Plain, 40706},
    };
    bool ok = true;
    for (const Effect &e : effects)
        ok = writeWave(dir + e.file, e.rate, e.make(e.rate, e.dataBytes), e.layout, e.fileSize) && ok;
    return ok ? 0 : 1;
}
