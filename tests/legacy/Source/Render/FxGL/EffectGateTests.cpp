// The legacy hyperspace gates and the ship pass's hyperspace plane without a device, over the
// recording renderer table: the gates' windows in batches, their outlines (plain or textured, u
// round the rectangle), the state they set and put back, their radius and their type read from an
// effect file; the plane's faint copies, its atlas cell, its blur steps (0 among them) and its
// passes through a state block.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXHyperspace.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/rglTable.h"
#include "legacy/Source/Render/FxGL/HyperspacePlane.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Render/FxGL/EffectKit.h"
#include "tests/legacy/Support/GL/DrawnKit.h"

namespace {

using DrawnKit::Drawn;
using DrawnKit::Primitives;

// The immediate-mode vertices and texture coordinates, in order.
std::vector<vector3>& RawVertices()
{
    // The table's recording functions capture nothing, so they reach the list through this
    // accessor. It lives as long as the program, and SetUp empties it to keep one test's vertices
    // out of the next.
    static std::vector<vector3> v;
    return v;
}
std::vector<vector2>& RawUVs()
{
    static std::vector<vector2> v;
    return v;
}

vector3 PositionOf(const FatVertex& v) { return vector3(v.values[0], v.values[1], v.values[2]); }

void ExpectNear(const vector3& a, const vector3& b, const std::string& label)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << label;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << label;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << label;
}

// The settings of the capability `cap` (setCap's second argument), in call order.
std::vector<double> CapSettings(uint32_t cap)
{
    // A recorded call is the pair of capability and setting. From the calls {8, 0}, {6, 1}, {8,
    // 1}, asking for 8 gives 0 then 1, so a test can read a switch off and back on as a sequence.
    std::vector<double> out;
    for (const auto& args : RglKit::CallsOf("setCap"))
        if (args.size() == 2 && uint32_t(args[0]) == cap)
            out.push_back(args[1]);
    return out;
}

// A fresh manager (the kit's fixture, which also lets go of the table) drawing through the
// recording table.
class LegacyGates : public ::testing::Test, public FxKit::ManagerFixture {
protected:
    void SetUp() override
    {
        // The whole table is replaced first; the recording slots are put in afterwards, since this
        // assignment would overwrite them.
        table = RglKit::MakeTable();
        RglKit::ResetAnswers();
        DrawnKit::Record(table);
        table.rawVertexv = [](const vector3& v) { RawVertices().push_back(v); };
        table.rawUVv = [](const vector2& v) { RawUVs().push_back(v); };
        RawVertices().clear();
        RawUVs().clear();
        FXGL::m_gl = &table;
    }

    // A gate type without textures of any kind, added to the manager.
    FXHyperspace::Type* Gate(const std::string& name)
    {
        // The type is handed to the manager below and the tests don't delete it. They go on
        // changing it through the returned pointer.
        auto* type = new FXHyperspace::Type(name.c_str());
        type->texture.clear();
        type->edgeTexture.clear();
        type->edgeTexture2.clear();
        // Both keys of a curve hold the same value, so a gate's size and colour don't depend on
        // its age and the tests can expect fixed numbers. The 30 and 20 are half sizes: the window
        // reaches 30 to either side of its centre and 20 up and down.
        type->width = {{0.0f, 30.0f}, {1.0f, 30.0f}};
        type->height = {{0.0f, 20.0f}, {1.0f, 20.0f}};
        type->edgeColour = {{0.0f, vector4(0.2f, 0.4f, 0.6f, 1.0f)}, {1.0f, vector4(0.2f, 0.4f, 0.6f, 1.0f)}};
        fx().TypeAdd(type);
        return type;
    }
    // A live gate of the type at the transform, updated once and displayed into its renderer.
    FXHyperspace::Obj* LiveGate(const std::string& type, const matrix4& at = matrix4::ident)
    {
        const FXManager::Handle h = fx().ObjectCreate(type.c_str(), nullptr, 2);
        EXPECT_NE(h, FXManager::InvalidHandle) << type;
        // The manager gives out const objects, but these tests drive a gate by hand, calling
        // Update and Display themselves, so the const is cast away. The dynamic cast gives null if
        // the type is of another style.
        auto* gate = const_cast<FXHyperspace::Obj*>(dynamic_cast<const FXHyperspace::Obj*>(fx().ObjectGet(h)));
        fx().ObjectSetTransform(h, at);
        // The gate is brought up to date once its transform is set. Tests then call Display
        // between the renderer's Begin and End, which is where windows and outlines are collected
        // and drawn.
        gate->Update(0.5f);
        return gate;
    }
    static std::vector<const Drawn*> DrawnAs(uint32_t primitive) { return DrawnKit::Of(primitive); }

