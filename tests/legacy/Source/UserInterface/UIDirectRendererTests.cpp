// The legacy interface's render proxy and its one implementation over the drawing kit's recording
// renderer table: the proxy's slots in order after the destructor, the direct renderer's seven
// statistics entries timed on a driven counter, quads, lines and custom drawing through the table,
// scissored while clipping is on, the "blackAndWhite" block (written by the test) run pass by pass
// between each pass's state and inverse blocks, and texts printed from their labels.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Platform/Timer.h"
#include "Source/Render/Objects/ClipRect.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/UserInterface/UIDirectRenderer.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"
#include "tests/legacy/Source/Render/Objects/StateBlock/StateBlockTestKit.h"

// A namespace of its own: the program's sources are compiled as one unit.
namespace LegacyUIDirectRendering {

// The vtable slot of a virtual member (the Itanium ABI keeps 1 + its byte offset in the pointer).
template <class F>
size_t ProxySlot(F member)
{
    // A member pointer cannot be cast to an integer, so its first word is copied out. With 8-byte
    // pointers, the member at byte offset 16 is kept as 17, and (17 - 1) / 8 gives slot 2. The
    // result means something only for virtual members.
    uintptr_t raw = 0;
    static_assert(sizeof(member) >= sizeof(raw));
    std::memcpy(&raw, &member, sizeof raw);
    return (raw - 1) / sizeof(void*);
}

// Callers reach the proxy's members by slot number, so reordering or inserting a virtual function
// shifts the later ones and fails here. The casts pick one overload each, since the bare name of
// an overloaded member has no single address.
TEST(LegacyUIRenderProxy, SlotsFollowTheDestructorInTheirOrder)
{
    using P = UIRenderProxy;
    struct Case {
        const char* name;
        size_t slot;
    };
    // The destructor's two entries (complete and deleting) come first.
    const Case cases[] = {
        {"RenderBegin", ProxySlot(&P::RenderBegin)},
        {"RenderEnd", ProxySlot(&P::RenderEnd)},
        {"RenderQuad(vertices)", ProxySlot(static_cast<void (P::*)(FatVertex*)>(&P::RenderQuad))},
        {"RenderQuad(vertices, texture)", ProxySlot(static_cast<void (P::*)(FatVertex*, Texture*)>(&P::RenderQuad))},
        {"RenderQuad(vertices, texture, shader)",
         ProxySlot(static_cast<void (P::*)(FatVertex*, Texture*, P::ShaderType)>(&P::RenderQuad))},
        {"RenderText(text, label)",
         ProxySlot(static_cast<void (P::*)(const UI::NewText&, unsigned long)>(&P::RenderText))},
        {"RenderText(x, y, string, style)",
         ProxySlot(static_cast<void (P::*)(float, float, const char*, UIText&)>(&P::RenderText))},
        {"RenderLine", ProxySlot(&P::RenderLine)},
        {"RenderCustom", ProxySlot(&P::RenderCustom)},
        {"EnableClipping", ProxySlot(&P::EnableClipping)},
        {"DisableClipping", ProxySlot(&P::DisableClipping)},
    };
    // The destructor takes slots 0 and 1, so the first case, RenderBegin, must be at 2 and the
    // last, DisableClipping, at 12.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].slot, i + 2) << cases[i].name;
    EXPECT_EQ(UIRenderProxy::BlackAndWhite, 0);
}

// A counter that moves a millisecond at every reading.
uint64_t s_directTicks = 1;
// Time moves only when it is read, so an interval with one reading at its start and one at its end
// lasts one millisecond, however long the drawing really takes.
uint64_t MillisecondCounter()
{
    s_directTicks += static_cast<uint64_t>(Timer::counterFrequency() / 1000);
    return s_directTicks;
}

// Keeps the six kinds of call that the tests compare, in the order they were made, and drops the
// rest, so that other calls to the table do not disturb the expected lists. The result is a copy
// and outlives a clearing of the record.
std::vector<RglKit::Call> DrawingCalls()
{
    std::vector<RglKit::Call> kept;
    for (const RglKit::Call& call : RglKit::Calls())
        if (call.slot == "renderPrimitive" || call.slot == "setCap" || call.slot == "scissor" ||
            call.slot == "bindTexture" || call.slot == "setDepthWrite" || call.slot == "setLineWidth")
            kept.push_back(call);
    return kept;
}

// The recording table as the core's and the state blocks', an 800 x 600 viewport, the test font.
class LegacyUIDirectRenderer : public StateBlockKit::StateBlockTest {
protected:
    void SetUp() override
    {
        StateBlockTest::SetUp();
        // The clip rectangle is given in fractions of the screen, and this fixed size is what
        // makes the scissor's pixel numbers predictable.
        gl.getViewport = [](int* x, int* y, int* w, int* h) { *x = 0, *y = 0, *w = 800, *h = 600; };
        Core::setTable(&gl);
        mFonts = std::make_unique<LegacyFontKit::BuiltFonts>(FontSystem::FontNameMap{{"face", "data:Face10"}},
                                                             std::vector<std::string>{"face"});
    }
    void TearDown() override
    {
        // Taken down in the reverse of the set-up order: the fonts go while the core still has its
        // table, and then the table is withdrawn before the base fixture ends.
        mFonts.reset();
        Core::setTable(nullptr);
        StateBlockTest::TearDown();
    }
    std::unique_ptr<LegacyFontKit::BuiltFonts> mFonts;
    // Zeroed vertices are enough, since the tests compare the calls made and not the corner
    // positions.
    FatVertex mQuad[4] = {};
};

// Draws a known number of each kind under the driven counter and compares the counts and times per
// entry. The statistics are static, shared by every renderer, so the RenderBegin before the draws
// is what gives them a clean start.
TEST_F(LegacyUIDirectRenderer, StatisticsNameSevenEntriesAndCountEveryDrawSinceTheLastBegin)
{
    UIDirectRenderer direct;
    // Without the block, the "blackAndWhite" quad falls back to a plain textured one and is
    // counted there, which is why "tex quad" ends at 2.
    ASSERT_EQ(direct.ShaderBlock(UIRenderProxy::BlackAndWhite), nullptr) << "no block written in this case";
    const int64_t overhead = Timer::s_overheadTicks;
    // Any overhead the timer had measured would spoil the whole milliseconds expected below. The
    // old value is saved first and put back, along with the counter source, before the results are
    // checked.
    Timer::s_overheadTicks = 0;
    Timer::setCounterSource(MillisecondCounter);
    direct.RenderBegin();
    const std::vector<std::string> names = {"untex quad", "tex quad", "wchar text", "wchar text fancy",
                                            "char text", "line", "custom"};
    // An ASSERT, because the loops below index the statistics by the number of names.
    ASSERT_EQ(UIDirectRenderer::GetStat().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(UIDirectRenderer::GetStat()[i].name, names[i]);
        EXPECT_EQ(UIDirectRenderer::GetStat()[i].count, 0);
    }

    direct.RenderQuad(mQuad);
    direct.RenderQuad(mQuad, nullptr);
    direct.RenderQuad(mQuad, nullptr, UIRenderProxy::BlackAndWhite);
    direct.RenderLine(mQuad);
    direct.RenderLine(mQuad);
    UICustom custom;
    direct.RenderCustom(&custom);
    UIText style;
    direct.RenderText(0.1f, 0.5f, "char", style);
    const std::string face = "face";
    const std::wstring text = L"hh";
    UITextLook look;
    look.font = &face;
    look.text = &text;
    direct.RenderText(look, FontSystem::instance()->labelCreate());
    Timer::setCounterSource(nullptr);
    Timer::s_overheadTicks = overhead;

    // Fancy texts are never counted.
    const int counts[] = {1, 2, 1, 0, 1, 2, 1};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(UIDirectRenderer::GetStat()[i].count, counts[i]) << names[i];
        EXPECT_NEAR(UIDirectRenderer::GetStat()[i].time, float(counts[i]), 0.01) << names[i] << ": a millisecond each";
    }
    // A second begin sets the counts and times to zero but keeps the seven entries, so nothing is
    // added on each frame.
    direct.RenderBegin();
    for (const UIDirectRenderer::StatEntry& entry : UIDirectRenderer::GetStat()) {
        EXPECT_EQ(entry.count, 0) << entry.name;
        EXPECT_EQ(entry.time, 0.0f) << entry.name;
    }
    EXPECT_EQ(UIDirectRenderer::GetStat().size(), names.size()) << "entries are made once";
}

