// This edition's movie player opening any bytes as a movie file and playing its pictures to the
// end: it must never crash nor read outside the file (the sanitizers watch), and a movie that
// opens must report its end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "src/Shared/PC/Video/WebMVideo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/legacy_webm_fuzz_" + std::to_string(getpid()) + ".webm";
    static const bool silent = [] {
        // Pictures only: no sound output is started.
        CmdLine::Add("nosound", "");
        return true;
    }();
    (void)silent;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    WebMVideo video;
    if (video.Open(path.c_str(), nullptr, 0, 1.0f) != 0)
        return 0;
    int width = 0, height = 0;
    if (video.GetFrameSize(width, height) != 0 || width < 1 || height < 1 ||
        width > static_cast<int>(WebMVideo::kMaxSide) || height > static_cast<int>(WebMVideo::kMaxSide))
        std::abort();
    // A picture buffer of the track's size; big ones are left to the index alone.
    if (static_cast<size_t>(width) * static_cast<size_t>(height) > 1024 * 1024)
        return 0;
    std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (bool preload : {false, true}) {
        if (!video.Play(image.data(), false, preload, false, false))
            return 0;
        int decoded = 0;
        video.GetFrame(40, &decoded);
        if (video.GetFrame(0xffffff00u, &decoded) != 1)
            std::abort();
    }
    return 0;
}
