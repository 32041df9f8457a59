// webmtool: writes the demo's WebM movies.
//   webmtool logo OUT.webm [--size WxH] [--fps N] [--seconds S] [--tone HZ] [--channels N] [--silent]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/webmtool/WebMWriter.h"

// Returns 2 for bad arguments, 1 when building or writing the movie fails and 0 on success.
int main(int argc, char** argv)
{
    if (argc < 3 || std::strcmp(argv[1], "logo") != 0) {
        std::fprintf(stderr, "usage: webmtool logo OUT.webm [--size WxH] [--fps N] [--seconds S] [--tone HZ] "
                             "[--channels N] [--silent]\n");
        return 2;
    }
    WebMWriter::LogoSettings s;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but stands last matches none of the value branches and ends
        // up reported as an unknown argument.
        const bool more = i + 1 < argc;
        if (a == "--size" && more) {
            // The index moves on to the value inside the call, so argv[i] in the message below is
            // already the rejected text.
            if (std::sscanf(argv[++i], "%dx%d", &s.width, &s.height) != 2 || s.width < 2 || s.height < 2 ||
                s.width > 4096 || s.height > 4096) {
                std::fprintf(stderr, "webmtool: bad size %s\n", argv[i]);
                return 2;
            }
        } else if (a == "--fps" && more) {
            s.fps = std::atoi(argv[++i]);
        } else if (a == "--seconds" && more) {
            s.seconds = std::atof(argv[++i]);
        } else if (a == "--tone" && more) {
            s.toneHz = std::atof(argv[++i]);
        } else if (a == "--channels" && more) {
            s.channels = std::atoi(argv[++i]);
        } else if (a == "--silent") {
            s.audio = false;
        } else {
            std::fprintf(stderr, "webmtool: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    // Checked after all options are read. Text that is not a number reads as 0 and is refused here
    // for fps, seconds and channels; later code divides by fps.
    if (s.fps < 1 || s.fps > 120 || s.seconds <= 0 || s.seconds > 600 || s.channels < 1 || s.channels > 2) {
        std::fprintf(stderr, "webmtool: fps 1-120, seconds up to 600, channels 1 or 2\n");
        return 2;
    }
    WebMWriter::Bytes bytes;
    std::string error;
    // The output file is opened only once the movie is complete, so a failed encoding leaves an
    // existing file untouched.
    if (!WebMWriter::BuildLogo(s, bytes, error) || !WebMWriter::WriteFile(argv[2], bytes, error)) {
        std::fprintf(stderr, "webmtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