// The scissor belongs to each draw: it is set and switched on just before the primitive and
// switched off just after, so clipping never leaks into what is drawn next. Lines go straight
// through even while clipping is on.
TEST_F(LegacyUIDirectRenderer, QuadsAreScissoredWhileClippingAndLinesNever)
{
    using Calls = std::vector<RglKit::Call>;
    struct Case {
        const char* what;
        int draw;  // 0 plain quad, 1 textured quad, 2 line
        bool clipping;
        Calls calls;
    };
    // Worked out from the rectangle enabled below on the 800 x 600 viewport: left 0.125 * 800 =
    // 100 and bottom 450, width (0.25 - 0.125) * 800 = 100, height 550 - 450 = 100.
    const Calls scissor = {{"scissor", {100, 450, 100, 100}}, {"setCap", {59, 1}}};
    const Case cases[] = {
        {"a plain quad", 0, false, {{"renderPrimitive", {519, 4, 5}}}},
        {"a plain quad clipped", 0, true,
         {scissor[0], scissor[1], {"renderPrimitive", {519, 4, 5}}, {"setCap", {59, 0}}}},
        {"a textured quad switches texturing on unit 0 on and back", 1, false,
         {{"setCap", {8, 1}}, {"renderPrimitive", {519, 4, 13}}, {"setCap", {8, 0}}}},
        {"a textured quad clipped", 1, true,
         {scissor[0], scissor[1], {"setCap", {8, 1}}, {"renderPrimitive", {519, 4, 13}}, {"setCap", {8, 0}},
          {"setCap", {59, 0}}}},
        {"a line is never clipped", 2, true, {{"renderPrimitive", {513, 2, 5}}}},
    };
    for (const Case& c : cases) {
        // A new renderer for each case starts with clipping off, so no case inherits the rectangle
        // of the one before.
        UIDirectRenderer direct;
        direct.RenderBegin();
        EXPECT_FALSE(direct.ClippingEnabled());
        if (c.clipping)
            direct.EnableClipping(vector4(0.125f, 550.0f / 600.0f, 0.25f, 450.0f / 600.0f));
        // Cleared after EnableClipping, so a scissor call in the record must come from the draw
        // itself.
        RglKit::Calls().clear();
        if (c.draw == 0)
            direct.RenderQuad(mQuad);
        else if (c.draw == 1)
            direct.RenderQuad(mQuad, nullptr);
        else
            direct.RenderLine(mQuad);
        EXPECT_EQ(DrawingCalls(), c.calls) << c.what;
    }
}

