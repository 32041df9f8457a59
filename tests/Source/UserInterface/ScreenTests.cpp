// Screens, texts and labels, and style sheets without a device: screen files good and bad,
// activation, regions, resizes, navigation defaults; pixel sizes, wrapping and newlines, label
// colours; sheets sharing lists, styles built on demand, attributes, bad settings files.
#include <gtest/gtest.h>

#include <functional>

#include "Source/Engine/region.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "tests/Support/TestProgram.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

using UI::InterfaceElement;
using UI::NewUIScreen;
using UIKit::kH;
using UIKit::kW;

// Drives screens, labels and style sheets built from short Lua texts or in code, and compares
// rectangles, colours, handler output and traced warnings with worked values. The fixture starts
// the region system before the manager and stops it afterwards, because an active screen can hold
// a region. Most screens are local objects passed to the manager by address, so they are
// deactivated before they go out of scope. Many layout numbers follow from an 800 x 600 reference
// space shown in a 640 x 480 window, a factor of 0.8.
class Screens : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        UI::NewUIScreenManager::Create();
    }
    void TearDown() override
    {
        UI::NewUIScreenManager::Destroy();
        regShutdown();
        UIKit::Fixture::TearDown();
    }
};

// Entry 2 is a string to show that a child which is not a table is passed over without ending the
// load. The button names matter, since the screen looks up its accept and cancel buttons by them.
constexpr const char* kScreen = R"(
Demo = {
  onShow = "uilog = uilog .. \"show;\"",
  onResize = "uilog = uilog .. \"resize;\"",
  size = { 100, 60, 400, 300 },
  [1] = { type = "Frame", name = "m_btnBack" },
  [2] = "skipped",
  [3] = { type = "TextLabel", name = "title", text = "Hello" },
}
Through = { clickThrough = 1, [1] = { type = "Frame", name = "m_btnAccept" } }
)";

TEST_F(Screens, LoadingActivationAndRegions)
{
    Write("ui/screen.lua", kScreen);
    NewUIScreen screen("Demo");
    ASSERT_TRUE(screen.Load("data:ui/screen.lua", "Demo", true));
    EXPECT_EQ(screen.Root()->GetChildren().size(), 2u) << "the string entry is skipped";
    EXPECT_EQ(screen.CancelButton(), screen.FindNamedElement("m_btnBack")) << "no m_btnCancel: m_btnBack";
    EXPECT_EQ(screen.AcceptButton(), nullptr);
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    manager->ActivateScreen(&screen, UI::ST_Add);
    manager->Flush();
    // Activated a second time while already open, which must not run onShow again.
    manager->ActivateScreen(&screen, UI::ST_Add);
    manager->Flush();
    EXPECT_EQ(Log(), "show;") << "onShow once";
    ASSERT_NE(screen.Region(), nullptr);
    // The region in window fractions from the bottom: x 100/800, top 60/600 down 300/600.
    EXPECT_FLOAT_EQ(screen.Region()->x, 80.0f / kW);
    // Regions are measured from the bottom. The top edge at 60 and the height of 300 become 48 and
    // 240 pixels, so the lower edge is 288 of 480 pixels down and the region starts at 0.4.
    EXPECT_FLOAT_EQ(screen.Region()->y, 1.0f - (48.0f + 240.0f) / kH);
    EXPECT_FLOAT_EQ(screen.Region()->width, 320.0f / kW);
    EXPECT_EQ(screen.Region()->mask, 0x1FFFFFFFu);
    // The first update lays the root out; a same-size one after it rebuilds nothing and runs no
    // onResize.
    manager->UpdateFunction(0.016f);
    // Taken after the first update, so the two checks that follow count only later rebuilds: none
    // for an unchanged window and one for the new size.
    const int rebuilds = screen.RegionRebuilds();
    ClearLog();
    manager->UpdateFunction(0.016f);
    EXPECT_EQ(screen.RegionRebuilds(), rebuilds);
    EXPECT_EQ(Log(), "");
    manager->SetWindowSize(800, 600);
    manager->UpdateFunction(0.016f);
    EXPECT_EQ(screen.RegionRebuilds(), rebuilds + 1);
    EXPECT_EQ(Log(), "resize;");
    // The screen is a local object, so the manager has to let go of it, and the flush has to run,
    // before the function ends. Deactivation also takes the region away.
    manager->DeactivateScreen(&screen);
    manager->Flush();
    EXPECT_EQ(screen.Region(), nullptr);

    NewUIScreen through("Through");
    ASSERT_TRUE(through.Load("data:ui/screen.lua", "Through", true));
    manager->ActivateScreen(&through, UI::ST_Add);
    EXPECT_EQ(through.Region(), nullptr) << "click-through screens get no region";
    // The hit test refuses the screen even at the centre of the window, so that input can go to
    // whatever lies behind it.
    EXPECT_EQ(UI::NewUIScreenRegionHitCB(nullptr, &through, 0.5f, 0.5f), nullptr);
    EXPECT_EQ(through.AcceptButton(), through.FindNamedElement("m_btnAccept"));
    manager->DeactivateScreen(&through);
}

