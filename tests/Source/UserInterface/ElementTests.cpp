// Interface elements without a device: signals, interface sounds, the description factory and its
// keys, layout rectangles, events and hit testing, navigation, drawing (what is asked of the
// primitive renderer) and anchors. Expected rectangles are worked by hand for a 640 x 480 window.
#include <gtest/gtest.h>

#include "Source/UserInterface/Graphic.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/SoundPatches.h"
#include "tests/Support/TestSupport.h"
#include "tools/webmtool/WebMWriter.h"

namespace {

using UI::InterfaceElement;
using UIKit::kH;
using UIKit::kW;

// The sounds of the interface load their patches by name through the sound engine.
class Elements : public UIKit::Fixture {
    // As a member it is constructed before SetUp and destroyed after TearDown, so it is in place
    // for the whole body of each test.
    QvTest::AnyPatchSounds m_sounds;
};

// ---- signals ----

std::vector<std::string> gFired;
// The x value goes into the entry so that calls from different Fire calls can be told apart.
void FirstHandler(InterfaceElement*, int x, int, unsigned int) { gFired.push_back("first " + std::to_string(x)); }
void SecondHandler(InterfaceElement*, int, int, unsigned int) { gFired.push_back("second"); }
// The comma operator lets one return statement note the call and then give the answer, since
// push_back itself returns nothing.
bool Yes(InterfaceElement*, int) { return gFired.push_back("yes"), true; }
bool No(InterfaceElement*, int) { return gFired.push_back("no"), false; }

TEST(Signals, TwiceConnectedRunsTwiceAndDisconnectRemovesTheFirstOnly)
{
    gFired.clear();
    UI::UIMouseSignal signal;
    signal.Connect(FirstHandler);
    signal.Connect(SecondHandler);
    signal.Connect(FirstHandler);
    signal.Fire(nullptr, 7, 0, 0u);
    EXPECT_EQ(gFired, (std::vector<std::string>{"first 7", "second", "first 7"}));
    gFired.clear();
    // The list is first, second, first at this point. Removing its last entry instead would leave
    // first, second, and the next Fire would log "first 1" before "second".
    EXPECT_TRUE(signal.Disconnect(FirstHandler));
    signal.Fire(nullptr, 1, 0, 0u);
    EXPECT_EQ(gFired, (std::vector<std::string>{"second", "first 1"})) << "the first entry went, the order stayed";
    gFired.clear();
    UI::UIMouseSignal empty;
    EXPECT_FALSE(empty.Disconnect(SecondHandler));
}

TEST(Signals, APassSignalAsksEveryHandlerAndAnswersWhetherAllAgreed)
{
    // In the middle case a refusal stands between two agreements. The third call shows that a
    // false answer does not end the round, and the empty case shows that a signal without handlers
    // counts as agreed.
    const struct {
        std::vector<bool (*)(InterfaceElement*, int)> handlers;
        bool answer;
        std::vector<std::string> calls;
    } cases[] = {
        {{}, true, {}},
        {{Yes, No, Yes}, false, {"yes", "no", "yes"}},
        {{Yes, Yes}, true, {"yes", "yes"}},
    };
    for (const auto& c : cases) {
        gFired.clear();
        UI::UIPassSignal signal;
        for (auto* h : c.handlers)
            signal.Connect(h);
        EXPECT_EQ(signal.Signal(nullptr, 3), c.answer);
        EXPECT_EQ(gFired, c.calls);
    }
}

// ---- sounds ----

TEST_F(Elements, SoundNamesAreExactAndTheVolumeAppliesToLaterSounds)
{
    // Written before Startup, which is the call that loads the map. Besides two good entries it
    // holds a table without a filename and a plain number, and neither may stop the others from
    // loading.
    Write("ui/newui/uisound.lua", "click = { filename = \"ui_click\" }\nHover = { filename = \"ui_hover\" }\n"
                                  "broken = { name = \"x\" }\nnumber = 3\n");
    UI::UISoundManager::Startup();
    UI::UISoundManager* sounds = UI::UISoundManager::Instance();
    EXPECT_TRUE(sounds->HasSound("click"));
    EXPECT_FALSE(sounds->HasSound("broken")) << "a table without a filename is ignored";
    EXPECT_FALSE(sounds->PlaySoundA("hover")) << "names differ in case";
    EXPECT_EQ(RenderKit::TracesContaining("no patch with name hover has been loaded"), 1);
    // The sound device is told to start each sound; the second at half volume, the first kept its own.
    const size_t before = QvTest::SoundsStartedNow();
    EXPECT_TRUE(sounds->PlaySoundA("click"));
    sounds->SetVolume(0.5f);
    ASSERT_TRUE(sounds->PlaySoundA("Hover"));
    // An ASSERT, because the two lookups below index the device's list of starts and need both
    // entries to exist.
    ASSERT_EQ(QvTest::SoundsStartedSince(before), (std::vector<std::string>{"ui_click", "ui_hover"}));
    const SoundTest::RecordingDevice* device = QvTest::AnyPatchSounds::Device();
    ASSERT_NE(device, nullptr);
    // The number of starts taken beforehand is also the index of the first new one, so
    // starts[before] is the click and the next is Hover. The click was started before SetVolume
    // and must still be at 1.0 afterwards.
    EXPECT_FLOAT_EQ(device->channels.at(device->starts[before].channel).volume, 1.0f);
    EXPECT_FLOAT_EQ(device->channels.at(device->starts[before + 1].channel).volume, 0.5f);
}

TEST_F(Elements, AMissingSoundMapIsWarnedAboutOnce)
{
    UI::UISoundManager::Startup();
    // The traced path has single backslashes, doubled here for the C++ literal, although the tests
    // write the same file with forward slashes.
    EXPECT_EQ(RenderKit::TracesContaining("Failed to load sound map data:ui\\newui\\uisound.lua"), 1);
    // The manager still exists after the failed load, and a request for a sound gets a plain
    // false.
    EXPECT_FALSE(UI::UISoundManager::Instance()->PlaySoundA("click"));
}

// ---- factory and keys ----

TEST_F(Elements, TheFactoryMatchesTypesExactly)
{
    // There are three outcomes: an element is made, the type is refused with a warning, or nothing
    // is made and no warning is traced, as for Graphic and Text. The type asked for and the one
    // reported can differ: Button and ButtonHD both report NewButton.
    const struct {
        const char* type;
        const char* made;  // GetType of the element, or null for none
        int warnings;
    } cases[] = {
        {"Frame", "NewFrame", 0}, {"Button", "NewButton", 0},    {"ButtonHD", "NewButton", 0},
        {"TextLabel", "NewTextLabel", 0}, {"TextButton", "TextButton", 0}, {"RadioButton", "RadioButton", 0},
        {"frame", nullptr, 1},            {"TextEdit", nullptr, 1},      {"Nonsense", nullptr, 1},
        {"Graphic", nullptr, 0},          {"Text", nullptr, 0},
    };
    for (const auto& c : cases) {
        // Cleared for each case because the count looks for text contained in a trace. The warning
        // left by "TextEdit" also contains the one looked for under "Text", which would then be
        // counted as 1 instead of 0.
        RenderKit::Traces().clear();
        auto e = Make(std::string("{ type = \"") + c.type + "\" }");
        if (c.made == nullptr) {
            EXPECT_EQ(e, nullptr) << c.type;
        }
        else
            ASSERT_NE(e, nullptr) << c.type;
        if (e != nullptr) {
            EXPECT_STREQ(e->GetType(), c.made) << c.type;
        }
        EXPECT_EQ(RenderKit::TracesContaining(std::string("factory does not support elements of type: ") + c.type),
                  c.warnings)
            << c.type;
    }
}

TEST_F(Elements, ChildrenStopAtAGapAndSkipTablesWithoutType)
{
    // Entry 5 is written before entry 4, so the result also shows that children follow their
    // numbers and not their place in the text.
    auto e = Make("{ name = \"p\", [1] = { type = \"Frame\", name = \"a\" }, [2] = { name = \"untyped\" },"
                  " [3] = { type = \"Frame\", name = \"c\" }, [5] = { type = \"Frame\", name = \"e\" },"
                  " [4] = \"not a table\" }");
    std::vector<std::string> names;
    for (InterfaceElement* child : e->GetChildren())
        names.push_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "e"})) << "a string entry is skipped, numbering goes on";
    // Here number 3 is absent altogether, which ends the reading. Above, number 4 was present with
    // the wrong type, which only skipped that entry.
    auto gap = Make("{ [1] = { type = \"Frame\" }, [2] = { type = \"Frame\" }, [4] = { type = \"Frame\" } }");
    EXPECT_EQ(gap->GetChildren().size(), 2u) << "children 1, 2, 4 stop after 2";
}

