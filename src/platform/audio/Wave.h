#pragma once
// Reading RIFF WAVE files held in memory: the few fields the effect player
// needs, checked against the file's own sizes so a damaged file is refused.
#include <QByteArray>
#include <cstdint>

namespace quirlo {

struct WaveInfo {
    bool valid = false;
    std::uint32_t riffSize = 0;     // the RIFF chunk's size field
    std::uint16_t formatTag = 0;    // 1 = PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataSize = 0;     // bytes of samples
    QByteArray samples;             // the data chunk itself
};

WaveInfo parseWave(const QByteArray &file);

// The samples of an 8-bit or 16-bit PCM wave as signed 16-bit mono at `rate`
// (channels mixed, linear interpolation). Empty for anything else.
QByteArray waveToPcm16(const WaveInfo &wave, int rate);

} // namespace quirlo