TEST_F(Screens, BadScreenFilesWarnAndLeaveAnEmptyRoot)
{
    Write("ui/broken.lua", "Demo = { [1] = { type = \"Frame\" \n");
    // This text runs without error but Demo is a number, not a table. It is reported as a missing
    // section, and Load still returns true: its result tells whether the file could be read, not
    // whether the section was found.
    Write("ui/other.lua", "Other = {}\nDemo = 3\n");
    const struct {
        const char* file;
        const char* warning;
        bool read;
    } cases[] = {
        {"data:ui/broken.lua", "Screen file data:ui/broken.lua could not be loaded for section Demo", false},
        {"data:ui/other.lua", "Section name Demo does not exist for lua script file data:ui/other.lua", true},
        {"data:ui/missing.lua", "Screen file data:ui/missing.lua could not be loaded for section Demo", false},
    };
    for (const auto& c : cases) {
        RenderKit::Traces().clear();
        NewUIScreen screen("Demo");
        EXPECT_EQ(screen.Load(c.file, "Demo", true), c.read) << c.file;
        EXPECT_EQ(RenderKit::TracesContaining(c.warning), 1) << c.file;
        // The root exists even after a failed load, so callers can use Root() without checking the
        // result first.
        EXPECT_TRUE(screen.Root()->GetChildren().empty());
    }
}

TEST_F(Screens, AConsumedWheelStepIsClearedFromCoreInput)
{
    Write("ui/screen.lua", "W = { [1] = { type = \"Frame\", name = \"wheel\", blockMouseWheel = 1, size = { 800, 600 } } }\n");
    NewUIScreen screen("W");
    ASSERT_TRUE(screen.Load("data:ui/screen.lua", "W", true));
    UI::NewUIScreenManager::i()->ActivateScreen(&screen, UI::ST_Add);
    InterfaceElement* wheel = screen.FindNamedElement("wheel");
    ASSERT_NE(wheel, nullptr);
    UI::EventInfo info;
    info.x = 100, info.y = 100;
    // The screen and the element are named in the call, so no search by position is needed. The
    // same event goes to the same element twice, and only m_blockMouseWheel decides whether it
    // counts as handled.
    EXPECT_TRUE(UI::NewUIScreenManager::i()->BubbleEvent(UI::EV_WheelUp, info, &screen, wheel));
    wheel->m_blockMouseWheel = false;
    EXPECT_FALSE(UI::NewUIScreenManager::i()->BubbleEvent(UI::EV_WheelUp, info, &screen, wheel));
    UI::NewUIScreenManager::i()->DeactivateScreen(&screen);
}

// ---- text ----