// A "BackgroundVideo" table opens a movie player through the process's movie factory; without the
// factory, or for a file that is no movie, the element has none (and draws as colours alone).
TEST_F(Elements, ABackgroundVideoOpensThroughTheMovieFactory)
{
    QvTest::TempDir dir;
    WebMWriter::LogoSettings settings;
    settings.audio = false;
    // A fifth of a second and no audio keep the movie small; the test needs a file that opens, not
    // one that plays for long.
    settings.seconds = 0.2;
    WebMWriter::Bytes movie;
    std::string error;
    ASSERT_TRUE(WebMWriter::BuildLogo(settings, movie, error)) << error;
    ASSERT_TRUE(WebMWriter::WriteFile(dir / "movie.webm", movie, error)) << error;
    const std::string table = "{ BackgroundVideo = { filenameV = \"" + (dir / "movie.webm") +
                              "\", fitScreen = 1, borderColor = { 10, 20, 30, 255 } } }";
    // The baseline: an element with an empty table draws only colours, so a different answer below
    // has to come from the video key.
    ASSERT_TRUE(Make("{ }")->DrawsOnlyColours());
    EXPECT_TRUE(Make(table)->DrawsOnlyColours()) << "no factory: no player";
    // The factory is started after the check above, which needs it absent. From here on the same
    // table gives a player.
    ASSERT_TRUE(VideoInterface::InitInterface());
    EXPECT_FALSE(Make(table)->DrawsOnlyColours()) << "a player was made";
    EXPECT_TRUE(Make("{ BackgroundVideo = { filenameV = \"" + (dir / "none.webm") + "\" } }")->DrawsOnlyColours());
    // Each element above is a temporary that dies at the end of its own statement, so no player is
    // left when the factory closes. Closing it also keeps later tests from starting with a
    // factory.
    EXPECT_TRUE(VideoInterface::ExitInterface());
}

