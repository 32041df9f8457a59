// The cinematic loader: a native motion file written byte by byte from the format tables, files
// written by the cinematic tool's writer, first-game files, the event grammar, and damaged files
// refused with a line naming the file and the chunk.
#include <cstdio>
#include <cstring>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Engine/NIS/NISFileKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestProgram.h"
#include "tools/nistool/NISFileWriter.h"

namespace {

using NISFile::Bytes;

// The lines the diagnostics write while it lives.
class LogLines {
public:
    // The collected lines are static, so they outlive any one instance. Clearing them here keeps
    // lines from an earlier test or loop turn from satisfying this one's checks. Two instances
    // alive at once would share, and the later one would empty, the same list.
    LogLines()
    {
        s_lines.clear();
        dbOutputHandlerAdd(&LogLines::handler);
    }
    ~LogLines() { dbOutputHandlerRmv(&LogLines::handler); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    // Both texts must occur in one and the same line, not merely somewhere in the log. The default
    // second text is empty, which is found in any line, so a call with one argument tests that
    // argument alone.
    bool has(const std::string& a, const std::string& b = "") const
    {
        for (const auto& line : s_lines) {
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        }
        return false;
    }
    const std::vector<std::string>& lines() const { return s_lines; }

private:
    // A line arrives as an array of pieces. They are joined before storing so that a search can
    // match text that spans two pieces, such as a path followed by a chunk name. A null piece
    // counts as empty text.
    static void handler(const char** pieces, uint32_t count, uint32_t)
    {
        std::string line;
        for (uint32_t i = 0; i < count; ++i) line += pieces[i] ? pieces[i] : "";
        s_lines.push_back(line);
    }
    static inline std::vector<std::string> s_lines;
};

// The path serves as the name of the data, which comes from the vector. The tests for damaged
// files look for this name in the log.
bool loadBytes(NIS& nis, const std::vector<uint8_t>& bytes, const char* path = "data:test.nis")
{
    return NISLoad::loadMotionFromMemory(&nis, path, bytes.data(), uint32_t(bytes.size()));
}

// Wraps the chunks in an outer FORM whose body starts with the four raw bytes "NIS ". Chunks are
// written exactly in the order given, which lets a test leave out VERS or put another chunk in its
// place.
Bytes form(const std::vector<std::pair<const char*, Bytes>>& chunks)
{
    Bytes body;
    body.raw("NIS ", 4);
    for (const auto& [id, chunk] : chunks) body.chunk(id, chunk);
    Bytes file;
    file.chunk("FORM", body);
    return file;
}

Bytes u32(uint32_t v)
{
    Bytes b;
    b.u32(v);
    return b;
}

// Writes the six curve names of a node: the given one first, then five empty ones. Records that
// need a curve in another slot, such as the eye's, write their six strings by hand instead.
void nodeCurves(Bytes& b, const char* tx)
{
    b.str(tx);
    for (int i = 0; i < 5; ++i) b.str("");
}

// A native file as the format tables lay it out, field by field.
std::vector<uint8_t> handWrittenNative()
{
    // Frame rate, first frame and last frame. The last frame counts too, so frames 0 to 299 are
    // 300 frames, and at 30 per second the length is 10 seconds.
    Bytes info;
    info.i32(30);
    info.i32(0);
    info.i32(299);

    // One curve of degree 1 through three points of four doubles each, the fourth being the
    // weight. The file holds points + degree - 1 knots, here 3 + 1 - 1 = 3. The loader repeats the
    // first and the last, so 0 1 2 becomes 0 0 1 2 2.
    Bytes nurb;
    nurb.u32(1);
    nurb.str("line");
    nurb.i32(1);
    nurb.u32(0);
    nurb.i32(3);
    for (double v : {0.0, 0.0, 0.0, 1.0, 10.0, 0.0, 0.0, 1.0, 10.0, 10.0, 0.0, 1.0}) nurb.f64(v);
    nurb.i32(3);
    for (double k : {0.0, 1.0, 2.0}) nurb.f64(k);

    Bytes anim;
    anim.u32(3);
    // A key is time and value as doubles, then four floats for its tangents. The key count is
    // written separately before the keys, so it must be changed together with the number of calls.
    auto key = [&](double t, double v) {
        anim.f64(t);
        anim.f64(v);
        for (float tangent : {1.0f, 0.0f, 1.0f, 0.0f}) anim.f32(tangent);
    };
    anim.str("u");  // weighted: two keys, then four bytes of weights
    anim.u16(2);
    anim.u16(1);
    key(0.0, 0.0);
    key(10.0, 2.0);
    anim.u32(0);
    anim.u32(0);
    // All bits are set so that a mistake shows: a loader that did not pass over these four bytes
    // would take them for the length of the next curve's name, 0xFFFFFFFF, and "lift" could not be
    // read.
    anim.u16(0xFFFF);
    anim.u16(0xFFFF);
    anim.str("lift");
    anim.u16(1);
    anim.u16(0);
    key(0.0, 7.0);
    anim.u32(0);
    anim.u32(0);
    // No later chunk names this curve. It exists to be the one counted as destroyed unused, while
    // "u" goes to the path and "lift" to the eye and the camera.
    anim.str("spare");
    anim.u16(1);
    anim.u16(0);
    key(0.0, 1.0);
    anim.u32(0);
    anim.u32(0);

    Bytes path;
    path.u32(1);
    path.str("route");
    path.u8(1);
    path.u32(2);
    path.u32(1);
    path.str("u");
    path.str("");
    path.str("");
    path.str("");
    path.f64(0.0);
    path.f64(10.0);
    path.str("line");
    path.u8(1);
    // Two segment lengths follow this count. The test reads back their sum, 4 + 6 = 10, as the
    // segment total.
    path.i32(2);
    path.f64(4.0);
    path.f64(6.0);

    Bytes lead;
    lead.u32(1);
    // The name matters: a native file having a leader called "QV1" changes its version from 0x100
    // to 0x400 in doPostLoad(), which the test checks at its end. Renaming it here would break
    // that check as well as Hero's link to its leader.
    lead.str("QV1");
    lead.str("route");
    nodeCurves(lead, "");
    for (int i = 0; i < 6; ++i) lead.f64(0.0);
    lead.u32(0x5A595820);  // "ZYX "

    Bytes folw;
    // Three records follow: Hero resolves its leader, Eye is a camera point with a curve, and
    // Ghost has a leader and a type word that name nothing.
    folw.u32(3);
    folw.str("Hero");
    folw.str("QV1");
    folw.str("Volume");
    folw.str("HeroMarker");
    nodeCurves(folw, "");
    folw.f64(1.0);
    folw.f64(2.0);
    folw.f64(3.0);
    for (int i = 0; i < 3; ++i) folw.f64(0.0);
    folw.u32(0x12345678);  // no order
    folw.str("Eye");
    folw.str("");
    folw.str("camera");
    folw.str("");
    folw.str("");
    folw.str("lift");  // translateY
    for (int i = 0; i < 4; ++i) folw.str("");
    for (int i = 0; i < 6; ++i) folw.f64(0.0);
    // The letters "XYZ " packed into one word with the first letter in the highest byte, the same
    // packing as the leader's "ZYX ".
    folw.u32(0x58595A20);
    folw.str("Ghost");
    folw.str("nobody");
    folw.str("spaceship");
    folw.str("Phantom");
    for (int i = 0; i < 6; ++i) folw.str("");
    for (int i = 0; i < 6; ++i) folw.f64(0.0);
    folw.u32(0);

    Bytes cmra;
    cmra.u32(2);
    for (const char* eye : {"Eye", "missing"}) {
        // The first letter of the eye's name picks the record: "Eye" gives camera Main with Hero
        // as its target, "missing" gives camera Lost, neither of whose two nodes exists.
        cmra.str(eye[0] == 'E' ? "Main" : "Lost");
        cmra.str(eye);
        cmra.str(eye[0] == 'E' ? "Hero" : "missing too");
        cmra.str("");
        // The second of the two curve names is the focal length's. It reuses the curve that Eye
        // has as its translateY, so the test can expect both getters to return the same pointer.
        cmra.str("lift");
        cmra.f64(35.0);
        cmra.f64(24.0);
        cmra.f64(1.5);
        cmra.f64(0.0);
        cmra.f64(0.0);
    }
    // The order lets names refer backwards: the path uses NURB and ANIM, the leader uses the path,
    // the followers use the leader, and the cameras use the followers. Names that find nothing are
    // the deliberate ones in Ghost and Lost.
    return form({{"VERS", u32(0x100)}, {"INFO", info}, {"NURB", nurb}, {"ANIM", anim}, {"PATH", path},
                 {"LEAD", lead}, {"FOLW", folw}, {"CMRA", cmra}})
        .data;
}

// Sets the time and the first three channels; the rest keep the defaults of the key type.
NISFile::QV1Key qv1Key(float t, float a, float b, float c)
{
    NISFile::QV1Key k;
    k.time = t;
    k.channels[0] = a;
    k.channels[1] = b;
    k.channels[2] = c;
    return k;
}

// A first-game motion with one camera path and three object paths, four keys each at 0, 1, 2 and 3
// seconds. The camera is given no name and no lens, so the name "Camera0" and the lens values the
// test expects do not come from here.
NISFile::Motion firstGameMotion()
{
    NISFile::Motion m;
    m.version = 0x200;
    m.length = 10.0f;
    NISFile::QV1Path camera;
    for (int i = 0; i < 4; ++i) camera.keys.push_back(qv1Key(float(i), 100.0f, 0, 0));
    m.qv1Cameras.push_back(camera);
    // The two rocks share a name and differ by instance, 0 and 3, and become followers "Rock" and
    // "Rock3". Skip has type -1: its path is still counted, giving three paths, but it makes no
    // follower, leaving two.
    for (auto [name, instance, type] : {std::tuple{"Rock", 0u, 3}, std::tuple{"Rock", 3u, 3}, std::tuple{"Skip", 0u, -1}}) {
        NISFile::QV1Path object;
        object.name = name;
        object.instance = instance;
        object.type = type;
        for (int i = 0; i < 4; ++i) object.keys.push_back(qv1Key(float(i), 10, 20, 30));
        m.qv1Objects.push_back(object);
    }
    return m;
}

}  // namespace

TEST(NISLoad, HandWrittenNativeFileBuildsItsNodes)
{
    NIS nis;
    // Declared before the load, because the traces about the unknown type word are written while
    // loading.
    LogLines log;
    ASSERT_TRUE(loadBytes(nis, handWrittenNative()));
    EXPECT_EQ(nis.getVersion(), 0x100u);
    EXPECT_EQ(nis.getFramesPerSecond(), 30.0f);
    EXPECT_EQ(nis.getLength(), 10.0f);

    NURBSCurve* line = nis.getCurve3D("line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->knots(), (std::vector<float>{0, 0, 1, 2, 2}));
    // The curve runs from (0,0,0) to (10,0,0) and on to (10,10,0): two straight pieces of 10.
    EXPECT_NEAR(line->totalLength(), 20.0f, 1e-3f);

    MotionPath* path = nis.getMotionPath("route");
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->getFollow());
    EXPECT_TRUE(path->getParametric());
    EXPECT_EQ(path->getEndTime(), 10.0f);
    EXPECT_EQ(path->getSegmentTotal(), 10.0f);
    EXPECT_EQ(path->getCurve3D(), line);
    ASSERT_NE(path->getPositionCurve(), nullptr);
    EXPECT_EQ(path->getTwistCurve(), nullptr);

    MotionLeader* leader = nis.getMotionLeader("QV1");
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->getMotionPath(), path);
    EXPECT_EQ(leader->getRotateOrder(), 6u);

