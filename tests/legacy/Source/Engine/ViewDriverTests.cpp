// The legacy view driver on a level written here: frames at fixed ticks (the field's objects drawn
// through their own mesh instances), with the sensors view and with a pause, each a clean frame (no
// OpenGL error, the state the frame started in at its end) against its reference picture; the first
// frame drawn alike the paused one after it; the orders drawn over the world (the move disc in its
// three shapes with feet and readout, order lines at three ages, a dot field) against theirs; a scene
// of effects at fixed times against theirs, and one of beams and trails; hyperspace gates with
// their outlines and a hyperspace plane over its atlas, ships shadowing themselves, and lens flares
// with one hidden by a ship,
// against theirs, the sensors view's blobs with their equators and its head-up display with the clouds' outlines against theirs, and ships' engine
// trails as ribbons and lines, and stopped ones fading as orphans, against theirs, trail scars with
// their dashes against theirs; a ship ordered to jump, cut by its hyperspace window's plane (and
// whole with the plane switched off), fighters launched through a dock path cut by its door (and
// through the hull with the path not cutting), against theirs; the universe's digests alike whether the driver draws or not,
// orders, effects, beams, gates, flares, sensors blobs, the head-up display, navigation lights, trails or trail scars or
// not, and from its -O0 twin; the shipped skirmish from afar and near with shadows against its
// references, played alike drawn or not and at -O0; a missing or broken level refused with its name.
#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

// A field of rock, scrap, grit, clouds, dust and a nebula between two fleets: every group the
// frame draws.
const char* const kFixtureLevel = R"(-- The view driver's field.
levelDesc = "View field"
maxPlayers = 2

player = {}
player[0] = { id = 0, name = "Red", resources = 1000, raceID = Race_Aldessan }
player[1] = { id = 1, name = "Blue", resources = 1000, raceID = Race_Morth }

function DetermChunk()
    addSquadron("RedFrigate", "Bastion", {-2000, 0, 0}, 0, {0, 90, 0}, 1, 0)
    addSquadron("BlueWing", "Lancer", {2000, 0, 300}, 1, {0, -90, 0}, 0, 0)
    addAsteroid("Rock", {0, 0, 600}, 100, 0, 0, 0, 1)
    addAsteroid("Rock", {400, 100, -500}, 80, 10, 20, 30, 0)
    addSalvage("Scrap", {-500, 0, 0}, 100, 0, 45, 0, 1)
    addDustCloud("Haze", "Haze", {0, 300, 0}, {0.6, 0.5, 0.4, 1}, 0, 700)
    addNebula("Veil", "Veil", {0, -400, 1800}, {0.3, 0.4, 0.7, 1}, 0, 1200)
end

function NonDetermChunk()
    setWorldBoundsInner({0, 0, 0}, {6000, 2000, 6000})
    setWorldBoundsOuter({0, 0, 0}, {8000, 3000, 8000})
    addPebble("Grit", {-900, 100, 300}, 0, 0, 0)
    addPebble("Grit", {700, -60, -200}, 0, 0, 0)
    addCloud("Wisp", "Wisp", {-1200, 1500, 800}, {0.8, 0.8, 0.9, 0.5}, 15, 2000)
    setDustCloudAmbient({0.2, 0.18, 0.15, 1})
    setNebulaAmbient({0.1, 0.12, 0.2, 1})
end
)";

// The effects' stage: the same players and bounds with nothing else in the field, so that the
// effects' frames show the effects alone, whatever the environment objects look like.
const char* const kEffectsLevel = R"(-- The view driver's empty stage.
levelDesc = "Effects stage"
maxPlayers = 2

player = {}
player[0] = { id = 0, name = "Red", resources = 1000, raceID = Race_Aldessan }
player[1] = { id = 1, name = "Blue", resources = 1000, raceID = Race_Morth }

function DetermChunk()
end

function NonDetermChunk()
    setWorldBoundsInner({0, 0, 0}, {6000, 2000, 6000})
    setWorldBoundsOuter({0, 0, 0}, {8000, 3000, 8000})
end
)";

// One ship of the first player on the empty stage: the animated markers' scene hangs its rings
// high above it, so that its frames show the rings alone.
const char* const kMarkedLevel = R"(-- The view driver's marked ship.
levelDesc = "Marked ship"
maxPlayers = 2

player = {}
player[0] = { id = 0, name = "Red", resources = 1000, raceID = Race_Aldessan }
player[1] = { id = 1, name = "Blue", resources = 1000, raceID = Race_Morth }

function DetermChunk()
    addSquadron("RedFrigate", "Bastion", {0, 0, 0}, 0, {0, 90, 0}, 1, 0)
end

function NonDetermChunk()
    setWorldBoundsInner({0, 0, 0}, {6000, 2000, 6000})
    setWorldBoundsOuter({0, 0, 0}, {8000, 6000, 8000})
end
)";

constexpr int kWidth = 256;
constexpr int kHeight = 192;

class LegacyViewDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        QvTest::WriteFile(level(), kFixtureLevel);
        QvTest::WriteFile(stage(), kEffectsLevel);
        // The sky: the demo levels' patches of stars all round the field (textured star groups and
        // plain point lists by turns), so that some lie in every view.
        const PMXLegacy::Background sky = PMXLegacy::DemoBackground(48);
        const std::vector<uint8_t> bytes = PMXLegacy::WriteBackground(sky);
        QvTest::WriteFile(m_dir / "data/Background/ring/ring.pmx", std::string(bytes.begin(), bytes.end()));
    }
    // The driver's arguments for the level with its sky.
    std::vector<std::string> withSky(std::vector<std::string> args) const
    {
        args.push_back("--data=" + (m_dir / "data"));
        args.push_back("--background=ring");
        return args;
    }
    std::string level() const { return m_dir / "Field.level"; }
    std::string stage() const { return m_dir / "Stage.level"; }
    // The program's arguments are split at spaces: folder names have none.
    std::string out(std::string name) const
    {
        for (char& c : name)
            c = c == ' ' ? '_' : c;
        const std::string folder = m_dir / name;
        QvTest::MakeFolders(folder);
        return folder;
    }
    QvTest::ProcessResult drive(const std::string& program, std::vector<std::string> args) const
    {
        args.insert(args.begin(), program);
        const std::string path = program == "prevel_view_driver_O0" ? VIEW_DRIVER_O0 : VIEW_DRIVER;
        return QvTest::Run(path, args, {{"SDL_VIDEODRIVER", "offscreen"}}, 120);
    }
    static std::vector<std::string> lines(const std::string& output, char kind)
    {
        std::vector<std::string> found;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == kind)
                found.push_back(line);
        return found;
    }

    QvTest::TempDir m_dir;
};

// RGBA rows bottom first, as the kit compares them.
std::vector<uint8_t> LoadFrame(const std::string& path)
{
    std::vector<uint8_t> rgba;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return rgba;
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (frame != nullptr && frame->w == kWidth && frame->h == kHeight) {
        rgba.resize(size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&rgba[size_t(y) * kWidth * 4],
                        static_cast<const uint8_t*>(frame->pixels) + size_t(kHeight - 1 - y) * frame->pitch, kWidth * 4);
    }
    SDL_FreeSurface(frame);
    return rgba;
}