TEST_F(Elements, KeysReadInTheirOrder)
{
    // onLoad runs while the element is read: before its children exist.
    auto e = Make("{ name = \"panel\", onLoad = [[uilog = uilog .. \"load;\"]], x = 400, minSize = { 100, 50 },"
                  " backgroundColor = { 255, 0, 0 }, borderColor = { 1, 2, 3, 4 },"
                  " [1] = { type = \"Frame\", onLoad = [[uilog = uilog .. \"child;\"]] } }");
    EXPECT_EQ(Log(), "load;child;") << "the element's own text before its child's";
    // Direct keys are stored as fractions of an 800 x 600 reference: x = 400 gives 400 / 800 =
    // 0.5, and the minimum size gives 100 / 800 and 50 / 600.
    EXPECT_EQ(e->Layout().position.x, 0.5f);
    EXPECT_EQ(e->Layout().minSize.x, 100.0f / 800.0f);
    EXPECT_EQ(e->Layout().minSize.y, 50.0f / 600.0f);
    EXPECT_EQ(e->m_backgroundColor, (Color_4b{255, 0, 0, 0})) << "three entries give alpha 0";
    EXPECT_EQ(e->m_borderColor, (Color_4b{1, 2, 3, 4}));
    e->FlushLayout();
    const Rect_i sector{0, 0, kW, kH};
    const float scale = 1.0f;
    // Pixels appear at this step: the stored 0.5 times the 640-pixel sector gives a pivot at 320,
    // not at the 400 written in the table.
    e->DoLayout(&sector, &scale, 1);
    EXPECT_EQ(e->Layout().pivotPoint[0], kW / 2) << "x = 400 is half the sector";
    // "Layout" comes after the direct keys and wins.
    auto later = Make("{ x = 400, Layout = { pos_XY = { x = 10, xr = \"abs_px\" } } }");
    // A value from "Layout" is kept as written together with its unit, so 10 stays 10 and is not
    // divided by 800.
    EXPECT_EQ(later->Layout().position.x, 10.0f);
    EXPECT_EQ(later->Layout().position.xUnit, UI::REL_AbsPx);
}

TEST_F(Elements, WrongKeyTypesReadAsAbsentAndLongStringsAreCut)
{
    // Each key but the last has a type its reader does not accept. The string "no" for visible is
    // not read as false; the default of true stands.
    auto e = Make("{ name = 12, borderWidth = \"wide\", visible = \"no\", customDataString = strrep(\"a\", 400) }");
    EXPECT_EQ(e->GetName(), "unnamed");
    EXPECT_EQ(e->m_borderWidth, 0.0f);
    EXPECT_TRUE(e->m_visible);
    EXPECT_EQ(e->m_customDataString.size(), 255u);
}

TEST_F(Elements, SizetypeAndArrangetypeIgnoreCaseAndUnknownWordsChangeNothing)
{
    // Each case sets one key and expects the other field to stay 0, so a word meant for sizing
    // cannot leak into the arrangement or the reverse. For "fill" and "sideways" both fields stay
    // 0.
    const struct {
        const char* key;
        const char* value;
        int sizeKind, arrangeKind;
    } cases[] = {{"sizetype", "CONTAIN", 2, 0}, {"sizetype", "fill", 0, 0}, {"arrangetype", "V", 0, 3},
                 {"arrangetype", "horiz", 0, 2}, {"arrangetype", "sideways", 0, 0}};
    for (const auto& c : cases) {
        auto e = Make(std::string("{ ") + c.key + " = \"" + c.value + "\" }");
        EXPECT_EQ(e->m_autoSize, c.sizeKind) << c.value;
        EXPECT_EQ(e->m_autoArrange, c.arrangeKind) << c.value;
    }
}

// ---- layout ----

Rect_i Laid(InterfaceElement& e, const Rect_i& parent)
{
    // With a scale of 1 the abs_px numbers in the tables turn up unchanged in the rectangles,
    // which keeps the hand-worked values simple.
    const float scale = 1.0f;
    e.DoLayout(&parent, &scale, 1);
    return e.Layout().outerRect;
}

