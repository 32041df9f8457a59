// The project's model-file tool: writes a box model, a textured ship or a spot texture (lens-flare
// spots) and prints a model file's chunk tree.
//
//   pmxtool --legacy <file.pmx> [--mounts] [--latches] [--resource-latches N] [--scar N] [--navlights L] [--markers]
//                   [--engines] [--dock FAMILIES [--dock-queue D]] [--nozzles N] [--hull-mesh]
//                                             (the legacy edition's two-joint fixture model, with its
//                                             bounds and collision data; with --mounts its weapon-mount and
//                                             hardpoint joints, with --latches a capture, repair and salvage point,
//                                             with --resource-latches N resourcing spaces for harvesters, N <= 4,
//                                             with --scar N a battle-scar mesh over its bounds on a grid of N
//                                             cells a side, N <= 16, 0 for none; with --rock a lumpy lit rock
//                                             for a hull; with --dock a dock and a launch path for those dock
//                                             families; with --engines a nozzle with its burn and glows;
//                                             with --nozzles N engine nozzle joints on its back and their trail shapes)
//   pmxtool --legacy <file.pmx> --cloud       (a legacy cloud's soft textured billboard model)
//   pmxtool --legacy-sky <file.pmx> [--patches N] (a legacy level's dark, starry background)
//   pmxtool box <file.pmx> [--half X Y Z] [--pools] [--pack] [--scar] [--rock] [--latch N] [dock options]
//   pmxtool ship <file.pmx> [--length L] [--surface NAME] [--format 8888|DXT1] [--pools] [--pack]
//                [--radar] [--scar] [--gun] [--navlights] [--engines] [dock options]
//     dock options: [--dock] [--dock-family NAMES] [--launch-paths N] [--dock-any-heading]
//                   [--dock-latch NAMES]
//   pmxtool pack <file> <out>
//   pmxtool dump <file.pmx>
//   pmxtool spot <file.tga> --kind glow|ring|burn|burn_glow|burn_spec|burn_norm|dashmask|scorch|trailref|trailhue|sheet|badge [--size N]
//   pmxtool sky <folder> [--name NAME] [--face-size N] [--star TEXTURE] [--flare NAME]
//   pmxtool overlay <file.pmx> --shape plane|grid|ring|sphere|foot|square|frame|diamond|triangle [--segments N] [--legacy]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/pmxtool/MadWriter.h"
#include "tools/pmxtool/OverlayWriter.h"
#include "tools/pmxtool/LegacyWriter.h"
#include "tools/pmxtool/PMXWriter.h"
#include "tools/pmxtool/SkyWriter.h"