TEST_F(LegacyViewDriver, FramesAtFixedTicksMatchTheirReferences)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        // The pixels of the cloud's, the dust cloud's and the nebula's billboards (soft puffs in
        // their objects' tints, facing the camera) at least: what their mesh instances draw.
        int billboardPixels;
    };
    const Case cases[] = {{"plain", {}, 3000}, {"sensors", {"--sensors"}, 2000}, {"paused", {"--pause=20"}, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = out(c.name);
        std::vector<std::string> args = withSky({level(), folder, "--ticks=40", "--frames=10,30"});
        args.insert(args.end(), c.options.begin(), c.options.end());
        const QvTest::ProcessResult run = drive("prevel_view_driver", args);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_EQ(lines(run.output, 'F').size(), 2u) << run.output;
        for (int tick : {10, 30}) {
            const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png");
            ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4) << tick;
            // The sky's stars are a few pixels, within the comparison's tolerance: they must be there.
            int lit = 0;
            for (size_t p = 0; p < frame.size(); p += 4)
                if (frame[p] > 60 || frame[p + 1] > 60 || frame[p + 2] > 90)
                    ++lit;
            EXPECT_GE(lit, 4) << "no star drawn at tick " << tick;
            // Lit well above the dark sky in a soft tint, no channel near nothing: neither the
            // sky, nor a star's point, nor the rocks' pure blue and yellow.
            int billboard = 0;
            for (size_t p = 0; p < frame.size(); p += 4) {
                const int r = frame[p], g = frame[p + 1], b = frame[p + 2];
                const int high = std::max({r, g, b}), low = std::min({r, g, b});
                if (high > 70 && low > 35 && high - low < 140)
                    ++billboard;
            }
            EXPECT_GE(billboard, c.billboardPixels) << "the billboards missing at tick " << tick;
            const std::string name = std::string("view_") + c.name + "_" + std::to_string(tick);
            EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
        }
    }
}

// Pixels of a frame that are mostly of one colour: the readout's pure red (the attack line's red
// carries some green and blue), green (the disc and its outlines).
struct Tally {
    int readout = 0, green = 0;
};
Tally CountColours(const std::vector<uint8_t>& frame)
{
    Tally tally;
    for (size_t p = 0; p < frame.size(); p += 4) {
        const int r = frame[p], g = frame[p + 1], b = frame[p + 2];
        if (r > 200 && g < 35 && b < 35)
            ++tally.readout;
        if (g > 60 && g > r + 25 && g > b + 10)
            ++tally.green;
    }
    return tally;
}

TEST_F(LegacyViewDriver, OrdersDrawnOverTheWorldMatchTheirReferences)
{
    const std::string folder = out("orders");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", withSky({level(), folder, "--ticks=40", "--frames=10,20,30", "--orders"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 3u) << run.output;
    // The disc, the sphere and the box take the frames in turn.
    const char* const shapes[] = {"disc", "sphere", "box"};
    int shape = 0;
    for (int tick : {10, 20, 30}) {
        SCOPED_TRACE(shapes[shape++]);
        const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png");
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4) << tick;
        const Tally tally = CountColours(frame);
        // The comparison tolerates small marks: the readout's text and the shape must be there.
        EXPECT_GE(tally.readout, 25) << "no readout at tick " << tick;
        EXPECT_GE(tally.green, 800) << "no disc at tick " << tick;
        const std::string name = "view_orders_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
}

// The share of a frame's pixels that differ from the other frame's by more than a little.
double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t changed = 0;
    for (size_t p = 0; p + 3 < a.size() && p + 3 < b.size(); p += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a[p + c]) - int(b[p + c])) > 8) {
                ++changed;
                break;
            }
    return a.empty() ? 0.0 : double(changed) / double(a.size() / 4);
}

