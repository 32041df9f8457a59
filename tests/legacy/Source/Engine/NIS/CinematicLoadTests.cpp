// The legacy cinematic loader and motion objects over the program's own data and the sim kit's
// world: the version, clock, curve, follower and camera chunks of files written by the cinematic
// tool (each field, chunk orders, short chunks, damaged files refused naming the file and the
// chunk), and the followers and the camera: the objects they create, their placement against an
// independent evaluation of the same key frames, effects, flags and lenses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/legacy/Source/Engine/NIS/CinematicKit.h"
#include "tools/nistool/NISFileWriter.h"

namespace {

// The diagnostics' lines while it lives.
class Traces {
public:
    // The lines sit in one static list because the output handler is a plain function with no
    // object behind it. Clearing the list before the handler is added keeps an earlier capture's
    // lines from answering has(); two captures alive at once would share the list.
    Traces()
    {
        lines().clear();
        dbOutputHandlerAdd(&capture);
    }
    ~Traces() { dbOutputHandlerRmv(&capture); }
    Traces(const Traces&) = delete;
    Traces& operator=(const Traces&) = delete;
    // A match anywhere in a line is enough, so a test gives the telling part of a message and need
    // not repeat what is printed around it.
    bool has(const std::string& text) const
    {
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> s_lines;
        return s_lines;
    }
    // A message comes as count separate pieces. They are joined before they are stored, so that a
    // text running across two pieces is still found; a null piece counts as empty.
    static void capture(const char** pieces, uint32_t count, uint32_t)
    {
        std::string line;
        for (uint32_t i = 0; i < count; ++i) line += pieces[i] ? pieces[i] : "";
        lines().push_back(line);
    }
};

using CinematicKit::load;
using CinematicKit::loadBytes;
using CinematicKit::motionBytes;

// A little-endian word written over a file's bytes, to damage one.
void poke32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    // The lowest byte goes first: 1000000, which is 0x000F4240, is stored as 40 42 0F 00. The size
    // of the vector does not change, so all four bytes from at on must already exist.
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// Where a chunk's body starts in a written file (its header 8 bytes before); npos when absent.
size_t chunkBody(const std::vector<uint8_t>& b, const char* id)
{
    // The first 12 bytes are the form's id, its size and its type, four bytes each; the first
    // chunk's header follows them. The loop needs a whole 8-byte header to go on, so a short tail
    // ends the search.
    for (size_t at = 12; at + 8 <= b.size();) {
        // Chunk sizes are stored with the highest byte first, the opposite of the values inside a
        // chunk that poke32 writes. The two must not be mixed up when a file is damaged by hand.
        const uint32_t size = uint32_t(b[at + 4]) << 24 | uint32_t(b[at + 5]) << 16 | uint32_t(b[at + 6]) << 8 | b[at + 7];
        if (std::memcmp(&b[at], id, 4) == 0) return at + 8;
        // A body of odd length is followed by one padding byte that its size does not count: after
        // a body of 5 bytes the next header is 8 + 5 + 1 = 14 bytes on.
        at += 8 + size + (size & 1);
    }
    return std::string::npos;
}

// The values are picked for the checks below: frames 0 to 89 make 3 seconds, where the focal curve
// has its last key; hero names two translation curves and leaves the third slot empty; the curve
// "unused" is named by no record, so the count of destroyed curves has something to find.
// truncatedFile cuts this same description short.
const char* const kBase = R"(
info fps=30 start=0 end=89
nurb arc degree=1
cv 0 0 0 1
cv 100 0 0 1
knot 0
knot 1
anim tx
key 0 10
key 1 20
key 2 40
anim ty
key 0 0
key 2 -30
anim unused
key 0 1
anim focal
key 0 35
key 3 50
folw hero type=Ship object=Lancer tcurves=tx,ty, t=0,0,5 r=0,0.5,0 order=YZX
folw eye type=camera object=x t=0,100,-400
folw look type=camera_target object=y
folw spark type=effect object=fx_spark
cmra main eye=eye target=look focalcurve=focal lens=21.8,31.928,24
)";