// The rectangle is kept as left, top, right, bottom with top above bottom, here 0.9 over 0.2.
// RenderBegin also ends clipping, so a rectangle left enabled in one frame does not cut the next.
TEST_F(LegacyUIDirectRenderer, ClippingKeepsItsRectangleUntilDisabledOrTheNextBegin)
{
    UIDirectRenderer direct;
    direct.EnableClipping(vector4(0.1f, 0.9f, 0.6f, 0.2f));
    EXPECT_TRUE(direct.ClippingEnabled());
    EXPECT_EQ(direct.Clip().left, 0.1f);
    EXPECT_EQ(direct.Clip().top, 0.9f);
    EXPECT_EQ(direct.Clip().right, 0.6f);
    EXPECT_EQ(direct.Clip().bottom, 0.2f);
    direct.DisableClipping();
    EXPECT_FALSE(direct.ClippingEnabled());
    direct.EnableClipping(vector4(0.1f, 0.9f, 0.6f, 0.2f));
    direct.RenderBegin();
    EXPECT_FALSE(direct.ClippingEnabled());
    direct.RenderEnd();
}

// A quad with a shader is drawn once for each pass of the compound block, each draw between the
// pass's own state and its inverse. The scissor goes around the whole run once, not around each
// pass.
TEST_F(LegacyUIDirectRenderer, BlackAndWhiteQuadsRunEachPassBetweenItsStateAndInverseBlocks)
{
    // The block is written before the renderer is made and asked for it. Its two passes change
    // different states, so the calls show which pass each draw belongs to.
    Write("blackAndWhite.st", "simple grey (Texture $picture) { texture $picture depthWrite false }\n"
                              "simple tint () { lineWidth 2.0 }\n"
                              "compound blackAndWhite () { addPass grey addPass tint }");
    Texture* stone = Stone(7);
    ASSERT_NE(stone, nullptr);
    UIDirectRenderer direct;
    CompoundStateBlock* block = direct.ShaderBlock(UIRenderProxy::BlackAndWhite);
    // Both this and the pass count are ASSERTs: the block is dereferenced next, and the expected
    // list fits exactly two passes.
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->getNumBlocks(), 2);
    direct.RenderBegin();
    direct.EnableClipping(vector4(0.125f, 550.0f / 600.0f, 0.25f, 450.0f / 600.0f));
    RglKit::Calls().clear();
    direct.RenderQuad(mQuad, stone, UIRenderProxy::BlackAndWhite);
    // Depth writing is back on before the second pass sets its line width, so the first pass's
    // state does not reach the second draw. Unlike the plain textured quad, this path makes no
    // setCap call for texturing; the block binds the texture itself.
    const std::vector<RglKit::Call> expected = {
        {"scissor", {100, 450, 100, 100}}, {"setCap", {59, 1}},
        {"bindTexture", {7}}, {"setDepthWrite", {0}},  // the first pass, with the quad's texture
        {"renderPrimitive", {519, 4, 13}},
        {"setDepthWrite", {1}},                        // its inverse
        {"setLineWidth", {2}}, {"renderPrimitive", {519, 4, 13}}, {"setLineWidth", {1}},
        {"setCap", {59, 0}},
    };
    EXPECT_EQ(DrawingCalls(), expected);
    // Two primitives were drawn, but the statistics count the quad once.
    EXPECT_EQ(UIDirectRenderer::GetStat()[1].count, 1) << "a textured quad";
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is never called on an empty list.
    EXPECT_TRUE(StateBlockKit::Lines().empty()) << StateBlockKit::Lines().front();
}