TEST_F(Screens, PixelSizes)
{
    // The size is pixels * scale, times sector height / rel when rel is not 0, cut to a whole
    // number. The first row is 20 * 1.5 * 1080 / 768 = 42.19, giving 42; the third is 16.5, giving
    // 16; the last is 12 * 600 / 480 = 15.
    const struct {
        int pixels;
        float scale;
        int rel;
        int sectorHeight;
        int size;
    } cases[] = {{20, 1.5f, 768, 1080, 42}, {20, 1.0f, 0, 1080, 20}, {15, 1.1f, 0, 480, 16}, {12, 1.0f, 480, 600, 15}};
    for (const auto& c : cases) {
        UI::NewUIScreenManager::i()->SetWindowSize(c.sectorHeight * 4 / 3, c.sectorHeight);
        UI::NewText text;
        text.pixels = c.pixels, text.scale = c.scale, text.rel = c.rel;
        EXPECT_EQ(text.GetPixelSize(), c.size) << c.pixels << " " << c.scale << " " << c.rel;
    }
}

TEST_F(Screens, SetTextAndNewlines)
{
    UI::NewText text;
    EXPECT_FALSE(text.SetText(nullptr, false)) << "null on an empty text";
    EXPECT_TRUE(text.SetText(L"a\\nb", false));
    // The result says whether anything changed. The flag is part of the comparison, so the same
    // characters with another flag count as a new text.
    EXPECT_FALSE(text.SetText(L"a\\nb", false)) << "same text, same kind";
    EXPECT_TRUE(text.SetText(L"a\\nb", true)) << "same text, other kind";
    text.ConvertSubstringToNewline(L"");
    EXPECT_EQ(text.GetText(), L"a\\nb") << "an empty marker does nothing";
    text.ConvertSubstringToNewline(L"longer than the text");
    EXPECT_EQ(text.GetText(), L"a\\nb");
    // The marker is two characters, a backslash and an n. Both are replaced by one real newline,
    // so the text shrinks from four characters to three.
    text.ConvertSubstringToNewline(L"\\n");
    EXPECT_EQ(text.GetText(), L"a\nb");
    // A failed conversion keeps what came before the bad byte.
    EXPECT_TRUE(text.SetTextc("ok\xff\xfe tail", false));
    EXPECT_EQ(text.GetText(), L"ok");
    // Started at -1 so that the zeros below prove that GetSize writes both values for an empty
    // text.
    long w = -1, h = -1;
    UI::NewText empty;
    empty.GetSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(Screens, ALabelWithTwoNewlineMarkersShowsThreeLines)
{
    // The backslashes pass through two readers: C++ turns four into two and Lua turns two into
    // one. The label ends up with a backslash followed by n, not with a newline.
    auto label = Make("{ type = \"TextLabel\", wrapping = 1, autosize = 1, size = { 400, 10 },"
                      " Text = { pixels = 12 }, text = \"one\\\\ntwo\\\\nthree\" }");
    auto* l = dynamic_cast<UI::NewTextLabel*>(label.get());
    ASSERT_NE(l, nullptr);
    // The label's own "text" is not converted at load; switching wrapping on converts it.
    EXPECT_EQ(l->Text().GetText(), L"one\\ntwo\\nthree");
    // The label was already loaded with wrapping on. The call is made for its side effect, turning
    // the markers into newlines, and it has to come before the layout that measures the lines.
    l->SetWrapping(true);
    const Rect_i window{0, 0, kW, kH};
    const float scale = 1.0f;
    l->DoLayout(&window, &scale, 1);
    l->FlushLayout();
    const std::wstring& shown = l->Text().GetWrappedText();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), L'\n'), 2) << "three lines";
    // 400 reference units are 320 pixels. Autosize replaces only the height: the 10 given in the
    // table gives way to 3 * 12 = 36.
    EXPECT_EQ(l->Layout().outerRect.width, 320) << "the width stays with wrapping on";
    EXPECT_EQ(l->Layout().outerRect.height, 36) << "three 12-pixel lines";
}