using LegacyCinematicLoad = CinematicKit::World;

TEST_F(LegacyCinematicLoad, EveryFieldOfTheToolsFileReachesItsObject)
{
    NIS nis;
    ASSERT_TRUE(load(nis, kBase)) << NISLoad::lastRefusal();
    // The rate and the frame span are written as whole numbers and read back here as a rate and a
    // length in seconds: 90 frames at 30 a second.
    EXPECT_EQ(nis.getFramesPerSecond(), 30.0f);
    EXPECT_FLOAT_EQ(nis.getLength(), 3.0f);

    // The file's knots 0 1 with their ends repeated once: four knots for two points of degree 1.
    NURBSCurve* arc = nis.getCurve3D("arc");
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->knots(), (std::vector<float>{0, 0, 1, 1}));

    MotionFollower* hero = nis.getMotionFollower("hero");
    ASSERT_NE(hero, nullptr);
    // The three slots of hero's tcurves list are checked by position: tx, ty and, after the last
    // comma, nothing. The empty slot must come back null and not as a curve that stays at zero.
    EXPECT_EQ(hero->getType(), EntType::Ship);
    EXPECT_STREQ(hero->getEntName(), "Lancer");
    EXPECT_EQ(hero->getRotateOrder(), uint32_t(MotionNode::kYZX));
    EXPECT_EQ(hero->getNodeTranslation(), vector3(0, 0, 5));
    EXPECT_FLOAT_EQ(hero->getNodeRotation().y, 0.5f);
    ASSERT_NE(hero->getNodeTranslationCurve(0), nullptr);
    ASSERT_NE(hero->getNodeTranslationCurve(1), nullptr);
    EXPECT_EQ(hero->getNodeTranslationCurve(2), nullptr);
    // Time 1 falls exactly on a key of tx, so the expected 20 does not depend on how the curve
    // runs between its keys.
    EXPECT_FLOAT_EQ(hero->getNodeTranslationCurve(0)->evaluate(1.0f), 20.0f);
    EXPECT_EQ(nis.getMotionFollower("spark")->getType(), EntType::Volume);

    // The camera: its eye reversed along z and made a point, the target too, the lens and curve.
    MotionCamera* camera = nis.getMotionCamera("main");
    ASSERT_NE(camera, nullptr);
    MotionFollower* eye = nis.getMotionFollower("eye");
    // The pointers are compared and not just the names: the camera must use the very follower that
    // the cinematic hands out as "eye", not a second one made from the same record.
    EXPECT_EQ(camera->getEye(), eye);
    EXPECT_EQ(camera->getTarget(), nis.getMotionFollower("look"));
    EXPECT_TRUE(eye->isAxisReversed(2));
    EXPECT_FALSE(eye->isAxisReversed(0));
    // The description gave these two the objects x and y. Being taken as a camera's eye and target
    // replaces those names, so whoever looks for the names in the file will not find them here.
    EXPECT_STREQ(eye->getEntName(), "MotionCamera::eye");
    EXPECT_STREQ(camera->getTarget()->getEntName(), "MotionCamera::target");
    EXPECT_FLOAT_EQ(camera->getFocalLength(), 21.8f);
    EXPECT_FLOAT_EQ(camera->getAperture(), 31.928f);
    EXPECT_FLOAT_EQ(camera->getThirdLens(), 24.0f);
    ASSERT_NE(camera->getFocalLengthCurve(), nullptr);
    // Up to this call the focal length is the 21.8 of the record. At time 3 the curve's last key,
    // 50, takes its place, which shows that the curve wins over the fixed lens.
    camera->renderTimeUpdate(0.0f, 3.0f);
    EXPECT_FLOAT_EQ(camera->getFocalLength(), 50.0f);

    // Four curves were read; the one nobody named went with the load.
    EXPECT_EQ(NISLoad::lastCurveStats().read, 4u);
    EXPECT_EQ(NISLoad::lastCurveStats().destroyedUnused, 1u);
}

