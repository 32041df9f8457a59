// The DOCK chunk of a carrier's mesh file: every pair of path and point versions against a table of
// which fields each version brings, the defaults, the queue origin, links and keep-open, a chunk
// written byte by byte, damaged chunks (cut off at every byte, impossible counts, strings past the
// end: reported naming the file, no paths, nothing read beyond the chunk), and the paths read
// while a carrier type's model loads and copied for a second type with the same model.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/PMXWriter.h"

using PMXWrite::DockPath;
using PMXWrite::DockPoint;

namespace {

std::vector<std::string> gWarnings;

void Collect(const char** pieces, uint32_t count, uint32_t)
{
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
        text += pieces[i] != nullptr ? pieces[i] : "";
    gWarnings.push_back(text);
}

// Reads a file holding one DOCK chunk (the payload given) into a fresh hold.
class DockReader {
public:
    DockReader() { dbOutputHandlerAdd(&Collect); }
    ~DockReader() { dbOutputHandlerRmv(&Collect); }

    ShipHoldStatic& read(const std::vector<uint8_t>& payload, const std::string& fileName = "carrier.pmx")
    {
        PMXWrite::ChunkWriter w;
        w.beginChunk(PMXWrite::Id("DOCK"));
        w.bytes(payload.data(), payload.size());
        w.end();
        // A chunk after it: a reader that ran past the end would eat it.
        w.beginChunk(PMXWrite::Id("NEXT"));
        w.u32(0xABCDEF01u);
        w.end();
        const std::vector<uint8_t> bytes = w.finish();
        m_path = m_dir / fileName;
        QvTest::WriteFile(m_path, std::string(bytes.begin(), bytes.end()));
        m_hold = std::make_unique<ShipHoldStatic>();
        ShipHoldLoadContext context;
        context.hold = m_hold.get();
        std::unique_ptr<ByteStream> stream(FilePath::OpenStream(m_path.c_str(), SM_Read));
        EXPECT_NE(stream, nullptr);
        IFF iff;
        iff.attach(stream.get());
        iff.addHandler(IFF_ID("DOCK"), IFF_CHUNK, ShipHoldStatic::handle_DockingChunk, &context, nullptr, 0);
        m_next = 0;
        iff.addHandler(IFF_ID("NEXT"), IFF_CHUNK, &ReadNext, &m_next, nullptr, 0);
        gWarnings.clear();
        iff.parse();
        return *m_hold;
    }
    uint32_t next() const { return m_next; }
    const std::string& path() const { return m_path; }

private:
    static int ReadNext(IFF*, IFFChunk* chunk, void* out, void*)
    {
        chunk->read(out, 1, 4);
        return 0;
    }
    QvTest::TempDir m_dir;
    std::string m_path;
    std::unique_ptr<ShipHoldStatic> m_hold;
    uint32_t m_next = 0;
};

// A path whose every field differs from its default.
DockPath Distinct(int32_t pathVersion, int32_t pointVersion)
{
    DockPath path;
    path.name = "Dock1";
    path.comment = "ignored";
    path.pathVersion = pathVersion;
    path.pointVersion = pointVersion;
    path.pathType = 1;
    path.latch = 1;
    path.families = "Fighter";
    path.flags = 0x0003;
    path.animationIndex = 2;
    path.links = "Dock1";
    DockPoint a;
    a.position = vector3(10, 20, 30);
    a.rotation = vector3(0.1f, 0.2f, 0.3f);
    a.useRotation = 1;
    a.tolerance = 40.0f;
    a.maxSpeed = 70.0f;
    a.checkRotation = 1;
    a.forceBehaviour = 1;
    DockPoint b = a;
    b.position = vector3(-5, 0, 8);
    b.controlPoint = 1;
    b.marker = 1;
    b.releasePoint = 1;
    path.points = {a, b};
    return path;
}

void ExpectNear(const vector3& actual, const vector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class DockChunkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FamilyList& dock = FamilyListMgr::instance()->dockFamily;
        if (!dock.DoesExist("Fighter", false)) {
            dock.AddFamily("Corvette");
            dock.AddFamily("Fighter");
        }
        m_fighter = dock.GetFamilyIndex("Fighter", false, true);
    }
    SimKit::World m_world;
    DockReader m_reader;
    int m_fighter = -1;
};

}  // namespace