    auto* hero = dynamic_cast<MotionFollower*>(nis.getMotionFollower("Hero"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getLeader(), leader);
    EXPECT_EQ(hero->getNodeTranslation(), vector3(1, 2, 3));
    EXPECT_EQ(hero->getRotateOrder(), 0u);
    // The weighted curve's four weight bytes were passed over: the next record reads whole.
    MotionFollowerBase* eye = nis.getMotionFollower("Eye");
    ASSERT_NE(eye, nullptr);
    // Index 1 is translateY, the second of the six names. The pointer is asserted before its key
    // is read.
    ASSERT_NE(eye->getNodeTranslationCurve(1), nullptr);
    EXPECT_EQ(eye->getNodeTranslationCurve(1)->getKeyValue(0), 7.0f);
    EXPECT_TRUE(eye->isAxisReversed(2));
    EXPECT_STREQ(eye->getEntName(), "MotionCamera::eye");

    // The unknown type word: both traces, and a follower that creates nothing.
    EXPECT_TRUE(log.has("Error: NIS tried to load unknown EntType 'spaceship'"));
    EXPECT_TRUE(log.has("NIS Error: ent 'Phantom' of type 'spaceship' has an error, not added to the NIS!"));
    MotionFollowerBase* ghost = nis.getMotionFollower("Ghost");
    ASSERT_NE(ghost, nullptr);
    // 15 is the type given to a word the loader does not know; the follower itself is still added
    // under its name.
    EXPECT_EQ(int(ghost->getType()), 15);
    EXPECT_EQ(ghost->getLeader(), nullptr);

    // The camera with neither eye nor target is dropped; the other has its lens and curve.
    EXPECT_EQ(nis.getMotionCamera("Lost"), nullptr);
    auto* camera = dynamic_cast<MotionCamera*>(nis.getMotionCamera("Main"));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getEye(), eye);
    EXPECT_EQ(camera->getTarget(), hero);
    EXPECT_EQ(camera->getFocalLength(), 35.0f);
    EXPECT_EQ(camera->getAperture(), 24.0f);
    EXPECT_EQ(camera->getThirdLens(), 1.5f);
    EXPECT_EQ(camera->getFocalLengthCurve(), eye->getNodeTranslationCurve(1));