TEST_F(LegacyCinematicLoad, DurationIsTheFrameSpanOverTheRate)
{
    // First and last frame both count, so the length is (end - start + 1) / fps: 10 to 33 at 24
    // gives 24 / 24 = 1 second, a single frame at 30 gives 1/30 and not 0, and -25 to 24 at 25
    // gives 50 / 25 = 2.
    const struct {
        int fps, start, end;
        float seconds;
    } cases[] = {{30, 0, 89, 3.0f}, {24, 10, 33, 1.0f}, {30, 5, 5, 1.0f / 30.0f}, {25, -25, 24, 2.0f}};
    for (const auto& c : cases) {
        NIS nis;
        ASSERT_TRUE(load(nis, "info fps=" + std::to_string(c.fps) + " start=" + std::to_string(c.start) +
                                  " end=" + std::to_string(c.end)));
        EXPECT_FLOAT_EQ(nis.getLength(), c.seconds) << c.fps << " " << c.start << " " << c.end;
        EXPECT_EQ(nis.getStartFrame(), c.start);
        EXPECT_EQ(nis.getEndFrame(), c.end);
    }
}

TEST_F(LegacyCinematicLoad, TypeWordsMatchInAnyCaseAndAnUnknownOneIsTraced)
{
    // The number is the index of the resulting EntType, and 15 is what an unknown word ends up as.
    // "shi" shows that the start of a known word does not match. The effect and camera words share
    // index 2 with volume, so the type alone does not tell these followers apart.
    const struct {
        const char* word;
        int type;
    } cases[] = {{"ship", 0},      {"SHIP", 0},         {"Ship", 0},       {"WeaponFire", 1}, {"volume", 2},
                 {"Asteroid", 3},  {"salvage", 4},      {"DustCloud", 5},  {"pebble", 13},    {"cloud", 14},
                 {"missile", 7},   {"EFFECT", 2},       {"nebula", 10},    {"DefenseField", 11},
                 {"camera", 2},    {"Camera_Target", 2}, {"starbase", 15}, {"shi", 15}};
    for (const auto& c : cases) {
        // A capture for each word starts with an empty list, so the warning about one word cannot
        // be counted for the next.
        Traces traces;
        NIS nis;
        // An unknown word is no reason to refuse the file: the load succeeds and the follower
        // exists, with the unknown type and two traced lines.
        ASSERT_TRUE(load(nis, std::string("info fps=30 end=29\nfolw f type=") + c.word + " object=Thing")) << c.word;
        MotionFollower* f = nis.getMotionFollower("f");
        ASSERT_NE(f, nullptr) << c.word;
        EXPECT_EQ(int(toIndex(f->getType())), c.type) << c.word;
        const bool unknown = c.type == 15;
        // The comparison works both ways: a known word must leave no such trace, an unknown one
        // must leave it with the word spelled as in the file.
        EXPECT_EQ(traces.has(std::string("NIS tried to load unknown EntType '") + c.word + "'"), unknown) << c.word;
        EXPECT_EQ(traces.has("ent 'Thing' of type '" + std::string(c.word) + "' has an error"), unknown) << c.word;
    }
}

TEST_F(LegacyCinematicLoad, RotateOrdersAndARecordEndingWithoutOne)
{
    // "none" is written and stored as 0, while "omitted" leaves the field out of the record and
    // comes back as 1, the same as XYZ. The two must not be treated alike.
    const struct {
        const char* order;
        uint32_t stored;
    } cases[] = {{"XYZ", 1}, {"YZX", 2}, {"ZXY", 3}, {"XZY", 4}, {"YXZ", 5}, {"ZYX", 6}, {"none", 0}, {"omitted", 1}};
    for (const auto& c : cases) {
        NIS nis;
        ASSERT_TRUE(load(nis, std::string("info fps=30 end=29\nfolw f type=effect object=a order=") + c.order))
            << c.order << ": " << NISLoad::lastRefusal();
        EXPECT_EQ(nis.getMotionFollower("f")->getRotateOrder(), c.stored) << c.order;
    }
    // Only the chunk's last record may end without it: one left out before another breaks the chunk.
    NIS broken;
    EXPECT_FALSE(load(broken, "info fps=30 end=29\nfolw a type=effect object=a order=omitted\nfolw b type=effect object=b"));
    EXPECT_NE(NISLoad::lastRefusal().find("'FOLW'"), std::string::npos);
}