    rndTable table{};
};

matrix4 At(const vector3& p)
{
    matrix4 m = matrix4::ident;
    MathHelp::SetTranslation(m, p);
    return m;
}

constexpr uint32_t kTriangles = 0x202, kLineLoop = 0x203;

// Gates -----------------------------------------------------------------------------------------------

TEST_F(LegacyGates, AnEffectFileOfTheHyperspaceStyleGivesAGateType)
{
    FxKit::EffectFolder folder;
    folder.Effect("gate", "STYLE_HYPERSPACE",
                  FxKit::Prop("Duration", "VARTYPE_FLOAT", "4") + FxKit::Prop("Blending", "VARTYPE_INT", "2"));
    const FXManager::Type* type = fx().TypeGet("gate", true);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetStyle(), FXManager::STYLE_Hyperspace);
    EXPECT_EQ(type->GetName(), "gate");
    EXPECT_EQ(static_cast<const FXHyperspace::Type*>(type)->duration, 4.0f);
}

TEST_F(LegacyGates, WindowsGoInBatchesOfSixtyFour)
{
    FXHyperspace::Type* type = Gate("many");
    struct Case {
        int gates;
        std::vector<size_t> batches;
    };
    // A window is two triangles, six vertices, and a batch holds 64 windows, 384 vertices. 65
    // gates give 384 and 6; 130 give 384, 384 and 12. Exactly 64 must give one full batch with no
    // empty one after it.
    const Case cases[] = {{1, {6}}, {64, {384}}, {65, {384, 6}}, {130, {384, 384, 12}}};
    for (const Case& c : cases) {
        std::vector<FXHyperspace::Obj*> gates;
        for (int i = 0; i < c.gates; ++i)
            gates.push_back(LiveGate("many", At(vector3(float(i), 0.0f, -100.0f))));
        FXHyperspace::Renderer* renderer = type->GetRenderer();
        ASSERT_NE(renderer, nullptr);
        Primitives().clear();
        renderer->Begin();
        for (FXHyperspace::Obj* gate : gates)
            gate->Display(1.0f);
        renderer->End();
        std::vector<size_t> sizes;
        for (const Drawn* d : DrawnAs(kTriangles)) {
            sizes.push_back(d->vertices.size());
            EXPECT_EQ(d->format, 13u);
        }
        EXPECT_EQ(sizes, c.batches) << c.gates << " gates";
        EXPECT_EQ(DrawnAs(kLineLoop).size(), size_t(c.gates)) << "one outline a gate";
        // End has to empty the records, or the next frame would draw this frame's gates again.
        EXPECT_TRUE(renderer->Collected().empty()) << "the records are emptied";
        // The type and its renderer serve the next case as well, so only the gates are removed.
        fx().ObjectDestroyAll();
    }
}