// A compiled label's bounds in window pixels: left and right rounded outwards, top and bottom
// inwards (the font system's y runs upwards), and within the label's own rectangle; a text with no
// label compiled leaves the four values as they were.
TEST_F(Screens, ALabelsMeasurementsBoundItsTextInWindowPixels)
{
    UI::NewText none;
    // An unlikely starting value, so that any write by GetMeasurements would show.
    int l = -7, t = -7, r = -7, b = -7;
    none.GetMeasurements(l, t, r, b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{-7, -7, -7, -7}));

    // At 101,53 reference pixels: 80.8,42.4 of the 640 x 480 window, so no edge is whole.
    auto label = Make("{ type = \"TextLabel\", x = 101, y = 53, size = { 300, 40 }, Text = { pixels = 12 }, text = \"Wide\" }");
    auto* text = dynamic_cast<UI::NewTextLabel*>(label.get());
    ASSERT_NE(text, nullptr);
    const Rect_i window{0, 0, kW, kH};
    const float scale = 1.0f;
    text->DoLayout(&window, &scale, 1);
    text->FlushLayout();
    text->DoRender(Vector_2i{0, 0}, window, 1);  // drawing compiles the label
    text->Text().GetMeasurements(l, t, r, b);
    const Rect_i box = text->Layout().outerRect;
    EXPECT_GE(l, box.x - 1);
    EXPECT_GE(t, box.y - 1);
    EXPECT_LE(r, box.x + box.width + 1);
    EXPECT_LE(b, box.y + box.height + 1);
    // Lower bounds as well as upper ones, because an empty rectangle would pass the four checks
    // against the box.
    EXPECT_GT(r - l, 12) << "four letters";
    EXPECT_GE(b - t, 6);
    EXPECT_LE(b - t, 16) << "one 12-pixel line";
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Gives fractions of the window with y running upwards, so a y is turned round as 1 - y before
    // it is scaled to pixels, and y1 belongs to the top edge.
    FontSystem::instance()->measure(text->Text().Label(), x0, y0, x1, y1);
    // The interface works in 32-bit floats: the products are taken as it takes them.
    const float fx0 = x0 * float(kW), fx1 = x1 * float(kW), fy1 = (1.0f - y1) * float(kH), fy0 = (1.0f - y0) * float(kH);
    // Together these fix the rounding: l is the floor of the left edge, r the ceiling of the
    // right, t the ceiling of the top and b the floor of the bottom. A left edge at 80.8 would
    // give 80, and a top edge at 42.4 would give 43.
    EXPECT_TRUE(l <= fx0 && fx0 < l + 1) << l << " " << fx0;
    EXPECT_TRUE(r - 1 < fx1 && fx1 <= r) << r << " " << fx1;
    EXPECT_TRUE(t - 1 < fy1 && fy1 <= t) << t << " " << fy1;
    EXPECT_TRUE(b <= fy0 && fy0 < b + 1) << b << " " << fy0;
}

TEST_F(Screens, LabelColoursAndShadow)
{
    auto label = Make("{ type = \"TextLabel\", Text = { dropShadow = 1, color = { 1, 2, 3, 255 } } }");
    auto* l = dynamic_cast<UI::NewTextLabel*>(label.get());
    // The dropShadow inside the Text table does not decide this: the label's own key does, and it
    // is absent here.
    EXPECT_FALSE(l->Text().dropShadow) << "no dropShadow key turns it off";
    l->SetEnabled(false);
    EXPECT_EQ(l->Text().color, (Color_4b{0, 0, 0, 0})) << "no disabledTextColor: transparent when disabled";
    l->SetEnabled(true);
    EXPECT_EQ(l->Text().color, (Color_4b{1, 2, 3, 255}));
    // Built without a Lua table, this label has had no loading step to give it the transparent
    // disabled colour seen above, so disabling leaves its colour alone.
    UI::NewTextLabel coded(nullptr, "coded");
    const Color_4b before = coded.Text().color;
    coded.SetEnabled(false);
    EXPECT_EQ(coded.Text().color, before) << "a label built in code looks the same disabled";
}