TEST_F(Elements, LayoutRectangles)
{
    // The corner is away from 0, 0 and the sides differ, so a forgotten origin or swapped axes
    // would show in the results.
    const Rect_i parent{10, 20, 300, 200};
    // The centred case works out as 10 + 0.5 x 300 - 0.5 x 100 = 110 across and 20 + 0.5 x 200 -
    // 0.5 x 40 = 100 down. For limitParent_X the furthest offset is 300 - 50 = 250, which from the
    // parent's 10 gives 260 instead of 290.
    const struct {
        const char* table;
        Rect_i outer;
    } cases[] = {
        // lockAspect fits (2: 100 x 100 becomes 100 x 50) or covers (-2: 200 x 100).
        {"{ Layout = { size_WH = { w = 100, h = 100, wr = \"abs_px\", hr = \"abs_px\" }, lockAspect = 2 } }", {10, 20, 100, 50}},
        {"{ Layout = { size_WH = { w = 100, h = 100, wr = \"abs_px\", hr = \"abs_px\" }, lockAspect = -2 } }", {10, 20, 200, 100}},
        // A minimum above the maximum gives the maximum.
        {"{ Layout = { size_WH = { w = 50, h = 50, wr = \"abs_px\", hr = \"abs_px\" },"
         " min_WH = { w = 90, h = 90, wr = \"abs_px\", hr = \"abs_px\" }, max_WH = { w = 70, h = 80, wr = \"abs_px\", hr = \"abs_px\" } } }",
         {10, 20, 70, 80}},
        // Resize to parent from 20 pixels in: the parent's width less 20.
        {"{ resizeToParent = 1, Layout = { pos_XY = { x = 20, xr = \"abs_px\" } } }", {30, 20, 280, 200}},
        // Centred: pivot and position half way, in parent units.
        {"{ Layout = { size_WH = { w = 100, h = 40, wr = \"abs_px\", hr = \"abs_px\" }, pivot_XY = { 0.5, 0.5 },"
         " pos_XY = { x = 0.5, y = 0.5, xr = \"par\", yr = \"par\" } } }",
         {110, 100, 100, 40}},
        // limitParent holds a child that would stick out on the right at parent width - width, and
        // one wider than the parent at 0.
        {"{ Layout = { Flags = { limitParent_X = 1 }, pos_XY = { x = 280, xr = \"abs_px\" },"
         " size_WH = { w = 50, h = 10, wr = \"abs_px\", hr = \"abs_px\" } } }",
         {260, 20, 50, 10}},
        {"{ Layout = { Flags = { limitParent_X = 1 }, pos_XY = { x = 40, xr = \"abs_px\" },"
         " size_WH = { w = 400, h = 10, wr = \"abs_px\", hr = \"abs_px\" } } }",
         {10, 20, 400, 10}},
        // "scr" units are fractions of the 640 x 480 sector.
        {"{ size = { 400, 300 } }", {10, 20, 320, 240}},
    };
    for (const auto& c : cases) {
        // A fresh element for each case, so no layout state carries over from one table to the
        // next. The last table gives 400 / 800 x 640 = 320 and 300 / 600 x 480 = 240, whatever the
        // parent's size.
        auto e = Make(c.table);
        EXPECT_EQ(Laid(*e, parent), c.outer) << c.table;
    }
}

std::vector<Vector_2i> ChildPositions(InterfaceElement& e)
{
    std::vector<Vector_2i> out;
    for (InterfaceElement* child : e.GetChildren())
        out.push_back(child->CalcPosPixels());
    return out;
}

// Numbers the children from 1 without a gap, because reading stops at the first missing number.
// Lua accepts the comma after the last entry, so the text can stand directly before a closing
// brace. A non-empty extra goes between the type and Layout and has to bring its own comma.
std::string Boxes(int count, int w, int h, const char* extra = "")
{
    std::string s;
    for (int i = 1; i <= count; ++i)
        s += "[" + std::to_string(i) + "] = { type = \"Frame\", " + extra + " Layout = { size_WH = { w = " +
             std::to_string(w) + ", h = " + std::to_string(h) + ", wr = \"abs_px\", hr = \"abs_px\" } } },";
    return s;
}