TEST_F(LegacyGates, AWindowIsItsRectangleWithTheTextureUprightInTheWindowColour)
{
    Gate("one");
    FXHyperspace::Parms p;
    // With the centre at (5, 6, 7) and half sizes 3 and 2, x runs from 2 to 8 and y from 4 to 8.
    // The two triangles share the diagonal from (2, 8) to (8, 4), whose ends therefore appear
    // twice in the lists below.
    p.matrix = At(vector3(5.0f, 6.0f, 7.0f));
    p.halfWidth = 3.0f;
    p.halfHeight = 2.0f;
    p.colour = vector4(0.1f, 0.2f, 0.3f, 0.4f);
    FatVertex quad[6];
    FXHyperspace::Renderer::SetupQuad(p, quad);
    const vector3 corners[6] = {{2, 4, 7}, {2, 8, 7}, {8, 4, 7}, {8, 4, 7}, {2, 8, 7}, {8, 8, 7}};
    // The texture lies turned on the window: u grows from the bottom edge to the top, and v falls
    // from 1 at the left edge to 0 at the right.
    const float uv[6][2] = {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 6; ++i) {
        ExpectNear(PositionOf(quad[i]), corners[i], "corner " + std::to_string(i));
        EXPECT_EQ(quad[i].values[kFatUV], uv[i][0]) << i;
        EXPECT_EQ(quad[i].values[kFatUV + 1], uv[i][1]) << i;
        EXPECT_EQ(quad[i].values[kFatColour + 3], 0.4f) << i;
        EXPECT_EQ(quad[i].values[kFatPosition + 3], 1.0f) << i;
    }
}

TEST_F(LegacyGates, AnOutlineRunsItsUOnceRoundFromTheTopEdgesMiddle)
{
    Gate("one");
    struct Case {
        float offset, repeat;
        bool textured;
        uint32_t format;
    };
    // u is the offset plus the corner's share times the repeat. With 0.5 and 2, the second corner
    // gets 0.5 + 0.125 x 2 = 0.75 and the last one 2.5. The untextured case still fills in u, but
    // draws in format 5, which leaves it out.
    const Case cases[] = {{0.0f, 1.0f, true, 13u}, {0.5f, 2.0f, true, 13u}, {-1.0f, 4.0f, false, 5u}};
    const vector3 C(1.0f, 2.0f, 3.0f), H(0.0f, 4.0f, 0.0f), W(6.0f, 0.0f, 0.0f);
    // The first and last points coincide at the middle of the top edge. The repeated point is
    // needed because it carries two different u values, the start and the end of the round; with
    // five points the closing line would run u backwards.
    const vector3 corners[6] = {C + H, C + W + H, C + W - H, C - W - H, C - W + H, C + H};
    // The shares go by side and not by length: a full side takes a quarter and each half of the
    // top an eighth. Here the half top edge is 6 of a perimeter of 40, which by length would be
    // 0.15, yet its share is 0.125.
    const float share[6] = {0.0f, 0.125f, 0.375f, 0.625f, 0.875f, 1.0f};
    for (const Case& c : cases) {
        Primitives().clear();
        FatVertex loop[6];
        FXHyperspace::Renderer::RenderOutline(loop, C, vector4(1, 0.5f, 0.25f, 1), H, W, c.offset, c.repeat,
                                              c.textured);
        ASSERT_EQ(DrawnAs(kLineLoop).size(), 1u);
        EXPECT_EQ(DrawnAs(kLineLoop)[0]->format, c.format);
        for (int i = 0; i < 6; ++i) {
            ExpectNear(PositionOf(loop[i]), corners[i], "corner " + std::to_string(i));
            EXPECT_FLOAT_EQ(loop[i].values[kFatUV], c.offset + share[i] * c.repeat) << i;
            EXPECT_EQ(loop[i].values[kFatUV + 1], 0.5f) << i;
            EXPECT_EQ(loop[i].values[kFatColour + 1], 0.5f) << i;
        }
    }
}