// Each field is read from the version that brings it on; below it the default holds.
TEST_F(DockChunkTest, EveryPairOfVersionsReadsTheFieldsItsVersionsHave)
{
    int pairs = 0;
    for (int32_t pathVersion = 0; pathVersion <= 7; ++pathVersion) {
        for (int32_t pointVersion = 0; pointVersion <= 11; ++pointVersion) {
            SCOPED_TRACE("path version " + std::to_string(pathVersion) + ", point version " + std::to_string(pointVersion));
            ShipHoldStatic& hold = m_reader.read(PMXWrite::DockPayload({Distinct(pathVersion, pointVersion)}));
            ASSERT_TRUE(gWarnings.empty()) << gWarnings.front();
            EXPECT_EQ(m_reader.next(), 0xABCDEF01u) << "the next chunk is read whole";
            ASSERT_EQ(hold.getDockPathCount(), 1u);
            const DockPathStatic* path = hold.getDockPath(0);
            EXPECT_STREQ(path->getName(), "Dock1");
            EXPECT_EQ(path->m_type, pathVersion >= 1 ? PathType_Launch : PathType_Dock);
            EXPECT_EQ(path->m_latch, pathVersion >= 2);
            EXPECT_EQ(path->m_families, pathVersion >= 4 ? std::vector<int32_t>{m_fighter} : std::vector<int32_t>{});
            EXPECT_EQ(path->m_animated, pathVersion >= 5);
            // Keep-open goes to the flag of the path's type (a launch path from version 1 on).
            EXPECT_EQ(path->m_launchKeepOpen, pathVersion >= 5);
            EXPECT_FALSE(path->m_dockKeepOpen);
            EXPECT_EQ(path->m_doorIndex, pathVersion >= 5 ? 2 : 0);
            EXPECT_EQ(path->m_links, pathVersion >= 6 ? std::vector<int32_t>{0} : std::vector<int32_t>{});
            ASSERT_EQ(path->getPointCount(), 2u);
            const DockPathPointStatic* a = path->getPoint(0);
            ExpectNear(a->m_position, vector3(10, 20, 30), "position");
            matrix3 turned;
            turned.MakeRotateXYZ(-0.1f, -0.2f, -0.3f);
            for (int row = 0; row < 3; ++row)
                ExpectNear(a->m_orientation.GetRow(row), turned.GetRow(row), "orientation");
            EXPECT_EQ(a->m_useRotation, pointVersion >= 1);
            EXPECT_EQ(a->m_tolerance, pointVersion >= 2 ? 40.0f : 100.0f);
            EXPECT_EQ(a->m_toleranceSquared, pointVersion >= 2 ? 1600.0f : 10000.0f);
            EXPECT_EQ(a->m_maxSpeed, pointVersion >= 4 ? 70.0f : 0.0f);
            EXPECT_EQ(a->m_checkRotation, pointVersion >= 5);
            EXPECT_EQ(a->m_forceBehaviour, pointVersion >= 6);
            EXPECT_EQ(path->m_controlIndex, pointVersion >= 7 ? 1 : 2);
            EXPECT_EQ(path->m_markerIndex, pointVersion >= 9 ? 1 : 2);
            EXPECT_EQ(path->m_releaseIndex, pointVersion >= 10 ? 1 : 0);
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, 96);
}

TEST_F(DockChunkTest, AnOldestPathIsAnUnlatchedDockPathWithoutFamilies)
{
    DockPath path;
    path.pathVersion = 0;
    path.pointVersion = 0;
    path.points = {DockPoint{}, DockPoint{}};
    const DockPathStatic* read = m_reader.read(PMXWrite::DockPayload({path})).getDockPath(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_type, PathType_Dock);
    EXPECT_FALSE(read->m_latch);
    EXPECT_TRUE(read->m_families.empty());
    EXPECT_FALSE(read->isAppropriatePath(PathType_Dock, m_fighter)) << "no squadron can use it";
    for (size_t i = 0; i < read->getPointCount(); ++i) {
        EXPECT_EQ(read->getPoint(i)->m_tolerance, 100.0f);
        EXPECT_EQ(read->getPoint(i)->m_maxSpeed, 0.0f);
        EXPECT_FALSE(read->getPoint(i)->m_useRotation);
    }
    ExpectNear(read->m_queueOrigin, vector3(-300, 100, -500), "default queue origin");
    ExpectNear(read->m_queueDirection, vector3(0, 0, 1), "default queue direction");
}

TEST_F(DockChunkTest, SmallTolerancesBecomeFive)
{
    struct Case {
        float written, tolerance, square;
    } const cases[] = {{0.3f, 5.0f, 25.0f}, {0.0f, 5.0f, 25.0f}, {-2.0f, 5.0f, 25.0f}, {0.5f, 0.5f, 0.25f}, {12.0f, 12.0f, 144.0f}};
    for (const Case& c : cases) {
        DockPath path = Distinct(6, 10);
        path.points[0].tolerance = c.written;
        const DockPathPointStatic* point = m_reader.read(PMXWrite::DockPayload({path})).getDockPath(0)->getPoint(0);
        EXPECT_EQ(point->m_tolerance, c.tolerance) << c.written;
        EXPECT_EQ(point->m_toleranceSquared, c.square) << c.written;
    }
}

TEST_F(DockChunkTest, QueueOriginsAreNoPointsAndSitRelativeToTheFirstPoint)
{
    DockPath path = Distinct(6, 10);
    DockPoint origin;
    origin.position = vector3(100, 50, 0);
    origin.rotation = vector3(0, 1.5707964f, 0);  // heading turned a quarter about y
    origin.queueOrigin = 1;
    origin.controlPoint = 1;
    path.points.insert(path.points.begin(), origin);
    const DockPathStatic* read = m_reader.read(PMXWrite::DockPayload({path})).getDockPath(0);
    ASSERT_EQ(read->getPointCount(), 2u);
    ExpectNear(read->m_queueOrigin, vector3(100, 50, 0) - vector3(10, 20, 30), "relative to the first point");
    matrix3 turned;
    turned.MakeRotateXYZ(0.0f, -1.5707964f, 0.0f);
    ExpectNear(read->m_queueDirection, turned.GetRow(2), "the third row");
    ExpectNear(read->m_queueUp, turned.GetRow(1), "the second row");
    EXPECT_EQ(read->m_controlIndex, 0) << "counted among all records, the queue origin included";
    EXPECT_EQ(read->m_releaseIndex, 1) << "counted among the points";

    DockPath onlyOrigins;
    onlyOrigins.points = {origin, origin};
    const DockPathStatic* empty = m_reader.read(PMXWrite::DockPayload({onlyOrigins})).getDockPath(0);
    EXPECT_EQ(empty->getPointCount(), 0u);
    ExpectNear(empty->m_queueOrigin, vector3(100, 50, 0), "nothing to be relative to");
}

TEST_F(DockChunkTest, LinksNameFullNamesExactlyAndTheFirstOfTwinsAndCarryKeepOpen)
{
    const std::string longName(60, 'L');
    auto path = [](const std::string& name, int32_t type, uint16_t flags, const std::string& links) {
        DockPath p;
        p.name = name;
        p.pathType = type;
        p.flags = flags;
        p.links = links;
        p.points = {DockPoint{}, DockPoint{}};
        return p;
    };
    const std::vector<DockPath> paths = {
        path("Twin", 0, 0x0002, ""),                                        // 0: dock, keeps its door open
        path("Twin", 0, 0, ""),                                             // 1: same name
        path("Out", 1, 0, "  Twin,twin,Nowhere, " + longName),              // 2: launch
        path(longName, 1, 0x0002, "Out"),                                   // 3
        path("Out2", 1, 0, "Twin2"),                                        // 4: no such path
    };
    ShipHoldStatic& hold = m_reader.read(PMXWrite::DockPayload(paths));
    ASSERT_EQ(hold.getDockPathCount(), 5u);
    EXPECT_EQ(hold.getDockPath(2)->m_links, (std::vector<int32_t>{0, 3})) << "case counts; unknown names skipped";
    EXPECT_EQ(hold.getDockPath(3)->m_links, std::vector<int32_t>{2});
    EXPECT_EQ(std::strlen(hold.getDockPath(3)->getName()), 49u) << "the stored name keeps 49 characters";
    EXPECT_TRUE(hold.getDockPath(2)->m_dockKeepOpen) << "linked with a dock path that keeps its door open";
    EXPECT_FALSE(hold.getDockPath(2)->m_launchKeepOpen);
    EXPECT_TRUE(hold.getDockPath(3)->m_launchKeepOpen);
    EXPECT_FALSE(hold.getDockPath(3)->m_dockKeepOpen) << "linked only with a launch path";
    EXPECT_FALSE(hold.getDockPath(4)->m_dockKeepOpen);
    EXPECT_TRUE(hold.getDockPath(0)->m_dockKeepOpen);
}

// One path, versions 1 and 2, one point, written without the writer.
TEST_F(DockChunkTest, AChunkWrittenByteByByte)
{
    const uint8_t bytes[] = {
        1, 0, 0, 0,                                   // one path
        3, 0, 0, 0, 'B', 'a', 'y',                    // name
        0, 0, 0, 0,                                   // second string
        1, 0, 0, 0,                                   // path version 1
        2, 0, 0, 0,                                   // point version 2
        1, 0, 0, 0,                                   // launch path
        1, 0, 0, 0,                                   // one point
        0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40,  // position 1, 2, 3
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,           // rotation 0
        0, 0, 0, 0,                                   // no rotation
        0, 0, 0x48, 0x42,                             // tolerance 50
    };
    ShipHoldStatic& hold = m_reader.read(std::vector<uint8_t>(bytes, bytes + sizeof bytes));
    ASSERT_TRUE(gWarnings.empty());
    ASSERT_EQ(hold.getDockPathCount(), 1u);
    const DockPathStatic* path = hold.getDockPath(0);
    EXPECT_STREQ(path->getName(), "Bay");
    EXPECT_EQ(path->m_type, PathType_Launch);
    ASSERT_EQ(path->getPointCount(), 1u);
    ExpectNear(path->getPoint(0)->m_position, vector3(1, 2, 3), "position");
    EXPECT_EQ(path->getPoint(0)->m_tolerance, 50.0f);
    EXPECT_EQ(m_reader.next(), 0xABCDEF01u);
}

// Damage anywhere: a warning naming the file, no paths, the next chunk still read whole.
TEST_F(DockChunkTest, DamagedChunksLeaveNoPathsAndReadNothingBeyondTheChunk)
{
    const std::vector<uint8_t> whole = PMXWrite::DockPayload({Distinct(6, 10), Distinct(3, 4)});
    int damaged = 0;
    for (size_t length = 1; length < whole.size(); ++length) {
        ShipHoldStatic& hold = m_reader.read(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        EXPECT_EQ(hold.getDockPathCount(), 0u) << "cut at " << length;
        EXPECT_EQ(m_reader.next(), 0xABCDEF01u) << "cut at " << length;
        ASSERT_EQ(gWarnings.size(), 1u) << "cut at " << length;
        EXPECT_NE(gWarnings[0].find(m_reader.path()), std::string::npos) << gWarnings[0];
        ++damaged;
    }
    EXPECT_EQ(damaged, static_cast<int>(whole.size()) - 1);

    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        bool warned;
    };
    DockPath negativePoints = Distinct(6, 10);
    negativePoints.pointCountField = -5;
    DockPath hugePoints = Distinct(6, 10);
    hugePoints.pointCountField = 0x7FFFFFFF;
    std::vector<uint8_t> longString = PMXWrite::DockPayload({Distinct(6, 10)});
    longString[4] = 0xFF;  // the name's length
    longString[7] = 0x7F;
    const Case cases[] = {
        {"no path", PMXWrite::DockPayload({}, 0), false},
        {"a negative path count", PMXWrite::DockPayload({Distinct(6, 10)}, -3), false},
        {"a huge path count", PMXWrite::DockPayload({Distinct(6, 10)}, 0x7FFFFFFF), true},
        {"a negative point count", PMXWrite::DockPayload({negativePoints}), true},
        {"a huge point count", PMXWrite::DockPayload({hugePoints}), true},
        {"a string past the end", longString, true},
    };
    for (const Case& c : cases) {
        ShipHoldStatic& hold = m_reader.read(c.payload);
        EXPECT_EQ(hold.getDockPathCount(), 0u) << c.what;
        EXPECT_EQ(m_reader.next(), 0xABCDEF01u) << c.what;
        EXPECT_EQ(gWarnings.size(), c.warned ? 1u : 0u) << c.what;
    }
}

TEST_F(DockChunkTest, CopiesAreEqualAndSeparatelyOwned)
{
    ShipHoldStatic& source = m_reader.read(PMXWrite::DockPayload({Distinct(6, 10), Distinct(2, 3)}));
    ShipHoldStatic copy;
    copy.copyDockingChunk(&source);
    copy.copyDockingChunk(&copy);
    copy.copyDockingChunk(nullptr);
    ASSERT_EQ(copy.getDockPathCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const DockPathStatic* a = source.getDockPath(i);
        const DockPathStatic* b = copy.getDockPath(i);
        EXPECT_NE(a, b);
        EXPECT_STREQ(a->getName(), b->getName());
        EXPECT_EQ(a->m_type, b->m_type);
        EXPECT_EQ(a->m_families, b->m_families);
        EXPECT_EQ(a->m_links, b->m_links);
        ASSERT_EQ(a->getPointCount(), b->getPointCount());
        for (size_t p = 0; p < a->getPointCount(); ++p) {
            EXPECT_NE(a->getPoint(p), b->getPoint(p));
            EXPECT_EQ(a->getPoint(p)->m_tolerance, b->getPoint(p)->m_tolerance);
            ExpectNear(a->getPoint(p)->m_position, b->getPoint(p)->m_position, "point");
        }
    }
}

// A carrier type's model file with a DOCK chunk: the paths arrive with the model; a second type
// loading the same model from the cache gets its own copies.
TEST(DockChunkModelTest, ThePathsComeWithTheModelAndWithTheCachedModel)
{
    SimKit::World world;
    SimKit::ModelFiles files;
    PMXWrite::Model model = PMXWrite::BoxModel(vector3(50, 20, 80), false, false);
    model.extras.push_back(PMXWrite::DockChunk({Distinct(6, 10), Distinct(1, 1)}));
    QvTest::MakeFolders(files.folder() + "/Ship/CARRIER");
    std::string error;
    ASSERT_TRUE(PMXWrite::WriteModelFile(model, files.folder() + "/Ship/CARRIER/CARRIER.pmx", &error)) << error;

    ShipStatic first("CARRIER");
    first.setShipHoldStatic(new ShipHoldStatic);
    first.LoadModel("");
    ASSERT_NE(first.model, nullptr);
    ASSERT_EQ(first.getShipHoldStatic()->getDockPathCount(), 2u);
    EXPECT_EQ(first.getShipHoldStatic()->getDockPath(1)->m_type, PathType_Launch);

    ShipStatic second("CARRIER_B");
    second.setShipHoldStatic(new ShipHoldStatic);
    second.LoadModel("CARRIER");
    ASSERT_EQ(second.getShipHoldStatic()->getDockPathCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_NE(second.getShipHoldStatic()->getDockPath(i), first.getShipHoldStatic()->getDockPath(i));
        EXPECT_STREQ(second.getShipHoldStatic()->getDockPath(i)->getName(), first.getShipHoldStatic()->getDockPath(i)->getName());
    }

    // Without hold data the chunk is passed over.
    ShipStatic plain("PLAIN");
    QvTest::MakeFolders(files.folder() + "/Ship/PLAIN");
    ASSERT_TRUE(PMXWrite::WriteModelFile(model, files.folder() + "/Ship/PLAIN/PLAIN.pmx", &error)) << error;
    plain.LoadModel("");
    EXPECT_NE(plain.model, nullptr);
    EXPECT_EQ(plain.getShipHoldStatic(), nullptr);
}

// The model tool's dock paths (`pmxtool box|ship --dock-family F --launch-paths N
// [--dock-any-heading]`) as a carrier type reads them: the dock path first, linked with every
// launch path, each launch path linked back with it and standing on the carrier's front; families
// as given; the door and the inside point give the flight a heading and the inside point checks it,
// unless told not to, and then both are reached within the box's half height; the path is released
// at the inside point.
TEST(DockChunkModelTest, TheModelToolsPathsByLaunchCountAndHeadings)
{
    SimKit::World world;
    FamilyListMgr::instance()->dockFamily.AddFamily("Collector");
    const vector3 half(40.0f, 30.0f, 100.0f);
    struct Case {
        int32_t launches;
        bool headings;
        std::vector<float> launchX;  // where each launch path starts across the front
    };
    const Case cases[] = {
        {1, true, {0.0f}},
        {2, false, {-24.0f, 24.0f}},
        {3, true, {-24.0f, 0.0f, 24.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launches);
        // A name per case: the model cache keeps a read model by its type's name.
        ShipStatic carrier(("TOOL_CARRIER" + std::to_string(c.launches)).c_str());
        carrier.setShipHoldStatic(new ShipHoldStatic);
        PMXWrite::Model model = PMXWrite::BoxModel(half, false, false);
        model.extras.push_back(PMXWrite::DockChunk(PMXWrite::SampleDockPaths(half, "Collector", c.launches, c.headings)));
        ASSERT_TRUE(SimKit::loadModelFile(&carrier, model));
        const ShipHoldStatic* hold = carrier.getShipHoldStatic();
        ASSERT_EQ(hold->getDockPathCount(), 1u + static_cast<uint32_t>(c.launches));
        const DockPathStatic* dock = hold->getDockPath(0);
        EXPECT_EQ(dock->m_type, PathType_Dock);
        EXPECT_TRUE(dock->isAppropriatePath(PathType_Dock, FamilyListMgr::instance()->dockFamily.GetFamilyIndex("Collector", false, true)));
        std::vector<int32_t> launches;
        for (int32_t i = 1; i <= c.launches; ++i)
            launches.push_back(i);
        EXPECT_EQ(dock->m_links, launches);
        ASSERT_EQ(dock->getPointCount(), 3u) << "approach, door, inside (the queue origin is no point)";
        const DockPathPointStatic* door = dock->getPoint(1);
        const DockPathPointStatic* inside = dock->getPoint(2);
        EXPECT_EQ(door->m_useRotation, c.headings);
        EXPECT_EQ(inside->m_useRotation, c.headings) << "the orientation it checks is given to the flight";
        EXPECT_EQ(inside->m_checkRotation, c.headings);
        EXPECT_FLOAT_EQ(door->m_tolerance, c.headings ? 20.0f : 30.0f);
        EXPECT_FLOAT_EQ(inside->m_tolerance, c.headings ? 10.0f : 30.0f);
        // Handed to the next squadron only once its user has passed the door: two squadrons at the
        // door and the inside point would plan their routes round each other and never arrive.
        EXPECT_EQ(dock->m_releaseIndex, 2) << "released on the way from the door to the inside point";
        for (int32_t i = 1; i <= c.launches; ++i) {
            const DockPathStatic* launch = hold->getDockPath(static_cast<uint32_t>(i));
            EXPECT_EQ(launch->m_type, PathType_Launch);
            EXPECT_EQ(launch->m_links, std::vector<int32_t>{0});
            ASSERT_EQ(launch->getPointCount(), 2u);
            EXPECT_NEAR(launch->getPoint(0)->m_position.x, c.launchX[static_cast<size_t>(i - 1)], 1e-3f);
            EXPECT_FLOAT_EQ(launch->getPoint(1)->m_position.z, 3.0f * half.z) << "out through the bow";
        }
    }
}

// The model tool's latch paths (`--dock-latch F`) after its other paths, as a carrier type reads
// them: "Latch" a latch dock path for F alone, linked with "LatchLaunch" only, which is a latch
// launch path linked back with it; the latch point is the last point of the way in and the first of
// the way out, above the middle of the top; the paths of the other families keep their links.
TEST(DockChunkModelTest, TheModelToolsLatchPathsLinkWithEachOtherOnly)
{
    SimKit::World world;
    FamilyList& families = FamilyListMgr::instance()->dockFamily;
    families.AddFamily("Collector");
    families.AddFamily("Rider");
    const int32_t collector = families.GetFamilyIndex("Collector", false, true);
    const int32_t rider = families.GetFamilyIndex("Rider", false, true);
    const vector3 half(40.0f, 30.0f, 100.0f);
    ShipStatic carrier("TOOL_LATCH_CARRIER");
    carrier.setShipHoldStatic(new ShipHoldStatic);
    PMXWrite::Model model = PMXWrite::BoxModel(half, false, false);
    std::vector<PMXWrite::DockPath> paths = PMXWrite::SampleDockPaths(half, "Collector", 2);
    for (PMXWrite::DockPath& path : PMXWrite::SampleLatchPaths(half, "Rider"))
        paths.push_back(std::move(path));
    model.extras.push_back(PMXWrite::DockChunk(paths));
    ASSERT_TRUE(SimKit::loadModelFile(&carrier, model));
    const ShipHoldStatic* hold = carrier.getShipHoldStatic();
    ASSERT_EQ(hold->getDockPathCount(), 5u);
    EXPECT_EQ(hold->getDockPath(0)->m_links, (std::vector<int32_t>{1, 2}));
    const DockPathStatic* latch = hold->getDockPath(3);
    const DockPathStatic* leave = hold->getDockPath(4);
    EXPECT_STREQ(latch->getName(), "Latch");
    EXPECT_STREQ(leave->getName(), "LatchLaunch");
    EXPECT_TRUE(latch->m_latch);
    EXPECT_TRUE(leave->m_latch);
    EXPECT_TRUE(latch->isAppropriatePath(PathType_Dock, rider));
    EXPECT_FALSE(latch->isAppropriatePath(PathType_Dock, collector));
    EXPECT_TRUE(leave->isAppropriatePath(PathType_Launch, rider));
    EXPECT_FALSE(leave->isAppropriatePath(PathType_Launch, collector));
    EXPECT_EQ(latch->m_links, std::vector<int32_t>{4});
    EXPECT_EQ(leave->m_links, std::vector<int32_t>{3});
    ASSERT_EQ(latch->getPointCount(), 3u) << "approach, above the point, the point (the queue origin is no point)";
    ASSERT_EQ(leave->getPointCount(), 2u);
    const DockPathPointStatic* rest = latch->getPoint(2);
    EXPECT_NEAR((rest->m_position - vector3(0.0f, 1.5f * half.y, 0.0f)).length(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rest->m_maxSpeed, 0.0f) << "the flight stops at the point";
    EXPECT_TRUE(rest->m_useRotation);
    EXPECT_FALSE(rest->m_checkRotation) << "the latch turns the ship into the point's orientation";
    EXPECT_NEAR((leave->getPoint(0)->m_position - rest->m_position).length(), 0.0f, 1e-4f);
    EXPECT_GT(leave->getPoint(1)->m_position.z, half.z) << "out past the bow";
    EXPECT_GT(leave->getPoint(1)->m_position.y, rest->m_position.y) << "and up, clear of the top";
    for (const DockPathStatic* path : {latch, leave})
        EXPECT_FALSE(path->m_animated);
}