// ---- style sheets ----

TEST_F(Screens, StyleSheetsShareListsAndBuildStylesOnDemand)
{
    Write("ui/newui/uisettings.lua", "StyleSheets = { First = { filename = \"data:ui/first.lua\" },"
                                     " Second = { filename = \"data:ui/second.lua\" } }\n");
    Write("ui/first.lua", "First = { defaultTextStyle = \"Later\", StringAttributes = { { name = \"red\", string = \"255,0,0\" },"
                          " { name = \"half\", string = \"1,2,3,128\" }, { name = \"bad\" } },"
                          " Panel = { type = \"InterfaceElement\", backgroundColor = \"red\" },"
                          " Later = { type = \"Text\", pixels = 9 }, Loose = { pixels = 3 } }\n");
    Write("ui/second.lua", "Second = { Box = { type = \"InterfaceElement\", borderWidth = 2 } }\n");
    ASSERT_TRUE(UI::StyleSheet::Create("data:ui/newui/uisettings.lua"));
    UI::StyleSheet* sheet = UI::StyleSheet::i();
    // Panel comes from the first sheet and Box from the second. Later is a text style and Loose
    // has no type, so neither is counted.
    EXPECT_EQ(sheet->ElementStyleCount(), 2u) << "both sheets' element styles in one list";
    ASSERT_NE(sheet->DefaultTextStyle(), nullptr) << "a default naming a style further down";
    EXPECT_EQ(sheet->DefaultTextStyle()->pixels, 9);
    EXPECT_EQ(RenderKit::TracesContaining("Bad string attribute"), 1);
    auto e = Make("{ style = \"Panel\" }");
    // Three numbers set red, green and blue only, and alpha keeps the 0 it had. The four numbers
    // of "half" set alpha too.
    EXPECT_EQ(e->m_backgroundColor, (Color_4b{255, 0, 0, 0})) << "\"r,g,b\" leaves alpha";
    auto half = Make("{ backgroundColor = \"half\" }");
    EXPECT_EQ(half->m_backgroundColor, (Color_4b{1, 2, 3, 128}));
    LuaConfig config("lookups");
    // The table is given the name of the sheet loaded last, because that is where a style not yet
    // built is looked up, in whichever Lua state the caller passes.
    config.RunString((sheet->Name() + " = { Made = { borderWidth = 5 } }").c_str(), false);
    InterfaceElement* made = sheet->FindElementStyle(config, "Made");
    ASSERT_NE(made, nullptr) << "built on demand from the last sheet's table in the given state";
    EXPECT_EQ(made, sheet->FindElementStyle(config, "Made")) << "the same object twice";
    EXPECT_EQ(sheet->FindElementStyle(config, "made"), nullptr) << "case counts";
    RenderKit::Traces().clear();
    // An unknown style is reported and then ignored; the element's other keys still apply, so the
    // name survives.
    auto missing = Make("{ style = \"Nowhere\", name = \"kept\" }");
    EXPECT_EQ(RenderKit::TracesContaining("Nowhere could not be found in the stylesheet"), 1);
    EXPECT_EQ(missing->GetName(), "kept");
}