TEST_F(LegacyGates, AGateWithoutAnEdgeTextureHasAPlainOutlineInItsEdgeColour)
{
    FXHyperspace::Type* type = Gate("plain");
    FXHyperspace::Obj* gate = LiveGate("plain", At(vector3(0.0f, 0.0f, -50.0f)));
    type->GetRenderer()->Begin();
    gate->Display(1.0f);
    RglKit::Calls().clear();
    // Display only collects, and End reads the old state and draws. The getter therefore has to be
    // in place before End, and the calls are cleared just before it so that only the draw is
    // recorded.
    table.getCap = [](BooleanCap cap) { return cap == 8; };  // texturing on before the gates
    type->GetRenderer()->End();
    const auto loops = DrawnAs(kLineLoop);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0]->format, 5u) << "no texture coordinates";
    for (const FatVertex& v : loops[0]->vertices) {
        EXPECT_FLOAT_EQ(v.values[kFatColour + 0], 0.2f);
        EXPECT_FLOAT_EQ(v.values[kFatColour + 1], 0.4f);
        EXPECT_FLOAT_EQ(v.values[kFatColour + 2], 0.6f);
    }
    // The plain outline draws with texturing off, then puts back what it found.
    const auto texturing = CapSettings(8);
    // The windows may switch texturing too, so only the last two settings are looked at: off for
    // the outline, then on again as the getter reported.
    ASSERT_GE(texturing.size(), 2u);
    EXPECT_EQ(texturing[texturing.size() - 2], 0.0);
    EXPECT_EQ(texturing.back(), 1.0);
    // The window's corners went out in 2 x 30 by 2 x 20.
    const auto windows = DrawnAs(kTriangles);
    ASSERT_EQ(windows.size(), 1u);
    ExpectNear(PositionOf(windows[0]->vertices[5]), vector3(30.0f, 20.0f, -50.0f), "top right");
}

TEST_F(LegacyGates, AnEdgeTextureThatDoesNotLoadLeavesTheOutlinePlainButBound)
{
    FxKit::EffectFolder folder;
    FXHyperspace::Type* type = Gate("missing");
    // The names are set before the gate is created and the renderer is fetched, so the edge
    // bindings are made from them. Neither file exists, which leaves bindings that carry a blend
    // but no texture; the outline is then drawn in the plain format.
    type->edgeTexture = "art/fx/nowhere.tga";
    type->edgeTexture2 = "art/fx/nowhere2.tga";
    FXHyperspace::Obj* gate = LiveGate("missing");
    FXHyperspace::Renderer* renderer = type->GetRenderer();
    ASSERT_NE(renderer->GetEdgeShader(0), nullptr) << "a binding without its texture";
    EXPECT_EQ(renderer->GetEdgeShader(0)->sourceFactor(), srcalphaBlend) << "outlines add their light";
    EXPECT_EQ(renderer->GetEdgeShader(0)->destinationFactor(), oneBlend);
    EXPECT_EQ(renderer->GetEdgeShader(1)->destinationFactor(), oneBlend);
    renderer->Begin();
    gate->Display(1.0f);
    RglKit::Calls().clear();
    renderer->End();
    const auto loops = DrawnAs(kLineLoop);
    ASSERT_EQ(loops.size(), 1u) << "the second edge texture draws no outline of its own";
    EXPECT_EQ(loops[0]->format, 5u);
    // Windows, the first edge binding, the second: three blend settings, the last two additive.
    const auto destination = RglKit::CallsOf("setDestBlend");
    ASSERT_EQ(destination.size(), 3u);
    EXPECT_EQ(destination[1][0], double(oneBlend));
    EXPECT_EQ(destination[2][0], double(oneBlend));
}