    // Three curves read; "spare" was taken by nobody and went with the load.
    EXPECT_EQ(NISLoad::lastCurveStats().read, 3u);
    EXPECT_EQ(NISLoad::lastCurveStats().destroyedUnused, 1u);

    // A native file with a leader "QV1" becomes 0x400 after loading.
    nis.doPostLoad();
    EXPECT_EQ(nis.getVersion(), 0x400u);
}

TEST(NISLoad, RotateOrderCodesAndTypeWords)
{
    // The six orders of the axes give 1 to 6 and anything else gives 0. Letters count as written:
    // "xyz" in lower case is no order.
    struct Order {
        const char* letters;
        uint32_t order;
    } orders[] = {{"XYZ", 1}, {"YZX", 2}, {"ZXY", 3}, {"XZY", 4}, {"YXZ", 5}, {"ZYX", 6}, {"ZZZ", 0}, {"xyz", 0}};
    // The tool's encoder and the loader's decoder are tested as a pair, so an error made equally
    // in both would pass here. The words written as numbers in the hand-made file check the
    // decoder by itself.
    for (const Order& o : orders) EXPECT_EQ(NISLoad::decodeRotateOrder(NISFile::RotateOrderCode(o.letters)), o.order) << o.letters;
    // Unlike the rotate orders, type words ignore case. They must match whole, so "ships" is
    // unknown although "SHIP" is known. Several words share type 2: volume, effect and the camera
    // words.
    struct Word {
        const char* word;
        int type;
    } words[] = {{"SHIP", 0},     {"weaponfire", 1}, {"Volume", 2},      {"asteroid", 3}, {"salvage", 4},
                 {"dustcloud", 5}, {"pebble", 13},   {"cloud", 14},      {"missile", 7},  {"effect", 2},
                 {"nebula", 10},  {"defensefield", 11}, {"camera", 2}, {"Camera_Target", 2}, {"ships", 15}, {"", 15}};
    for (const Word& w : words) EXPECT_EQ(int(NISLoad::decodeEntType(w.word)), w.type) << w.word;
}