TEST_F(Screens, BadSettingsAndSheetsAreReportedAndTheInterfaceGoesOn)
{
    QvTest::FatalReportsExpected fatal;
    const struct {
        const char* settings;
        const char* sheet;
        const char* report;
        size_t styles;
    } cases[] = {
        {nullptr, nullptr, "Failed to load lua file data:ui/newui/uisettings.lua", 0},
        {"Other = {}", nullptr, "StyleSheets section does not exist in UISettings.lua", 0},
        {"StyleSheets = { S = { name = \"x\" } }", nullptr, "Must specify a filename for your stylesheet", 0},
        {"StyleSheets = { S = { filename = \"data:ui/s.lua\" } }", "T = {}", "S section does not exist in stylesheet file data:ui/s.lua", 0},
        {"StyleSheets = { S = { filename = \"data:ui/s.lua\" } }",
         "S = { A = { type = \"InterfaceElement\" }, B = { type = \"Widget\" } }",
         "Style B of type Widget does not exist in stylesheet data:ui/s.lua", 1},
    };
    for (const auto& c : cases) {
        // Each case starts with no sheets and no traces, so neither styles nor reports from the
        // case before can satisfy its checks.
        UI::StyleSheet::Destroy();
        RenderKit::Traces().clear();
        Write("ui/newui/uisettings.lua", c.settings != nullptr ? c.settings : "");
        // A null settings text stands for one that Lua cannot parse, and it overwrites the empty
        // file just written.
        if (c.settings == nullptr)
            Write("ui/newui/uisettings.lua", "this is { not lua");
        if (c.sheet != nullptr)
            Write("ui/s.lua", c.sheet);
        // Create succeeds in every case: a bad sheet costs its own styles and a report, not the
        // interface. In the last case style A may still be built although B has an unknown type.
        EXPECT_TRUE(UI::StyleSheet::Create("data:ui/newui/uisettings.lua"));
        EXPECT_GE(RenderKit::TracesContaining(c.report), 1) << c.report;
        EXPECT_LE(UI::StyleSheet::i()->ElementStyleCount(), c.styles) << c.report;
    }
}

}  // namespace

