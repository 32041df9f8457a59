// The project's model-file tool: writes a box model and prints a model file's chunk tree.
//
//   pmxtool box <file.pmx> [--half X Y Z] [--pools] [--scar] [--dock]
//   pmxtool dump <file.pmx>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/pmxtool/PMXWriter.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  pmxtool box <file.pmx> [--half X Y Z] [--pools] [--scar] [--dock]\n"
                 "      a cube model on the joint \"Root\": mesh, bounding box, collision box and mesh,\n"
                 "      with raw data pools, a battle-scar mesh and a dock path and a launch path when asked\n"
                 "  pmxtool dump <file.pmx>\n"
                 "      the file's chunk tree\n");
    return 2;
}

bool ParseFloat(const char* text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0';
}

int Box(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    vector3 half(10.0f, 10.0f, 10.0f);
    bool pools = false;
    bool scar = false;
    bool dock = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--half") == 0 && i + 3 < argc) {
            if (!ParseFloat(argv[i + 1], half.x) || !ParseFloat(argv[i + 2], half.y) || !ParseFloat(argv[i + 3], half.z)) {
                std::fprintf(stderr, "pmxtool: --half takes three numbers\n");
                return 2;
            }
            i += 3;
        } else if (std::strcmp(argv[i], "--pools") == 0) {
            pools = true;
        } else if (std::strcmp(argv[i], "--scar") == 0) {
            scar = true;
        } else if (std::strcmp(argv[i], "--dock") == 0) {
            dock = true;
        } else {
            return Usage();
        }
    }
    std::string error;
    PMXWrite::Model model = PMXWrite::BoxModel(half, pools, scar);
    if (dock)
        model.extras.push_back(PMXWrite::DockChunk(PMXWrite::SampleDockPaths(half)));
    if (!PMXWrite::WriteModelFile(model, argv[2], &error)) {
        std::fprintf(stderr, "pmxtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Dump(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    // A folder opens as a stream too; its reading fails (the stream buffer throws).
    std::ifstream in(argv[2], std::ios::binary);
    std::vector<uint8_t> file;
    bool read = static_cast<bool>(in);
    try {
        if (read)
            file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        read = false;
    }
    if (!read || in.bad()) {
        std::fprintf(stderr, "pmxtool: cannot read %s\n", argv[2]);
        return 1;
    }
    bool whole = false;
    std::fputs(PMXWrite::DumpChunkTree(file, &whole).c_str(), stdout);
    if (!whole) {
        std::fprintf(stderr, "pmxtool: %s is not a whole model file (%s)\n", argv[2],
                     file.empty() ? "it is empty" : "its chunks are damaged, see above");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    if (std::strcmp(argv[1], "box") == 0)
        return Box(argc, argv);
    if (std::strcmp(argv[1], "dump") == 0)
        return Dump(argc, argv);
    return Usage();
}
