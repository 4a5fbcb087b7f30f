// Composes the game's three background pieces and writes them as Standard
// MIDI Files (format 1) for the game's own soundfont (data/quirlo.sf2, made
// by tools/sfgen), whose instruments sit at their General MIDI numbers. Each piece is built from
// a chord progression laid out in phrases (intro, A, A', B, A, coda): the
// accompaniment follows the chords, the melody is drawn from a fixed-seed
// random walk that lands on chord tones at strong beats and closes each
// phrase with a cadence, so the pieces are calm, singable and always the same.
//
// Usage: quirlo-midigen <output folder>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPpq = 480;   // ticks per quarter note

struct Event {
    int tick;
    int order;   // at one tick: meta first, then note-offs, then the rest
    std::vector<std::uint8_t> bytes;
};

struct Track {
    std::string name;
    std::vector<Event> events;
    void meta(int tick, std::uint8_t type, std::vector<std::uint8_t> data)
    {
        std::vector<std::uint8_t> b{0xff, type, std::uint8_t(data.size())};
        b.insert(b.end(), data.begin(), data.end());
        events.push_back({tick, 0, b});
    }
    void control(int tick, int ch, int cc, int value)
    {
        events.push_back({tick, 2, {std::uint8_t(0xb0 | ch), std::uint8_t(cc), std::uint8_t(value)}});
    }
    void program(int tick, int ch, int prog) { events.push_back({tick, 2, {std::uint8_t(0xc0 | ch), std::uint8_t(prog)}}); }
    void note(int tick, int length, int ch, int key, int velocity)
    {
        key = std::clamp(key, 0, 127);
        velocity = std::clamp(velocity, 1, 127);
        events.push_back({tick, 3, {std::uint8_t(0x90 | ch), std::uint8_t(key), std::uint8_t(velocity)}});
        events.push_back({tick + std::max(1, length), 1, {std::uint8_t(0x80 | ch), std::uint8_t(key), 64}});
    }
};

// Fixed-seed generator: the same pieces on every run.
struct Rng {
    std::uint32_t s;
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 1) {}
    std::uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int range(int lo, int hi) { return lo + int(next() % std::uint32_t(hi - lo + 1)); }
    bool chance(int percent) { return range(0, 99) < percent; }
};

struct Chord {
    int root;    // pitch class 0..11
    bool minor;
    std::array<int, 3> tones() const { return {root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12}; }
};

bool inSet(int key, const std::vector<int> &pcs)
{
    return std::find(pcs.begin(), pcs.end(), ((key % 12) + 12) % 12) != pcs.end();
}

// The next key of the scale from `key` in direction dir (+1 or -1).
int scaleStep(int key, int dir, const std::vector<int> &scale)
{
    do
        key += dir;
    while (!inSet(key, scale));
    return key;
}

// The key of pitch class pc nearest to `near`.
int nearestRoot(int near, int pc)
{
    for (int d = 0; d <= 6; ++d) {
        if (((near - d) % 12 + 12) % 12 == pc)
            return near - d;
        if (((near + d) % 12 + 12) % 12 == pc)
            return near + d;
    }
    return near;
}

// The chord tone nearest to `near`.
int nearestChordTone(int near, const Chord &c)
{
    int best = near, dist = 100;
    const auto t = c.tones();
    for (int k = near - 7; k <= near + 7; ++k) {
        if (std::find(t.begin(), t.end(), ((k % 12) + 12) % 12) != t.end() && std::abs(k - near) < dist) {
            dist = std::abs(k - near);
            best = k;
        }
    }
    return best;
}

struct Piece {
    std::string file, title;
    int bpm, beatsPerBar, seed;
    int keyRoot;               // pitch class of the tonic
    std::vector<int> scale;    // pitch classes
    int melodyProgram, padProgram, bassProgram, accompProgram;
    double gainDb;             // on every channel volume: the pieces sound equally loud
    int melodyLo, melodyHi;
    // Rhythms for melody bars, in eighths; the last one closes phrases.
    std::vector<std::vector<int>> rhythms;
    std::vector<int> cadenceRhythm;
    // Accompaniment figure: chord-tone indices per eighth (-1 rest);
    // 0..2 the triad upwards, 3 the root an octave up.
    std::vector<int> figure;
    std::vector<Chord> intro, a, b, coda;
};

