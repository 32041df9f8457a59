// The project's model-file tool: writes a box model, a textured ship or a spot texture (lens-flare
// spots) and prints a model file's chunk tree.
//
//   pmxtool box <file.pmx> [--half X Y Z] [--pools] [--pack] [--scar] [--dock]
//   pmxtool ship <file.pmx> [--length L] [--surface NAME] [--format 8888|DXT1] [--pools] [--pack]
//                [--radar] [--scar] [--gun] [--navlights]
//   pmxtool pack <file> <out>
//   pmxtool dump <file.pmx>
//   pmxtool spot <file.tga> --kind glow|ring|burn|burn_glow|burn_spec|burn_norm|dashmask [--size N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/pmxtool/MadWriter.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  pmxtool box <file.pmx> [--half X Y Z] [--pools] [--pack] [--scar] [--dock]\n"
                 "      a cube model on the joint \"Root\": mesh, bounding box, collision box and mesh,\n"
                 "      with data pools (packed with --pack), a battle-scar mesh and a dock path and a\n"
                 "      launch path when asked\n"
                 "  pmxtool ship <file.pmx> [--length L] [--surface NAME] [--format 8888|DXT1] [--pools] [--pack]\n"
                 "               [--radar] [--scar] [--gun] [--navlights]\n"
                 "      a textured, lit ship: hull with two levels of detail, engine pods and a turret on\n"
                 "      their joints, the surface NAME (\"ship\") with a team colour and the skin texture\n"
                 "      (--radar: and a radar dish on the joint \"Radar\"; markers at the engines, the bridge\n"
                 "      and the dish's tip; --scar: the hull's box as a battle-scar mesh; --gun: the joint\n"
                 "      \"Gun_Position\" at the turret's muzzle for a weapon on the joint \"Gun\"; --navlights:\n"
                 "      blinking lights at the hull's sides and a strobe on the bridge, chunk NAVL)\n"
                 "  pmxtool spin <file.mad> [--joint NAME] [--period SECONDS] [--name ANIMATION]\n"
                 "      a mesh animation file whose one animation (\"Spin\") turns the joint (\"Radar\") about\n"
                 "      its y axis once a period (8 s), for as long as it plays\n"
                 "  pmxtool pack <file> <out>\n"
                 "      any file's bytes as a packed pool stream, behind their size (32-bit little-endian)\n"
                 "  pmxtool dump <file.pmx>\n"
                 "      the file's chunk tree\n"
                 "  pmxtool spot <file.tga> --kind glow|ring|burn|burn_glow|burn_spec|burn_norm|dashmask [--size N]\n"
                 "      a white spot texture whose alpha falls off from the centre (a soft disc or a ring),\n"
                 "      a battle-scar burn with its glow, specular and normal maps, or a trail's dash mask\n");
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
    bool pack = false;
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
        } else if (std::strcmp(argv[i], "--pack") == 0) {
            pools = true;
            pack = true;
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
    model.pack = pack;
    if (dock)
        model.extras.push_back(PMXWrite::DockChunk(PMXWrite::SampleDockPaths(half)));
    if (!PMXWrite::WriteModelFile(model, argv[2], &error)) {
        std::fprintf(stderr, "pmxtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Ship(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    float length = 100.0f;
    std::string surface = "ship";
    std::string format = "8888";
    bool pools = false;
    bool pack = false;
    bool radar = false;
    bool scar = false;
    bool gun = false;
    bool navLights = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--navlights") == 0) {
            navLights = true;
        } else if (std::strcmp(argv[i], "--radar") == 0) {
            radar = true;
        } else if (std::strcmp(argv[i], "--scar") == 0) {
            scar = true;
        } else if (std::strcmp(argv[i], "--gun") == 0) {
            gun = true;
        } else if (std::strcmp(argv[i], "--length") == 0 && i + 1 < argc) {
            if (!ParseFloat(argv[++i], length) || !(length > 0.0f)) {
                std::fprintf(stderr, "pmxtool: --length takes a positive number\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--surface") == 0 && i + 1 < argc) {
            surface = argv[++i];
        } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
            format = argv[++i];
            if (format != "8888" && format != "DXT1") {
                std::fprintf(stderr, "pmxtool: --format is 8888 or DXT1\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--pools") == 0) {
            pools = true;
        } else if (std::strcmp(argv[i], "--pack") == 0) {
            pools = true;
            pack = true;
        } else {
            return Usage();
        }
    }
    std::string error;
    if (!PMXWrite::WriteModelFile(PMXWrite::ShipModel(length, surface, format, pools, pack, radar, scar, gun, navLights), argv[2], &error)) {
        std::fprintf(stderr, "pmxtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

bool ReadWhole(const char* path, std::vector<uint8_t>& file)
{
    // A folder opens as a stream too; its reading fails (the stream buffer throws).
    std::ifstream in(path, std::ios::binary);
    bool read = static_cast<bool>(in);
    try {
        if (read)
            file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        read = false;
    }
    return read && !in.bad();
}

int Pack(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    std::vector<uint8_t> file;
    if (!ReadWhole(argv[2], file)) {
        std::fprintf(stderr, "pmxtool: cannot read %s\n", argv[2]);
        return 1;
    }
    std::vector<uint8_t> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(file.size() >> (8 * i)));
    const std::vector<uint8_t> packed = PMXWrite::PackStream(file);
    out.insert(out.end(), packed.begin(), packed.end());
    std::ofstream to(argv[3], std::ios::binary);
    if (!to.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
        std::fprintf(stderr, "pmxtool: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

int Dump(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::vector<uint8_t> file;
    if (!ReadWhole(argv[2], file)) {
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

int Spot(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string kind = "glow";
    uint32_t size = 64;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc)
            kind = argv[++i];
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            size = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else
            return Usage();
    }
    const std::vector<uint8_t> file = PMXWrite::SpotTarga(kind, size);
    if (file.empty()) {
        std::fprintf(stderr, "pmxtool: --kind is glow, ring, burn, burn_glow, burn_spec, burn_norm or dashmask, --size at least 2\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out) {
        std::fprintf(stderr, "pmxtool: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

int Spin(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string joint = "Radar";
    std::string name = "Spin";
    float period = 8.0f;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--joint") == 0 && i + 1 < argc) {
            joint = argv[++i];
        } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
            name = argv[++i];
        } else if (std::strcmp(argv[i], "--period") == 0 && i + 1 < argc) {
            if (!ParseFloat(argv[++i], period) || !(period > 0.0f)) {
                std::fprintf(stderr, "pmxtool: --period takes a positive number\n");
                return 2;
            }
        } else {
            return Usage();
        }
    }
    // One turn a period on a straight line (tangents of the turn's slope), repeated with its offset
    // after the last key, so the angle keeps growing; the animation lasts a million seconds.
    const float turn = 6.2831853f;
    const float slope = turn / period;
    MadFile::Curve curve{joint + "_rotateY", {{0.0f, 0.0f, 1.0f, slope, 1.0f, slope}, {period, turn, 1.0f, slope, 1.0f, slope}}, 3, 3};
    MadFile::File file;
    file.curves = {curve};
    file.animations = {{name, 0.0f, 1.0e6f, 0.0f, 1.0e6f, {{joint, {0}}}}};
    const std::vector<uint8_t> bytes = MadFile::Write(file);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "pmxtool: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    if (std::strcmp(argv[1], "box") == 0)
        return Box(argc, argv);
    if (std::strcmp(argv[1], "pack") == 0)
        return Pack(argc, argv);
    if (std::strcmp(argv[1], "ship") == 0)
        return Ship(argc, argv);
    if (std::strcmp(argv[1], "spot") == 0)
        return Spot(argc, argv);
    if (std::strcmp(argv[1], "spin") == 0)
        return Spin(argc, argv);
    if (std::strcmp(argv[1], "dump") == 0)
        return Dump(argc, argv);
    return Usage();
}