TEST_F(Elements, ArrangementsPlaceChildren)
{
    const Rect_i parent{0, 0, 400, 300};
    // With array 2, child i lies on line i % 2 at place i / 2: child 3 is on the second line at
    // place 1, which is 20, 10 for boxes of 20 x 10. With array -2 the two columns change sides,
    // so the first child is at x = 20 and the second at 0.
    const struct {
        std::string table;
        std::vector<Vector_2i> positions;
    } cases[] = {
        // Flow with no wrap width: one child per line.
        {"{ arrangetype = \"on\", " + Boxes(3, 20, 10) + " }", {{0, 0}, {0, 10}, {0, 20}}},
        // Horizontal rows, array 2: children 0, 2, 4 on the first line and 1, 3, 5 on the second.
        {"{ arrangetype = \"h\", arrangearray = 2, " + Boxes(6, 20, 10) + " }",
         {{0, 0}, {0, 10}, {20, 0}, {20, 10}, {40, 0}, {40, 10}}},
        // Array 0 is taken as one line.
        {"{ arrangetype = \"h\", arrangearray = 0, " + Boxes(3, 20, 10) + " }", {{0, 0}, {20, 0}, {40, 0}}},
        // A negative array mirrors the cross axis.
        {"{ arrangetype = \"v\", arrangearray = -2, " + Boxes(2, 20, 10) + " }", {{20, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        auto e = Make(c.table);
        // Called for its effect: the children get their positions while the parent is laid out,
        // and the returned rectangle is not needed.
        Laid(*e, parent);
        EXPECT_EQ(ChildPositions(*e), c.positions) << c.table;
    }
}

TEST_F(Elements, WeightedChildrenShareTheSpareLength)
{
    // A 100-pixel row holds two weighted children (1 and 3) and nothing else: 24 and 75 pixels.
    auto e = Make("{ arrangetype = \"h\", Layout = { size_WH = { w = 100, h = 20, wr = \"abs_px\", hr = \"abs_px\" } },"
                  " [1] = { type = \"Frame\", arrangeweight = 1, Layout = { size_WH = { w = 0, h = 5, wr = \"abs_px\", hr = \"abs_px\" } } },"
                  " [2] = { type = \"Frame\", arrangeweight = 3, Layout = { size_WH = { w = 0, h = 5, wr = \"abs_px\", hr = \"abs_px\" } } } }");
    // Both children ask for a width of 0, so the whole 100 pixels are shared out by weight. The
    // expected widths add up to 99, so do not assume that weighted children fill a row to its last
    // pixel.
    Laid(*e, Rect_i{0, 0, 400, 300});
    EXPECT_EQ(e->GetChildren()[0]->CalcSizePixels().x, 24);
    EXPECT_EQ(e->GetChildren()[1]->CalcSizePixels().x, 75);
    // The second child starts where the first one ends, at the 24 pixels actually given out and
    // not at the exact quarter of 25.
    EXPECT_EQ(e->GetChildren()[1]->CalcPosPixels().x, 24);
}

TEST_F(Elements, AutoSizeWithoutChildrenIsOnePixelInsideThePads)
{
    // The 50 x 50 size is there to be overruled: with autosize the outer rectangle comes out as 9
    // x 11, which is the pads plus one pixel each way.
    auto e = Make("{ autosize = 1, Layout = { pad_LT = { l = 3, t = 4, lr = \"abs_px\", tr = \"abs_px\" },"
                  " pad_RB = { r = 5, b = 6, rr = \"abs_px\", br = \"abs_px\" },"
                  " size_WH = { w = 50, h = 50, wr = \"abs_px\", hr = \"abs_px\" } } }");
    Laid(*e, Rect_i{0, 0, 400, 300});
    e->FlushLayout();
    EXPECT_EQ(e->Layout().innerRect.width, 1);
    EXPECT_EQ(e->Layout().innerRect.height, 1);
    EXPECT_EQ(e->Layout().outerRect.width, 3 + 1 + 5);
    EXPECT_EQ(e->Layout().outerRect.height, 4 + 1 + 6);
}

// ---- events ----

class Recorder : public InterfaceElement {
public:
    // The log is borrowed and has to outlive the element. The test declares it first, so it is
    // destroyed last.
    explicit Recorder(std::vector<std::string>* log) : InterfaceElement(nullptr, "rec"), m_log(log) {}
    // These overrides do not call the base versions, so the log holds exactly the virtual calls
    // that HandleEvent chose to make.
    void OnMousePressed(const Vector_2i&, const UI::MouseButton&) override { m_log->push_back("pressed"); }
    void OnMouseReleased(const Vector_2i&, const UI::MouseButton&) override { m_log->push_back("released"); }
    void OnMouseClicked(const Vector_2i&, const UI::MouseButton&) override { m_log->push_back("clicked"); }
    void OnMouseDoubleClicked(const Vector_2i&, const UI::MouseButton&) override { m_log->push_back("double"); }

private:
    std::vector<std::string>* m_log;
};

// Points at a vector local to the running test. The handlers use it without a null check, so a
// test has to set it before it sends an event, and it sets it back to null at its end.
std::vector<std::string>* gOrder = nullptr;
// The sounds the device started since the last look, each noted before what follows.
size_t gSoundsSeen = 0;
// Sounds go to the device and not into the order list, so each caller first collects what has
// started since the last look and then adds its own entry. A sound started between the virtual and
// the signal would be listed between them.
void NoteSounds()
{
    for (const std::string& name : QvTest::SoundsStartedSince(gSoundsSeen))
        gOrder->push_back("sound " + name);
    // Moves the mark forward so that the next caller does not list the same sound again.
    gSoundsSeen = QvTest::SoundsStartedNow();
}
void SignalInOrder(InterfaceElement*, int, int, unsigned int)
{
    NoteSounds();
    gOrder->push_back("signal");
}
void ShiftSignal(InterfaceElement*, int, int, unsigned int) { gOrder->push_back("shift signal"); }

class VirtualInOrder : public InterfaceElement {
public:
    VirtualInOrder() : InterfaceElement(nullptr, "v") {}
    // Does not call the base version, so its entry marks the moment of the virtual call and
    // nothing more.
    void OnMouseClicked(const Vector_2i&, const UI::MouseButton&) override
    {
        NoteSounds();
        gOrder->push_back("virtual");
    }
};

TEST_F(Elements, AnEventPlaysItsSoundThenTheVirtualThenTheSignalThenTheLuaText)
{
    Write("ui/newui/uisound.lua", "snd = { filename = \"s\" }\n");
    UI::UISoundManager::Startup();
    std::vector<std::string> order;
    gOrder = &order;
    // Taken just before the event, so that sounds the device started earlier are not listed as
    // part of it.
    gSoundsSeen = QvTest::SoundsStartedNow();
    VirtualInOrder e;
    // The handler text is a name in the sound map, not a patch: "snd" leads to the patch "s",
    // which is why the list shows "sound s".
    e.SetHandlerText(UI::HT_SoundOnClicked, "snd");
    e.SetHandlerText(UI::HT_OnMouseClicked, "uilog = uilog .. \"lua\"");
    e.MouseSignalOf(UI::MS_Clicked).Connect(SignalInOrder);
    UI::EventInfo info;
    EXPECT_TRUE(e.HandleEvent(UI::EV_MouseClicked, info));
    EXPECT_EQ(order, (std::vector<std::string>{"sound s", "virtual", "signal"}));
    // The script writes to a log of its own, so its effect is read separately from the order list.
    EXPECT_EQ(Log(), "lua");
    gOrder = nullptr;
}

TEST_F(Elements, ShiftClickCallsOnlyTheShiftListWhenItHasHandlers)
{
    std::vector<std::string> order;
    gOrder = &order;
    gSoundsSeen = QvTest::SoundsStartedNow();
    InterfaceElement e(nullptr, "e");
    e.SetHandlerText(UI::HT_OnMouseClicked, "uilog = uilog .. \"plain;\"");
    e.SetHandlerText(UI::HT_OnMouseShiftClicked, "uilog = uilog .. \"shift;\"");
    e.MouseSignalOf(UI::MS_Clicked).Connect(SignalInOrder);
    UI::EventInfo info;
    info.modifier = UI::KM_Shift;
    // Sent once before and once after a shift handler is connected, with the same event, so the
    // connection is the one thing that differs.
    e.HandleEvent(UI::EV_MouseClicked, info);
    EXPECT_EQ(order, std::vector<std::string>{"signal"}) << "no shift handlers: the plain list";
    e.MouseSignalOf(UI::MS_ShiftClicked).Connect(ShiftSignal);
    // Only the order list is emptied. The Lua log keeps growing, which is why it holds two entries
    // at the end. The signal list falls back to the plain one when no shift handler exists, while
    // the text does not.
    order.clear();
    e.HandleEvent(UI::EV_MouseClicked, info);
    EXPECT_EQ(order, std::vector<std::string>{"shift signal"});
    EXPECT_EQ(Log(), "shift;shift;") << "the Lua text is the shift text both times";
    gOrder = nullptr;
}

TEST_F(Elements, DoubleClicksWithAndWithoutAllowDoubleClicks)
{
    // The seven events give five calls with double clicks allowed and six without. In the second
    // case the double-click event reaches no virtual, and the second click appears as an ordinary
    // press, release and click.
    for (bool allow : {true, false}) {
        std::vector<std::string> log;
        Recorder e(&log);
        e.m_allowDoubleClicks = allow;
        UI::EventInfo info;
        info.buttons = 1;
        // What the manager sends for a double click: press, release, click, second press,
        // double click, second release and the closing event.
        for (UI::EventType ev : {UI::EV_MousePressed, UI::EV_MouseReleased, UI::EV_MouseClicked, UI::EV_MousePressedSecond,
                                 UI::EV_MouseDoubleClicked, UI::EV_MouseReleasedSecond})
            e.HandleEvent(ev, info);
        e.HandleEvent(allow ? UI::EV_MouseReleased : UI::EV_MouseClickedSecond, info);
        if (allow) {
            EXPECT_EQ(log, (std::vector<std::string>{"pressed", "released", "clicked", "double", "released"}));
        }
        else
            EXPECT_EQ(log, (std::vector<std::string>{"pressed", "released", "clicked", "pressed", "released", "clicked"}));
    }
}

TEST_F(Elements, WheelEnterAndPassOnResults)
{
    InterfaceElement e(nullptr, "e");
    UI::EventInfo info;
    EXPECT_FALSE(e.HandleEvent(UI::EV_WheelUp, info)) << "the base declines";
    // The flags below are set on the same element and stay set, so the order of these checks
    // matters.
    e.m_blockMouseWheel = true;
    EXPECT_TRUE(e.HandleEvent(UI::EV_WheelUp, info));
    EXPECT_TRUE(e.HandleEvent(UI::EV_MouseEnter, info));
    // The first enter left the element marked as entered, so an identical event now reports false.
    EXPECT_FALSE(e.HandleEvent(UI::EV_MouseEnter, info)) << "a second enter does nothing";
    e.m_giveParentMouseInput = true;
    EXPECT_FALSE(e.HandleEvent(UI::EV_MousePressed, info)) << "passed on to the parent";
    // Both flags are set now and the denying one wins: the press counts as handled although the
    // element would otherwise give it to its parent.
    e.m_denyParentMouseInput = true;
    EXPECT_TRUE(e.HandleEvent(UI::EV_MousePressed, info));
}

TEST_F(Elements, HitTestingEdgesAndDisabledElements)
{
    auto panel = Make("{ name = \"panel\", Layout = { pos_XY = { x = 10, y = 10, xr = \"abs_px\", yr = \"abs_px\" },"
                      " size_WH = { w = 100, h = 50, wr = \"abs_px\", hr = \"abs_px\" } },"
                      " [1] = { type = \"Button\", name = \"button\", enabled = 0, Layout = { pos_XY = { x = 10, y = 10, xr = \"abs_px\", yr = \"abs_px\" },"
                      " size_WH = { w = 30, h = 20, wr = \"abs_px\", hr = \"abs_px\" } } } }");
    Laid(*panel, Rect_i{0, 0, kW, kH});
    // The panel spans 10 to 110 across and 10 to 60 down, and a hit needs a point strictly inside.
    // The button lies at 10, 10 within it, so it covers 20 to 50 by 20 to 40 in the window and
    // contains the point 30, 30.
    const struct {
        Vector_2i point;
        const char* hit;
    } cases[] = {
        {{10, 30}, nullptr},      // left edge: outside
        {{50, 10}, nullptr},      // top edge: outside
        {{109, 30}, "panel"},     // last pixel inside the right edge
        {{110, 30}, nullptr},     // the right edge
        {{11, 11}, "panel"},
        {{30, 30}, "panel"},      // on the disabled button: its enabled parent
    };
    for (const auto& c : cases) {
        InterfaceElement* hit = panel->DoHitTest(c.point, false);
        EXPECT_EQ(hit != nullptr ? hit->GetName().c_str() : nullptr, c.hit == nullptr ? nullptr : hit->GetName().c_str())
            << c.point.x << "," << c.point.y;
        if (c.hit != nullptr && hit != nullptr) {
            EXPECT_EQ(hit->GetName(), c.hit);
        }
    }
    // The same point with the second argument true gives the button itself, so it was being
    // disabled that hid it before, not its position.
    EXPECT_EQ(panel->DoHitTest(Vector_2i{30, 30}, true)->GetName(), "button") << "unless disabled ones count";
}

TEST_F(Elements, NavigationBetweenSiblings)
{
    // The children stand in a column, which is what gives Down its meaning as a step to the next
    // sibling.
    auto parent = Make("{ name = \"p\", UINavSelectable = 1, arrangetype = \"v\","
                       " [1] = { type = \"Frame\", name = \"a\", UINavSelectable = 1 },"
                       " [2] = { type = \"Frame\", name = \"b\" },"
                       " [3] = { type = \"Frame\", name = \"c\", UINavSelectable = 1 } }");
    InterfaceElement* a = parent->GetChildren()[0];
    InterfaceElement* c = parent->GetChildren()[2];
    EXPECT_EQ(a->UINavGetNextSelection(UI::NAV_Next), c) << "the unselectable one is passed over";
    EXPECT_EQ(a->UINavGetNextSelection(UI::NAV_Down), c) << "down is next in a column";
    EXPECT_EQ(c->UINavGetNextSelection(UI::NAV_Next), nullptr) << "a selectable parent without a next of its own";
    // Set only now, so that the same question from the last child is asked twice: the first answer
    // is null and the second is the first child. The check after it wraps the other way.
    parent->m_navLoopChildren = true;
    EXPECT_EQ(c->UINavGetNextSelection(UI::NAV_Next), a) << "looping";
    EXPECT_EQ(a->UINavGetNextSelection(UI::NAV_Previous), c);
}

std::wstring gBound;
// Puts the id, the format and the buffer size into one string, so a single comparison covers what
// the caller passed in.
void Binder(uint32_t id, const wchar_t* format, wchar_t* out, uint32_t size)
{
    gBound = std::to_wstring(id) + L":" + format + L":" + std::to_wstring(size);
    // wcsncpy adds no terminator when the text fills the buffer. The strings here have about a
    // dozen characters against 510, so the rest is padded with zeros.
    std::wcsncpy(out, gBound.c_str(), size);
}

TEST_F(Elements, HelpTipsGoThroughTheKeyBinderWithItsBuffer)
{
    auto e = Make("{ helpTip = \"plain\", hotKeyID = 7, disabledHelpTip = \"off\" }");
    // The binder is a static member shared by all elements, so the old value is kept and put back
    // at the end for the tests that follow.
    InterfaceElement::KeyBinder saved = InterfaceElement::ms_keybinder;
    InterfaceElement::ms_keybinder = Binder;
    std::wstring text;
    // False is expected although the text is filled in, so the result does not tell whether there
    // is a tip.
    EXPECT_FALSE(e->BuildHelpInfo(text, nullptr, nullptr));
    EXPECT_EQ(text, L"7:plain:510");
    // Disabling changes which tip is used but not the hot key: the id is still 7.
    e->SetEnabled(false);
    e->BuildHelpInfo(text, nullptr, nullptr);
    EXPECT_EQ(text, L"7:off:510");
    InterfaceElement::ms_keybinder = saved;
}

// ---- drawing ----

class Drawing : public UIKit::Fixture {
protected:
    // This override replaces the fixture's set-up, so the base version is called by name, and
    // before the recorder is attached.
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ::RenderUIPrim::SetRecorder(&prims);
    }
    // Records add up over the DoRender calls of a test, so a test that checks several drawings has
    // to empty the list between them.
    std::vector<::RenderUIPrim::Record> prims;
};

TEST_F(Drawing, ADisabledParentDrawsItsSubtreeDisabled)
{
    auto panel = Make("{ enabled = 0, backgroundColor = { 1, 1, 1, 255 }, disabledColor = { 9, 9, 9, 255 },"
                      " size = { 400, 300 }, [1] = { type = \"Frame\", size = { 100, 100 }, backgroundColor = { 2, 2, 2, 255 },"
                      " disabledColor = { 8, 8, 8, 255 } } }");
    panel->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    // The count is asserted because both entries are read below. The parent is drawn before its
    // child, so entry 0 is the panel.
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].colour, (Color_4b{9, 9, 9, 255}));
    EXPECT_EQ(prims[1].colour, (Color_4b{8, 8, 8, 255})) << "the enabled child is drawn disabled too";
}