struct Composer {
    const Piece &p;
    Rng rng;
    Track conductor{"Conductor", {}}, melody{"Melody", {}}, pad{"Pad", {}}, bass{"Bass", {}}, accomp{"Accompaniment", {}};
    int eighth = kPpq / 2;
    int bar() const { return p.beatsPerBar * kPpq; }

    explicit Composer(const Piece &piece) : p(piece), rng(std::uint32_t(piece.seed)) {}

    int vel(int base, int spread = 6) { return base + rng.range(-spread, spread); }

    void accompany(int tick, const Chord &c, bool last)
    {
        const int root = 48 + ((c.root - 48 % 12 + 12) % 12);   // C3..B3
        const auto t = c.tones();
        // Pad: a close voicing around middle C, held for the bar.
        std::vector<int> voicing;
        for (int pc : t) {
            int k = 60 + ((pc - 60 % 12 + 12) % 12);
            if (k > 67)
                k -= 12;
            voicing.push_back(k);
        }
        for (int k : voicing)
            pad.note(tick, last ? 2 * bar() : bar() - 10, 1, k, vel(42, 3));
        // Bass: root on the downbeat, the fifth halfway through a 4/4 bar.
        bass.note(tick, last ? 2 * bar() : (p.beatsPerBar == 4 ? 2 * kPpq : bar()) - 20, 2, root - 12, vel(68));
        if (p.beatsPerBar == 4 && !last)
            bass.note(tick + 2 * kPpq, 2 * kPpq - 20, 2, root - 12 + 7, vel(60));
        // The figure in eighths over the triad.
        const int arpBase = root;
        const int arpTones[4] = {arpBase, arpBase + (t[1] - t[0] + 12) % 12, arpBase + 7, arpBase + 12};
        if (last) {
            for (int i = 0; i < 4; ++i)
                accomp.note(tick + i * eighth / 2, 2 * bar(), 3, arpTones[i], vel(50, 3));
            return;
        }
        for (std::size_t i = 0; i < p.figure.size(); ++i) {
            if (p.figure[i] < 0)
                continue;
            const bool strong = i % 2 == 0;
            accomp.note(tick + int(i) * eighth, eighth * 2, 3, arpTones[p.figure[i]], vel(strong ? 54 : 46, 4));
        }
    }

    // One phrase of melody over the chords, its second half drawn from its
    // own seed (so a phrase can come back with a new answer); returns the last key.
    int phrase(int tick, const std::vector<Chord> &chords, int key, int seed, int answerSeed, int lift)
    {
        Rng local{std::uint32_t(seed)};
        int dir = 1;
        for (std::size_t b = 0; b < chords.size(); ++b) {
            if (b == chords.size() / 2)
                local = Rng(std::uint32_t(answerSeed));
            const Chord &c = chords[b];
            const bool closing = b + 1 == chords.size();
            const bool halfClose = b + 1 == chords.size() / 2;
            const std::vector<int> &rhythm =
                closing || halfClose ? p.cadenceRhythm : p.rhythms[std::size_t(local.range(0, int(p.rhythms.size()) - 1))];
            int t = tick + int(b) * bar();
            for (std::size_t i = 0; i < rhythm.size(); ++i) {
                const int len = rhythm[i] * eighth;
                const bool strong = (t - tick) % (2 * kPpq) == 0 || (t - tick) % bar() == 0;
                if (strong) {
                    // A chord tone, but rarely the same key again: the line keeps moving.
                    const int target = nearestChordTone(key + dir * local.range(1, 3), c);
                    key = target != key || local.chance(20) ? target : nearestChordTone(key + dir * 4, c);
                } else
                    key = scaleStep(key, dir, p.scale);
                if (local.chance(12) && !strong)
                    key = scaleStep(key, dir, p.scale);   // an occasional leap of a third
                if (key > p.melodyHi + lift) {
                    dir = -1;
                    key = scaleStep(key, -1, p.scale);
                } else if (key < p.melodyLo + lift) {
                    dir = 1;
                    key = scaleStep(key, 1, p.scale);
                } else if (local.chance(25)) {
                    dir = -dir;
                }
                const bool last = i + 1 == rhythm.size();
                if (last && closing)
                    key = nearestRoot(key, c.root);   // a true cadence
                const bool breath = !strong && !last && local.chance(8);
                if (!breath)
                    melody.note(t, len - (last && (closing || halfClose) ? 30 : 15), 0, key, vel(strong ? 78 : 68, 5));
                t += len;
            }
        }
        return key;
    }