TEST(NISLoad, FirstGameFileMakesCamerasAndObjectPaths)
{
    NIS nis;
    ASSERT_TRUE(loadBytes(nis, NISFile::WriteMotion(firstGameMotion())));
    EXPECT_EQ(nis.getVersion(), 0x200u);
    // The 10 seconds of the motion at 30 frames per second end at frame 300. That frame is counted
    // as well, so the length is 301 / 30, slightly more than 10 seconds.
    EXPECT_EQ(nis.getEndFrame(), 300);
    EXPECT_EQ(nis.getLength(), 301.0f / 30.0f);
    auto* camera = dynamic_cast<MotionCameraQV1*>(nis.getMotionCamera("Camera0"));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getFocalLength(), 21.8f);
    EXPECT_EQ(camera->getAperture(), 31.928f);
    EXPECT_EQ(camera->getThirdLens(), 24.0f);
    EXPECT_EQ(nis.qv1ObjectPathCount(), 3u);
    ASSERT_NE(nis.getMotionFollower("Rock"), nullptr);
    ASSERT_NE(nis.getMotionFollower("Rock3"), nullptr);
    EXPECT_EQ(nis.getMotionFollower("Skip"), nullptr);
    EXPECT_EQ(nis.followers().size(), 2u);
    MotionFollowerBase* found = nullptr;
    // The search takes the name without regard to case, together with the instance: "ROCK" and 3
    // find the follower named "Rock3". Instance 7 belongs to no object, so the last search fails.
    EXPECT_TRUE(nis.findEntId("ROCK", 3, &found));
    EXPECT_EQ(found, nis.getMotionFollower("Rock3"));
    EXPECT_FALSE(nis.findEntId("Rock", 7, &found));

    // An event that calls centreShip() marks its follower.
    ASSERT_TRUE(NISLoad::loadScriptFromText(&nis, "data:test.script", "with Rock3 { centreShip() }", 27));
    nis.doPostLoad();
    // No object is called "other", so the 2 comes from the mark and not from a matching name. Rock
    // was not marked and answers 0.
    EXPECT_EQ(nis.getMotionFollower("Rock3")->isCentreShip("other", 9), 2);
    EXPECT_EQ(nis.getMotionFollower("Rock")->isCentreShip("other", -1), 0);
}