TEST_F(LegacyViewDriver, EffectsDrawnAtFixedTimesMatchTheirReferences)
{
    // Billboard rings of each blending (a multiplying one over a bright one), a multiplying mesh
    // ring, a far ring drawn as a point, a sort-ordered pair, a spray of rings and a combo.
    const std::string folder = out("effects");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", {stage(), folder, "--ticks=30", "--frames=5,15,30", "--effects"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 3u) << run.output;
    std::vector<std::vector<uint8_t>> frames;
    for (int tick : {5, 15, 30}) {
        SCOPED_TRACE(tick);
        frames.push_back(LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png"));
        ASSERT_EQ(frames.back().size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_effects_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frames.back(), kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
    // The camera holds still: what changes is the spray's particles and the spinning mesh.
    EXPECT_GT(Changed(frames[0], frames[2]), 0.001) << "the effects did not move on";
    EXPECT_LT(Changed(frames[0], frames[2]), 0.2) << "the still rings changed";
}

TEST_F(LegacyViewDriver, GatesWithTheirOutlinesAndAPlaneOverItsAtlasMatchTheirReferences)
{
    // A gate with a textured outline and one with a plain outline in its edge colour, and below
    // them the hyperspace plane's softened copies of one cell of a 4 x 4 atlas.
    const std::string folder = out("gates");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", {stage(), folder, "--ticks=30", "--frames=5,15,30", "--gates"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 3u) << run.output;
    for (int tick : {5, 15, 30}) {
        SCOPED_TRACE(tick);
        const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png");
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_gates_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
}

TEST_F(LegacyViewDriver, FlaresWithOneHiddenByAShipMatchTheirReferences)
{
    // A far sun in the open, a far sun straight behind the first fleet's ship and a placed beacon:
    // the ship hides its sun in every frame, the others show.
    const std::string folder = out("flares");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", withSky({level(), folder, "--ticks=30", "--frames=10,20,30", "--flares"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> shown = lines(run.output, 'L');
    EXPECT_EQ(shown, (std::vector<std::string>{"L 10 1 0 1", "L 20 1 0 1", "L 30 1 0 1"})) << run.output;
    for (int tick : {10, 20, 30}) {
        SCOPED_TRACE(tick);
        const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png");
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_flares_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
}

TEST_F(LegacyViewDriver, BeamsAndTrailsDrawnAtFixedTimesMatchTheirReferences)
{
    // A bent ribbon beam, a far beam drawn as a line, a trail lying along its mover's side and a
    // camera-facing trail that turns back; every tick is drawn so that the trails gather their
    // segments, three are compared.
    const std::string folder = out("beams");
    std::string every;
    for (int tick = 1; tick <= 30; ++tick)
        every += (tick > 1 ? "," : "") + std::to_string(tick);
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", {stage(), folder, "--ticks=30", "--frames=" + every, "--beams"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 30u) << run.output;
    std::vector<std::vector<uint8_t>> frames;
    for (int tick : {10, 20, 30}) {
        SCOPED_TRACE(tick);
        frames.push_back(LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png"));
        ASSERT_EQ(frames.back().size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_beams_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frames.back(), kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
    // The beams hold still; the trails move on and the ribbon's noise jitters.
    EXPECT_GT(Changed(frames[0], frames[2]), 0.005) << "the trails did not move on";
    EXPECT_LT(Changed(frames[0], frames[2]), 0.3) << "the still beams changed";
}

TEST_F(LegacyViewDriver, EngineTrailsAsRibbonsLinesAndFadingOrphansMatchTheirReferences)
{
    // The first ship's nozzles leave wide ribbons, the second's thin lines that stop at tick 20:
    // at 15 both run, at 25 the lines fade as orphans, at 40 they are gone. Every tick is drawn so
    // that the trails sample each step.
    const std::string folder = out("trails");
    std::string every;
    for (int tick = 1; tick <= 40; ++tick)
        every += (tick > 1 ? "," : "") + std::to_string(tick);
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", withSky({level(), folder, "--ticks=40", "--frames=" + every, "--trails"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 40u) << run.output;
    const std::vector<std::string> trails = lines(run.output, 'E');
    ASSERT_EQ(trails.size(), 40u) << run.output;
    // Running with frames at 15; orphans fading beside the restarted trails at 25; gone by 40.
    for (const auto& [tick, running, orphans] : {std::tuple{15, 1, false}, {25, 1, true}, {40, 1, false}}) {
        SCOPED_TRACE(tick);
        int t = 0, systems = 0;
        unsigned frames = 0, left = 0;
        ASSERT_EQ(std::sscanf(trails[size_t(tick - 1)].c_str(), "E %d %d %u %u", &t, &systems, &frames, &left), 4);
        EXPECT_EQ(systems, running);
        EXPECT_GT(frames, 0u);
        EXPECT_EQ(left > 0, orphans);
    }
    std::vector<std::vector<uint8_t>> frames;
    for (int tick : {15, 25, 40}) {
        SCOPED_TRACE(tick);
        frames.push_back(LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png"));
        ASSERT_EQ(frames.back().size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_trails_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frames.back(), kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
    EXPECT_GT(Changed(frames[0], frames[1]), 0.002) << "the trails did not move on";
}

TEST_F(LegacyViewDriver, AShipsOwnTrailsFromItsModelsShapesMatchTheirReferences)
{
    // The second fleet's fighters (the shipped Lancer: two nozzles, each with the eight-point shape
    // of its model's chunk, and the trail its ship script sets) are ordered on at tick 2; by tick
    // 15 they lay trails, by 30 long ones, seen from behind the lead ship. Without the shapes the
    // trails draw nothing. Drawing them never touches the game.
    const std::string folder = out("cruise");
    std::string every;
    for (int tick = 1; tick <= 30; ++tick)
        every += (tick > 1 ? "," : "") + std::to_string(tick);
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", withSky({level(), folder, "--ticks=30", "--frames=" + every, "--cruise=2"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> cruise = lines(run.output, 'C');
    ASSERT_EQ(cruise.size(), 30u) << run.output;
    EXPECT_EQ(cruise[29], "C 30 3 2 8") << "the whole wing under way";
    const QvTest::ProcessResult quiet =
        drive("prevel_view_driver", withSky({level(), out("cruise not drawn"), "--ticks=30", "--cruise=2", "--no-draw"}));
    ASSERT_EQ(quiet.exitCode, 0) << quiet.errors;
    EXPECT_EQ(lines(run.output, 'T'), lines(quiet.output, 'T')) << "the trails never touch the game";
    const QvTest::ProcessResult slow = drive(
        "prevel_view_driver_O0", withSky({level(), out("cruise at O0"), "--ticks=30", "--frames=" + every, "--cruise=2"}));
    ASSERT_EQ(slow.exitCode, 0) << slow.errors;
    EXPECT_EQ(lines(slow.output, 'T'), lines(quiet.output, 'T')) << "nor does the build";
    std::vector<std::vector<uint8_t>> frames;
    for (int tick : {1, 15, 30}) {
        SCOPED_TRACE(tick);
        frames.push_back(LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png"));
        ASSERT_EQ(frames.back().size(), size_t(kWidth) * kHeight * 4);
        if (tick == 1)
            continue;
        const std::string name = "view_cruise_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frames.back(), kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
    // The camera follows the ship: what changes behind it is its trails.
    EXPECT_GT(Changed(frames[0], frames[2]), 0.005) << "no trails";
    EXPECT_GT(Changed(frames[1], frames[2]), 0.002) << "the trails did not grow";
}

TEST_F(LegacyViewDriver, EngineBurnsAndGlowsNearAndFarMatchTheirReferences)
{
    // The first ship burns and glows at full thrust: near, its sparks, flare and the glow's four
    // blurred copies; far, beyond the sparks' reach and the blur, the flare and one glow.
    const std::string folder = out("burns");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", withSky({level(), folder, "--ticks=12", "--frames=6,12", "--burns"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 2u) << run.output;
    EXPECT_EQ(lines(run.output, 'G'), (std::vector<std::string>{"G 0 1", "G 1 1"})) << "the burns' joint is there";
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& [tick, name] : {std::pair{6, "view_burns_near"}, {12, "view_burns_far"}}) {
        SCOPED_TRACE(name);
        frames.push_back(LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png"));
        ASSERT_EQ(frames.back().size(), size_t(kWidth) * kHeight * 4);
        EXPECT_EQ(RglKit::CompareWithReference(frames.back(), kWidth, kHeight, VIEW_REFERENCES, name), "");
    }
}

// The mean colour of the 5 x 5 pixels around (x, y), RGBA rows bottom first.
std::vector<double> MeanAround(const std::vector<uint8_t>& rgba, int x, int y)
{
    std::vector<double> mean(3, 0.0);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            for (int c = 0; c < 3; ++c)
                mean[size_t(c)] += rgba[(size_t(y + dy) * kWidth + size_t(x + dx)) * 4 + size_t(c)] / 25.0;
    return mean;
}

TEST_F(LegacyViewDriver, TrailScarsWithDashesMatchTheirReference)
{
    // One weapon's trail bending away from its line and another's straight one, laid on the
    // driver's plate before the first tick and drawn by the game frame's scar step.
    const std::string folder = out("scars");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", {stage(), folder, "--ticks=10", "--frames=5,10", "--scars"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> scars = lines(run.output, 'S');
    ASSERT_EQ(scars.size(), 1u) << run.output;
    unsigned objects = 0, dots = 0, dashes = 0;
    ASSERT_EQ(std::sscanf(scars[0].c_str(), "S %u %u %u", &objects, &dots, &dashes), 3);
    EXPECT_EQ(objects, 2u) << "one trail per weapon";
    EXPECT_GE(dashes, 3u);
    EXPECT_EQ(dots, dashes + objects) << "a start dot, then a dot after every dash";
    std::vector<std::vector<uint8_t>> frames;
    for (int tick : {5, 10}) {
        frames.push_back(LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png"));
        ASSERT_EQ(frames.back().size(), size_t(kWidth) * kHeight * 4);
    }
    EXPECT_EQ(RglKit::CompareWithReference(frames[0], kWidth, kHeight, VIEW_REFERENCES, "view_scars_5"), "");
    EXPECT_LT(Changed(frames[0], frames[1]), 0.001) << "scars hold still";
}

TEST_F(LegacyViewDriver, EffectsOnAnimatedMarkersFollowThemAndMatchTheirReferences)
{
    // The ship's render model's animation starts a ring on a marker that sweeps across the view,
    // rising and falling, and another on a marker that holds still; the ship lies below the view.
    QvTest::WriteFile(m_dir / "Marked.level", kMarkedLevel);
    const std::string folder = out("markers");
    const QvTest::ProcessResult run = drive(
        "prevel_view_driver", {m_dir / "Marked.level", folder, "--ticks=50", "--frames=10,30,50", "--markers"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 3u) << run.output;
    // The sweeping ring's place in the ship's frame: the marker's curves at 1, 3 and 5 seconds,
    // the ship fully seen and both rings following.
    EXPECT_EQ(lines(run.output, 'M'),
              (std::vector<std::string>{"M 10 1 2 0 3181 -1022", "M 30 1 2 0 3700 0", "M 50 1 2 0 3181 1022"}));
    std::vector<std::vector<uint8_t>> frames;
    for (int tick : {10, 30, 50}) {
        SCOPED_TRACE(tick);
        frames.push_back(LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png"));
        ASSERT_EQ(frames.back().size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_markers_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frames.back(), kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
    EXPECT_GT(Changed(frames[0], frames[1]), 0.01) << "the sweeping ring did not move";
    EXPECT_GT(Changed(frames[1], frames[2]), 0.01) << "the sweeping ring did not move";
}

// The shipped duel's ship types carry effect events and animation states: every ship the level
// makes takes the "Normal" state, and the effect event its type's data has for it plays on the
// ship's visual once the game is drawn.
TEST_F(LegacyViewDriver, TheDemoDuelsShipsPlayTheirTypesEffectEvents)
{
    const std::string folder = out("duel events");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", {DEMO_DUEL_LEVEL, folder, "--ticks=12", "--frames=2,12"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> shown = lines(run.output, 'V');
    ASSERT_EQ(shown.size(), 2u) << run.output;
    for (const std::string& line : shown) {
        SCOPED_TRACE(line);
        int tick = 0, ships = 0, playing = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "V %d %d %d", &tick, &ships, &playing), 3);
        EXPECT_GE(ships, 3) << "the duel's frigates and fighters";
        EXPECT_EQ(playing, ships) << "a ship's state started no effect event";
    }
}

TEST_F(LegacyViewDriver, ASphereLitByTheSceneAndLightEffectsMatchesItsReference)
{
    // The key lights from above, the ambient, a red light effect at the sphere's left and a blue
    // one at its right; the sphere is drawn with the lights chosen for its centre.
    const std::string folder = out("lights");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", {stage(), folder, "--ticks=10", "--frames=5,10", "--lights"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 2u) << run.output;
    EXPECT_EQ(lines(run.output, 'L'), (std::vector<std::string>{"L 5", "L 5"}))
        << "both key lights, both effects' point lights and the ambient each frame";
    for (int tick : {5, 10}) {
        SCOPED_TRACE(tick);
        const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png");
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_lights_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
        // The effects' lights tint the sides they face; the key light leaves the top brighter than
        // the bottom.
        const std::vector<double> left = MeanAround(frame, 104, 96);
        const std::vector<double> right = MeanAround(frame, 152, 96);
        EXPECT_GT(left[0], left[2] + 30.0) << "the red effect's side";
        EXPECT_GT(right[2], right[0] + 30.0) << "the blue effect's side";
        const std::vector<double> top = MeanAround(frame, 128, 118);
        const std::vector<double> bottom = MeanAround(frame, 128, 74);
        EXPECT_GT(top[1], bottom[1] + 20.0) << "the key light from above";
    }
}

TEST_F(LegacyViewDriver, SensorsBlobsWithTheirEquatorsMatchTheirReferences)
{
    // The first fleet's frigate, the second's wing (an enemy blob, drawn by its kind's template
    // only when it has one) and the field's rocks and scrap in two resource blobs; the friendly
    // and resource blobs cut the world plane in their equators.
    const std::string folder = out("blobs");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", withSky({level(), folder, "--ticks=30", "--frames=10,30", "--blobs"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 2u) << run.output;
    EXPECT_EQ(lines(run.output, 'B'), (std::vector<std::string>{"B 10 5 4", "B 30 5 4"})) << run.output;
    for (int tick : {10, 30}) {
        SCOPED_TRACE(tick);
        const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png");
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_blobs_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
}

TEST_F(LegacyViewDriver, SensorsHeadUpDisplayWithCloudOutlinesMatchesItsReferences)
{
    // The data's world plane drawn over the field in the sensors view at the world's size, and the
    // outlines of the field's dust cloud and nebula, both cut by the plane at 0 and the one at 500:
    // one arc of each cloud on each plane. The camera is below the plane: the plane's underside
    // (the data's plane colour, a quarter opaque) tints the field above it and the upper outlines,
    // and the lower plane's two outlines lie on it. A plane drawn at its mesh's own size (two
    // units) would leave the field as the plain sensors frame shows it.
    const std::string folder = out("hud");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", withSky({level(), folder, "--ticks=30", "--frames=10,30", "--hud"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 2u) << run.output;
    EXPECT_EQ(lines(run.output, 'H'), (std::vector<std::string>{"H 10 2 2", "H 30 2 2"})) << run.output;
    for (int tick : {10, 30}) {
        SCOPED_TRACE(tick);
        const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png");
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_hud_" + std::to_string(tick);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
    }
}

TEST_F(LegacyViewDriver, APausedGameStandsStillWhileItsFramesAreDrawn)
{
    // A frame drawn before the pause as well, as a game is seen before it is paused: the two
    // compared are both paused frames after the world's first drawn one.
    const QvTest::ProcessResult run = drive(
        "prevel_view_driver", withSky({level(), out("pause"), "--ticks=30", "--frames=10,20,30", "--pause=15"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> ticks = lines(run.output, 'T');
    ASSERT_EQ(ticks.size(), 30u);
    // From the pause on, the digest stays that of the last tick before it.
    const std::string still = ticks[13].substr(ticks[13].find(' ', 2));
    for (size_t i = 14; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i].substr(ticks[i].find(' ', 2)), still) << ticks[i];
    EXPECT_NE(ticks[5].substr(ticks[5].find(' ', 2)), still);
    EXPECT_EQ(LoadFrame(out("pause") + "/frame_20.png"), LoadFrame(out("pause") + "/frame_30.png"));
}

TEST_F(LegacyViewDriver, TheFirstFrameDrawnLooksAsTheFramesAfterIt)
{
    // Paused before either frame, the two see the same world through the same camera: the first
    // frame a level draws must not look otherwise than the next, whatever state the drawing of
    // the clouds and the sky's stars leaves in the textures they use.
    const std::string folder = out("first");
    const std::vector<std::string> args = withSky({level(), folder, "--ticks=30", "--frames=20,30", "--pause=15"});
    const QvTest::ProcessResult run = drive("prevel_view_driver", args);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::vector<uint8_t>> frames;
    for (const std::string& line : lines(run.output, 'F'))
        frames.push_back(LoadFrame(line.substr(line.find(' ', 2) + 1, line.find(" checks") - line.find(' ', 2) - 1)));
    ASSERT_EQ(frames.size(), 2u) << run.output;
    ASSERT_EQ(frames[0].size(), size_t(kWidth) * kHeight * 4) << run.output;
    ASSERT_EQ(frames[1].size(), frames[0].size()) << run.output;
    // A state left behind shows in a few dozen pixels only (the sky's stars and the clouds' soft
    // edges): the frames are alike within a channel step of 8 but for a dozen pixels or so.
    EXPECT_LE(Changed(frames[0], frames[1]), 0.0003) << "the first frame differs from the one after it";
}

TEST_F(LegacyViewDriver, ShipShadowsShareOneAtlasUnlessBatchingIsOffAndNeverTouchTheGame)
{
    // The lit ship from near and then far with one shadow light: the ships' light-view depth
    // images go into tiles of one shadow texture, flushed once a frame; with batching off every
    // shadow takes the whole texture and each one flushes. The game plays the same either way.
    const QvTest::ProcessResult plain =
        drive("prevel_view_driver", {level(), out("shadows_plain"), "--ticks=4", "--frames=2,4", "--navlights"});
    ASSERT_EQ(plain.exitCode, 0) << plain.errors;
    struct Case {
        const char* name;
        bool batch;
    };
    const Case cases[] = {{"batched", true}, {"every shadow whole", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {level(), out(c.batch ? "shadows" : "shadows_whole"), "--ticks=4",
                                         "--frames=2,4", "--navlights", "--shadows"};
        if (!c.batch)
            args.push_back("--no-shadow-batch");
        const QvTest::ProcessResult run = drive("prevel_view_driver", args);
        if (run.exitCode == 4 && run.errors.find("no shadows") != std::string::npos)
            GTEST_SKIP() << run.errors;
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(lines(run.output, 'T'), lines(plain.output, 'T')) << "shadows never touch the game";
        const std::vector<std::string> frames = lines(run.output, 'S');
        ASSERT_EQ(frames.size(), 2u) << run.output;
        for (const std::string& line : frames) {
            int tick = 0;
            unsigned casts = 0, flushes = 0, batched = 0, direct = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "S %d %u %u %u %u", &tick, &casts, &flushes, &batched, &direct), 5)
                << line;
            ASSERT_GE(casts, 1u) << line;
            // A ship casting a shadow is drawn on its own, lit without the shadowing light.
            EXPECT_GE(direct, 1u) << line;
            EXPECT_EQ(flushes, c.batch ? 1u : casts) << line;
            // The hull laid down by the shadowed pass, darkened where the ship shadows itself, the
            // other lights adding nothing to its unlit shading: the same ship as without shadows
            // but for its faces turned from the light.
            const std::string folder = c.batch ? "shadows" : "shadows_whole";
            const std::vector<uint8_t> frame = LoadFrame(out(folder) + "/frame_" + std::to_string(tick) + ".png");
            ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
            const std::string name = "view_" + folder + "_" + std::to_string(tick);
            EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
            // From near (the first frame) the shadowed faces show; from far the ship is a few
            // pixels.
            const std::vector<uint8_t> unshadowed =
                LoadFrame(out("shadows_plain") + "/frame_" + std::to_string(tick) + ".png");
            if (tick == 2) {
                EXPECT_GT(Changed(frame, unshadowed), 0.001) << "a shadow falls on the hull";
            }
        }
    }
}

// The hyperspace window of a ship: the game data's gate is the gates' scene's (hundreds of units
// across at the scale of one), so the test puts a gate of the ship's own size before it.
const char* const kShipWindow = R"(-- A window of the jumping ship's size: the ship's visuals scale it by the ship's box.
fx = {
    style = "STYLE_HYPERSPACE",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 10 },
        { name = "Blending", type = "VARTYPE_INT", value = 4 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/gate_window.tga" },
        { name = "EdgeTexture", type = "VARTYPE_STRING", value = "Data:art/fx/gate_edge.tga" },
        { name = "EdgeTexture2", type = "VARTYPE_STRING", value = "" },
        { name = "Width", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Height", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.1, 0.2, 0.5, 0.5 }, entry_01 = { 1, 0.1, 0.2, 0.5, 0.5 } } },
        { name = "EdgeColour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.8, 0.95, 1, 1 }, entry_01 = { 1, 0.8, 0.95, 1, 1 } } },
    },
}
)";

TEST_F(LegacyViewDriver, ShipsJumpingOrLaunchingAreClippedByTheirWindowOrTheirDoor)
{
    // A jump: the first fleet's squadron is ordered to jump at tick 3; while it enters hyperspace
    // (its command's state 2) its window is open, the ship pass cuts the ship by the window's
    // plane and lays its cross-section on the plane; with the plane switched off the ship is drawn
    // whole under the same window. A launch: two fighters put inside the first fleet's frigate at
    // tick 3 and ordered out at tick 4 (command 6) are cut by the plane at the path's door, so what
    // is still behind it (inside the hull, or not yet on the path) is not drawn; with the paths
    // not cutting, the fighters show through the hull. Neither drawing nor the switches touch the
    // game.
    QvTest::WriteFile(m_dir / "data/art/fx/hyperspace_gate.lua", kShipWindow);
    struct Case {
        const char* name;
        const char* scene;
        const char* unclipped;
        int tick;
        char status;
        std::vector<std::string> statusLines;
    };
    const Case cases[] = {
        {"jump", "--jump=3", "--no-hs-clip", 10, 'J', {"J 2 0 -1", "J 10 1 2"}},
        {"launch", "--launch=3", "--no-dock-clip", 34, 'K', {"K 2 -1 0", "K 34 6 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ticks = "--ticks=" + std::to_string(c.tick);
        const std::string frames = "--frames=2," + std::to_string(c.tick);
        const QvTest::ProcessResult quiet =
            drive("prevel_view_driver", withSky({level(), out(std::string(c.name) + " not drawn"), ticks, c.scene, "--no-draw"}));
        ASSERT_EQ(quiet.exitCode, 0) << quiet.errors;
        std::vector<std::vector<uint8_t>> moving;
        for (bool clipped : {true, false}) {
            SCOPED_TRACE(clipped ? "clipped" : "unclipped");
            const std::string name = std::string(c.name) + (clipped ? "" : "_unclipped");
            const std::string folder = out(name);
            std::vector<std::string> args = withSky({level(), folder, ticks, frames, c.scene});
            if (!clipped)
                args.push_back(c.unclipped);
            const QvTest::ProcessResult run = drive("prevel_view_driver", args);
            ASSERT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_EQ(lines(run.output, c.status), c.statusLines) << run.output;
            EXPECT_EQ(lines(run.output, 'T'), lines(quiet.output, 'T')) << "the planes never touch the game";
            const std::vector<uint8_t> before = LoadFrame(folder + "/frame_2.png");
            moving.push_back(LoadFrame(folder + "/frame_" + std::to_string(c.tick) + ".png"));
            ASSERT_EQ(before.size(), size_t(kWidth) * kHeight * 4);
            ASSERT_EQ(moving.back().size(), before.size());
            EXPECT_GT(Changed(before, moving.back()), 0.001) << "nothing came";
            const std::string reference = "view_" + name + "_" + std::to_string(c.tick);
            EXPECT_EQ(RglKit::CompareWithReference(moving.back(), kWidth, kHeight, VIEW_REFERENCES, reference.c_str()), "");
            if (clipped) {
                const std::string first = std::string("view_") + c.name + "_2";
                EXPECT_EQ(RglKit::CompareWithReference(before, kWidth, kHeight, VIEW_REFERENCES, first.c_str()), "");
            }
        }
        ASSERT_EQ(moving.size(), 2u);
        EXPECT_GT(Changed(moving[0], moving[1]), 0.001) << "the plane cuts nothing off";
    }
}

TEST_F(LegacyViewDriver, EachRacesJumpOpensItsOwnWindowFromTheData)
{
    // The first fleet (Kesh) and the second (Vannar) jump at tick 3 with no window of their types'
    // own: each ship opens its race's window (the blue gate and the plain orange one), a hyperspace
    // window (style 7) the data has, not the stand-by effect a missing name shows. Drawing them
    // never touches the game.
    const std::string folder = out("race jump");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", withSky({level(), folder, "--ticks=12", "--frames=2,12", "--race-jump=3"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(lines(run.output, 'W'), (std::vector<std::string>{"W 2 RedFrigate 1 0/1 hyperspace_gate 7",
                                                                "W 2 BlueWing 2 0/3 hyperspace_gate_plain 7",
                                                                "W 12 RedFrigate 1 1/1 hyperspace_gate 7",
                                                                "W 12 BlueWing 2 3/3 hyperspace_gate_plain 7"}))
        << run.output;
    const QvTest::ProcessResult quiet =
        drive("prevel_view_driver", withSky({level(), out("race jump not drawn"), "--ticks=12", "--race-jump=3", "--no-draw"}));
    ASSERT_EQ(quiet.exitCode, 0) << quiet.errors;
    EXPECT_EQ(lines(run.output, 'T'), lines(quiet.output, 'T')) << "the windows never touch the game";
    const std::vector<uint8_t> before = LoadFrame(folder + "/frame_2.png");
    const std::vector<uint8_t> open = LoadFrame(folder + "/frame_12.png");
    ASSERT_EQ(open.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(before.size(), open.size());
    EXPECT_EQ(RglKit::CompareWithReference(open, kWidth, kHeight, VIEW_REFERENCES, "view_race_jump_12"), "");
}

// The frames are drawn as the first player sees the field: its frigate whole from the first frame,
// the enemy's wing listed only once that player's first fog pass (frame 8 of two players) has seen
// it, then fading in over two seconds of ticks.
TEST_F(LegacyViewDriver, TheFirstPlayersShipDrawsAtOnceAndTheEnemyOnlyOnceSpottedFadingIn)
{
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", {level(), out("fog"), "--ticks=30", "--frames=2,7,8,17,27,30"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Per frame: ships listed, and of them drawn at full alpha.
    const std::vector<std::string> expected = {"2 1 1", "7 1 1", "8 4 1", "17 4 1", "27 4 4", "30 4 4"};
    std::vector<std::string> got;
    for (const std::string& line : lines(run.output, 'F')) {
        std::istringstream in(line);
        std::string f, tick, path, checks, listed, ships, shown, opaque;
        int checkCount = 0, listedCount = 0;
        in >> f >> tick >> path >> checks >> checkCount >> listed >> listedCount >> ships >> shown >> opaque;
        ASSERT_EQ(ships, "ships") << line;
        got.push_back(tick + " " + shown + " " + opaque);
    }
    EXPECT_EQ(got, expected) << run.output;
}

TEST_F(LegacyViewDriver, NavigationLightsNearAndFarMatchTheirReferences)
{
    // The first lit ship from near: its red and green side lights as tinted halos with white
    // cores (and the strobe above); then from far, the lights as points.
    const std::string folder = out("navlights");
    const QvTest::ProcessResult run =
        drive("prevel_view_driver", {level(), folder, "--ticks=4", "--frames=2,4", "--navlights"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 2u) << run.output;
    struct Case {
        int tick;
        bool near;
    } cases[] = {{2, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(c.tick) + ".png");
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
        const std::string name = "view_navlights_" + std::to_string(c.tick);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
        int red = 0, green = 0, lit = 0;
        for (size_t i = 0; i + 3 < frame.size(); i += 4) {
            const int r = frame[i], g = frame[i + 1], b = frame[i + 2];
            red += r > g + 60 && r > b + 60;
            green += g > r + 60 && g > b + 60;
            lit += std::max({r, g, b}) > 60;
        }
        if (c.near) {
            // Tinted halos round white cores.
            EXPECT_GE(red, 10) << "the port light's halo";
            EXPECT_GE(green, 10) << "the starboard light's halo";
            EXPECT_GE(lit, 60);
        } else {
            // A few points.
            EXPECT_GE(lit, 2);
            EXPECT_LE(lit, 30);
        }
    }
}

TEST_F(LegacyViewDriver, DrawingAndTheBuildLeaveTheGameAsItIs)
{
    struct Case {
        const char* name;
        const char* program;
        bool draw;
        const char* option;
    };
    const Case cases[] = {{"not drawing", "prevel_view_driver", false, nullptr},
                          {"drawing", "prevel_view_driver", true, nullptr},
                          {"drawing at -O0", "prevel_view_driver_O0", true, nullptr},
                          {"sensors view at -O0", "prevel_view_driver_O0", true, "--sensors"},
                          {"orders drawn", "prevel_view_driver", true, "--orders"},
                          {"orders drawn at -O0", "prevel_view_driver_O0", true, "--orders"},
                          {"effects drawn", "prevel_view_driver", true, "--effects"},
                          {"effects drawn at -O0", "prevel_view_driver_O0", true, "--effects"},
                          {"gates drawn", "prevel_view_driver", true, "--gates"},
                          {"flares drawn", "prevel_view_driver", true, "--flares"},
                          {"beams and trails drawn", "prevel_view_driver", true, "--beams"},
                          {"lights drawn", "prevel_view_driver", true, "--lights"},
                          {"sensors blobs drawn", "prevel_view_driver", true, "--blobs"},
                          {"sensors head-up display drawn", "prevel_view_driver", true, "--hud"},
                          {"navigation lights drawn", "prevel_view_driver", true, "--navlights"},
                          {"navigation lights drawn at -O0", "prevel_view_driver_O0", true, "--navlights"},
                          {"trails drawn", "prevel_view_driver", true, "--trails"},
                          {"burns and glows drawn", "prevel_view_driver", true, "--burns"},
                          {"burns and glows drawn at -O0", "prevel_view_driver_O0", true, "--burns"},
                          {"trail scars drawn", "prevel_view_driver", true, "--scars"},
                          {"animated markers drawn", "prevel_view_driver", true, "--markers"},
                          {"animated markers drawn at -O0", "prevel_view_driver_O0", true, "--markers"}};
    std::vector<std::string> reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = withSky({level(), out(c.name), "--ticks=50", "--frames=5,25,45"});
        if (!c.draw)
            args.push_back("--no-draw");
        if (c.option != nullptr)
            args.push_back(c.option);
        const QvTest::ProcessResult run = drive(c.program, args);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> ticks = lines(run.output, 'T');
        ASSERT_EQ(ticks.size(), 50u);
        EXPECT_EQ(lines(run.output, 'F').size(), c.draw ? 3u : 0u);
        if (reference.empty())
            reference = ticks;
        else
            EXPECT_EQ(ticks, reference);
    }
}

// The render clock stepped three frames a tick and the objects interpolated at each, with a jump
// that takes the first fleet's squadron through hyperspace: the game plays the same drawn or not,
// interpolated or not, and at -O0 (separate processes). Each tick's first frame stands a third
// into the step and shows moving objects between their last two places, its last frame shows
// every object where its tick left it, and the ships in transit (placed anew every tick, their
// records with them) stand still over the tick's frames: a jump's steps never glide.
TEST_F(LegacyViewDriver, InterpolatedFramesDrawObjectsBetweenTheirTicksAndNeverTouchTheGame)
{
    struct Case {
        const char* name;
        const char* program;
        bool draw;
        bool interpolate;
    };
    const Case cases[] = {{"plain", "prevel_view_driver", false, false},
                          {"interpolated", "prevel_view_driver", false, true},
                          {"interpolated and drawn", "prevel_view_driver", true, true},
                          {"interpolated and drawn at -O0", "prevel_view_driver_O0", true, true},
                          {"drawn at -O0", "prevel_view_driver_O0", true, false}};
    const int kTicks = 120;
    std::vector<std::string> reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = withSky({level(), out(c.name), "--ticks=" + std::to_string(kTicks),
                                                 "--frames=20,60,100", "--jump=3"});
        if (!c.draw)
            args.push_back("--no-draw");
        if (c.interpolate)
            args.push_back("--interpolate=3");
        const QvTest::ProcessResult run = drive(c.program, args);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> ticks = lines(run.output, 'T');
        ASSERT_EQ(ticks.size(), size_t(kTicks));
        if (reference.empty())
            reference = ticks;
        else
            EXPECT_EQ(ticks, reference) << "interpolating or drawing changed the game";
        const std::vector<std::string> frames = lines(run.output, 'I');
        if (!c.interpolate) {
            EXPECT_TRUE(frames.empty());
            continue;
        }
        ASSERT_EQ(frames.size(), size_t(kTicks));
        int blendedTicks = 0, transitTicks = 0;
        for (const std::string& line : frames) {
            SCOPED_TRACE(line);
            int tick = 0, took = 0, offFirst = 0, offLast = 0, transit = 0, transitGlides = 0;
            float fraction = -1.0f;
            ASSERT_EQ(std::sscanf(line.c_str(), "I %d %f %d %d %d %d %d", &tick, &fraction, &took, &offFirst, &offLast,
                                  &transit, &transitGlides),
                      7);
            EXPECT_NEAR(fraction, 1.0f / 3.0f, 0.01f);
            EXPECT_GT(took, 0) << "no record took the tick";
            EXPECT_EQ(offLast, 0) << "the last frame of a tick shows every object where the tick left it";
            // The tick the jump starts moves nothing yet: its ships blend in from their last step.
            if (transitTicks > 0) {
                EXPECT_EQ(transitGlides, 0) << "a ship in transit glided between its tick's frames";
            }
            blendedTicks += offFirst > 0 ? 1 : 0;
            transitTicks += transit > 0 ? 1 : 0;
        }
        EXPECT_GT(blendedTicks, 10) << "no moving object was drawn between its ticks";
        EXPECT_GT(transitTicks, 0) << "the jump never reached hyperspace";
    }
}

// The game view's own frame over the shipped skirmish: every frame drawn without a GL error and
// ending in the state it began with (a band box once left the 2-D material's capabilities on); the
// selected squadron's disc, the band box's outline where it was dragged, the letterbox bars half
// way in under a half fade, and the sensors view; the followed ship seen in the plain frames (it
// once stood too far off to cover a pixel), which match their pictures.
TEST_F(LegacyViewDriver, TheGameViewsOwnFrameDrawsTheInterfaceOverTheWorld)
{
    const std::string folder = out("interface");
    const QvTest::ProcessResult run = drive(
        "prevel_view_driver", {PREVEL_SKIRMISH_LEVEL, folder, "--ticks=40", "--frames=10,20,30,40", "--interface"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'F').size(), 4u) << run.output;
    std::vector<std::vector<uint8_t>> frames;
    for (int tick : {10, 20, 30, 40}) {
        frames.push_back(LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png"));
        ASSERT_EQ(frames.back().size(), size_t(kWidth) * kHeight * 4) << tick;
    }
    const auto at = [](const std::vector<uint8_t>& frame, int x, int y) { return &frame[(size_t(y) * kWidth + x) * 4]; };
    const auto green = [](const uint8_t* p) { return p[1] > 150 && p[0] < 100 && p[2] < 100; };
    // The disc under the selected squadron.
    int disc = 0;
    for (size_t i = 0; i < frames[0].size(); i += 4)
        disc += frames[0][i + 1] > frames[0][i] + 40 && frames[0][i + 1] > 60 ? 1 : 0;
    EXPECT_GE(disc, 500);
    // The band box's outline (0.2, 0.25 to 0.65, 0.6, y up) and nothing of it inside.
    for (int y : {60, 80, 100}) {
        EXPECT_TRUE(green(at(frames[1], 51, y))) << "left edge at " << y;
        EXPECT_TRUE(green(at(frames[1], 166, y))) << "right edge at " << y;
        EXPECT_FALSE(green(at(frames[1], 110, y))) << "inside at " << y;
    }
    for (int x : {70, 110, 150}) {
        EXPECT_TRUE(green(at(frames[1], x, 48)) || green(at(frames[1], x, 49))) << "bottom edge at " << x;
        EXPECT_TRUE(green(at(frames[1], x, 115)) || green(at(frames[1], x, 116))) << "top edge at " << x;
    }
    // Bars of 0.5 x 0.5 x (192 - 256 / 1.85) / 192 of the height (13 rows) in the grey half way to
    // black, under the half fade: about 32 in every channel; the middle is the dimmed sky.
    for (int y : {2, 10, kHeight - 3, kHeight - 11}) {
        const uint8_t* bar = at(frames[2], 128, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(bar[c], 32, 8) << "bar row " << y << " channel " << c;
    }
    for (int y : {16, kHeight - 17})
        EXPECT_LT(at(frames[2], 128, y)[0], 20) << "past the bar at " << y;
    // The sensors view differs from the plain view. It looks from where its zoom takes the camera,
    // so the world plane lies inside the frame with the sky round it, not over the whole view, and
    // the player's own blob shows green through it (see-through: the blobs drawn before it leave
    // no depth, and an opaque plane would cover them all).
    EXPECT_NE(frames[3], frames[1]);
    const uint8_t* corner = at(frames[3], 4, 4);
    EXPECT_LT(corner[0], 40) << "the sky in the sensors view's corner";
    EXPECT_LT(corner[1], 40);
    int ownBlob = 0;
    for (size_t i = 0; i < frames[3].size(); i += 4)
        ownBlob += frames[3][i + 1] > frames[3][i] + 40 && frames[3][i + 1] > frames[3][i + 2] + 40 ? 1 : 0;
    EXPECT_GE(ownBlob, 150);
    // The followed ship stands under the camera's target in the plain frames: pixels far from the
    // sky's colour and not the interface's green near the middle.
    for (int f = 0; f < 3; ++f) {
        const uint8_t* sky = at(frames[f], 8, 8);
        int ship = 0;
        for (int y = 84; y < 112; ++y)
            for (int x = 116; x < 140; ++x) {
                const uint8_t* p = at(frames[f], x, y);
                const int apart = std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]);
                ship += apart > 90 && !green(p) ? 1 : 0;
            }
        EXPECT_GE(ship, 40) << "no ship in frame " << f;
    }
    // The disc, the band box, the letterbox and the sensors view's frames against their pictures.
    const char* const names[] = {"view_interface_disc", "view_interface_bandbox", "view_interface_letterbox",
                                 "view_interface_sensors"};
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(RglKit::CompareWithReference(frames[f], kWidth, kHeight, VIEW_REFERENCES, names[f]), "");
}

// A screenshot file of 32-bit TGA: its size from the 18-byte header and its pixels as RGBA rows
// from the bottom; empty when the header is not one of an uncompressed 32-bit picture.
std::vector<uint8_t> LoadTarga(const std::string& path, int& width, int& height)
{
    const std::string bytes = QvTest::ReadFile(path);
    width = height = 0;
    if (bytes.size() < 18 || bytes[2] != 2 || static_cast<uint8_t>(bytes[16]) != 32)
        return {};
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    width = byte(12) | byte(13) << 8;
    height = byte(14) | byte(15) << 8;
    const size_t pixels = size_t(width) * size_t(height);
    if (bytes.size() != 18 + pixels * 4)
        return {};
    std::vector<uint8_t> rgba(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        rgba[i * 4 + 0] = byte(18 + i * 4 + 2);
        rgba[i * 4 + 1] = byte(18 + i * 4 + 1);
        rgba[i * 4 + 2] = byte(18 + i * 4 + 0);
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

// The share of pixels of two pictures of one size with a channel more than `tolerance` apart.
double ApartShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance)
{
    size_t apart = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        bool off = false;
        for (int c = 0; c < 3; ++c)
            off = off || std::abs(int(a[i + c]) - int(b[i + c])) > tolerance;
        apart += off ? 1 : 0;
    }
    return a.empty() ? 1.0 : double(apart) / double(a.size() / 4);
}

// The screenshot key's pictures of a paused game view: one tile, the same view in 2 x 2 tiles (a
// picture twice as wide and high which, halved, is the one tile's picture: each channel within 8,
// at most 0.5 % of the pixels outside) and a JPEG of the one tile, which leaves only its .jpg (no
// TGA or other file of its making beside it) and decodes to the TGA's picture within the JPEG's loss.
TEST_F(LegacyViewDriver, ScreenshotsInTilesHalvedMatchOneTileAndAJpegLeavesOnlyItsFile)
{
    const std::string folder = out("screenshots");
    const QvTest::ProcessResult run = drive("prevel_view_driver", {PREVEL_SKIRMISH_LEVEL, folder, "--ticks=12", "--frames=12",
                                                                   "--pause=11", "--screenshots"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(lines(run.output, 'C').size(), 3u) << run.output;
    int width = 0, height = 0, tiledWidth = 0, tiledHeight = 0;
    const std::vector<uint8_t> one = LoadTarga(folder + "/tile1.tga", width, height);
    const std::vector<uint8_t> tiled = LoadTarga(folder + "/tile2.tga", tiledWidth, tiledHeight);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_EQ(one.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(tiledWidth, 2 * kWidth);
    ASSERT_EQ(tiledHeight, 2 * kHeight);
    ASSERT_EQ(tiled.size(), size_t(4) * kWidth * kHeight * 4);
    // Not an empty view: the followed ship stands out of the sky.
    int ship = 0;
    const uint8_t* sky = &one[0];
    for (size_t i = 0; i < one.size(); i += 4)
        ship += std::abs(one[i] - sky[0]) + std::abs(one[i + 1] - sky[1]) + std::abs(one[i + 2] - sky[2]) > 90 ? 1 : 0;
    EXPECT_GE(ship, 40);
    std::vector<uint8_t> halved(one.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += tiled[(size_t(2 * y + dy) * (2 * kWidth) + size_t(2 * x + dx)) * 4 + c];
                halved[(size_t(y) * kWidth + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    EXPECT_LE(ApartShare(halved, one, 8), 0.005);

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"frame_12.png", "tile1.jpg", "tile1.tga", "tile2.tga"}));
    const std::string jpeg = QvTest::ReadFile(folder + "/tile1.jpg");
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg.substr(0, 3), std::string("\xFF\xD8\xFF", 3));
    const std::vector<uint8_t> decoded = LoadFrame(folder + "/tile1.jpg");
    ASSERT_EQ(decoded.size(), one.size());
    EXPECT_LE(ApartShare(decoded, one, 40), 0.02);
}

// The shipped four-player skirmish (its fleets of the edition's own types among its clouds and
// rocks): seen from afar at fixed ticks, and from near a ship with one shadow light, each frame
// against its reference; the game plays alike drawn or not, with shadows or without, and at -O0.
TEST_F(LegacyViewDriver, TheShippedSkirmishMatchesItsReferencesAndPlaysAlikeDrawnOrNot)
{
    struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> options;
        // The reference pictures' prefix; none for a run compared by its digests alone.
        const char* reference;
    };
    const Case cases[] = {
        {"not drawn", "prevel_view_driver", {"--no-draw"}, nullptr},
        {"from afar", "prevel_view_driver", {}, "view_skirmish"},
        {"near, casting shadows", "prevel_view_driver", {"--navlights", "--shadows"}, "view_skirmish_shadows"},
        {"from afar at -O0", "prevel_view_driver_O0", {}, nullptr},
        {"near, casting shadows at -O0", "prevel_view_driver_O0", {"--navlights", "--shadows"}, nullptr},
    };
    std::vector<std::string> reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = out(std::string("skirmish ") + c.name);
        std::vector<std::string> args = {PREVEL_SKIRMISH_LEVEL, folder, "--ticks=40", "--frames=10,30"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const QvTest::ProcessResult run = drive(c.program, args);
        if (run.exitCode == 4 && run.errors.find("no shadows") != std::string::npos)
            GTEST_SKIP() << run.errors;
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> ticks = lines(run.output, 'T');
        ASSERT_EQ(ticks.size(), 40u);
        if (reference.empty())
            reference = ticks;
        else
            EXPECT_EQ(ticks, reference) << "drawing changed the game";
        const bool drawn = c.options.empty() || c.options[0] != "--no-draw";
        EXPECT_EQ(lines(run.output, 'F').size(), drawn ? 2u : 0u) << run.output;
        if (std::find(c.options.begin(), c.options.end(), "--shadows") != c.options.end()) {
            for (const std::string& line : lines(run.output, 'S')) {
                int tick = 0;
                unsigned casts = 0, flushes = 0, batched = 0, direct = 0;
                ASSERT_EQ(std::sscanf(line.c_str(), "S %d %u %u %u %u", &tick, &casts, &flushes, &batched, &direct),
                          5)
                    << line;
                EXPECT_GE(casts, 1u) << "the fleets cast shadows: " << line;
                EXPECT_GE(direct, casts) << "a ship casting a shadow is drawn on its own: " << line;
                // The shadows share the texture's tiles, sized by the ships' sizes on screen, so
                // the atlas is flushed once, or twice when the largest ship needs all of it; the
                // ships out of view cast none.
                EXPECT_GE(flushes, 1u) << line;
                EXPECT_LE(flushes, 2u) << "the shadow atlas is flushed only when full: " << line;
            }
        }
        if (c.reference == nullptr)
            continue;
        for (int tick : {10, 30}) {
            const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png");
            ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4) << tick;
            const std::string name = std::string(c.reference) + "_" + std::to_string(tick);
            EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
        }
    }
}

// A fight on the shipped skirmish: the red frigate jumps in beside the blue fighters, which fire on
// it as it comes out of its window (once their player has seen it), their shells hurting it, it fires back, and the red fighters jump in after it. At the
// picture's ticks the frame holds both players' ships with their shadows (one shadow light), their
// own trails, a hull scarred by the hits and the red fighters' windows open; against their
// references, and the game plays alike drawn, not drawn and at -O0.
TEST_F(LegacyViewDriver, ASkirmishFightWithShadowsTrailsScarsAndWindowsMatchesItsReferences)
{
    std::string every;
    for (int tick = 1; tick <= 150; ++tick)
        every += (tick > 1 ? "," : "") + std::to_string(tick);
    struct Case {
        const char* name;
        const char* program;
        bool draw;
    };
    const Case cases[] = {{"drawn", "prevel_view_driver", true},
                          {"not drawn", "prevel_view_driver", false},
                          {"drawn at -O0", "prevel_view_driver_O0", true}};
    std::vector<std::string> reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = out(std::string("fight ") + c.name);
        std::vector<std::string> args = {PREVEL_SKIRMISH_LEVEL, folder, "--ticks=150", "--fight=3", "--shadows"};
        args.push_back(c.draw ? "--frames=" + every : "--no-draw");
        const QvTest::ProcessResult run = drive(c.program, args);
        if (run.exitCode == 4 && run.errors.find("no shadows") != std::string::npos)
            GTEST_SKIP() << run.errors;
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> ticks = lines(run.output, 'T');
        ASSERT_EQ(ticks.size(), 150u);
        if (reference.empty())
            reference = ticks;
        else
            EXPECT_EQ(ticks, reference) << "drawing or the build changed the game";
        if (!c.draw) {
            EXPECT_TRUE(lines(run.output, 'X').empty());
            continue;
        }
        const std::vector<std::string> fight = lines(run.output, 'X');
        const std::vector<std::string> shadows = lines(run.output, 'S');
        ASSERT_EQ(fight.size(), 150u) << run.output;
        ASSERT_EQ(shadows.size(), 150u) << run.output;
        for (int tick : {130, 140}) {
            SCOPED_TRACE(tick);
            int at = 0, open = 0, state = 0, running = 0, blue = 0;
            unsigned scars = 0;
            float apart = 0.0f, health = 0.0f;
            ASSERT_EQ(std::sscanf(fight[size_t(tick - 1)].c_str(), "X %d %d %d %u %d %f %d %f", &at, &open, &state, &scars,
                                  &running, &apart, &blue, &health),
                      8)
                << fight[size_t(tick - 1)];
            EXPECT_EQ(at, tick);
            EXPECT_EQ(open, 3) << "the red fighters are coming out of their windows";
            EXPECT_EQ(state, -1) << "the frigate is out of hyperspace";
            EXPECT_GE(scars, 1u) << "the hits scar a hull";
            EXPECT_GE(running, 1) << "a ship lays its trails";
            EXPECT_LT(apart, 40.0f) << "the frigate came out beside the blue fighters";
            EXPECT_EQ(blue, 2) << "the blue fighters attack the frigate (an attack command)";
            // The two players are enemies: the fighters' shells hurt the frigate (2400 whole).
            EXPECT_LT(health, 2400.0f) << "the frigate takes the blue fighters' hits";
            EXPECT_GT(health, 0.0f);
            unsigned casts = 0;
            ASSERT_EQ(std::sscanf(shadows[size_t(tick - 1)].c_str(), "S %d %u", &at, &casts), 2);
            EXPECT_GE(casts, 2u) << "both players' ships cast shadows";
            if (c.program != std::string("prevel_view_driver"))
                continue;
            const std::vector<uint8_t> frame = LoadFrame(folder + "/frame_" + std::to_string(tick) + ".png");
            ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
            const std::string name = "view_fight_" + std::to_string(tick);
            EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, VIEW_REFERENCES, name.c_str()), "");
        }
    }
}

TEST_F(LegacyViewDriver, BadArgumentsAndLevelsAreRefusedByName)
{
    QvTest::WriteFile(m_dir / "Broken.level", "function DetermChunk(\n  addAsteroid(\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {"a missing level", {m_dir / "Missing.level", out("missing")}, "Missing.level"},
        {"a broken level", {m_dir / "Broken.level", out("broken")}, "Broken.level"},
        {"an unknown option", {level(), out("option"), "--fast"}, "--fast"},
        {"bad frame ticks", {level(), out("frames"), "--frames=1,x"}, "--frames"},
        {"no output folder", {level()}, "usage"},
        {"a background that is a path", {level(), out("path"), "--data=" + (m_dir / "data"), "--background=../ring"}, "../ring"},
        {"a missing background", {level(), out("nosky"), "--data=" + (m_dir / "data"), "--background=none"}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QvTest::ProcessResult run = drive("prevel_view_driver", c.args);
        EXPECT_EQ(run.exitCode, 2) << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    }
}

}  // namespace