TEST_F(Drawing, ClippingCullingAndNoClip)
{
    // A parent whose inner rectangle is zero wide: no children at all.
    auto collapsed = Make("{ size = { 0, 100 }, [1] = { type = \"Frame\", noclip = 1, size = { 100, 100 },"
                          " backgroundColor = { 1, 1, 1, 255 } } }");
    // The child sets noclip and still does not draw, so the parent's empty inner rectangle is
    // decided before the child's own flag counts.
    collapsed->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    EXPECT_TRUE(prims.empty());
    // Outside the clip: culled, unless no clip is set (its base drawing runs).
    for (bool noclip : {false, true}) {
        // The script appends to its log, so without this the second pass would still see text from
        // the one before.
        ClearLog();
        auto outside = Make(std::string("{ noclip = ") + (noclip ? "1" : "0") +
                            ", x = 700, size = { 50, 50 }, onDraw = [[uilog = uilog .. \"drawn\"]] }");
        // x = 700 lies at 700 / 800 x 640 = 560 pixels, far beyond the 100-pixel clip. The draw
        // script thus shows whether the element was culled.
        outside->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, 100, 100}, 1);
        EXPECT_EQ(Log(), noclip ? "drawn" : "");
        EXPECT_EQ(outside->Layout().cullDepth, noclip ? -1 : 0);
    }
    // Alpha 0 and no border: no fill, even with a disabled colour.
    prims.clear();
    // The background's alpha is 0 because three entries are given, while the disabled colour is
    // fully opaque. Nothing is drawn, so the background's alpha decides before the disabled colour
    // takes its place.
    auto clear = Make("{ size = { 50, 50 }, backgroundColor = { 255, 0, 0 }, disabledColor = { 1, 1, 1, 255 }, enabled = 0 }");
    clear->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    EXPECT_TRUE(prims.empty());
}