namespace {

// Runs one of eleven commands, picked by the first argument, and ends with an exit status that
// scripts can test: 0 for success, 1 when a file cannot be read or written or a dumped file is
// damaged, 2 for a wrong command line. The commands that make a model, image, animation or sky
// follow one path: read the options from argv[3] on, build the data in memory through the
// PMXWrite, PMXLegacy or MadFile writers, then write it to the path or folder in argv[2]. Nothing
// is written until the options have passed their checks. The usage text returns 2 itself, so a
// handler can end with it directly.
int Usage()
{
    // Goes to stderr, which keeps stdout for the chunk tree of the dump command. The adjacent
    // literals join into one printf format without arguments, so a percent sign added to this text
    // has to be doubled.
    std::fprintf(stderr,
                 "usage:\n"
                 "  pmxtool --legacy <file.pmx> [--mounts | --rock] [--latches] [--resource-latches N] [--scar N]\n"
                 "               [--navlights L] [--markers [--events]] [--engines] [--dock FAMILIES [--dock-queue D]] [--nozzles N]\n"
                 "               [--hull-mesh]\n"
                 "      the legacy two-joint fixture model; --scar N: and a battle-scar reference mesh \"Hull\"\n"
                 "      --hull-mesh: a collision mesh on \"Root\", the closed box of its bounds\n"
                 "      --navlights L: three navigation lights in layout L (0 the plain chunk, 1 to 3 versioned)\n"
                 "      --markers: a resting marker \"Exhaust\" and a turning, rising marker \"Beacon\" (MRKR)\n"
                 "      --events: and beside the model its effect events (<name>.events: the animation\n"
                 "      \"Normal_OnSet\" moving \"Beacon\", a spark on it at its start and one at the object\n"
                 "      later) and its animation states (<name>.madState), so a new object starts them\n"
                 "      --engines: a nozzle joint \"EngineNozzle\" at the back with its burn (BURN) and its\n"
                 "      glow at levels of detail 0 and 1 (GLOW)\n"
                 "      --dock FAMILIES: a dock path \"Dock\" and a launch path \"Launch\" for those dock\n"
                 "      families (comma-separated) round the model's bounds (chunk DOCK in its DTRM);\n"
                 "      --dock-queue D: the dock path's queue point D units from the centre, its other\n"
                 "      points reached within D/3 (0 < D <= 10000)\n"
                 "      --nozzles N: engine nozzle joints EngineNozzle1 to EngineNozzleN (N <= 4) on its back,\n"
                 "      each with its trail's cross-section (chunk ETSH)\n"
                 "      on \"Root\" (the box of its bounds, form BSRM) on a grid of N cells a side (0: none)\n"
                 "  pmxtool --legacy <file.pmx> --cloud\n"
                 "      a legacy cloud, dust cloud or nebula: soft puffs with an embedded glow texture\n"
                 "  pmxtool --legacy-sky <file.pmx> [--patches N]\n"
                 "      a legacy level's background: a dark sky sphere and N (48) patches of stars all round\n"
                 "  pmxtool box <file.pmx> [--half X Y Z] [--pools] [--pack] [--scar] [--rock] [--latch N] [dock options]\n"
                 "      a cube model on the joint \"Root\": mesh, bounding box, collision box and mesh,\n"
                 "      with data pools (packed with --pack), a battle-scar mesh and a dock path and a\n"
                 "      launch path when asked; --rock: lit and textured (normals, texture coordinates and\n"
                 "      a stone skin on the surface \"ship\"); --latch: N latch points (joints \"Latch<i>\"\n"
                 "      with their \"Heading\" and \"Left\" joints, at most 20) on the box's faces\n"
                 "  pmxtool ship <file.pmx> [--length L] [--surface NAME] [--format 8888|DXT1] [--pools] [--pack]\n"
                 "               [--radar] [--scar] [--gun] [--navlights] [--engines] [dock options]\n"
                 "      a textured, lit ship: hull with two levels of detail, engine pods and a turret on\n"
                 "      their joints, the surface NAME (\"ship\") with a team colour and the skin texture\n"
                 "      (--radar: and a radar dish on the joint \"Radar\"; markers at the engines, the bridge\n"
                 "      and the dish's tip; --scar: the hull's box as a battle-scar mesh; --gun: the joint\n"
                 "      \"Gun_Position\" at the turret's muzzle for a weapon on the joint \"Gun\"; --navlights:\n"
                 "      blinking lights at the hull's sides and a strobe on the bridge, chunk NAVL; --engines:\n"
                 "      nozzles \"EngineNozzle1\" and \"EngineNozzle2\" at the pods' backs with their trail\n"
                 "      shapes, burns and glows, chunks ETSH, BURN and the form GLOW)\n"
                 "    dock options: --dock: a dock path \"Dock\" in through the bottom and a launch path\n"
                 "      \"Launch\" out of the front (chunk DOCK); --dock-family NAMES: the paths' dock\n"
                 "      families (\"Fighter\"; implies --dock); --launch-paths N: N launch paths side by\n"
                 "      side (\"Launch\", \"Launch2\", ...; 1 to 8; implies --dock); --dock-any-heading: the\n"
                 "      door and the inside point ask no heading (implies --dock); --dock-latch NAMES: and\n"
                 "      a latch path \"Latch\" onto the top for the dock families NAMES, linked with its\n"
                 "      launch path \"LatchLaunch\" out forward (implies --dock)\n"
                 "  pmxtool spin <file.mad> [--joint NAME] [--period SECONDS] [--name ANIMATION]\n"
                 "      a mesh animation file whose one animation (\"Spin\") turns the joint (\"Radar\") about\n"
                 "      its y axis once a period (8 s), for as long as it plays\n"
                 "  pmxtool cloud <file.pmx> [--half H]\n"
                 "      a cloud billboard: a square of half size H (1) on the joint \"Root\" on the surface\n"
                 "      \"cloud\", drawn facing the camera by dust clouds, clouds and nebulae\n"
                 "  pmxtool pack <file> <out>\n"
                 "      any file's bytes as a packed pool stream, behind their size (32-bit little-endian)\n"
                 "  pmxtool dump <file.pmx>\n"
                 "      the file's chunk tree\n"
                 "  pmxtool spot <file.tga> --kind glow|ring|burn|burn_glow|burn_spec|burn_norm|dashmask|scorch|trailref|trailhue|sheet|badge [--size N]\n"
                 "      a white spot texture whose alpha falls off from the centre (a soft disc or a ring),\n"
                 "      a battle-scar burn with its glow, specular and normal maps, a trail's dash mask or scorched stripe, or the\n"
                 "      team trail colours' reference image and hue table, or a white sheet whose alpha fades\n"
                 "      out towards its square edges, or a player's badge (grey rings round a white star)\n"
                 "  pmxtool sky <folder> [--name NAME] [--face-size N] [--star TEXTURE] [--flare NAME]\n"
                 "      a level's sky in the folder, all named NAME (\"Demo\"): the sky file (a sphere, point\n"
                 "      stars, a textured star group of TEXTURE (\"glow.tga\"), a planet on \"PRE_Planet\" and a\n"
                 "      dust veil on \"POST_Dust\"), its light file (LITE lights), the animation file turning\n"
                 "      the veil, the six cube faces (N x N, 64) and the Lua files (the lens flare NAME\n"
                 "      (\"sun\") and the sun, god rays, bloom, passes and animation)\n"
                 "  pmxtool overlay <file.pmx> --shape plane|grid|ring|sphere|foot|square|frame|diamond|triangle [--segments N] [--legacy]\n"
                 "      an interface mesh of unit size for the overlay's 3D items (N: 32 cells, lines or\n"
                 "      steps around; --legacy: the legacy edition's 32-bit indices)\n");
    return 2;
}

// Accepts the text only if the whole of it is a number: "2.5" passes, "2.5m" and "" do not. `out`
// is overwritten even on failure ("2.5m" leaves 2.5 in it), so a caller must stop on false. strtof
// also reads "inf" and "nan", which is why callers that need a positive number test the value
// again.
bool ParseFloat(const char* text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text, &end);
    // When nothing converts, strtof leaves `end` at the start of the text. Without the first test
    // an empty text would pass, as its first character is already the terminator.
    return end != text && *end == '\0';
}

