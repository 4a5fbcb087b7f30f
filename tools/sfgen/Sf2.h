#pragma once
// A SoundFont 2.01 writer: samples, instruments of zones over them, and
// presets that each play one instrument. Only what the game's font needs.
#include <cstdint>
#include <string>
#include <vector>

namespace sf2 {

// Generator numbers from the SoundFont format.
enum Gen : std::uint16_t {
    InitialFilterFc = 8, ChorusSend = 15, ReverbSend = 16, Pan = 17,
    VibLfoToPitch = 6, DelayVibLfo = 23, FreqVibLfo = 24,
    AttackVolEnv = 34, HoldVolEnv = 35, DecayVolEnv = 36, SustainVolEnv = 37, ReleaseVolEnv = 38,
    KeynumToVolEnvDecay = 40, InstrumentId = 41, KeyRange = 43, InitialAttenuation = 48,
    FineTune = 52, SampleId = 53, SampleModes = 54, ScaleTuning = 56, OverridingRootKey = 58,
};

// Seconds as the format's timecents.
std::int16_t timecents(double seconds);

struct Sample {
    std::string name;
    std::vector<std::int16_t> data;
    std::uint32_t loopStart = 0, loopEnd = 0;   // within data; equal when it does not loop
    std::uint32_t rate = 44100;
    int rootKey = 60;
    int centsCorrection = 0;
};

struct Zone {
    int sample = -1;   // index into the font's samples
    int keyLo = 0, keyHi = 127;
    std::vector<std::pair<Gen, std::int16_t>> gens;   // besides key range and sample
};

struct Instrument {
    std::string name;
    std::vector<std::pair<Gen, std::int16_t>> global;   // shared by every zone
    std::vector<Zone> zones;
};

struct Preset {
    std::string name;
    int program = 0, bank = 0;
    int instrument = 0;
};

struct Font {
    std::string name, copyright, comment;
    std::vector<Sample> samples;
    std::vector<Instrument> instruments;
    std::vector<Preset> presets;
    // The whole file, RIFF sfbk.
    std::vector<std::uint8_t> write() const;
};

} // namespace sf2