// ---- anchors ----

TEST_F(Elements, AnchorsCarryAButtonCornerAndStopLoopsAfterFiveNotifications)
{
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    auto button = Make("{ Anchor_Spawns = { [1] = { anchorName = \"corner\", relativePos = { 1, 0 } } },"
                       " Layout = { pos_XY = { x = 100, y = 50, xr = \"abs_px\", yr = \"abs_px\" },"
                       " size_WH = { w = 40, h = 20, wr = \"abs_px\", hr = \"abs_px\" } } }");
    auto follower = Make("{ Anchor_Binds = { pivotX = \"corner\", pivotY = \"corner\" },"
                         " Layout = { size_WH = { w = 10, h = 10, wr = \"abs_px\", hr = \"abs_px\" } } }");
    const Rect_i window{0, 0, kW, kH};
    // The follower is laid out first, before the button's layout places the anchor, so the flush
    // below has to bring it to its new position.
    Laid(*follower, window);
    Laid(*button, window);
    follower->FlushLayout();
    // The anchor sits at relative position 1, 0 on the button: 100 + 1 x 40 = 140 across and 50 +
    // 0 x 20 = 50 down.
    EXPECT_EQ(follower->Layout().outerRect.x, 140);
    EXPECT_EQ(follower->Layout().outerRect.y, 50);
    // Two elements each driving the anchor the other follows (each one's left edge at the
    // other's right edge) chase each other: the manager stops after five notifications of an
    // anchor in one drawn interface frame, in the frame they meet and again in a later frame when
    // one moves.
    UI::NewUIScreen shown("Shown");
    manager->ActivateScreen(&shown, UI::ST_Add);
    manager->DrawFunction();
    auto a = Make("{ Anchor_Spawns = { [1] = { anchorName = \"A\" } }, Anchor_Binds = { pivotX = \"B\" },"
                  " Layout = { size_WH = { w = 10, h = 10, wr = \"abs_px\", hr = \"abs_px\" } } }");
    // Anchor B is at this element's right edge, 10 pixels from its left, so a settled position for
    // one moves the other and the chase would not end by itself.
    auto b = Make("{ Anchor_Spawns = { [1] = { anchorName = \"B\", relativePos = { 1, 0 } } }, Anchor_Binds = { pivotX = \"A\" },"
                  " Layout = { size_WH = { w = 10, h = 10, wr = \"abs_px\", hr = \"abs_px\" } } }");
    for (int round = 0; round < 2; ++round) {
        // Read at the top of the round: the first round sees the notifications from creating the
        // two elements, the second those from the move at the end of the first.
        const int countA = manager->Anchor_NotifyCount("A"), countB = manager->Anchor_NotifyCount("B");
        EXPECT_LE(countA, 5);
        EXPECT_LE(countB, 5);
        // The limits above would also hold if nothing moved. This check demands that the chase
        // took place and ran up to the limit.
        EXPECT_EQ(std::max(countA, countB), 5) << "round " << round;
        // Draws a frame before the move, so the notifications of the next chase belong to a later
        // frame and not to the one just checked.
        manager->DrawFunction();
        a->SetPosPixels(Vector_2i{a->CalcPosPixels().x + 3, 0});
        a->FlushLayout();
    }
}

}  // namespace
