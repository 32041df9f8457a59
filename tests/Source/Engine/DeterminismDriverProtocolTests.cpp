// The determinism driver's protocol over a kit of made-up fixtures: the lines of each kind of mode,
// the perturbations, saves, loads, reloads and recordings handed to the kit, the refusal of a load
// and the comparison of two runs. Any kit that fills the table gets the same arguments and lines,
// which is what lets the twin-run scripts drive a driver of another build of the engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"
#include "tests/Support/TestSupport.h"

namespace {

using DriverProtocol::Load;
using DriverProtocol::Perturbation;

// What the made-up kit was handed and what it answers. The table holds plain functions, so the
// state is the file's.
struct KitState {
    bool starts = true;
    std::vector<std::string> options;
    std::vector<std::string> recordingFolders;
    std::vector<Perturbation> perturbations;
    std::vector<Load> loads;
    std::vector<std::string> savedTo;
    std::string savedBytes = "saved game";
    bool saveWorks = true;
    std::vector<std::string> ownModeArguments;
};
KitState gKit;

// A fixture whose digest is its tick and whose one line of a tick is "X tick".
class MadeUpRun : public DriverProtocol::Run {
public:
    bool started() const override { return gKit.starts; }
    uint64_t step(int tick) override { return 0x100u + static_cast<uint64_t>(tick); }
    void dump(std::FILE* out, int tick) override { std::fprintf(out, "X %d\n", tick); }
    const std::vector<std::string>& diagnostics() const override { return m_lines; }

private:
    std::vector<std::string> m_lines{"LUA cannot open 'data:kit.lua'"};
};

std::unique_ptr<DriverProtocol::Run> Start(const Perturbation& perturbation, const Load& load)
{
    gKit.perturbations.push_back(perturbation);
    gKit.loads.push_back(load);
    return std::make_unique<MadeUpRun>();
}

int OwnMode(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
        gKit.ownModeArguments.emplace_back(argv[i]);
    std::printf("own mode\n");
    return 5;
}

int Scripted(int argc, char** argv)
{
    std::printf("scripted %s\n", argc > 1 ? argv[1] : "-");
    return 0;
}

const DriverProtocol::Kit& MadeUpKit()
{
    static const DriverProtocol::Kit kit = {
        "made_up_driver",
        {
            {"synced", "synced", DriverProtocol::Play::Synced, 3, Start},
            {"dumped", "dumped", DriverProtocol::Play::Dumped, 2, Start},
            {"saved", "saved", DriverProtocol::Play::Saved, 4, Start},
        },
        {{"own", OwnMode}},
        Scripted,
        [](const char* name) { gKit.options.emplace_back(name); },
        [](const std::string& folder) { gKit.recordingFolders.push_back(folder); },
        [](std::FILE* out, int tick) { std::fprintf(out, "S %d words\n", tick); },
        [] { return std::string("kit.game: load refused (the file as a whole): the file is empty"); },
        [](const std::string& file) {
            gKit.savedTo.push_back(file);
            std::ofstream(file, std::ios::binary) << gKit.savedBytes;
            return gKit.saveWorks;
        },
        [] { return DriverProtocol::SaveHolds{2, 1}; },
    };
    return kit;
}

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result Drive(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = DriverProtocol::play(MadeUpKit(), static_cast<int>(argv.size()), argv.data());
    Result result{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return result;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WorkingFolder()
{
    char folder[4096];
    return getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

class DriverProtocolTest : public testing::Test {
protected:
    void SetUp() override { gKit = KitState(); }
};

TEST_F(DriverProtocolTest, EachKindOfModePrintsItsLines)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* out;
    };
    const Case cases[] = {
        // The sync checker's line between the digest and the fixture's own lines.
        {{"d", "synced", "2"}, 0, "T 0 0000000000000100\nS 0 words\nX 0\nT 1 0000000000000101\nS 1 words\nX 1\n"},
        {{"d", "dumped", "1"}, 0, "T 0 0000000000000100\nX 0\n"},
        {{"d", "saved", "2"}, 0, "T 0 0000000000000100\nX 0\nT 1 0000000000000101\nX 1\n"},
        // Without ticks, the fixture's own count.
        {{"d", "dumped"}, 0, "T 0 0000000000000100\nX 0\nT 1 0000000000000101\nX 1\n"},
        {{"d", "synced", "0"}, 0, ""},
        // A mode of the kit's own gets the arguments; anything else is the kit's scripted game,
        // and so is a comparison without two files.
        {{"d", "own", "a", "b"}, 5, "own mode\n"},
        {{"d", "40", "7"}, 0, "scripted 40\n"},
        {{"d"}, 0, "scripted -\n"},
        {{"d", "compare", "one"}, 0, "scripted compare\n"},
    };
    for (const Case& c : cases) {
        gKit = KitState();
        const Result result = Drive(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments[1 % c.arguments.size()];
        EXPECT_EQ(result.out, c.out) << c.arguments[1 % c.arguments.size()];
    }
}

TEST_F(DriverProtocolTest, PerturbationsAndNoRenderReachTheKit)
{
    Drive({"d", "saved", "1", "11", "22", "33", "44", "3", "norender"});
    ASSERT_EQ(gKit.perturbations.size(), 1u);
    const Perturbation& given = gKit.perturbations[0];
    EXPECT_EQ(given.heapSeed, 11u);
    EXPECT_EQ(given.streamSeed, 22u);
    EXPECT_EQ(given.hookSeed, 33u);
    EXPECT_EQ(given.listingSeed, 44u);
    EXPECT_EQ(given.localPlayer, 3u);
    EXPECT_FALSE(given.record);
    EXPECT_FALSE(gKit.loads[0].any);
    EXPECT_EQ(gKit.options, std::vector<std::string>{"noRender"});

    // "norender" is not among the arguments a mode of the kit's own reads.
    gKit = KitState();
    Drive({"d", "own", "x", "norender"});
    EXPECT_EQ(gKit.ownModeArguments, (std::vector<std::string>{"d", "own", "x"}));
    EXPECT_EQ(gKit.options, std::vector<std::string>{"noRender"});
}

TEST_F(DriverProtocolTest, SaveAfterATickThenLoadPlaysTheTicksAfterIt)
{
    QvTest::TempDir dir;
    const std::string file = dir / "kit.game";
    const Result saved = Drive({"d", "saved", "3", "0", "0", "0", "0", "0", "save", "1", file});
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.out, "T 0 0000000000000100\nX 0\nT 1 0000000000000101\nX 1\nT 2 0000000000000102\nX 2\n");
    EXPECT_NE(saved.err.find("saved after tick 1: 2 formations hold 2+ goals, 1 strike groups hold stations\n"),
              std::string::npos)
        << saved.err;
    EXPECT_EQ(gKit.savedTo, std::vector<std::string>{file});

    gKit = KitState();
    const Result loaded = Drive({"d", "saved", "3", "0", "0", "0", "0", "0", "load", file, "1"});
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.out, "T 2 0000000000000102\nX 2\n");
    ASSERT_EQ(gKit.loads.size(), 1u);
    EXPECT_TRUE(gKit.loads[0].any);
    EXPECT_EQ(gKit.loads[0].file, file);
    EXPECT_TRUE(gKit.savedTo.empty());

    // A relative path is taken from the folder the driver was started in.
    gKit = KitState();
    Drive({"d", "saved", "3", "0", "0", "0", "0", "0", "load", "relative.game", "1"});
    EXPECT_EQ(gKit.loads[0].file, WorkingFolder() + "/relative.game");
}

TEST_F(DriverProtocolTest, ARefusedLoadSaysSoInItsFirstLineAndExitsWithTwo)
{
    gKit.starts = false;
    const Result refused = Drive({"d", "saved", "3", "0", "0", "0", "0", "0", "load", "/nowhere/kit.game", "1"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "kit.game: load refused (the file as a whole): the file is empty\n"
                           "the saved fixture did not start from /nowhere/kit.game\n"
                           "  LUA cannot open 'data:kit.lua'\n");

    // Without a load there is no refusal to report; a synced fixture says only that it did not start.
    const struct {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {{"d", "saved", "3"}, "the saved fixture did not start\n  LUA cannot open 'data:kit.lua'\n"},
        {{"d", "dumped", "3"}, "the dumped fixture did not start\n  LUA cannot open 'data:kit.lua'\n"},
        {{"d", "synced", "3"}, "the synced level did not start\n"},
    };
    for (const auto& c : cases) {
        const Result result = Drive(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments[1];
        EXPECT_EQ(result.out, "") << c.arguments[1];
        EXPECT_EQ(result.err, c.err) << c.arguments[1];
    }
}

TEST_F(DriverProtocolTest, AReloadSavesTheLoadedGameAgainAndFailsOnOtherBytes)
{
    QvTest::TempDir dir;
    const std::string file = dir / "kit.game";
    std::ofstream(file, std::ios::binary) << "saved game";
    const Result same = Drive({"d", "saved", "3", "0", "0", "0", "0", "0", "reload", file, "1"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "T 2 0000000000000102\nX 2\n");
    EXPECT_EQ(gKit.savedTo, std::vector<std::string>{file + ".again"});
    EXPECT_EQ(Contents(file + ".again"), "saved game");

    gKit = KitState();
    gKit.savedBytes = "other bytes";
    const Result other = Drive({"d", "saved", "3", "0", "0", "0", "0", "0", "reload", file, "1"});
    EXPECT_EQ(other.status, 3);
    EXPECT_EQ(other.out, "");
    EXPECT_NE(other.err.find("the game loaded from " + file + " saves other bytes"), std::string::npos) << other.err;

    gKit = KitState();
    gKit.saveWorks = false;
    const Result unsaved = Drive({"d", "saved", "3", "0", "0", "0", "0", "0", "reload", file, "1"});
    EXPECT_EQ(unsaved.status, 2);
    EXPECT_NE(unsaved.err.find("cannot save the loaded game to " + file + ".again"), std::string::npos) << unsaved.err;
}

TEST_F(DriverProtocolTest, RecordAndPlaybackSetTheRecordingsFolderFirst)
{
    Drive({"d", "saved", "1", "0", "0", "0", "0", "0", "record", "/tmp/runs/one"});
    EXPECT_EQ(gKit.recordingFolders, std::vector<std::string>{"\\tmp\\runs\\one"});
    EXPECT_EQ(gKit.options, std::vector<std::string>{"enablerecord"});
    ASSERT_EQ(gKit.perturbations.size(), 1u);
    EXPECT_TRUE(gKit.perturbations[0].record);
    EXPECT_EQ(gKit.perturbations[0].playback, "");

    gKit = KitState();
    Drive({"d", "saved", "1", "0", "0", "0", "0", "0", "playback", "/tmp/runs/one", "temp"});
    EXPECT_EQ(gKit.recordingFolders, std::vector<std::string>{"\\tmp\\runs\\one"});
    EXPECT_TRUE(gKit.options.empty());
    EXPECT_FALSE(gKit.perturbations[0].record);
    EXPECT_EQ(gKit.perturbations[0].playback, "temp");
    EXPECT_FALSE(gKit.loads[0].any);
}

TEST_F(DriverProtocolTest, CompareNamesTheFirstLineThatDiffers)
{
    QvTest::TempDir dir;
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    const std::string plain = write("plain.txt", "T 0 aa\nO 0 7 health 1\nT 1 bb\nO 1 7 health 2\n");
    const std::string same = write("same.txt", "T 0 aa\nO 0 7 health 1\nT 1 bb\nO 1 7 health 2\n");
    const std::string field = write("field.txt", "T 0 aa\nO 0 7 health 1\nT 1 bb\nO 1 7 health 3\n");
    const std::string digest = write("digest.txt", "T 0 ab\nO 0 7 health 1\n");
    const std::string shorter = write("short.txt", "T 0 aa\nO 0 7 health 1\n");
    const std::string after = write("after.txt", "T 1 bb\nO 1 7 health 2\n");
    // A script's alert of three lines, the first of them blank, at each tick.
    const char* const alerts = "T 0 aa\nA 0 \nsecond line\n\nT 1 bb\nA 1 \nsecond line\n\n";
    const std::string traced = write("traced.txt", alerts);
    const std::string tracedAgain = write("traced-again.txt", alerts);
    const std::string tracedAfter = write("traced-after.txt", "T 1 bb\nA 1 \nsecond line\n\n");
    const std::string tracedOther = write("traced-other.txt", "T 0 aa\nA 0 \nsecond line\nthird\nT 1 bb\n");
    const struct {
        std::string first;
        std::string second;
        int from;
        int status;
        std::string out;
    } cases[] = {
        {plain, same, 0, 0, ""},
        {plain, field, 0, 1,
         "first mismatch at tick 1, object 7, field health (line 4)\n  " + plain + ": O 1 7 health 2\n  " + field +
             ": O 1 7 health 3\n"},
        {plain, digest, 0, 1,
         "first mismatch at tick 0 (line 1)\n  " + plain + ": T 0 aa\n  " + digest + ": T 0 ab\n"},
        {plain, shorter, 0, 1,
         "first mismatch at tick 1 (line 3)\n  " + plain + ": T 1 bb\n  " + shorter + ": (ended)\n"},
        // A run that went on from a save after tick 0 holds only the ticks after it.
        {plain, after, 1, 0, ""},
        {plain, after, 0, 1,
         "first mismatch at tick 0 (line 1)\n  " + plain + ": T 0 aa\n  " + after + ": T 1 bb\n"},
        // Lines without a tick of their own go with the tick of the line before them: compared in
        // equal runs, skipped with their tick before `from`, and a difference among them found.
        {traced, tracedAgain, 0, 0, ""},
        {traced, tracedAfter, 1, 0, ""},
        {traced, tracedOther, 0, 1,
         "first mismatch at tick 0 (line 4)\n  " + traced + ": \n  " + tracedOther + ": third\n"},
    };
    for (const auto& c : cases) {
        const Result result = Drive({"d", "compare", c.first, c.second, std::to_string(c.from)});
        EXPECT_EQ(result.status, c.status) << c.second;
        EXPECT_EQ(result.out, c.out) << c.second;
    }
    const Result unreadable = Drive({"d", "compare", plain, dir / "none.txt"});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.err, "cannot read " + plain + " or " + dir / "none.txt" + "\n");
}

}  // namespace
