// soundtool: writes sound files for tests and the demo data.
//
//   soundtool wav  <out> [--rate N] [--channels N] [--seconds S] [--hertz F]     16-bit PCM tone
//   soundtool aiff <out> [same options]                                         16-bit AIFF tone
//   soundtool aifc <out> [same options]                                         AIFC, "NONE"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/soundtool/SoundFileWriter.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: soundtool wav|aiff|aifc <out> [--rate N] [--channels N] [--seconds S] [--hertz F]\n");
    return 2;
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
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0)
            rate = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--channels") == 0)
            channels = static_cast<uint16_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::strtod(argv[i + 1], nullptr);
        else if (std::strcmp(argv[i], "--hertz") == 0)
            hertz = std::strtod(argv[i + 1], nullptr);
        else
            return Usage();
    }
    if (rate == 0 || rate > 192000 || channels == 0 || channels > 8 || !(seconds > 0 && seconds <= 600))
        return Usage();
    const auto frames = static_cast<uint32_t>(seconds * rate);
    SoundFile::Bytes bytes;
    if (kind == "wav") {
        SoundFile::WavSpec spec;
        spec.channels = channels;
        spec.rate = rate;
        spec.data = SoundFile::Tone(frames, channels, rate, hertz, false);
        bytes = SoundFile::WriteWav(spec);
    } else if (kind == "aiff" || kind == "aifc") {
        SoundFile::AiffSpec spec;
        spec.aifc = kind == "aifc";
        spec.channels = static_cast<int16_t>(channels);
        spec.frames = frames;
        spec.rate = rate;
        spec.data = SoundFile::Tone(frames, channels, rate, hertz, true);
        bytes = SoundFile::WriteAiff(spec);
    } else {
        return Usage();
    }
    if (!SoundFile::Save(out, bytes)) {
        std::fprintf(stderr, "soundtool: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
