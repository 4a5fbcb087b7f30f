/*
 * Builds a complete SoundFont 2 file in memory as a RIFF "sfbk" holding INFO, sdta and pdta lists.
 * Small helpers write little-endian integers, fixed-width names and even-padded chunks. write()
 * packs every sample into one smpl block, then fills each pdta table while keeping running bag and
 * generator counters. Each preset or instrument header records where its bags start, and each bag
 * records where its generators start. Each table ends with a terminal record whose index closes
 * the last range.
 */
#include "Sf2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sf2 {

std::int16_t timecents(double seconds)
{
    // Durations are clamped to 1 ms, then converted as 1200·log2(seconds): 0.5 s gives −1200 and 1
    // ms gives about −11959.
    return std::int16_t(std::lround(1200.0 * std::log2(std::max(seconds, 0.001))));
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// RIFF integers are little-endian, low byte first.
void put16(Bytes &b, unsigned v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void put32(Bytes &b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

void putName(Bytes &b, const std::string &s, std::size_t width)
{
    // Names are cut to width − 1 characters and padded with zeros, so each ends in at least one
    // zero.
    for (std::size_t i = 0; i < width; ++i)
        b.push_back(i < s.size() && i + 1 < width ? std::uint8_t(s[i]) : 0);
}

Bytes chunk(const char *id, const Bytes &body)
{
    Bytes b(id, id + 4);
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // An odd body gets one pad byte, while the size field keeps the unpadded length.
    if (body.size() % 2)
        b.push_back(0);
    return b;
}

Bytes list(const char *type, const std::vector<Bytes> &chunks)
{
    Bytes body(type, type + 4);
    for (const Bytes &c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    return chunk("LIST", body);
}

Bytes text(const std::string &s)
{
    // The zero terminator comes first, then one pad byte if needed: "EMU8000" becomes 8 bytes with
    // no pad.
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    if (b.size() % 2)
        b.push_back(0);
    return b;
}

void putGen(Bytes &b, Gen g, std::uint16_t amount)
{
    put16(b, g);
    put16(b, amount);
}

std::uint16_t range(int lo, int hi)
{
    // lo goes in the low byte and hi in the high byte: 0..127 gives 0x7F00.
    return std::uint16_t(lo | (hi << 8));
}

} // namespace

std::vector<std::uint8_t> Font::write() const
{
    // Every sample is followed by 46 zero points, as players expect.
    Bytes smpl;
    std::vector<std::uint32_t> starts;
    for (const Sample &s : samples) {
        // Start positions are counted in 16-bit sample points, not bytes.
        starts.push_back(std::uint32_t(smpl.size() / 2));
        for (std::int16_t v : s.data)
            put16(smpl, std::uint16_t(v));
        for (int i = 0; i < 46; ++i)
            put16(smpl, 0);
    }

    Bytes phdr, pbag, pmod, pgen;
    int bag = 0, gen = 0;
    for (const Preset &p : presets) {
        putName(phdr, p.name, 20);
        put16(phdr, unsigned(p.program));
        put16(phdr, unsigned(p.bank));
        put16(phdr, unsigned(bag));
        put32(phdr, 0);
        put32(phdr, 0);
        put32(phdr, 0);
        // Each preset has exactly one bag with one generator, which selects its instrument; the
        // modulator index is always 0.
        put16(pbag, unsigned(gen));
        put16(pbag, 0);
        ++bag;
        putGen(pgen, InstrumentId, std::uint16_t(p.instrument));
        ++gen;
    }
    putName(phdr, "EOP", 20);
    // The terminal EOP record carries the total bag count as its bag index, closing the last
    // preset's range.
    for (int i = 0; i < 3; ++i)
        put16(phdr, i == 2 ? unsigned(bag) : 0);
    for (int i = 0; i < 3; ++i)
        put32(phdr, 0);
    put16(pbag, unsigned(gen));
    put16(pbag, 0);
    // pmod holds only its 10-byte terminal record.
    pmod.resize(10, 0);
    put32(pgen, 0);

    Bytes inst, ibag, imod, igen;
    bag = 0;
    gen = 0;
    for (const Instrument &in : instruments) {
        putName(inst, in.name, 20);
        put16(inst, unsigned(bag));
        // A global zone is written only when there are global generators, and it takes the
        // instrument's first bag.
        if (!in.global.empty()) {
            put16(ibag, unsigned(gen));
            put16(ibag, 0);
            ++bag;
            for (const auto &[g, v] : in.global) {
                putGen(igen, g, std::uint16_t(v));
                ++gen;
            }
        }
        for (const Zone &z : in.zones) {
            put16(ibag, unsigned(gen));
            put16(ibag, 0);
            ++bag;
            // Key range first and the sample last, as the format asks.
            putGen(igen, KeyRange, range(z.keyLo, z.keyHi));
            ++gen;
            for (const auto &[g, v] : z.gens) {
                putGen(igen, g, std::uint16_t(v));
                ++gen;
            }
            putGen(igen, SampleId, std::uint16_t(z.sample));
            ++gen;
        }
    }
    putName(inst, "EOI", 20);
    // The terminal EOI record's bag index closes the last instrument's range, as EOP does for
    // presets.
    put16(inst, unsigned(bag));
    put16(ibag, unsigned(gen));
    put16(ibag, 0);
    imod.resize(10, 0);
    put32(igen, 0);

    Bytes shdr;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample &s = samples[i];
        putName(shdr, s.name, 20);
        put32(shdr, starts[i]);
        // The end point and the loop points are turned from sample-relative positions into
        // absolute ones by adding the sample's start.
        put32(shdr, starts[i] + std::uint32_t(s.data.size()));
        put32(shdr, starts[i] + s.loopStart);
        put32(shdr, starts[i] + s.loopEnd);
        put32(shdr, s.rate);
        shdr.push_back(std::uint8_t(s.rootKey));
        // The signed cents correction is stored in a single byte.
        shdr.push_back(std::uint8_t(std::int8_t(s.centsCorrection)));
        put16(shdr, 0);
        put16(shdr, 1);   // mono
    }
    putName(shdr, "EOS", 20);
    // The terminal EOS record is the 20-byte name plus 26 zero bytes, the same 46 bytes as each
    // sample record.
    shdr.resize(shdr.size() + 26, 0);

    Bytes ifil;
    put16(ifil, 2);
    put16(ifil, 1);
    const Bytes info = list("INFO", {chunk("ifil", ifil), chunk("isng", text("EMU8000")), chunk("INAM", text(name)),
                                     chunk("ICOP", text(copyright)), chunk("ICMT", text(comment)),
                                     chunk("ISFT", text("quirlo-sfgen"))});
    const Bytes sdta = list("sdta", {chunk("smpl", smpl)});
    const Bytes pdta = list("pdta", {chunk("phdr", phdr), chunk("pbag", pbag), chunk("pmod", pmod), chunk("pgen", pgen),
                                     chunk("inst", inst), chunk("ibag", ibag), chunk("imod", imod), chunk("igen", igen),
                                     chunk("shdr", shdr)});
    Bytes body{'s', 'f', 'b', 'k'};
    for (const Bytes *b : {&info, &sdta, &pdta})
        body.insert(body.end(), b->begin(), b->end());
    return chunk("RIFF", body);
}

} // namespace sf2