// Reads a decimal count from `low` to `high`, both included, and changes `out` only on success.
// The base is fixed at 10, so "010" is ten, and "0x10" stops at the x and is refused.
bool ParseCount(const char* text, int32_t low, int32_t high, int32_t& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The range is tested on the long, before it is narrowed to 32 bits. A number too large for
    // long comes back from strtol as the largest or smallest long, which lies outside the small
    // ranges asked for here and is refused as well.
    if (end == text || *end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// The dock path options of box and ship.
struct DockOptions {
    // Set by every dock option, not just by --dock, since AddDockPaths ignores the other fields
    // while this is false.
    bool dock = false;
    // One name or a comma-separated list, handed on as one string without being split here.
    std::string families = "Fighter";
    // Stays between 1 and 8: ReadDockOption accepts no other count.
    int32_t launchPaths = 1;
    // True unless --dock-any-heading is given; AddDockPaths passes it on to the path builder.
    bool headings = true;
    // Not empty: the latch paths for these families too.
    std::string latchFamilies;
};

// Reads a dock option at argv[i] (moving i past its value): 1 read, 0 not a dock option, -1 a bad
// value (reported).
int ReadDockOption(int argc, char** argv, int& i, DockOptions& options)
{
    if (std::strcmp(argv[i], "--dock") == 0) {
        options.dock = true;
        return 1;
    }
    if (std::strcmp(argv[i], "--dock-any-heading") == 0) {
        options.dock = true;
        options.headings = false;
        return 1;
    }
    // An option that needs a value matches only if another argument follows. As the last word of
    // the command line it falls through to the 0 at the end, and the caller, which does not know
    // it either, prints the usage text.
    if (std::strcmp(argv[i], "--dock-family") == 0 && i + 1 < argc) {
        // `i` is the caller's own loop index, so stepping it here makes the caller skip the value:
        // with the option at 3 and its value at 4, the loop goes on at 5.
        options.families = argv[++i];
        options.dock = true;
        if (options.families.empty()) {
            std::fprintf(stderr, "pmxtool: --dock-family takes a family name or a comma-separated list\n");
            return -1;
        }
        return 1;
    }
    if (std::strcmp(argv[i], "--dock-latch") == 0 && i + 1 < argc) {
        options.latchFamilies = argv[++i];
        options.dock = true;
        // An empty list means "no latch paths" to AddDockPaths, so an empty value has to be
        // refused here; otherwise the request would be dropped without a word.
        if (options.latchFamilies.empty()) {
            std::fprintf(stderr, "pmxtool: --dock-latch takes a family name or a comma-separated list\n");
            return -1;
        }
        return 1;
    }
    // The count is checked as it is read, so `--launch-paths 9` is reported and gives -1 rather
    // than being cut down to 8.
    if (std::strcmp(argv[i], "--launch-paths") == 0 && i + 1 < argc) {
        options.dock = true;
        if (!ParseCount(argv[++i], 1, 8, options.launchPaths)) {
            std::fprintf(stderr, "pmxtool: --launch-paths takes a count from 1 to 8\n");
            return -1;
        }
        return 1;
    }
    // Not an error: the caller goes on to compare the argument with its own options.
    return 0;
}

// Leaves the model as it is unless a dock option was given. Otherwise it gathers all paths in one
// list and appends them to the model's extra chunks as a single dock chunk, so it has to run after
// the model is built and before it is written. `half` holds the half extents that the paths are
// laid out around.
void AddDockPaths(PMXWrite::Model& model, const vector3& half, const DockOptions& options)
{
    if (!options.dock)
        return;
    std::vector<PMXWrite::DockPath> paths =
        PMXWrite::SampleDockPaths(half, options.families, options.launchPaths, options.headings);
    // The latch paths join the same list before the chunk is made, so that the one chunk holds
    // both kinds.
    if (!options.latchFamilies.empty())
        for (PMXWrite::DockPath& path : PMXWrite::SampleLatchPaths(half, options.latchFamilies))
            paths.push_back(std::move(path));
    model.extras.push_back(PMXWrite::DockChunk(paths));
}

// Collects all options first and builds the model afterwards, so their order on the command line
// makes no difference and a repeated option takes its last value. A bad value ends with 2 before
// the output file is touched.
int Box(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    // Half extents, so without --half the box is 20 units along each axis.
    vector3 half(10.0f, 10.0f, 10.0f);
    bool pools = false;
    bool pack = false;
    bool scar = false;
    bool rock = false;
    DockOptions dock;
    // 0 stands for no --latch; the option itself takes 1 to 20, so 0 cannot come from the command
    // line.
    int32_t latches = 0;
    for (int i = 3; i < argc; ++i) {
        // The dock options are tried first. Any result but 0 means the argument was one of them,
        // with its value already skipped; a negative one has printed its own message, so the usage
        // text is not added to it.
        if (const int read = ReadDockOption(argc, argv, i, dock); read != 0) {
            if (read < 0)
                return 2;
        } else if (std::strcmp(argv[i], "--latch") == 0 && i + 1 < argc) {
            if (!ParseCount(argv[++i], 1, 20, latches)) {
                std::fprintf(stderr, "pmxtool: --latch takes a count from 1 to 20\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--half") == 0 && i + 3 < argc) {
            // The three values are read at fixed offsets and `i` moves past them afterwards. With
            // --half at 3 they stand at 4, 5 and 6, so argc must be at least 7, which the i + 3 <
            // argc test makes sure of.
            if (!ParseFloat(argv[i + 1], half.x) || !ParseFloat(argv[i + 2], half.y) || !ParseFloat(argv[i + 3], half.z)) {
                std::fprintf(stderr, "pmxtool: --half takes three numbers\n");
                return 2;
            }
            i += 3;
        } else if (std::strcmp(argv[i], "--pools") == 0) {
            pools = true;
        } else if (std::strcmp(argv[i], "--pack") == 0) {
            // Packing is applied to the data pools, so --pack turns them on too and works without
            // --pools.
            pools = true;
            pack = true;
        } else if (std::strcmp(argv[i], "--scar") == 0) {
            scar = true;
        } else if (std::strcmp(argv[i], "--rock") == 0) {
            rock = true;
        } else {
            return Usage();
        }
    }
    std::string error;
    // Both builders take the same arguments and give the same type, so the latch joints, dock
    // paths and packing below apply to a rock as they do to a box.
    PMXWrite::Model model = rock ? PMXWrite::RockModel(half, pools, scar) : PMXWrite::BoxModel(half, pools, scar);
    model.pack = pack;
    // Appended behind the joints the builder made, which keep their positions in the list.
    for (const PMXWrite::Joint& joint : PMXWrite::LatchJoints(half, latches))
        model.joints.push_back(joint);
    AddDockPaths(model, half, dock);
    if (!PMXWrite::WriteModelFile(model, argv[2], &error)) {
        std::fprintf(stderr, "pmxtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Builds the billboard from its half size alone; the square is 2 units a side by default.
int Cloud(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    float half = 1.0f;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--half") == 0 && i + 1 < argc) {
            // Written as "not greater than zero" instead of "at most zero" because ParseFloat lets
            // "nan" through, and every comparison with a NaN is false: this form refuses it, the
            // other would accept it.
            if (!ParseFloat(argv[i + 1], half) || !(half > 0.0f)) {
                std::fprintf(stderr, "pmxtool: --half takes a positive number\n");
                return 2;
            }
            ++i;
        } else {
            return Usage();
        }
    }
    std::string error;
    if (!PMXWrite::WriteModelFile(PMXWrite::CloudModel(half), argv[2], &error)) {
        std::fprintf(stderr, "pmxtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Works like the box command, but the pool and packing choices go into the builder here instead of
// being set on the finished model. Dock paths and engines are added to the model afterwards, both
// from the same length as the hull.
int Ship(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    float length = 100.0f;
    std::string surface = "ship";
    // Kept as text and compared exactly, case included, so "dxt1" is refused while "DXT1" passes.
    std::string format = "8888";
    bool pools = false;
    bool pack = false;
    bool radar = false;
    bool scar = false;
    bool gun = false;
    bool navLights = false;
    DockOptions dock;
    bool engines = false;
    for (int i = 3; i < argc; ++i) {
        if (const int read = ReadDockOption(argc, argv, i, dock); read != 0) {
            if (read < 0)
                return 2;
        } else if (std::strcmp(argv[i], "--navlights") == 0) {
            navLights = true;
        } else if (std::strcmp(argv[i], "--engines") == 0) {
            engines = true;
        } else if (std::strcmp(argv[i], "--radar") == 0) {
            radar = true;
        } else if (std::strcmp(argv[i], "--scar") == 0) {
            scar = true;
        } else if (std::strcmp(argv[i], "--gun") == 0) {
            gun = true;
        } else if (std::strcmp(argv[i], "--length") == 0 && i + 1 < argc) {
            // The negated comparison refuses a NaN together with zero and negative lengths.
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
    PMXWrite::Model model = PMXWrite::ShipModel(length, surface, format, pools, pack, radar, scar, gun, navLights);
    // The half extents come from the same length as the model, so the paths grow and shrink with
    // the hull.
    AddDockPaths(model, PMXWrite::ShipHalfExtents(length), dock);
    // Changes the finished model in place, so it has to stand between ShipModel and
    // WriteModelFile.
    if (engines)
        PMXWrite::AddEngines(model, length);
    if (!PMXWrite::WriteModelFile(model, argv[2], &error)) {
        std::fprintf(stderr, "pmxtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Reads all bytes of a file into `file`, replacing what it held. An empty file is a success with
// an empty vector, so a caller for whom that matters has to look for it, as Dump does. After false
// the contents of `file` mean nothing.
bool ReadWhole(const char* path, std::vector<uint8_t>& file)
{
    // A folder opens as a stream too; its reading fails (the stream buffer throws).
    std::ifstream in(path, std::ios::binary);
    // Remembers whether the file opened, since the reading below goes round the stream and
    // straight to its buffer.
    bool read = static_cast<bool>(in);
    try {
        if (read)
            file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        // An exception from the buffer becomes an ordinary failure here; neither caller has a
        // handler of its own.
        read = false;
    }
    return read && !in.bad();
}

// The output is the unpacked size in four bytes followed by the packed stream, so a reader knows
// how much room to set aside before it unpacks. It takes exactly two paths and no options.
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
    // Lowest byte first, whatever the byte order of the machine: 1000 bytes are 0x3E8 and give E8
    // 03 00 00. The field has 32 bits, so the input has to be smaller than 4 GiB.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(file.size() >> (8 * i)));
    const std::vector<uint8_t> packed = PMXWrite::PackStream(file);
    out.insert(out.end(), packed.begin(), packed.end());
    std::ofstream to(argv[3], std::ios::binary);
    // Writing to a stream that did not open does nothing and leaves it failed, so this one test
    // covers a bad path as well as a failed write.
    if (!to.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
        std::fprintf(stderr, "pmxtool: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

// Prints the tree to stdout and the verdict to stderr, so the tree can be redirected on its own. A
// damaged file ends with 1, which lets a script use the command as a check.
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
    // Printed before `whole` is looked at, so a damaged file still shows what could be read of it;
    // the message below points back to this output. fputs takes the text as it is, where printf
    // would act on a percent sign in a chunk's name.
    std::fputs(PMXWrite::DumpChunkTree(file, &whole).c_str(), stdout);
    if (!whole) {
        std::fprintf(stderr, "pmxtool: %s is not a whole model file (%s)\n", argv[2],
                     file.empty() ? "it is empty" : "its chunks are damaged, see above");
        return 1;
    }
    return 0;
}

}  // namespace

// Does not check the kind or the size itself: SpotTarga answers a request it refuses with an empty
// vector, and that is reported as a bad option. A new kind therefore needs no change to the
// parsing here, just to the message and the usage text.
int Spot(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string kind = "glow";
    uint32_t size = 64;
    // No test is made of how much of the --size text was a number; text without leading digits
    // reads as 0 and goes on to SpotTarga like any other size.
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc)
            kind = argv[++i];
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            size = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else
            return Usage();
    }
    const std::vector<uint8_t> file = PMXWrite::SpotTarga(kind, size);
    // Tested before the output is opened, because opening it empties a file that is already there:
    // a mistyped kind must not cost the user the old texture.
    if (file.empty()) {
        std::fprintf(stderr, "pmxtool: --kind is glow, ring, burn, burn_glow, burn_spec, burn_norm, dashmask, scorch, trailref, trailhue, sheet or badge, --size at least 2\n");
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

// Builds a mesh animation file from one curve and one animation. The joint's name goes into both,
// as the start of the curve's name and as the joint the animation lists, so the two have to stay
// the same.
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
            // The period divides the turn below, so zero has to be refused here; the negated test
            // refuses a NaN as well.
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
    // Radians a second: with the period of 8 s, 6.2831853 / 8 is about 0.785. Both keys carry this
    // slope on each side, so the speed does not jump where one period runs into the next.
    const float slope = turn / period;
    // Two keys, angle 0 at time 0 and a full turn at `period`. For "Radar" and 8 s the curve is
    // "Radar_rotateY" from (0, 0) to (8, 6.2831853); repeated with its offset it stands at about
    // 9.42 after 12 s, one turn and a half, instead of starting again from 0.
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

namespace {

// Replaces the file at `path` with these bytes and reports a failure itself, so callers just turn
// the result into an exit status and print nothing more. It does not create missing folders.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed opening leaves the stream failed through the write, so one test after it is enough
    // for both.
    if (!out)
        std::fprintf(stderr, "pmxtool: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

// Goes through the binary writer, so line ends stay a single "\n" on Windows too.
bool WriteText(const std::string& path, const std::string& text)
{
    return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

// Writes the whole set of a level's sky files under one base name into a folder that must already
// exist. The files are written one after another and the first failure skips the rest; those
// already written stay. The names and numbers that several files share are described where they
// are set.
int Sky(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string name = "Demo", star = "glow.tga", flare = "sun";
    // Pixels along one side of a cube face.
    uint32_t faceSize = 64;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            name = argv[++i];
        else if (std::strcmp(argv[i], "--star") == 0 && i + 1 < argc)
            star = argv[++i];
        else if (std::strcmp(argv[i], "--flare") == 0 && i + 1 < argc)
            flare = argv[++i];
        else if (std::strcmp(argv[i], "--face-size") == 0 && i + 1 < argc)
            faceSize = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else
            return Usage();
    }
    // Text that is no number reads as 0 and is caught here, and "-1" becomes a huge unsigned value
    // that is caught too. At the upper limit one face has 4096 x 4096 x 4 bytes, 64 MiB of pixels,
    // built in memory before it is written.
    if (faceSize < 1 || faceSize > 4096) {
        std::fprintf(stderr, "pmxtool: --face-size is 1 to 4096\n");
        return 2;
    }
    // The folder "out" and the name "Demo" give "out/Demo", from which "out/Demo.pmx",
    // "out/Demo_light.pmx", "out/Demo_posX.dds" and the others are made.
    const std::string base = std::string(argv[2]) + "/" + name;
    // Asked for once and put into the Lua texts as the same string for the flare, the sun and the
    // bloom node, so that these three cannot point in different directions.
    const vector3 sun = PMXWrite::DemoSunDirection();
    char sunBuffer[96];
    // Three components of a unit vector take at most 7 characters each ("-1.0000"), 29 with the
    // braces and commas, so 96 is ample. The program sets no locale, so the decimal point is a
    // dot, as Lua needs it.
    std::snprintf(sunBuffer, sizeof sunBuffer, "{ %.4f, %.4f, %.4f }", double(sun.x), double(sun.y), double(sun.z));
    const std::string sunText = sunBuffer;
    // Each later step starts with `ok &&`, so after a failure nothing more is written and just the
    // first error is printed.
    bool ok = WriteBytes(base + ".pmx", PMXWrite::WriteSky(PMXWrite::DemoSky(star)));
    ok = ok && WriteBytes(base + "_light.pmx", PMXWrite::WriteSkyLights(PMXWrite::DemoSkyLights()));
    // The order has to match the face numbers of SkyFace: 0 is +X and 5 is -Z, so face 3 goes to
    // "Demo_negY.dds". Swapping two names would put the wrong picture on a side of the cube.
    const char* faces[] = {"posX", "negX", "posY", "negY", "posZ", "negZ"};
    // `ok` is part of the loop's condition, so no face is built after a failed one.
    for (int f = 0; f < 6 && ok; ++f)
        ok = WriteBytes(base + "_" + faces[f] + ".dds", PMXWrite::SkyFace(f, faceSize));
    // The veil turns once in four minutes.
    const float turn = 6.2831853f, period = 240.0f, slope = turn / period;
    // The slope is 6.2831853 / 240, about 0.026 radians a second, or 1.5 degrees. The curve is
    // built as in Spin, but for the dust veil's joint "POST_Dust" in the sky file; renaming that
    // joint means changing both places where it is named here.
    MadFile::Curve curve{"POST_Dust_rotateY", {{0.0f, 0.0f, 1.0f, slope, 1.0f, slope}, {period, turn, 1.0f, slope, 1.0f, slope}}, 3, 3};
    MadFile::File mad;
    mad.curves = {curve};
    // "Drift" is the name that the `anims` table of the "_extra.lua" file asks for below; the two
    // have to be changed together.
    mad.animations = {{"Drift", 0.0f, 1.0e6f, 0.0f, 1.0e6f, {{"POST_Dust", {0}}}}};
    ok = ok && WriteBytes(base + ".mad", MadFile::Write(mad));
    // Adjacent literals join before any + is applied, so just the flare's name and the sun's
    // direction are put in at run time.
    ok = ok && WriteText(base + ".lua",
                         "-- The sky's lens flares: the sun's, at infinity in the sun's direction.\n"
                         "lensflares = {\n"
                         "    { name = \"" + flare + "\", position = " + sunText + ", infinite = 1 },\n"
                         "}\n");
    // The direction goes in twice, for the sun and for the bloom node. The animation is named at
    // the end, which ties this file to the ".mad" file written above.
    ok = ok && WriteText(base + "_extra.lua",
                         "-- The sky's switches, sun, post-processing values, passes and animation.\n"
                         "draw_pre = 1\n"
                         "draw_post = 1\n"
                         "env = { refl_scale = 1, back_exps = { 1, 1, 1, 1 }, ship_exps = { 1, 1, 1, 1 } }\n"
                         "sun = { position = " + sunText + ", rayBoost = 1.2, rayDensity = 0.5,\n"
                         "        rayExposure = 0.8, rayFalloff = 0.3 }\n"
                         "post_offset = { global_scale = { 0, 0, 0 }, delta_scale = { 0.05, 0.05, 0.05 },\n"
                         "                delta_radius = 40, delta_curve = 1 }\n"
                         "bloom = {\n"
                         "    lumiMin = { 0.6, 0.6, 0.6 }, inMin = { 1, 1, 1 }, outMin = { 0.4, 0.4, 0.4 },\n"
                         "    lumiMax = { 0.4, 0.4, 0.4 }, inMax = { 1, 1, 1 }, outMax = { 0.8, 0.8, 0.8, 0 },\n"
                         "    nodes = { { direction = " + sunText + ", faceIn = 0.5, faceOut = 1, bloomIn = 0, bloomOut = 1 } },\n"
                         "}\n"
                         "anims = { { Anim_Name = \"Drift\", Anim_Rate = 1, Anim_Loops = -1 } }\n");
    return ok ? 0 : 1;
}

// Leaves the judgement of the shape and the segment count to OverlayMesh, since the smallest count
// depends on the shape: 2 for the grid, 3 for the others.
int Overlay(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    // There is no default shape: without --shape the empty name goes to OverlayMesh like any
    // other.
    std::string shape;
    int segments = 32;
    bool legacy = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shape") == 0 && i + 1 < argc)
            shape = argv[++i];
        else if (std::strcmp(argv[i], "--legacy") == 0)
            legacy = true;
        else if (std::strcmp(argv[i], "--segments") == 0 && i + 1 < argc)
            segments = std::atoi(argv[++i]);
        else
            return Usage();
    }
    std::vector<uint8_t> bytes;
    // Fills `bytes` or refuses the request. The output file is opened after this, so a refused
    // shape leaves an existing file as it was.
    if (!PMXWrite::OverlayMesh(shape, segments, bytes, legacy)) {
        std::fprintf(stderr, "pmxtool: --shape is plane, grid, ring, sphere, foot, square, frame, diamond or triangle, --segments at least 3 (2 for grid)\n");
        return 2;
    }
    return WriteBytes(argv[2], bytes) ? 0 : 1;
}

// A legacy level's starry background (LegacyWriter.h).
int LegacySky(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    // The number of star patches when --patches is not given.
    int patches = 48;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--patches") == 0 && i + 1 < argc)
            patches = std::atoi(argv[++i]);
        else
            return Usage();
    }
    // Also catches text that is no number, which atoi turns into 0.
    if (patches < 1 || patches > 1000)
        return Usage();
    // The background is built and turned into bytes in full before the file is opened.
    return WriteBytes(argv[2], PMXLegacy::WriteBackground(PMXLegacy::DemoBackground(patches))) ? 0 : 1;
}

// Beside a legacy model with markers: the effect events its render model reads and the animation
// states file that makes its type look for them, so the "Normal" state every new object takes
// plays "Normal_OnSet" (a spark on the turning marker at once, a flash at the object a second on).
// The spark ("ship_spark") is of the hull's size: one the size of a larger effect would fill the
// view of a camera framing the ship.
bool WriteLegacyEvents(const std::string& modelPath)
{
    // Cuts the last four characters without looking at them, so the path should end in an
    // extension of three letters: "out/ship.pmx" gives "out/ship". A path of four characters or
    // fewer is kept whole.
    const std::string base = modelPath.size() > 4 ? modelPath.substr(0, modelPath.size() - 4) : modelPath;
    // The part after the last slash or backslash: "out/ship" gives "ship". Without a separator
    // find_last_of gives npos, and npos + 1 wraps round to 0, so the whole text is taken.
    const std::string name = base.substr(base.find_last_of("/\\") + 1);
    // The events find their animation by the name "Normal_OnSet" and their marker by "Beacon", so
    // the spellings have to agree throughout the text and with the marker in the model. The times
    // are strings, 0 and 1, both within the animation's length of 4.
    const std::string events = "-- " + name + "'s effect events: a spark on the beacon as a ship appears.\n"
                               "effects = {\n"
                               "  animations = {\n"
                               "    { name = \"Normal_OnSet\", length = 4, markers = { \"Beacon\" } },\n"
                               "  },\n"
                               "  events = {\n"
                               "    beacon = { { \"anim\", \"Normal_OnSet\" }, { \"animtime\", \"0\" },"
                               " { \"fx\", \"ship_spark\" }, { \"marker\", \"Beacon\" } },\n"
                               "    hull = { { \"anim\", \"Normal_OnSet\" }, { \"animtime\", \"1\" },"
                               " { \"fx\", \"ship_spark\" } },\n"
                               "  },\n"
                               "}\n";
    // Nothing but two comment lines: the file's presence is what matters, not its contents.
    const std::string states = "-- " + name + "'s animation states: no script functions; the effect events of\n"
                               "-- " + name + ".events play as the states are set.\n";
    // The states file is written after the events and not at all if they fail, so it does not
    // point to events that are not there.
    return WriteBytes(base + ".events", std::vector<uint8_t>(events.begin(), events.end())) &&
           WriteBytes(base + ".madState", std::vector<uint8_t>(states.begin(), states.end()));
}

// The legacy edition's two-joint fixture model (LegacyWriter.h).
int Legacy(int argc, char** argv)
{
    // Each flag stands for one step of building the model further down. Which of them go together
    // is tested once, after the loop, when the whole command line is known.
    bool mounts = false, latches = false, cloud = false, rock = false, markers = false, engines = false, events = false,
         hullMesh = false;
    // 0 for none. It is read with atoi, so its range is tested after the loop and not where it is
    // read.
    int spaces = 0;
    // Empty for no dock paths. The value of --dock may be neither empty nor start with a dash, so
    // `--dock --engines` ends in the usage text instead of taking "--engines" for a family.
    std::string dockFamilies;
    // -1 means "not given" for the grid and the layout, because 0 is a real choice for both: a
    // scar mesh without a grid, and the plain light chunk. --nozzles starts at 1, so 0 can mean
    // "none" there.
    int32_t scarGrid = -1, navLayout = -1, nozzles = 0;
    // 0 means "not given"; the option takes just values above it.
    float dockQueue = 0.0f;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mounts") == 0)
            mounts = true;
        else if (std::strcmp(argv[i], "--cloud") == 0)
            cloud = true;
        else if (std::strcmp(argv[i], "--rock") == 0)
            rock = true;
        else if (std::strcmp(argv[i], "--latches") == 0)
            latches = true;
        else if (std::strcmp(argv[i], "--markers") == 0)
            markers = true;
        else if (std::strcmp(argv[i], "--engines") == 0)
            engines = true;
        else if (std::strcmp(argv[i], "--events") == 0)
            events = true;
        else if (std::strcmp(argv[i], "--hull-mesh") == 0)
            hullMesh = true;
        else if (std::strcmp(argv[i], "--resource-latches") == 0 && i + 1 < argc)
            spaces = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--dock") == 0 && i + 1 < argc && argv[i + 1][0] != '\0' && argv[i + 1][0] != '-')
            dockFamilies = argv[++i];
        else if (std::strcmp(argv[i], "--dock-queue") == 0 && i + 1 < argc) {
            char* end = nullptr;
            dockQueue = std::strtof(argv[++i], &end);
            // `i` has already moved, so argv[i] is the value itself and an equal `end` means
            // nothing was read. Asking for the wanted range and negating it refuses NaN as well as
            // numbers outside it; infinity fails the upper limit.
            if (end == argv[i] || *end != '\0' || !(dockQueue > 0.0f && dockQueue <= 10000.0f))
                return Usage();
        } else if (std::strcmp(argv[i], "--navlights") == 0 && i + 1 < argc) {
            if (!ParseCount(argv[++i], 0, 3, navLayout))
                return Usage();
        } else if (std::strcmp(argv[i], "--scar") == 0 && i + 1 < argc) {
            if (!ParseCount(argv[++i], 0, 16, scarGrid))
                return Usage();
        } else if (std::strcmp(argv[i], "--nozzles") == 0 && i + 1 < argc) {
            if (!ParseCount(argv[++i], 1, 4, nozzles))
                return Usage();
        } else
            return Usage();
    }
    // A cloud takes none of the model options. --events and --dock-queue are missing from its list
    // because they are caught elsewhere: the first needs --markers and the second --dock, both of
    // which a cloud refuses. The rock and the mounts are two different base models, so they
    // exclude each other.
    if (spaces < 0 || spaces > 4 ||
        (cloud && (mounts || latches || rock || markers || engines || hullMesh || spaces > 0 || scarGrid >= 0 || navLayout >= 0 ||
                   nozzles > 0 || !dockFamilies.empty())) ||
        (rock && mounts) || (events && !markers) || (dockQueue > 0.0f && dockFamilies.empty()))
        return Usage();
    // The cloud is a finished model, so it is written here and takes none of the steps below.
    if (cloud)
        return WriteBytes(argv[2], PMXLegacy::WriteModel(PMXLegacy::CloudModel())) ? 0 : 1;
    // Picks the base model. Rock and mounts cannot both be set any more, so their order in this
    // choice does not matter.
    PMXLegacy::Model model = mounts ? PMXLegacy::MountingModel() : rock ? PMXLegacy::RockModel() : PMXLegacy::CollidingTwoJointModel();
    // From here on each step takes the model built so far and gives back an extended one. The
    // sequence is set by this code, so the order of the options on the command line does not
    // change the file.
    if (hullMesh)
        model = PMXLegacy::WithHullCollision(model);
    if (latches)
        model = PMXLegacy::WithLatchPoints(model);
    if (spaces > 0)
        model = PMXLegacy::WithResourcingSpaces(model, spaces);
    // Tests for 0 or more, not for more than 0, since `--scar 0` asks for the mesh without a grid.
    // The test also keeps the -1 away from the unsigned cast.
    if (scarGrid >= 0)
        model = PMXLegacy::WithScarMesh(model, uint32_t(scarGrid));
    // The same with the lights: layout 0 is a layout, not an absence.
    if (navLayout >= 0)
        model = PMXLegacy::WithNavLights(model, uint32_t(navLayout));
    if (nozzles > 0)
        model = PMXLegacy::WithEngineNozzles(model, nozzles);
    if (markers)
        model = PMXLegacy::WithMarkers(model);
    if (engines)
        model = PMXLegacy::WithEngines(model);
    // Without --dock-queue the distance passed on is 0.
    if (!dockFamilies.empty())
        model = PMXLegacy::WithDockPaths(model, dockFamilies, dockQueue);
    // The model comes first: if it cannot be written, no events or states files are left beside
    // it.
    if (!WriteBytes(argv[2], PMXLegacy::WriteModel(model)))
        return 1;
    // The conditional operator binds more loosely than ||, so this reads as (no events wanted, or
    // events written) ? 0 : 1.
    return !events || WriteLegacyEvents(argv[2]) ? 0 : 1;
}

// Compares the first argument with the command words exactly, case included, and passes argc and
// argv on unchanged, so the handlers count from the program's name: argv[2] is the path and the
// options start at 3.
int main(int argc, char** argv)
{
    // Makes sure argv[1] exists for the comparisons below; the handlers test for argv[2]
    // themselves.
    if (argc < 2)
        return Usage();
    if (std::strcmp(argv[1], "box") == 0)
        return Box(argc, argv);
    if (std::strcmp(argv[1], "pack") == 0)
        return Pack(argc, argv);
    if (std::strcmp(argv[1], "cloud") == 0)
        return Cloud(argc, argv);
    if (std::strcmp(argv[1], "ship") == 0)
        return Ship(argc, argv);
    if (std::strcmp(argv[1], "spot") == 0)
        return Spot(argc, argv);
    if (std::strcmp(argv[1], "spin") == 0)
        return Spin(argc, argv);
    if (std::strcmp(argv[1], "dump") == 0)
        return Dump(argc, argv);
    if (std::strcmp(argv[1], "sky") == 0)
        return Sky(argc, argv);
    if (std::strcmp(argv[1], "overlay") == 0)
        return Overlay(argc, argv);
    if (std::strcmp(argv[1], "--legacy") == 0)
        return Legacy(argc, argv);
    // strcmp compares whole words, so "--legacy-sky" is not taken by the "--legacy" test above it
    // and the two can stand in either order.
    if (std::strcmp(argv[1], "--legacy-sky") == 0)
        return LegacySky(argc, argv);
    // An unknown command is treated like a missing one: the usage text and status 2.
    return Usage();
}