TEST_F(LegacyGates, TheDrawPullsFilledPolygonsForwardAndPutsTheStateBack)
{
    FXHyperspace::Type* type = Gate("state");
    FXHyperspace::Obj* gate = LiveGate("state");
    // Set after the gate's update and before Display, so this width is the one that goes into the
    // record for the outline.
    gate->lineWidth = 3.0f;
    type->GetRenderer()->Begin();
    gate->Display(1.0f);
    RglKit::Calls().clear();
    // These getters stand for the state found before the draw. Their answers differ from what the
    // draw sets, so putting back fixed defaults instead of the found values would fail: culling
    // must end on, depth writing off and the line width at 1.5.
    table.getCap = [](BooleanCap cap) { return cap == 3; };  // culling on, the rest off
    table.getDepthWrite = []() { return false; };
    table.getLineWidth = []() { return 1.5f; };
    type->GetRenderer()->End();
    // The offset values are set once and not put back; it is the switch, capability 29, that ends
    // their effect.
    EXPECT_EQ(RglKit::CallsOf("setPolygonOffset"), (std::vector<std::vector<double>>{{-2.0, -2.0}}));
    EXPECT_EQ(CapSettings(29), (std::vector<double>{1.0, 0.0})) << "filled-polygon offset on, then back off";
    EXPECT_EQ(CapSettings(3), (std::vector<double>{0.0, 1.0})) << "culling off, then back on";
    EXPECT_EQ(CapSettings(16), (std::vector<double>{1.0, 0.0})) << "line smoothing for the outline only";
    const auto depth = RglKit::CallsOf("setDepthWrite");
    // The count is asserted because the checks below index the list. The calls between the second
    // and the last are left open here.
    ASSERT_EQ(depth.size(), 6u);
    EXPECT_EQ(depth.front()[0], 1.0) << "the block writes depth";
    EXPECT_EQ(depth[1][0], 0.0) << "the windows do not";
    EXPECT_EQ(depth.back()[0], 0.0) << "put back as found";
    const auto widths = RglKit::CallsOf("setLineWidth");
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths.back()[0], 1.5) << "the line width is put back";
}

TEST_F(LegacyGates, AFrameWithoutGatesTouchesNoState)
{
    FXHyperspace::Type* type = Gate("none");
    LiveGate("none");
    // Creating and updating the gate may record calls of its own, so the list is cleared
    // afterwards. The gate is alive but was not displayed, so the renderer has collected nothing
    // and End must return without setting or reading state.
    RglKit::Calls().clear();
    type->GetRenderer()->Begin();
    type->GetRenderer()->End();
    EXPECT_TRUE(RglKit::Calls().empty());
    EXPECT_TRUE(Primitives().empty());
}