namespace {

// A screen draws its last frame again while nothing changed. Whatever is changed between frames,
// through methods or the public settings, each frame must ask for exactly what drawing the tree
// afresh asks for, and an unchanged frame must be the retained one.
TEST_F(Screens, ARetainedFrameDrawsWhatTheTreeWouldDraw)
{
    std::vector<::RenderUIPrim::Record> prims;
    ::RenderUIPrim::SetRecorder(&prims);
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    NewUIScreen screen("Retained");
    auto* panel = new UI::NewFrame(nullptr, "panel");
    panel->Layout().size = UI::Vector_2Rel{0.5f, 0.5f, UI::REL_Scr, UI::REL_Scr};
    panel->m_backgroundColor = Color_4b{20, 30, 40, 255};
    panel->m_borderColor = Color_4b{200, 200, 200, 255};
    panel->m_borderWidth = 1.0f;
    panel->SetAutoArrangeType(InterfaceElement::AT_Flow);
    // The panel owns the cells and these pointers only watch them. cells[0] is dangling once the
    // removal below has run; the later steps use other cells.
    std::vector<InterfaceElement*> cells;
    for (int c = 0; c < 6; ++c) {
        auto* cell = new UI::NewFrame(nullptr, "cell");
        cell->Layout().size = UI::Vector_2Rel{0.05f, 0.05f, UI::REL_Scr, UI::REL_Scr};
        // Every cell has its own red value, 0 to 50, so a cell drawn in the wrong order or with
        // another's colour makes the comparison fail. The disabled colour gives disabling the
        // panel a visible effect to carry over.
        cell->m_backgroundColor = Color_4b{static_cast<uint8_t>(10 * c), 80, 120, 255};
        cell->m_disabledColor = Color_4b{1, 2, 3, 255};
        panel->AddChildR(cell);
        cells.push_back(cell);
    }
    screen.AddElement(panel);
    manager->ActivateScreen(&screen, UI::ST_Add);
    manager->Flush();

    // Returns a copy of the records, because the next call of either helper clears the shared
    // vector.
    const auto frame = [&] {
        prims.clear();
        manager->UpdateFunction(0.016f);
        manager->DrawFunction();
        return prims;
    };
    // Draws from the root directly, past the screen and its retained frame, so it gives the
    // reference picture. It does no update and relies on the layout that the preceding frame() has
    // made.
    const auto afresh = [&] {
        prims.clear();
        screen.Root()->DoRender(Vector_2i{0, 0}, manager->GetSectorRect(0), 1);
        return prims;
    };
    const auto same = [](const std::vector<::RenderUIPrim::Record>& a, const std::vector<::RenderUIPrim::Record>& b) {
        // Comparing the sizes first keeps b[i] within range. The records must match in order too,
        // since later primitives cover earlier ones.
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].rect != b[i].rect || a[i].clip != b[i].clip ||
                a[i].colour != b[i].colour || a[i].border != b[i].border || a[i].borderWidth != b[i].borderWidth)
                return false;
        return true;
    };

    InterfaceElement* added = nullptr;
    // The changes add up, each made to the tree the one before left behind. Their order matters:
    // the resize uses the cell that an earlier row creates.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"a colour set directly", [&] { cells[2]->m_backgroundColor = Color_4b{255, 0, 0, 255}; }},
        {"a border width set directly", [&] { panel->m_borderWidth = 3.0f; }},
        {"a hidden cell", [&] { cells[1]->SetVisible(false); }},
        {"a disabled panel", [&] { panel->SetEnabled(false); }},
        {"an enabled panel again", [&] { panel->SetEnabled(true); }},
        {"a cell added", [&] {
             added = new UI::NewFrame(nullptr, "added");
             added->Layout().size = UI::Vector_2Rel{0.1f, 0.1f, UI::REL_Scr, UI::REL_Scr};
             added->m_backgroundColor = Color_4b{9, 9, 9, 255};
             panel->AddChildR(added);
         }},
        {"a cell removed", [&] { delete panel->RemoveChildR(cells[0]); }},
        {"a cell resized", [&] { added->SetSizePixels(Vector_2i{30, 12}); }},
        {"the window resized", [&] { manager->SetWindowSize(kW / 2, kH / 2); }},
    };
    // Draws once before the loop so that there is a frame to retain when the first row changes
    // nothing.
    frame();
    for (const auto& c : changes) {
        c.change();
        // The first frame after a change must show it, and the second, with nothing new, must be
        // the retained one and still look the same.
        for (int n = 0; n < 2; ++n) {
            const std::vector<::RenderUIPrim::Record> drawn = frame();
            // A retained frame must still mark the root as drawn in this frame. This is checked
            // before afresh(), which draws the root itself and could hide a missing mark.
            EXPECT_EQ(screen.Root()->Layout().lastDrawnFrame, static_cast<int32_t>(UI::NewUIScreenManager::FrameCounter()))
                << c.what;
            EXPECT_TRUE(same(drawn, afresh())) << c.what << ", frame " << n;
            if (n == 1) {
                EXPECT_TRUE(screen.DrewRetainedFrame()) << c.what << ": the second frame after it is unchanged";
            }
        }
    }

    // A draw handler runs every frame: set on an element, that screen is drawn in full from then on.
    cells[3]->SetHandlerText(UI::HT_OnDraw, "uilog = uilog .. \"d\"");
    ClearLog();
    // Three frames must run the handler three times. afresh() is left out here because drawing the
    // tree once more would run it too.
    for (int n = 0; n < 3; ++n)
        frame();
    EXPECT_EQ(Log(), "ddd");
    EXPECT_FALSE(screen.DrewRetainedFrame());
    // An empty text removes the handler. The next frame is there to be drawn in full and kept, and
    // the one after it can be the retained one.
    cells[3]->SetHandlerText(UI::HT_OnDraw, "");
    frame();
    frame();
    EXPECT_TRUE(screen.DrewRetainedFrame());
    manager->DeactivateScreen(&screen);
}

}  // namespace
