// The legacy dot batch as the renderer's table sees it: the recording table of the legacy drawing
// kit stands in for the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/DotManager.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Support/GL/RglKit.h"

namespace {

// What each draw handed over besides its numbers: the first and last vertex of the batch.
struct Drawn {
    // The number of vertices in the draw. It has to be at least 1, because the last vertex is read
    // at count - 1.
    int count;
    FatVertex first;
    FatVertex last;
};
std::vector<Drawn>& Draws()
{
    // A function-local static, because the capture-free lambda in SetUp can reach no fixture
    // member. It outlives each test, so SetUp empties it.
    static std::vector<Drawn> draws;
    return draws;
}

class LegacyDots : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        Draws().clear();
        m_table = RglKit::MakeTable();
        // Read out before the slot is replaced below; forwarding through the table afterwards
        // would make the lambda call itself.
        m_record = m_table.renderPrimitive;
        // The recorder keeps the numbers; the vertices are kept here.
        s_record = m_record;
        m_table.renderPrimitive = [](PrimitiveType type, int count, const FatVertex* vertices, unsigned int mask) {
            Draws().push_back({count, vertices[0], vertices[count - 1]});
            s_record(type, count, vertices, mask);
        };
        // The renderer's settings before the batch draws, to be put back after it.
        m_table.getSrcBlend = []() -> unsigned int { return oneBlend; };
        m_table.getDestBlend = []() -> unsigned int { return zeroBlend; };
        // No test queues a point of size 7, so a 7 among the recorded sizes can only be the
        // restored setting.
        m_table.getPointSize = []() -> float { return 7.0f; };
        Core::setTable(&m_table);
        // Releasing first makes i() build a new manager, so no queued point or batch size carries
        // over from the test before.
        DotManager::release();
        m_dots = DotManager::i();
    }
    void TearDown() override
    {
        DotManager::release();
        // m_table dies with the fixture, so the core must not keep its address.
        Core::setTable(nullptr);
        RglKit::ResetAnswers();
    }

    static std::vector<std::string> Slots()
    {
        std::vector<std::string> slots;
        for (const RglKit::Call& call : RglKit::Calls())
            slots.push_back(call.slot);
        return slots;
    }
    static std::vector<double> Counts()
    {
        std::vector<double> counts;
        // A recorded draw holds type, count and mask, without the vertex pointer, so index 1 is
        // the count.
        for (const std::vector<double>& args : RglKit::CallsOf("renderPrimitive"))
            counts.push_back(args.at(1));
        return counts;
    }
    void Add(float size, BlendFunc src = srcalphaBlend, BlendFunc dst = invsrcalphaBlend, float x = 0.0f)
    {
        // Position and colour are fixed except for x, which tells points apart; size and the two
        // factors decide whether a point joins the current batch.
        m_dots->batchPoint(vector4(x, 2.0f, 3.0f, 1.0f), vector4(0.25f, 0.5f, 0.75f, 1.0f), size, src, dst);
    }

    static inline decltype(rndTable::renderPrimitive) s_record = nullptr;
    rndTable m_table{};
    decltype(rndTable::renderPrimitive) m_record = nullptr;
    DotManager* m_dots = nullptr;
};

}  // namespace