TEST(NISLoad, EventGrammarRows)
{
    // At 30 frames per second frame 45 is 1.5 seconds. Times are held within the cinematic, so -3
    // becomes 0 and 99 becomes 10. Events are sorted by time, and equal times keep their order in
    // the text: "second" stays before "third". A time set inside a block still holds after it,
    // which puts after() at 1. An unreadable time leaves 0.
    struct Row {
        const char* script;
        // An empty follower name stands for an event bound to nobody. That is the result for an
        // unknown name and after a closing brace; closing Eye's block does not return to Hero. A
        // `with` without a brace binds what follows, and a block left open at the end of the text
        // still gives its event.
        std::vector<std::tuple<float, const char*, const char*>> events;  // time, follower, code
    } rows[] = {
        {"at frame 45\ncut()", {{1.5f, "", "cut()"}}},
        {"at -3 a()\n", {{0.0f, "", "a()"}}},
        {"at 99\nb()", {{10.0f, "", "b()"}}},
        {"at 2 second()\nat 1 first()\nat 2 third()", {{1.0f, "", "first()"}, {2.0f, "", "second()"}, {2.0f, "", "third()"}}},
        {"with hero {\n at 1\n go(\"x\")\n with other\n}\nafter()",
         {{1.0f, "Hero", "go(\"x\")"}, {1.0f, "", "after()"}}},
        {"with nobody {\n lost()\n}", {{0.0f, "", "lost()"}}},
        {"with Hero\nbound()\nwith Eye {\ninside()\n}\nfree()",
         {{0.0f, "Hero", "bound()"}, {0.0f, "Eye", "inside()"}, {0.0f, "", "free()"}}},
        {"at frame abc\nzero()\n{\n}\nat", {{0.0f, "", "zero()"}}},
        {"with Hero {\n open()", {{0.0f, "Hero", "open()"}}},
    };
    for (const Row& row : rows) {
        // A fresh cinematic for each row keeps events from adding up. The hand-written file
        // supplies the followers Hero and Eye and the rate and length the expected times rest on.
        NIS nis;
        ASSERT_TRUE(loadBytes(nis, handWrittenNative()));
        ASSERT_TRUE(NISLoad::loadScriptFromText(&nis, "data:test.script", row.script, int(std::strlen(row.script))));
        const auto& events = nis.events();
        // This has to stop the test on a mismatch, since the loop below indexes the expected
        // events by the position of the loaded ones.
        ASSERT_EQ(events.size(), row.events.size()) << row.script;
        for (size_t i = 0; i < events.size(); ++i) {
            const auto& [time, follower, code] = row.events[i];
            EXPECT_NEAR(events[i].time, time, 1e-6f) << row.script;
            EXPECT_EQ(events[i].code, code) << row.script;
            EXPECT_STREQ(events[i].follower ? events[i].follower->getName() : "", follower) << row.script;
        }
    }
}