    std::vector<std::uint8_t> compose()
    {
        const int usPerQuarter = 60000000 / p.bpm;
        conductor.meta(0, 0x03, std::vector<std::uint8_t>(p.title.begin(), p.title.end()));
        conductor.meta(0, 0x51, {std::uint8_t(usPerQuarter >> 16), std::uint8_t(usPerQuarter >> 8), std::uint8_t(usPerQuarter)});
        conductor.meta(0, 0x58, {std::uint8_t(p.beatsPerBar), 2, 24, 8});
        struct Setup {
            Track *track;
            int ch, prog, volume, pan, reverb;
        };
        for (const Setup &s : {Setup{&melody, 0, p.melodyProgram, 100, 60, 50}, Setup{&pad, 1, p.padProgram, 58, 64, 70},
                               Setup{&bass, 2, p.bassProgram, 86, 64, 30}, Setup{&accomp, 3, p.accompProgram, 78, 76, 55}}) {
            s.track->meta(0, 0x03, std::vector<std::uint8_t>(s.track->name.begin(), s.track->name.end()));
            s.track->program(0, s.ch, s.prog);
            // Channel volume acts as the square of its value: 40 dB per decade.
            const int volume = int(std::lround(s.volume * std::pow(10.0, p.gainDb / 40.0)));
            s.track->control(0, s.ch, 7, std::clamp(volume, 1, 127));
            s.track->control(0, s.ch, 10, s.pan);
            s.track->control(0, s.ch, 91, s.reverb);
        }
        // Form: intro, A, A (varied), B, A, coda.
        const int start = kPpq / 4;   // a breath before the first note
        int tick = start;
        auto accompanyAll = [&](const std::vector<Chord> &chords, bool endsPiece) {
            for (std::size_t i = 0; i < chords.size(); ++i)
                accompany(tick + int(i) * bar(), chords[i], endsPiece && i + 1 == chords.size());
        };
        accompanyAll(p.intro, false);
        tick += int(p.intro.size()) * bar();
        const int mid = (p.melodyLo + p.melodyHi) / 2;
        int key = mid;
        const int seedA = p.seed * 7 + 1, seedB = p.seed * 13 + 5;
        // A, A with a new answer, B a little higher, A.
        struct Section {
            const std::vector<Chord> *chords;
            int seed, answer, lift;
        };
        for (const Section &s : {Section{&p.a, seedA, seedA, 0}, Section{&p.a, seedA, seedA + 2, 0},
                                 Section{&p.b, seedB, seedB + 1, 3}, Section{&p.a, seedA, seedA, 0}}) {
            accompanyAll(*s.chords, false);
            key = phrase(tick, *s.chords, s.lift ? mid + 4 : mid, s.seed, s.answer, s.lift);
            tick += int(s.chords->size()) * bar();
        }
        accompanyAll(p.coda, true);
        // The melody's last word: the tonic, held.
        melody.note(tick + int(p.coda.size() - 1) * bar(), 2 * bar(), 0, nearestRoot(key, p.keyRoot), 70);
        const int end = tick + int(p.coda.size() + 1) * bar() + kPpq;

        std::vector<std::uint8_t> out;
        auto put32 = [&](std::uint32_t v) {
            for (int i = 3; i >= 0; --i)
                out.push_back(std::uint8_t(v >> (8 * i)));
        };
        auto put16 = [&](unsigned v) {
            out.push_back(std::uint8_t(v >> 8));
            out.push_back(std::uint8_t(v));
        };
        auto putTag = [&](const char *tag) {
            for (int i = 0; i < 4; ++i)
                out.push_back(std::uint8_t(tag[i]));
        };
        putTag("MThd");
        put32(6);
        put16(1);
        put16(5);
        put16(kPpq);
        for (Track *t : {&conductor, &melody, &pad, &bass, &accomp}) {
            auto &ev = t->events;
            std::stable_sort(ev.begin(), ev.end(), [](const Event &x, const Event &y) {
                return x.tick != y.tick ? x.tick < y.tick : x.order < y.order;
            });
            std::vector<std::uint8_t> body;
            int last = 0;
            auto varLen = [&](std::uint32_t v) {
                std::uint8_t buf[4];
                int n = 0;
                buf[n++] = v & 0x7f;
                while (v >>= 7)
                    buf[n++] = std::uint8_t((v & 0x7f) | 0x80);
                while (n)
                    body.push_back(buf[--n]);
            };
            for (const Event &e : ev) {
                varLen(std::uint32_t(e.tick - last));
                last = e.tick;
                body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            }
            varLen(std::uint32_t(std::max(0, end - last)));
            for (std::uint8_t b : {0xff, 0x2f, 0x00})
                body.push_back(b);
            putTag("MTrk");
            put32(std::uint32_t(body.size()));
            out.insert(out.end(), body.begin(), body.end());
        }
        std::fprintf(stderr, "%s: %.0f s\n", p.file.c_str(), double(end) / kPpq * 60.0 / p.bpm);
        return out;
    }
};

