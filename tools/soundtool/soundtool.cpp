// soundtool: writes sound files for tests and the demo data.
//
//   soundtool wav  <out> [--rate N] [--channels N] [--seconds S] [--hertz F]     16-bit PCM tone
//   soundtool aiff <out> [same options]                                         16-bit AIFF tone
//   soundtool aifc <out> [same options]                                         AIFC, "NONE"
//   soundtool fda  <out> [same options] [--bits N] [--loop 1] [--notes 1]        the engine's codec in AIFC
//
// The codec's files are encoded from 44.1 kHz (the rate option is what the file declares). A loop
// is a whole number of blocks with a whole number of the tone's cycles (the frequency is moved to
// the nearest that fits), so that it repeats without a seam. Notes: the tone and its fifth and
// octave in turn, a quarter of the length each, over a quieter drone of the tone an octave down.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/soundtool/FdaEncoder.h"
#include "tools/soundtool/SoundFileWriter.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: soundtool wav|aiff|aifc|fda <out> [--rate N] [--channels N] [--seconds S] [--hertz F]"
                         " [--bits N] [--loop 1] [--notes 1]\n");
    return 2;
}

// 16-bit samples at 44.1 kHz for the codec's files (amplitude 12,000 like the other kinds).
std::vector<int16_t> FdaSamples(double seconds, double hertz, uint16_t channels, bool loop, bool notes)
{
    constexpr double kRate = 44100.0, kPi = 3.14159265358979323846;
    size_t frames = static_cast<size_t>(seconds * kRate);
    if (loop) {
        const size_t blocks = std::max<size_t>(1, (frames + 256) / 512);
        frames = blocks * 512;
        const double cycles = std::max(1.0, std::round(hertz * static_cast<double>(frames) / kRate));
        hertz = cycles * kRate / static_cast<double>(frames);
    }
    std::vector<int16_t> out;
    out.reserve(frames * channels);
    const double steps[3] = {1.0, 1.5, 2.0};
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        double v;
        if (notes) {
            const size_t part = std::min<size_t>(3, i * 4 / frames);
            phase += 2 * kPi * hertz * (part < 3 ? steps[part] : 1.0) / kRate;
            v = 8000.0 * std::sin(phase) + 4000.0 * std::sin(kPi * hertz * static_cast<double>(i) / kRate);
        } else {
            v = 12000.0 * std::sin(2 * kPi * hertz * static_cast<double>(i) / kRate);
        }
        const auto sample = static_cast<int16_t>(std::lround(v));
        for (uint16_t c = 0; c < channels; ++c)
            out.push_back(sample);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string kind = argv[1];
    const std::string out = argv[2];
    uint32_t rate = 22050;
    uint16_t channels = 1;
    double seconds = 1.0, hertz = 440.0;
    uint32_t blockBits = 2048;
    bool loop = false, notes = false;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0)
            rate = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--channels") == 0)
            channels = static_cast<uint16_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::strtod(argv[i + 1], nullptr);
        else if (std::strcmp(argv[i], "--hertz") == 0)
            hertz = std::strtod(argv[i + 1], nullptr);
        else if (std::strcmp(argv[i], "--bits") == 0)
            blockBits = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--loop") == 0)
            loop = std::strcmp(argv[i + 1], "0") != 0;
        else if (std::strcmp(argv[i], "--notes") == 0)
            notes = std::strcmp(argv[i + 1], "0") != 0;
        else
            return Usage();
    }
    if (rate == 0 || rate > 192000 || channels == 0 || channels > 8 || !(seconds > 0 && seconds <= 600))
        return Usage();
    const auto frames = static_cast<uint32_t>(seconds * rate);
    SoundFile::Bytes bytes;
    if (kind == "wav") {
        SoundFile::WavSpec settings;
        settings.channels = channels;
        settings.rate = rate;
        settings.data = SoundFile::Tone(frames, channels, rate, hertz, false);
        bytes = SoundFile::WriteWav(settings);
    } else if (kind == "aiff" || kind == "aifc") {
        SoundFile::AiffSpec settings;
        settings.aifc = kind == "aifc";
        settings.channels = static_cast<int16_t>(channels);
        settings.frames = frames;
        settings.rate = rate;
        settings.data = SoundFile::Tone(frames, channels, rate, hertz, true);
        bytes = SoundFile::WriteAiff(settings);
    } else if (kind == "fda") {
        SoundFile::FdaSettings settings;
        settings.channels = channels;
        settings.rate = rate;
        settings.blockBits = blockBits;
        settings.loop = loop;
        if (channels > 2)
            return Usage();
        bytes = SoundFile::WriteFda(settings, FdaSamples(seconds, hertz, channels, loop, notes));
        if (bytes.empty())
            return Usage();
    } else {
        return Usage();
    }
    if (!SoundFile::Save(out, bytes)) {
        std::fprintf(stderr, "soundtool: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