TEST_F(LegacyUIDirectRenderer, TextsPrintTheirLabelsAndCustomDrawingCallsItsFunction)
{
    UIDirectRenderer direct;
    direct.RenderBegin();
    FontSystem* fonts = FontSystem::instance();
    const std::string face = "face";
    const std::wstring text = L"hh";
    // The look holds pointers to the face and the text, so both strings must stay alive for as
    // long as it is used.
    UITextLook look;
    look.font = &face;
    look.text = &text;
    look.colour = Color_4b{255, 0, 0, 255};
    const unsigned long label = fonts->labelCreate();
    // Compiling fills the label, and RenderText then draws from it. The record is cleared between
    // the two, so that only calls made while printing can set the flag below.
    RenderUIPrim::CompileWText(label, Rect_i{10, 10, 100, 20}, Rect_i{0, 0, 800, 600}, look);
    RglKit::Calls().clear();
    direct.RenderText(look, label);
    bool drew = false;
    for (const RglKit::Call& call : RglKit::Calls())
        drew = drew || call.slot == "renderPrimitive" || call.slot == "renderIndexedPrimitive";
    EXPECT_TRUE(drew) << "the label's glyphs reach the table";

    // The lambda captures nothing, so the value has to come out through a static variable.
    static uint32_t s_seen = 0;
    UICustom custom;
    custom.function = [](uint32_t value) { s_seen = value; };
    custom.value = 0xC0FFEE;
    direct.RenderCustom(&custom);
    EXPECT_EQ(s_seen, 0xC0FFEEu);
}

}  // namespace LegacyUIDirectRendering
