/*
 * Turns a RIFF WAVE file held in memory into signed 16-bit mono samples. parseWave walks the
 * chunks to fill a WaveInfo from the fmt and data chunks; waveToPcm16 takes only a valid 8-bit or
 * 16-bit PCM result, averages its channels and resamples linearly.
 */
#include "platform/audio/Wave.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

namespace quirlo {

namespace {
std::uint32_t u32(const char *p) { return qFromLittleEndian<quint32>(p); }
std::uint16_t u16(const char *p) { return qFromLittleEndian<quint16>(p); }
} // namespace

WaveInfo parseWave(const QByteArray &file)
{
    WaveInfo w;
    const char *d = file.constData();
    const qsizetype n = file.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return w;
    w.riffSize = u32(d + 4);
    // Chunks end where the RIFF chunk says, never past the file.
    const qsizetype end = std::min<qsizetype>(n, qsizetype(w.riffSize) + 8);
    bool haveFormat = false, haveData = false;
    for (qsizetype pos = 12; pos + 8 <= end;) {
        const std::uint32_t size = u32(d + pos + 4);
        const qsizetype body = pos + 8;
        // The size is compared unsigned against the bytes left, so a huge size field cannot wrap
        // pos; any chunk running past the end leaves the result invalid.
        if (size > std::uint32_t(end - body))
            return w;
        if (std::memcmp(d + pos, "fmt ", 4) == 0 && size >= 16) {
            w.formatTag = u16(d + body);
            w.channels = u16(d + body + 2);
            w.sampleRate = u32(d + body + 4);
            w.bitsPerSample = u16(d + body + 14);
            haveFormat = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            w.dataSize = size;
            w.samples = file.mid(body, size);
            haveData = true;
        }
        // Odd-sized chunks carry a pad byte: a 5-byte chunk at 12 puts the next one at 12 + 8 + 5
        // + 1 = 26.
        pos = body + size + (size & 1);
    }
    w.valid = haveFormat && haveData && w.channels > 0 && w.sampleRate > 0;
    return w;
}

QByteArray waveToPcm16(const WaveInfo &w, int rate)
{
    if (!w.valid || w.formatTag != 1 || (w.bitsPerSample != 8 && w.bitsPerSample != 16) || rate <= 0)
        return {};
    const int bytes = w.bitsPerSample / 8;
    const qsizetype frames = w.samples.size() / (bytes * w.channels);
    std::vector<float> mono(std::size_t(frames), 0.0f);
    const auto *s = reinterpret_cast<const unsigned char *>(w.samples.constData());
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < w.channels; ++c) {
            const unsigned char *p = s + (f * w.channels + c) * bytes;
            // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512.
            sum += bytes == 1 ? (p[0] - 128) * 256.0f : float(qint16(p[0] | (p[1] << 8)));
        }
        mono[std::size_t(f)] = sum / w.channels;
    }
    const qsizetype outFrames = frames * rate / qsizetype(w.sampleRate);
    QByteArray out(outFrames * 2, Qt::Uninitialized);
    auto *o = reinterpret_cast<qint16 *>(out.data());
    for (qsizetype i = 0; i < outFrames; ++i) {
        // This is the source position of output frame i: going from 11025 to 22050 Hz, i = 3 gives
        // x = 1.5, so a = 1 and t = 0.5, halfway between frames 1 and 2.
        const double x = double(i) * w.sampleRate / rate;
        const qsizetype a = qsizetype(x);
        const double t = x - a;
        const float va = mono[std::size_t(a)];
        // After the last frame the curve fades toward zero.
        const float vb = a + 1 < frames ? mono[std::size_t(a + 1)] : 0.0f;
        o[i] = qint16(std::clamp(va + (vb - va) * t, -32768.0, 32767.0));
    }
    return out;
}

} // namespace quirlo
