// The legacy mesh animation file's curves: written in the legacy form by the project's model
// writer and read back (names, channels, keys, infinities, never weighted), and a curve counting
// more keys than its chunk holds failing the read with a report naming the file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/MadWriter.h"

namespace legacy_mad_header {
namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct SetDeleter {
    void operator()(MadHeader* set) const { delete[] set; }
};
using Set = std::unique_ptr<MadHeader, SetDeleter>;

MadFile::File TwoCurves()
{
    MadFile::File file;
    file.legacyCurves = true;
    MadFile::Curve lift{"Door_translateY", {{0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}, {2.0f, 5.0f, 1.0f, 2.0f, 0.0f, 0.0f}}};
    lift.pre = kInfinityConstant;
    lift.post = kInfinityOscillate;
    MadFile::Curve turn{"Door_rotateZ", {{0.5f, -1.0f, 3.0f, 3.0f, 3.0f, 3.0f}}};
    // Weighted in the writer's terms: the legacy form has no place for it.
    turn.weighted = true;
    turn.pre = kInfinityLinear;
    file.curves = {lift, turn};
    file.animations = {{"Open", 0.0f, 2.0f, 0.0f, 2.0f, {{"Door", {0, 1}}}}};
    return file;
}

TEST(LegacyMadHeader, TheCurvesTheModelWriterWritesInTheLegacyFormReadBack)
{
    QvTest::TempDir dir;
    const std::string path = dir / "door.mad";
    WriteBytes(path, MadFile::Write(TwoCurves()));
    Set set(MadHeader::import(path.c_str(), nullptr));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->curves.size(), 2u);
    const AnimCurve& lift = set->curves[0];
    EXPECT_STREQ(lift.name, "Door_translateY");
    EXPECT_EQ(lift.channel, AnimCurve::kTranslateY);
    ASSERT_EQ(lift.keys.size(), 2u);
    EXPECT_EQ(lift.keys[1].time, 2.0f);
    EXPECT_EQ(lift.keys[1].value, 5.0f);
    EXPECT_EQ(lift.keys[1].inTanY, 2.0f);
    EXPECT_EQ(lift.keys[1].outTanX, 0.0f);
    EXPECT_EQ(lift.postInfinity, kInfinityOscillate);
    EXPECT_FALSE(lift.weighted);
    const AnimCurve& turn = set->curves[1];
    EXPECT_EQ(turn.channel, AnimCurve::kRotateZ);
    ASSERT_EQ(turn.keys.size(), 1u);
    EXPECT_EQ(turn.keys[0].value, -1.0f);
    EXPECT_EQ(turn.preInfinity, kInfinityLinear);
    EXPECT_FALSE(turn.weighted) << "a legacy curve is never weighted";
    // The animation after the curves is read where the curves ended.
    const MadAnimation* open = set->findAnimationByName("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->endTime, 2.0f);
    ASSERT_EQ(open->bindingCount, 1);
    EXPECT_EQ(open->bindings[0].curveCount, 2);
    // The current edition's form does not read as the legacy one.
    MadFile::File current = TwoCurves();
    current.legacyCurves = false;
    WriteBytes(path, MadFile::Write(current));
    SimKit::Diagnostics reports;
    QvTest::FatalReportsExpected expected;
    EXPECT_EQ(Set(MadHeader::import(path.c_str(), nullptr)), nullptr);
}

TEST(LegacyMadHeader, ACurveCountingMoreKeysThanItsChunkHoldsFailsTheReadNamingTheFile)
{
    QvTest::TempDir dir;
    const std::string path = dir / "broken.mad";
    std::vector<uint8_t> bytes = MadFile::Write(TwoCurves());
    // The first curve's key count: after the chunk's id and size and the name's offset.
    const uint8_t id[4] = {'C', 'U', 'R', 'V'};
    size_t at = 0;
    while (at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, id, 4) != 0)
        ++at;
    ASSERT_LT(at + 16, bytes.size());
    const size_t count = at + 8 + 4;
    ASSERT_EQ(bytes[count], 2u);
    for (const uint32_t keys : {3u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(keys);
        for (int b = 0; b < 4; ++b)
            bytes[count + b] = static_cast<uint8_t>(keys >> (8 * b));
        WriteBytes(path, bytes);
        SimKit::Diagnostics reports;
        QvTest::FatalReportsExpected expected;
        EXPECT_EQ(Set(MadHeader::import(path.c_str(), nullptr)), nullptr);
        ASSERT_GE(reports.fatalCount(), 1u);
        EXPECT_TRUE(reports.contains(path)) << "the report names the file";
    }
}

}  // namespace
}  // namespace legacy_mad_header
