// The legacy debug drawing over the selection tests' world: the level volumes as their kinds
// draw (spheres and boxes translucent, points as long axes), awake ones only.
#include <gtest/gtest.h>

#include <functional>

#include "Source/Engine/Volume.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"

namespace {

// The recording renderer table in place for the fixture's life.
struct RecordingRenderer {
    RecordingRenderer() : saved(Core::m_gl)
    {
        RglKit::ResetAnswers();
        Core::m_gl = &table;
    }
    ~RecordingRenderer() { Core::m_gl = saved; }
    rndTable table = RglKit::MakeTable();
    rndTable* saved;
};

class LegacyDebugVolumes : public legacy_selection_kit::LegacySelectionWorld {
protected:
    static void File(Volume* volume)
    {
        volume->changedPosition();
        universe->addAwakeEnt(volume);
    }

    RecordingRenderer m_renderer;
};

TEST_F(LegacyDebugVolumes, EachKindOfVolumeDrawsAsItsShape)
{
    struct Row {
        const char* kind;
        std::function<Volume*()> make;
        size_t strips, quads, lines;
        double firstAlpha;
    };
    const Row rows[] = {
        // A nice sphere: 8 stacks solid and 8 as its outline, each strip begun and ended.
        {"sphere", [] { return new Sphere("ball", vector3(0.0f, 0.0f, 0.0f), 50.0f, false); }, 2 * 8 * 2, 0, 0, 0.23},
        {"box", [] { return new AxisAlignBox("crate", -1.0f, 1.0f, -2.0f, 2.0f, -3.0f, 3.0f, false); }, 0, 2 * 2, 0,
         0.1},
        {"point", [] { return new QV2_Point("spot", vector3(5.0f, 0.0f, 0.0f), false); }, 0, 0, 3, -1.0},
    };
    for (const Row& r : rows) {
        Volume* volume = r.make();
        File(volume);
        RglKit::Calls().clear();
        renderLevelVolumes();
        size_t strips = 0, quads = 0;
        for (const auto& call : RglKit::CallsOf("rawPrimitive"))
            (call[1] == static_cast<double>(quadStripPrim) ? strips : quads) += 1;
        EXPECT_EQ(strips, r.strips) << r.kind;
        EXPECT_EQ(quads, r.quads) << r.kind;
        const auto lines = RglKit::CallsOf("renderPrimitive");
        EXPECT_EQ(lines.size(), r.lines) << r.kind;
        const auto colours = RglKit::CallsOf("setVertexColour");
        if (r.firstAlpha >= 0.0) {
            ASSERT_FALSE(colours.empty()) << r.kind;
            EXPECT_NEAR(colours[0][0], 0.0, 1e-6) << r.kind;
            EXPECT_NEAR(colours[0][2], 0.9, 1e-6) << r.kind;
            EXPECT_NEAR(colours[0][3], r.firstAlpha, 1e-6) << r.kind;
        }
        // Asleep, it is not drawn.
        universe->anesthetizeEnt(volume);
    }
    RglKit::Calls().clear();
    renderLevelVolumes();
    EXPECT_TRUE(RglKit::Calls().empty()) << "only awake volumes are drawn";
}

}  // namespace