TEST_F(LegacyDots, PointsOfOneKindDrawInBatchesOfAtMost255)
{
    struct Case {
        const char* name;
        int points;
        std::vector<double> counts;
    };
    const Case cases[] = {
        {"one", 1, {1}},
        {"a full batch", 255, {255}},
        {"one past a batch", 256, {255, 1}},
        {"300", 300, {255, 45}},
        {"two full batches", 510, {255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RglKit::Calls().clear();
        for (int k = 0; k < c.points; ++k)
            Add(2.0f, srcalphaBlend, invsrcalphaBlend, static_cast<float>(k));
        m_dots->flushPointBatch();
        // An exact multiple leaves nothing over: 510 points give two draws, with no third draw of
        // 0.
        EXPECT_EQ(Counts(), c.counts);
        EXPECT_EQ(m_dots->count(), 0u);
    }
    // The points keep their order and values across the batches.
    ASSERT_GE(Draws().size(), 2u);
    // Draws() is not cleared between the cases, so its back is the second batch of the 510 points,
    // where x runs from 255 to 509.
    const Drawn& last = Draws().back();
    EXPECT_EQ(last.first.values[kFatPosition], 255.0f);
    EXPECT_EQ(last.last.values[kFatPosition], 509.0f);
    EXPECT_EQ(last.last.values[kFatPosition + 3], 1.0f);
    EXPECT_EQ(last.last.values[kFatColour + 2], 0.75f);
}

TEST_F(LegacyDots, AChangeOfSizeOrBlendingDrawsWhatWasQueuedFirst)
{
    struct Point {
        float size;
        BlendFunc src, dst;
    };
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::vector<double> counts;
    };
    // Only neighbours share a batch. Sizes 1, 2, 1, 2 make three changes, each drawing one point,
    // and the closing flush draws the fourth; equal sizes further apart are not gathered.
    const Case cases[] = {
        {"alternating sizes: a call each",
         {{1.0f, srcalphaBlend, invsrcalphaBlend},
          {2.0f, srcalphaBlend, invsrcalphaBlend},
          {1.0f, srcalphaBlend, invsrcalphaBlend},
          {2.0f, srcalphaBlend, invsrcalphaBlend}},
         {1, 1, 1, 1}},
        {"additive after blended",
         {{1.5f, srcalphaBlend, invsrcalphaBlend},
          {1.5f, srcalphaBlend, invsrcalphaBlend},
          {1.5f, srcalphaBlend, oneBlend}},
         {2, 1}},
        {"another source factor", {{1.5f, srcalphaBlend, oneBlend}, {1.5f, oneBlend, oneBlend}}, {1, 1}},
        {"one kind", {{3.0f, srcalphaBlend, oneBlend}, {3.0f, srcalphaBlend, oneBlend}}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RglKit::Calls().clear();
        for (const Point& p : c.points)
            Add(p.size, p.src, p.dst);
        m_dots->flushPointBatch();
        EXPECT_EQ(Counts(), c.counts);
    }
}

TEST_F(LegacyDots, TheFirstPointNeverFlushesAndAnEmptyFlushTouchesNothing)
{
    // A new manager's batch has size -1: its first point, of any size, draws nothing yet.
    for (float size : {1.0f, 9.0f, 0.5f}) {
        // Each size needs its own new manager, or its point would follow one of another size and
        // cause a draw.
        DotManager::release();
        m_dots = DotManager::i();
        RglKit::Calls().clear();
        Add(size);
        EXPECT_TRUE(RglKit::Calls().empty()) << size;
        EXPECT_EQ(m_dots->count(), 1u);
        EXPECT_EQ(m_dots->batchSize(), size);
    }
    // Drops the point of size 0.5 that the loop left queued, so both flushes meet an empty batch.
    m_dots->clear();
    RglKit::Calls().clear();
    m_dots->flushPointBatch();
    m_dots->flushPointBatch();
    EXPECT_TRUE(RglKit::Calls().empty()) << "no state read, none set";
}

TEST_F(LegacyDots, AFlushSetsWhatItNeedsAndPutsEveryOtherSettingBack)
{
    Add(4.0f, srcalphaBlend, oneBlend);
    Add(4.0f, srcalphaBlend, oneBlend);
    RglKit::Calls().clear();
    m_dots->flushPointBatch();
    // The getters are the test's own (not recorded): the order of what is set and restored.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"ensureCaps", "setSrcBlend", "setDestBlend", "setPointSize",
                                                 "renderPrimitive", "setPointSize", "setSrcBlend", "setDestBlend",
                                                 "restoreCaps"}));
    // In each pair below the first value is the batch's own and the second is what the getters in
    // SetUp answered.
    EXPECT_EQ(RglKit::CallsOf("setSrcBlend"), (std::vector<std::vector<double>>{{srcalphaBlend}, {oneBlend}}));
    EXPECT_EQ(RglKit::CallsOf("setDestBlend"), (std::vector<std::vector<double>>{{oneBlend}, {zeroBlend}}));
    EXPECT_EQ(RglKit::CallsOf("setPointSize"), (std::vector<std::vector<double>>{{4.0}, {7.0}}));
    // Points (512), position and colour (mask 5).
    EXPECT_EQ(RglKit::CallsOf("renderPrimitive"), (std::vector<std::vector<double>>{{512, 2, 5}}));
}

TEST_F(LegacyDots, WithoutARendererTheBatchIsDroppedAndTheStartUpRowsMakeAndReleaseTheManager)
{
    // The manager already exists, so a point can still be queued; the flush has no table to draw
    // with and just empties the batch.
    Core::setTable(nullptr);
    Add(2.0f);
    m_dots->flushPointBatch();
    EXPECT_EQ(m_dots->count(), 0u);
    EXPECT_TRUE(RglKit::Calls().empty());
    // From here m_dots points at a destroyed manager, until it is fetched again at the end of the
    // test.
    EXPECT_TRUE(DotManagerShutdown());
    EXPECT_TRUE(DotManagerStartup());
    EXPECT_NE(DotManager::i(), nullptr);
    EXPECT_EQ(DotManager::i()->count(), 0u);
    EXPECT_EQ(DotManager::i()->batchSize(), -1.0f);
    m_dots = DotManager::i();
}