TEST_F(LegacyGates, TheRadiusIsTheHalfDiagonalWithTheOffsetForCullingAndCollision)
{
    FXHyperspace::Type* type = Gate("round");
    type->offset = {{0.0f, vector3(0.0f, 0.0f, 2.0f)}, {1.0f, vector3(0.0f, 0.0f, 2.0f)}};
    struct Case {
        float scale, height, length, expected;
    };
    // sqrt((30 s)^2 + (20 h)^2 + (2 l)^2)
    const Case cases[] = {{1.0f, 1.0f, 1.0f, std::sqrt(900.0f + 400.0f + 4.0f)},
                          {2.0f, 0.5f, 10.0f, std::sqrt(3600.0f + 100.0f + 400.0f)},
                          {0.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        const FXManager::Handle h = fx().ObjectCreate("round", nullptr, 2);
        auto* gate = const_cast<FXHyperspace::Obj*>(dynamic_cast<const FXHyperspace::Obj*>(fx().ObjectGet(h)));
        ASSERT_NE(gate, nullptr);
        fx().ObjectSetScale(h, c.scale);
        fx().ObjectSetLength(h, c.length);
        gate->SetHeight(c.height);
        // The radius is worked out from the scale, length and height as they stand at the update,
        // so those are set first.
        gate->Update(0.5f);
        EXPECT_FLOAT_EQ(gate->GetCullingRadius(), c.expected) << c.scale;
        EXPECT_FLOAT_EQ(gate->GetCollisionRadius(), std::max(0.01f, c.expected)) << c.scale;
        fx().ObjectDestroy(h);
    }
}

// The hyperspace plane ----------------------------------------------------------------------------

TEST_F(LegacyGates, ThePlaneWithBlurOneAndOneLaysNineCopiesAtANinthEach)
{
    matrix4 at = At(vector3(1.0f, 2.0f, 3.0f));
    // The old colour differs from the 1/9 that the plane sets, so the second recorded colour can
    // only match if it was read beforehand and put back.
    table.getVertexColour = []() { return vector4(0.3f, 0.3f, 0.3f, 0.3f); };
    // A blur of 1 along an axis takes the shifts -1, 0 and 1, so 1 and 1 give 3 x 3 = 9 copies of
    // four corners, 36 vertices. At a ninth of the opacity each, the copies together weigh as much
    // as one plane.
    drawHyperspacePlane(table, nullptr, vector2(4.0f, 2.0f), at, 1, 1, 0, 1);
    ASSERT_EQ(RawVertices().size(), 36u) << "nine quads";
    ASSERT_EQ(RawUVs().size(), 36u);
    const auto colours = RglKit::CallsOf("setVertexColour");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_FLOAT_EQ(float(colours[0][3]), 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(float(colours[1][3]), 0.3f) << "the vertex colour is put back";
    const auto begins = RglKit::CallsOf("rawPrimitive");
    // All the copies go out between a single opening and closing call, not one pair for each quad.
    EXPECT_EQ(begins, (std::vector<std::vector<double>>{{1.0, 0x207}, {0.0, 0x207}}));
    // The size (4, 2) is used as half extents, and the corners stay around the origin: the
    // position (1, 2, 3) reaches the renderer through the matrix, not through the vertices.
    ExpectNear(RawVertices()[0], vector3(-4.0f, 2.0f, 0.0f), "first corner");
    ExpectNear(RawVertices()[2], vector3(4.0f, -2.0f, 0.0f), "third corner");
    // The copies' shifts: -1/60, 0, 1/60 of the texture along each axis.
    const float step = 0.05f / 3.0f;
    EXPECT_FLOAT_EQ(RawUVs()[0].x, -step);
    EXPECT_FLOAT_EQ(RawUVs()[0].y, 1.0f - step);
    EXPECT_FLOAT_EQ(RawUVs()[35].x, step) << "the last copy's last corner";
    EXPECT_FLOAT_EQ(RawUVs()[35].y, step);
    EXPECT_EQ(RglKit::CallsOf("multMatrix").size(), 1u);
    // There is one push for the texture matrix and one for the model-view matrix, and both need
    // their pop or the transform would leak into later drawing.
    EXPECT_EQ(RglKit::CallsOf("pushMatrix").size(), 2u);
    EXPECT_EQ(RglKit::CallsOf("popMatrix").size(), 2u);
}

TEST_F(LegacyGates, TheFrameChoosesItsCellOfTheAtlas)
{
    struct Case {
        unsigned frame, frames;
        float x, y, scale;
    };
    // The second number is the cells along one side of the atlas. Frame 6 of 4 is column 6 mod 4 =
    // 2 and row 6 / 4 = 1, so the shift is (0.5, 0.25) at a scale of 0.25. A count of 0 acts as 1,
    // which avoids dividing by zero and shows the whole texture.
    const Case cases[] = {{6, 4, 0.5f, 0.25f, 0.25f}, {0, 1, 0.0f, 0.0f, 1.0f}, {3, 2, 0.5f, 0.5f, 0.5f},
                          {5, 0, 0.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        RglKit::Calls().clear();
        drawHyperspacePlane(table, nullptr, vector2(1.0f, 1.0f), matrix4::ident, 1, 1, c.frame, c.frames);
        const auto translate = RglKit::CallsOf("multTranslate");
        const auto scale = RglKit::CallsOf("multScale");
        ASSERT_EQ(translate.size(), 1u);
        ASSERT_EQ(scale.size(), 1u);
        EXPECT_EQ(translate[0], (std::vector<double>{c.x, c.y, 0.0})) << c.frame << " of " << c.frames;
        EXPECT_EQ(scale[0], (std::vector<double>{c.scale, c.scale, c.scale})) << c.frame << " of " << c.frames;
        const auto modes = RglKit::CallsOf("setMatrixMode");
        EXPECT_EQ(modes, (std::vector<std::vector<double>>{{0x102}, {0x100}, {0x102}, {0x100}}))
            << "the texture matrix around the model-view's";
    }
}

TEST_F(LegacyGates, BlurStepsOfZeroShiftNothingAlongTheirAxis)
{
    struct Case {
        int nx, ny;
        size_t quads;
        float alpha;
    };
    // A step count n gives 2n + 1 copies along its axis, and one copy when n is 0 or less. So 2
    // and 0 make 5 x 1 quads at a fifth of the opacity, and -1 behaves as 0.
    const Case cases[] = {{0, 0, 1, 1.0f}, {0, 1, 3, 1.0f / 3.0f}, {2, 0, 5, 1.0f / 5.0f}, {-1, 0, 1, 1.0f}};
    for (const Case& c : cases) {
        RglKit::Calls().clear();
        RawVertices().clear();
        RawUVs().clear();
        drawHyperspacePlane(table, nullptr, vector2(1.0f, 1.0f), matrix4::ident, c.nx, c.ny, 0, 1);
        EXPECT_EQ(RawVertices().size(), 4 * c.quads) << c.nx << ", " << c.ny;
        EXPECT_FLOAT_EQ(float(RglKit::CallsOf("setVertexColour")[0][3]), c.alpha) << c.nx << ", " << c.ny;
        for (const vector2& uv : RawUVs()) {
            // Dividing the shift by a step count of zero would give infinite or undefined
            // coordinates, which the count of quads alone would not reveal.
            ASSERT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y)) << c.nx << ", " << c.ny;
            if (c.nx <= 0) {
                EXPECT_TRUE(uv.x == 0.0f || uv.x == 1.0f) << "no shift across";
            }
            if (c.ny <= 0) {
                EXPECT_TRUE(uv.y == 0.0f || uv.y == 1.0f) << "no shift up";
            }
        }
    }
}

TEST_F(LegacyGates, ABlockDrawsThePlaneOncePerPassAndLeavesBlendingOneZero)
{
    CompoundStateBlock block;
    block.setName("hsplane");
    // The number of state blocks sets the number of passes, and every one gets an inverse block to
    // go with it. Both are left empty, so the blending calls recorded below come from the plane's
    // own code and not from a block.
    for (int i = 0; i < 2; ++i) {
        block.appendStateBlock(std::make_shared<StateCommandBlock>(), true);
        block.appendInverseBlock(std::make_shared<StateCommandBlock>());
    }
    drawHyperspacePlane(table, &block, vector2(1.0f, 1.0f), matrix4::ident, 1, 1, 0, 1);
    EXPECT_EQ(RawVertices().size(), 2u * 36u) << "nine quads in each of two passes";
    // Blending is set once after both passes and not once per pass, which is why the list holds a
    // single entry.
    EXPECT_EQ(RglKit::CallsOf("setSrcBlend"), (std::vector<std::vector<double>>{{double(oneBlend)}}));
    EXPECT_EQ(RglKit::CallsOf("setDestBlend"), (std::vector<std::vector<double>>{{double(zeroBlend)}}));
    RglKit::Calls().clear();
    drawHyperspacePlane(table, nullptr, vector2(1.0f, 1.0f), matrix4::ident, 1, 1, 0, 1);
    EXPECT_TRUE(RglKit::CallsOf("setSrcBlend").empty()) << "without a block the blending is left alone";
}

}  // namespace