// Pitch classes.
enum { C = 0, Cs = 1, D = 2, Eb = 3, E = 4, F = 5, Fs = 6, G = 7, Ab = 8, A = 9, Bb = 10, B = 11 };
Chord maj(int r) { return {r, false}; }
Chord mnr(int r) { return {r, true}; }

std::vector<Piece> pieces()
{
    std::vector<Piece> list;
    // Morning dew: a gentle celesta song over a warm pad and harp, F major.
    list.push_back({"quirlo-1-morning-dew.mid", "Morning Dew", 74, 4, 11, F, {F, G, A, Bb, C, D, E},
                    8 /*celesta*/, 89 /*warm pad*/, 32 /*soft bass*/, 46 /*harp*/, 1.7, 65, 81,
                    {{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {4, 2, 2}, {2, 2, 4}},
                    {2, 2, 4},
                    {0, 1, 2, 3, 2, 1, 2, 1},
                    {maj(F), maj(Bb), maj(F), maj(C)},
                    {maj(F), mnr(D), maj(Bb), maj(C), maj(F), mnr(A), maj(Bb), maj(F)},
                    {mnr(D), maj(Bb), maj(F), maj(C), mnr(D), mnr(G), maj(Bb), maj(C)},
                    {maj(Bb), maj(C), maj(F), maj(F)}});
    // Moon lake: a slow waltz, music box over harp, A minor turning to C.
    list.push_back({"quirlo-2-moon-lake.mid", "Moon Lake", 84, 3, 23, A, {A, B, C, D, E, F, G},
                    10 /*music box*/, 89 /*warm pad*/, 32 /*soft bass*/, 46 /*harp*/, 1.8, 69, 84,
                    {{2, 2, 2}, {3, 1, 2}, {4, 2}, {2, 1, 1, 2}},
                    {6},
                    {0, -1, 1, 2, 3, 2},
                    {mnr(A), maj(F), mnr(A), maj(E)},
                    {mnr(A), mnr(D), maj(G), maj(C), maj(F), mnr(D), maj(E), mnr(A)},
                    {maj(C), maj(G), mnr(A), mnr(E), maj(F), maj(C), mnr(D), maj(E)},
                    {maj(F), maj(E), mnr(A), mnr(A)}});
    // Cloud play: light and airy, glockenspiel with marimba and a warm pad, D major.
    list.push_back({"quirlo-3-cloud-play.mid", "Cloud Play", 92, 4, 37, D, {D, E, Fs, G, A, B, Cs},
                    9 /*glockenspiel*/, 89 /*warm pad*/, 32 /*soft bass*/, 12 /*marimba*/, 0.9, 66, 83,
                    {{2, 2, 2, 2}, {1, 1, 2, 2, 2}, {3, 1, 4}, {2, 2, 1, 1, 2}, {4, 4}},
                    {4, 4},
                    {0, 2, 1, 2, 3, 2, 1, 2},
                    {maj(D), maj(G), maj(D), maj(A)},
                    {maj(D), mnr(B), maj(G), maj(A), maj(D), mnr(Fs), maj(G), maj(D)},
                    {maj(G), maj(A), mnr(Fs), mnr(B), maj(G), maj(D), mnr(E), maj(A)},
                    {maj(G), maj(A), maj(D), maj(D)}});
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    for (const Piece &p : pieces()) {
        Composer composer(p);
        const std::vector<std::uint8_t> bytes = composer.compose();
        std::ofstream out(std::string(argv[1]) + "/" + p.file, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            return 1;
    }
    return 0;
}