TEST(NISLoad, ToolDescriptionRoundTripsThroughFiles)
{
    // Lines starting with "event" carry the script: the tool writes them to the .script file, from
    // which the loader takes letterbox(1) with its indentation removed.
    const char* description =
        "version 0x100\n"
        "info fps=30 start=0 end=299\n"
        "nurb arc degree=3\n"
        "cv 0 0 0 1\ncv 100 0 0 1\ncv 200 100 0 1\ncv 300 100 50 1\n"
        "knot 0\nknot 0\nknot 0\nknot 1\nknot 1\nknot 1\n"
        "anim speed\nkey 0 0 1 0.1 1 0.1\nkey 10 1 1 0.1 1 0.1\n"
        "path flight curve=arc position=speed start=0 end=10 follow\n"
        "lead Leader path=flight order=XYZ\n"
        "folw Warden leader=Leader type=ship object=Warden t=0,0,0\n"
        "folw CamEye type=camera object=eye t=0,200,-500\n"
        "cmra Cam eye=CamEye target=Warden lens=35,24,0\n"
        "event at 0\n"
        "event with Warden {\n"
        "event   letterbox(1)\n"
        "event }\n";
    // The alias must stay alive for both loads below. load() is given the bare name "demo" and
    // finds the motion and the event file in this folder.
    QvTest::AliasFolder data("data", nistest::WriteCinematic("nis_round_trip", "demo", description).string());
    NIS nis;
    ASSERT_TRUE(nis.load("demo"));
    EXPECT_EQ(nis.getLength(), 10.0f);
    ASSERT_NE(nis.getCurve3D("arc"), nullptr);
    ASSERT_NE(nis.getMotionPath("flight"), nullptr);
    EXPECT_EQ(nis.getMotionLeader("Leader")->getRotateOrder(), 1u);
    auto* camera = nis.getMotionCamera("Cam");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getTarget(), nis.getMotionFollower("Warden"));
    ASSERT_EQ(nis.events().size(), 1u);
    EXPECT_EQ(nis.events()[0].follower, nis.getMotionFollower("Warden"));
    EXPECT_EQ(nis.events()[0].code, "letterbox(1)");
    // No leader is named "QV1" here, so the version stays as written.
    EXPECT_EQ(nis.getVersion(), 0x100u);

    NIS missing;
    EXPECT_FALSE(missing.load("absent"));

    NISFile::Motion bad;
    std::string error;
    // A key belongs to an anim, not to a nurb, so the parser refuses the second line and says so
    // in its error.
    EXPECT_FALSE(NISFile::ParseDescription("nurb a\nkey 1 2\n", bad, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(NISLoad, DamagedFilesAreRefusedNamingTheFileAndChunk)
{
    const std::vector<uint8_t> good = handWrittenNative();
    // Degree 1 with two points, that is 2 x 4 = 8 doubles, and then a knot count of zero.
    Bytes noKnots;
    noKnots.u32(1);
    noKnots.str("c");
    noKnots.i32(1);
    noKnots.u32(0);
    noKnots.i32(2);
    for (int i = 0; i < 8; ++i) noKnots.f64(0.0);
    noKnots.i32(0);
    // The name claims 1000 bytes and three follow.
    Bytes longString;
    longString.u32(1);
    longString.u32(1000);
    longString.raw("abc", 3);
    // The count is the whole chunk, so no record stands behind it. The refusal has to come from
    // the bytes that remain, not from the count.
    Bytes hugeCount;
    hugeCount.u32(0x7FFFFFFF);
    // Takes off the four bytes of the zero knot count and writes one knot instead. Two points of
    // degree 1 need 2 + 1 - 1 = 2.
    Bytes badKnots = noKnots;
    badKnots.data.resize(badKnots.data.size() - 4);
    badKnots.i32(1);
    badKnots.f64(0.0);
    Bytes info;
    info.i32(30);
    info.i32(0);
    info.i32(10);
    // Two keys at times 2 and 1. The rest of the curve is well formed, so the falling time is the
    // reason for refusal.
    Bytes backwards;
    backwards.u32(1);
    backwards.str("k");
    backwards.u16(2);
    backwards.u16(0);
    for (double t : {2.0, 1.0}) {
        backwards.f64(t);
        backwards.f64(0.0);
        for (int i = 0; i < 4; ++i) backwards.f32(0.0f);
    }
    backwards.u32(0);
    backwards.u32(0);
    // The last field is the chunk the log must name. A file that starts with INFO is blamed on
    // INFO, the chunk found where VERS should be; an empty form has nothing to blame, so the
    // absent VERS is named.
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* chunk;
    } rows[] = {
        {"unknown version", form({{"VERS", u32(0x300)}, {"INFO", info}}).data, "VERS"},
        {"no version first", form({{"INFO", info}}).data, "INFO"},
        {"NURB without knots", form({{"VERS", u32(0x100)}, {"INFO", info}, {"NURB", noKnots}}).data, "NURB"},
        {"knots that do not fit", form({{"VERS", u32(0x100)}, {"INFO", info}, {"NURB", badKnots}}).data, "NURB"},
        {"string past its chunk", form({{"VERS", u32(0x100)}, {"INFO", info}, {"ANIM", longString}}).data, "ANIM"},
        {"count past its chunk", form({{"VERS", u32(0x100)}, {"INFO", info}, {"FOLW", hugeCount}}).data, "FOLW"},
        {"short INFO", form({{"VERS", u32(0x100)}, {"INFO", u32(30)}}).data, "INFO"},
        {"keys out of order", form({{"VERS", u32(0x100)}, {"INFO", info}, {"ANIM", backwards}}).data, "ANIM"},
        {"no VERS at all", form({}).data, "VERS"},
    };
    for (const Row& row : rows) {
        // In place before the load, since the refusal is reported during it.
        QvTest::FatalReportsExpected expected;
        LogLines log;
        NIS nis;
        EXPECT_FALSE(loadBytes(nis, row.bytes, "data:broken.nis")) << row.what;
        // The quotes are part of the search, so the chunk's name must be reported as such and the
        // path must stand in the same line.
        EXPECT_TRUE(log.has("data:broken.nis", std::string("'") + row.chunk + "'")) << row.what;
    }
    // Cut anywhere inside a chunk body, the file is refused and nothing is read past it.
    for (size_t cut : {size_t(40), good.size() / 2, good.size() - 7}) {
        QvTest::FatalReportsExpected expected;
        // The cut shortens the data but not the sizes written in the chunk headers, so those now
        // promise more than is there. The last cut falls within the closing double of the last
        // camera.
        std::vector<uint8_t> bytes(good.begin(), good.begin() + std::ptrdiff_t(cut));
        NIS nis;
        EXPECT_FALSE(loadBytes(nis, bytes, "data:cut.nis")) << "cut at " << cut;
    }
    // A CURV chunk in a native file is passed over with a line.
    LogLines log;
    // The body is a bare name and not a full curve record, which is enough for a chunk that is
    // passed over.
    Bytes curv;
    curv.str("Rock");
    NIS nis;
    EXPECT_TRUE(loadBytes(nis, form({{"VERS", u32(0x100)}, {"INFO", info}, {"CURV", curv}}).data, "data:curv.nis"));
    EXPECT_TRUE(log.has("data:curv.nis", "'CURV'"));
}

TEST(NISLoad, DemoCinematicOfTheDataFolderLoads)
{
    // This reads the project's own data folder, so the names, times and number of events below
    // must follow changes to that cinematic.
    QvTest::AliasFolder data("data", std::string(QV_TEST_SOURCE_ROOT) + "/data");
    NIS nis;
    {
        // The Warden's static data is precached; outside a game its model states report missing.
        QvTest::FatalReportsExpected expected;
        // The inner scope ends right after the load, so reports made by the later checks are not
        // covered by it.
        ASSERT_TRUE(nis.load("nis/demo"));
    }
    EXPECT_EQ(nis.getVersion(), 0x100u);
    EXPECT_EQ(nis.getFramesPerSecond(), 30.0f);
    EXPECT_EQ(nis.getLength(), 10.0f);
    MotionFollowerBase* warden = nis.getMotionFollower("Warden");
    ASSERT_NE(warden, nullptr);
    EXPECT_EQ(warden->getType(), EntType::Ship);
    EXPECT_STREQ(warden->getEntName(), "Warden");
    // The chain is asserted link by link, because the next line dereferences what this one
    // checked.
    ASSERT_NE(warden->getLeader(), nullptr);
    ASSERT_NE(warden->getLeader()->getMotionPath(), nullptr);
    EXPECT_NE(warden->getLeader()->getMotionPath()->getCurve3D(), nullptr);
    MotionCameraBase* camera = nis.getMotionCamera("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getTarget(), nis.getMotionFollower("CameraTarget"));
    const auto& events = nis.events();
    // Asserted, since fixed positions up to 5 are read below.
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].code, "wideScreenIn(1)");
    EXPECT_FLOAT_EQ(events[4].time, 1.5f);
    EXPECT_EQ(events[5].follower, warden);
    EXPECT_FLOAT_EQ(events[5].time, 3.0f);
    EXPECT_EQ(events.back().code, "wideScreenOut(2)");
}