TEST_F(LegacyCinematicLoad, ChunkOrderDecidesWhatAFollowerOrCameraCanName)
{
    // The text opens with a line break, which ends the "chunks" line put in front of it; without
    // the break the order list and "info" would run together.
    const std::string body = R"(
info fps=30 end=29
anim tx
key 0 5
folw f type=effect object=a tcurves=tx,,
folw g type=camera object=b
cmra c eye=g
)";
    // Names are looked up among what has been read so far: a curve must come before the follower
    // that names it, and a follower before its camera. With FOLW ahead of ANIM the follower has no
    // curve, yet the camera still finds its eye. In the last order both are missing and the load
    // succeeds all the same.
    const struct {
        const char* order;
        bool curve, camera;
    } cases[] = {
        {"VERS,INFO,ANIM,FOLW,CMRA", true, true},
        {"VERS,INFO,FOLW,ANIM,CMRA", false, true},
        {"VERS,INFO,CMRA,FOLW,ANIM", false, false},
    };
    for (const auto& c : cases) {
        NIS nis;
        ASSERT_TRUE(load(nis, std::string("chunks ") + c.order + body)) << c.order << ": " << NISLoad::lastRefusal();
        ASSERT_NE(nis.getMotionFollower("f"), nullptr) << c.order;
        EXPECT_EQ(nis.getMotionFollower("f")->getNodeTranslationCurve(0) != nullptr, c.curve) << c.order;
        EXPECT_EQ(nis.getMotionCamera("c") != nullptr, c.camera) << c.order;
        // A curve no slot took is gone after the parse.
        EXPECT_EQ(NISLoad::lastCurveStats().destroyedUnused, c.curve ? 0u : 1u) << c.order;
    }
}

TEST_F(LegacyCinematicLoad, TheLaterOfTwoEqualNamesReplacesTheEarlier)
{
    NIS nis;
    ASSERT_TRUE(load(nis, R"(
info fps=30 end=29
folw f type=effect object=first
folw e1 type=camera object=a
folw e2 type=camera object=b
folw f type=ship object=second
cmra c eye=e1
cmra c eye=e2
)")) << NISLoad::lastRefusal();
    // Four follower records with two of them called "f" leave three followers. The replacement is
    // complete: the name that remains is that of the ship record, not of the effect.
    EXPECT_EQ(nis.followers().size(), 3u);
    EXPECT_STREQ(nis.getMotionFollower("f")->getEntName(), "second");
    ASSERT_EQ(nis.cameras().size(), 1u);
    // Both camera records are called "c", and the eye tells which one was kept.
    EXPECT_EQ(nis.getMotionCamera("c")->getEye(), nis.getMotionFollower("e2"));
    // The earlier camera's eye was made an eye all the same.
    EXPECT_TRUE(nis.getMotionFollower("e1")->isAxisReversed(2));
}

TEST_F(LegacyCinematicLoad, CamerasNeedAnEyeAndATargetAloneIsLeftOutWithAWarning)
{
    Traces traces;
    NIS nis;
    ASSERT_TRUE(load(nis, R"(
info fps=30 end=29
folw e type=camera object=a
folw t type=camera_target object=b
cmra both eye=e target=t
cmra eyeOnly eye=e
cmra targetOnly target=t
cmra neither
)")) << NISLoad::lastRefusal();
    // All four records load without a refusal, and what differs is which cameras exist afterwards:
    // an eye is enough, and a missing target then reads as null, so code that uses a camera has to
    // allow for that.
    EXPECT_NE(nis.getMotionCamera("both"), nullptr);
    ASSERT_NE(nis.getMotionCamera("eyeOnly"), nullptr);
    EXPECT_EQ(nis.getMotionCamera("eyeOnly")->getTarget(), nullptr);
    EXPECT_EQ(nis.getMotionCamera("targetOnly"), nullptr);
    EXPECT_EQ(nis.getMotionCamera("neither"), nullptr);
    EXPECT_TRUE(traces.has("camera 'targetOnly' has a target but no eye follower"));
    // A camera with neither follower is left out without a word; the warning is for the one that
    // has a target.
    EXPECT_FALSE(traces.has("camera 'neither'"));
}

TEST_F(LegacyCinematicLoad, TheVersionNumberIsReadButNotKept)
{
    // (0x200 would make the tool write the first game's chunks.)
    for (const char* version : {"0x100", "0x101", "0x7"}) {
        NIS nis;
        EXPECT_TRUE(load(nis, std::string("chunks VERS,INFO,FOLW\nversion ") + version +
                                  "\ninfo fps=30 end=29\nfolw f type=effect object=a"))
            << version << ": " << NISLoad::lastRefusal();
        // Whatever number the file carries, the cinematic reports the same native version, so code
        // cannot learn the file's number from getVersion().
        EXPECT_EQ(nis.getVersion(), uint32_t(NIS::kNative)) << version;
        EXPECT_NE(nis.getMotionFollower("f"), nullptr) << version;
    }
}

// A file the tool writes, damaged in one place.
struct Damage {
    const char* what;
    const char* chunk;  // the chunk the refusal names
    // A function and not the finished bytes, so that a file is built when its case runs, inside
    // the test that has to report a description that does not parse.
    std::vector<uint8_t> (*make)();
};

// The refusal names INFO, the chunk that was met too early, and not the VERS that should have come
// first.
std::vector<uint8_t> chunkBeforeVersion() { return motionBytes("chunks INFO,VERS\ninfo fps=30 end=29"); }
// With nothing to read there is no chunk to blame, so the refusal names the one that was expected
// first.
std::vector<uint8_t> noChunks() { return motionBytes("chunks -"); }
std::vector<uint8_t> nurbWithoutKnots() { return motionBytes("info fps=30 end=29\nnurb n degree=1\ncv 0 0 0 1\ncv 1 0 0 1"); }
std::vector<uint8_t> nurbKnotsMisfit()
{
    // Two points of degree 3 need 2 + 3 + 1 = 6 knots. The file's two, with both ends repeated
    // once, make 4. With degree 1, as in kBase, the same knots fit.
    return motionBytes("info fps=30 end=29\nnurb n degree=3\ncv 0 0 0 1\ncv 1 0 0 1\nknot 0\nknot 1");
}
std::vector<uint8_t> followerCountPastChunk()
{
    auto b = motionBytes("info fps=30 end=29\nfolw f type=effect object=a");
    // A FOLW body opens with its count of records. The chunk holds one, so a reader that trusted a
    // million would run far past its end.
    poke32(b, chunkBody(b, "FOLW"), 1000000);
    return b;
}
std::vector<uint8_t> cameraCountPastChunk()
{
    auto b = motionBytes("info fps=30 end=29\nfolw e type=camera object=a\ncmra c eye=e");
    // The largest signed 32-bit number: multiplied by a record of three bytes or more it no longer
    // fits in 32 bits, so a size check that multiplies in that width would be fooled.
    poke32(b, chunkBody(b, "CMRA"), 0x7FFFFFFF);
    return b;
}
std::vector<uint8_t> nameLengthPastChunk()
{
    auto b = motionBytes("info fps=30 end=29\nfolw f type=effect object=a");
    // Four bytes on from the count stands the length of the first record's name; 5000 is far more
    // than the chunk holds.
    poke32(b, chunkBody(b, "FOLW") + 4, 5000);
    return b;
}
std::vector<uint8_t> knotCountPastChunk()
{
    auto b = motionBytes("info fps=30 end=29\nnurb n degree=1\ncv 0 0 0 1\ncv 1 0 0 1\nknot 0\nknot 1");
    // The place of the knot count is worked out from the record's layout: 4 + 5 + 12 + 64 = 85
    // bytes into the body, where the name takes a length word and one letter and a point takes 32
    // bytes. A longer name or a third point in the description would move it.
    const size_t body = chunkBody(b, "NURB");
    // Count, the name "n", degree, reserved, point count, two points: then the knot count.
    poke32(b, body + 4 + 5 + 12 + 64, 100000);
    return b;
}
std::vector<uint8_t> shortInfo()
{
    auto b = motionBytes("info fps=30 end=29");
    const size_t body = chunkBody(b, "INFO");
    // INFO's 12 bytes say 8: the rest of the file shifts into the next chunk's header.
    b[body - 1] = 8;
    // The four bytes that the smaller size no longer covers are taken out, so that the next header
    // follows the body directly.
    b.erase(b.begin() + long(body + 8), b.begin() + long(body + 12));
    // The form's size counts everything after its first 8 bytes and is stored highest byte first.
    // It is written anew so that the refusal falls on INFO; a form promising more than the file
    // holds is refused as 'FORM', as truncatedFile shows.
    const uint32_t formSize = uint32_t(b.size() - 8);
    b[4] = uint8_t(formSize >> 24), b[5] = uint8_t(formSize >> 16), b[6] = uint8_t(formSize >> 8), b[7] = uint8_t(formSize);
    return b;
}
std::vector<uint8_t> truncatedFile()
{
    auto b = motionBytes(kBase);
    // The form's size is left as it was, so the file now promises 20 bytes more than it has.
    b.resize(b.size() - 20);
    return b;
}

TEST_F(LegacyCinematicLoad, DamagedFilesAreRefusedNamingTheFileAndChunk)
{
    const Damage cases[] = {
        {"a chunk before VERS", "INFO", chunkBeforeVersion},
        {"no chunk at all", "VERS", noChunks},
        {"a NURB record without knots", "NURB", nurbWithoutKnots},
        {"knots that do not fit the degree", "NURB", nurbKnotsMisfit},
        {"a follower count past the chunk", "FOLW", followerCountPastChunk},
        {"a camera count past the chunk", "CMRA", cameraCountPastChunk},
        {"a name's length past the chunk", "FOLW", nameLengthPastChunk},
        {"a knot count past the chunk", "NURB", knotCountPastChunk},
        {"a short INFO", "INFO", shortInfo},
        {"a file cut short", "FORM", truncatedFile},
    };
    for (const auto& c : cases) {
        NIS nis;
        // A path other than the kit's default is passed, which shows that the refusal repeats the
        // name it was given.
        EXPECT_FALSE(loadBytes(nis, c.make(), "data:nis/damaged.nis")) << c.what;
        const std::string& why = NISLoad::lastRefusal();
        EXPECT_NE(why.find("data:nis/damaged.nis"), std::string::npos) << c.what << ": " << why;
        EXPECT_NE(why.find(std::string("'") + c.chunk + "'"), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(LegacyCinematicLoad, TheProgramsDemoCinematicLoadsFromItsData)
{
    NIS nis;
    // Here the file is found by name through the program's data and not loaded from memory, so
    // this test also fails when the data is missing or changed.
    ASSERT_TRUE(nis.load("nis/demo")) << NISLoad::lastRefusal();
    EXPECT_FLOAT_EQ(nis.getLength(), 6.0f);
    ASSERT_NE(nis.getCurve3D("LancerCurve"), nullptr);
    ASSERT_NE(nis.getMotionLeader("LancerLeader"), nullptr);
    EXPECT_NE(nis.getMotionLeader("LancerLeader")->getMotionPath(), nullptr);
    const struct {
        const char* follower;
        EntType type;
        const char* object;
    } followers[] = {{"Lancer", EntType::Ship, "Lancer"},
                     {"Escort", EntType::Ship, "Lancer"},
                     {"Spark", EntType::Volume, "fx_spark"},
                     {"CameraEye", EntType::Volume, "MotionCamera::eye"},
                     {"CameraTarget", EntType::Volume, "MotionCamera::target"}};
    for (const auto& f : followers) {
        MotionFollower* follower = nis.getMotionFollower(f.follower);
        ASSERT_NE(follower, nullptr) << f.follower;
        EXPECT_EQ(follower->getType(), f.type) << f.follower;
        EXPECT_STREQ(follower->getEntName(), f.object) << f.follower;
    }
    // The eye's record ends the chunk without its rotate order.
    EXPECT_EQ(nis.getMotionFollower("CameraEye")->getRotateOrder(), uint32_t(MotionNode::kXYZ));
    ASSERT_NE(nis.getMotionCamera("MainCamera"), nullptr);
    EXPECT_NE(nis.getMotionFollower("Lancer")->getNodeRotationCurve(2), nullptr);
    // Its script: the letterbox, the blend, the speech folder and the kept Lancer at 0; the speech
    // and the card at 0.5, the spark at 1, the escort's jump at 2, the way out at 3.5.
    const struct {
        float time;
        const char* code;
        const char* follower;  // null: none
    } events[] = {{0.0f, "wideScreenIn(1)", nullptr},
                  {0.0f, "cameraBlendIn(\"MainCamera\", 1.5)", nullptr},
                  {0.0f, "speechSetDir(\"demo\")", nullptr},
                  {0.0f, "remainAtEnd(\"DemoMission_NISLancer\")", "Lancer"},
                  {0.5f, "speechEvent(\"$4120\", 2.5)", nullptr},
                  {0.5f, "displayCard(\"nis/democard.tga\", 0.78, 0.62, 0.94, 0.83, 0, 1, 0.5)", nullptr},
                  {1.0f, "triggerEffect(1)", "Spark"},
                  {2.0f, "hyperspaceOut()", "Escort"},
                  {3.5f, "wideScreenOut(1)", nullptr}};
    // A fatal check, because the loop below indexes both lists with the same i.
    ASSERT_EQ(nis.events().size(), std::size(events));
    for (size_t i = 0; i < std::size(events); ++i) {
        SCOPED_TRACE(events[i].code);
        const NISEvent& event = nis.events()[i];
        EXPECT_FLOAT_EQ(event.time, events[i].time);
        // The table's text need only occur in the event's code, so anything around the call does
        // not matter; the order of the events does.
        EXPECT_NE(event.code.find(events[i].code), std::string::npos) << event.code;
        EXPECT_EQ(event.follower, events[i].follower != nullptr ? nis.getMotionFollower(events[i].follower) : nullptr);
    }
}

TEST_F(LegacyCinematicLoad, ACurvChunkIsPassedOver)
{
    // The first game's object paths are no chunk of this edition's files.
    NISFile::Bytes curv;
    // One word is enough of a body, as the test asks only that the chunk is stepped over.
    curv.u32(7);
    auto b = motionBytes("info fps=30 end=29\nfolw f type=effect object=a");
    NISFile::Bytes extra;
    extra.chunk("CURV", curv);
    // The chunk goes after the last one in the file, and the form's size is then raised to take it
    // in; otherwise it would lie outside the form.
    b.insert(b.end(), extra.data.begin(), extra.data.end());
    const uint32_t formSize = uint32_t(b.size() - 8);
    b[4] = uint8_t(formSize >> 24), b[5] = uint8_t(formSize >> 16), b[6] = uint8_t(formSize >> 8), b[7] = uint8_t(formSize);
    Traces traces;
    NIS nis;
    EXPECT_TRUE(loadBytes(nis, b)) << NISLoad::lastRefusal();
    EXPECT_TRUE(traces.has("chunk 'CURV' is passed over"));
    EXPECT_NE(nis.getMotionFollower("f"), nullptr);
}

}  // namespace
