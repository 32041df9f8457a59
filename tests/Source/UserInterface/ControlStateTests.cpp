// Buttons, text and radio buttons, dialogs, progress bars, text fields, destination fields, timers
// and cooldown frames without a device: state tables through HandleEvent, Click and injected events
// with recording signals and sounds, the looks as asked of the primitive renderer, the layered
// look's shader values, dialogs and timers on a stepped clock, and the loaders' bad input.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MainUI.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/UserInterface/UIKit.h"

// Named: the suites of this folder are compiled as one unit.
namespace control_states {

using UI::EventInfo;
using UI::InterfaceElement;
using UIKit::kH;
using UIKit::kW;

using UIKit::Place;

// Data for a mouse event. Fields not named here keep the values EventInfo is constructed with, and
// the same holds for the two helpers below.
EventInfo At(int x, int y, uint32_t buttons)
{
    EventInfo info;
    info.x = x, info.y = y, info.buttons = buttons;
    return info;
}

// Keys are given as key codes, not characters: a letter is its capital's code, and the shift
// modifier decides which character comes out. Key('Q') types "q" in the text field tests.
EventInfo Key(uint32_t key, uint32_t modifier = 0)
{
    EventInfo info;
    info.key = key, info.modifier = modifier;
    return info;
}

// Data for an update event, in milliseconds. Animation rates are per second, so 100 ms at a rate
// of 4 adds 0.4 to a weight.
EventInfo Elapsed(uint32_t ms)
{
    EventInfo info;
    info.elapsed = ms;
    return info;
}

// What the signals and sounds were called with, in order.
std::vector<std::string> g_log;
// All handlers write to one log, which lets a test compare the order of different signals and
// sounds, for example that a button's sound comes before its click.
void OnClick(InterfaceElement*) { g_log.push_back("click"); }
void OnSelection(InterfaceElement*) { g_log.push_back("selection"); }
void OnAccept(InterfaceElement*) { g_log.push_back("accept"); }
void OnCancel(InterfaceElement*) { g_log.push_back("cancel"); }
void OnType(InterfaceElement*) { g_log.push_back("type"); }
void OnEdit(InterfaceElement*) { g_log.push_back("edit"); }
void OnKeypress(InterfaceElement*) { g_log.push_back("keypress"); }
// The narrowing cast is enough for the plain ASCII characters typed in these tests. A wider
// character would not be readable in the log.
void OnChar(InterfaceElement*, wchar_t c) { g_log.push_back(std::string("char:") + char(c)); }
void OnProgress(InterfaceElement*, int value) { g_log.push_back("progress:" + std::to_string(value)); }
void OnSound(const char* name) { g_log.push_back(std::string("sound:") + name); }

// Game time in seconds as the timers see it through SteppedTime. A test moves it by assignment, so
// nothing depends on how long the test really takes.
float g_gameTime = 0.0f;
float SteppedTime() { return g_gameTime; }

std::vector<std::string> g_warnings;
// A message arrives in pieces. They are joined before being stored, so that a search can match
// text that runs across two of them.
void Warning(const char** pieces, uint32_t count, uint32_t)
{
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
        text += pieces[i];
    g_warnings.push_back(text);
}

class ControlStates : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        g_log.clear();
        g_warnings.clear();
        g_gameTime = 0.0f;
        // The observer, the clock and the recorder are static hooks shared by the whole process.
        // Each one set here has to be put back in TearDown, or later suites would write to this
        // one's log.
        UI::UISoundManager::ms_playObserver = &OnSound;
        UI::TimerControl::ms_gameTime = &SteppedTime;
        ::RenderUIPrim::SetRecorder(&prims);
    }
    // The recorder goes first because it points at prims, a member that is destroyed with the
    // fixture. The clock gets its normal function back instead of null, since it is called
    // directly.
    void TearDown() override
    {
        ::RenderUIPrim::SetRecorder(nullptr);
        UI::UISoundManager::ms_playObserver = nullptr;
        UI::TimerControl::ms_gameTime = &UI::TimerControl::UniverseTime;
        // Focus and navigation selection are static pointers, possibly to elements a test has
        // already destroyed, so both are cleared before the base fixture is taken down.
        UI::NewUIScreenManager::ms_focusedElement = nullptr;
        UI::NewUIScreenManager::ms_UINavSelectedElement = nullptr;
        UIKit::Fixture::TearDown();
    }
    // The fill colour of the first quad or bordered rectangle drawn for `e`.
    Color_4b Fill(InterfaceElement& e, int flags = 1)
    {
        // Records add up from draw to draw. Without the clear, the first match could be left over
        // from an earlier state of the element.
        prims.clear();
        e.DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, flags);
        for (const auto& p : prims)
            if (p.kind == ::RenderUIPrim::Record::Quad || p.kind == ::RenderUIPrim::Record::BorderRect)
                return p.colour;
        // Reached when no quad or bordered rectangle was drawn. The default colour equals none of
        // the opaque colours the tests expect, so a missing draw shows up as a failed comparison.
        return Color_4b{};
    }
    // Works like Fill but looks for the first text record. In both helpers flags 1 draws the
    // element enabled and flags 0 draws it disabled.
    Color_4b TextColour(InterfaceElement& e, int flags = 1)
    {
        prims.clear();
        e.DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, flags);
        for (const auto& p : prims)
            if (p.kind == ::RenderUIPrim::Record::Text)
                return p.colour;
        return Color_4b{};
    }
    // A style sheet "DemoSheet" with that body, made the interface's.
    void Sheet(const std::string& body)
    {
        // Has to be called before an element naming one of its styles is made. A failed ASSERT in
        // this helper returns from the helper only, so the test that called it still goes on.
        Write("ui/newui/uisettings.lua", "StyleSheets = { DemoSheet = { filename = \"data:ui/sheet.lua\" } }\n");
        Write("ui/sheet.lua", "DemoSheet = { " + body + " }\n");
        ASSERT_TRUE(UI::StyleSheet::Create("data:ui/newui/uisettings.lua"));
    }
    std::vector<::RenderUIPrim::Record> prims;
};

// These repeat the colours in kStyledButton and must be changed together with them. All differ, so
// a fill tells exactly which state was drawn. kPressOver and kPressClick are for a toggled-on
// button that is hovered or held.
constexpr Color_4b kOwn{10, 10, 10, 255}, kOver{20, 20, 20, 255}, kClicked{30, 30, 30, 255}, kPressed{40, 40, 40, 255},
    kFlash{50, 50, 50, 255}, kPressOver{60, 60, 60, 255}, kPressClick{70, 70, 70, 255};

const char* const kStyledButton =
    "Styled = { type = 'Button', backgroundColor = { 10, 10, 10, 255 }, overColor = { 20, 20, 20, 255 },"
    " clickedColor = { 30, 30, 30, 255 }, pressedColor = { 40, 40, 40, 255 }, flashColor = { 50, 50, 50, 255 },"
    " pressoverColor = { 60, 60, 60, 255 }, pressclickColor = { 70, 70, 70, 255 } }";

// ---- buttons ----

TEST_F(ControlStates, ClicksToggleOnlyToggleButtonsAndPlayTheirSound)
{
    // A sound is expected only where the pressed state changes, so the rows with toggle off have
    // none, even when the button was already pressed.
    struct Case {
        bool toggle, pressedBefore, pressedAfter;
        const char* sound;
    } cases[] = {{false, false, false, nullptr}, {false, true, true, nullptr}, {true, false, true, "sound:on"}, {true, true, false, "sound:off"}};
    for (const Case& c : cases) {
        auto button = MakeAs<UI::NewButton>("{ type = 'Button', soundOnButtonPressed = 'on', soundOnButtonUnpressed = 'off' }");
        button->m_toggle = c.toggle;
        button->SetPressed(c.pressedBefore);
        button->m_clickSignal.Connect(&OnClick);
        // Cleared after SetPressed and just before the click, so that the log holds only what
        // Click itself causes.
        g_log.clear();
        button->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
        EXPECT_EQ(button->IsPressed(), c.pressedAfter);
        std::vector<std::string> expected;
        if (c.sound != nullptr)
            expected.push_back(c.sound);
        expected.push_back("click");
        EXPECT_EQ(g_log, expected) << "toggle " << c.toggle << " pressed " << c.pressedBefore;
    }
}

TEST_F(ControlStates, PressStateFollowsTheLeftButtonAndLeavingResetsItUnlessHeldOn)
{
    // Leaving keeps the press state at 1 in two cases: a toggle that is on, and a button selected
    // by navigation. Only the navigation row also keeps its over rate, at 10, while the others
    // fade at -0.5.
    struct Case {
        bool toggle, pressed, navSelected;
        int stateAfterExit;
        float overRateAfterExit;
    } cases[] = {{false, false, false, 0, -0.5f}, {true, true, false, 1, -0.5f}, {true, false, false, 0, -0.5f}, {false, false, true, 1, 10.0f}};
    for (const Case& c : cases) {
        auto button = MakeAs<UI::NewButton>("{ type = 'Button' }");
        button->m_toggle = c.toggle;
        button->SetPressed(c.pressed);
        button->HandleEvent(UI::EV_MouseEnter, At(1, 1, 0));
        EXPECT_EQ(button->m_animRates[UI::NewButton::W_BaseOver], 4.0f);
        EXPECT_EQ(button->m_animRates[UI::NewButton::W_IconOver], 5.0f);
        // Select comes after the mouse has entered, so its rate of 10 replaces the hover rate of
        // 4. That is what makes the rate expected after leaving 10 in the last row.
        if (c.navSelected)
            button->Select();
        button->HandleEvent(UI::EV_MousePressed, At(1, 1, UI::MB_RightDown));
        EXPECT_EQ(button->GetPressState(), 0) << "only the left button presses";
        button->HandleEvent(UI::EV_MousePressed, At(1, 1, UI::MB_LeftDown));
        EXPECT_EQ(button->GetPressState(), 1);
        button->HandleEvent(UI::EV_MouseExit, At(1, 1, 0));
        EXPECT_EQ(button->GetPressState(), c.stateAfterExit) << c.toggle << c.pressed << c.navSelected;
        EXPECT_EQ(button->m_animRates[UI::NewButton::W_BaseOver], c.overRateAfterExit);
        EXPECT_FALSE(button->IsMouseOver());
        // The release arrives after the pointer has left, and it must still end the press in each
        // row, including those that were held on.
        button->HandleEvent(UI::EV_MouseReleased, At(1, 1, UI::MB_LeftUp));
        EXPECT_EQ(button->GetPressState(), 0);
    }
}

TEST_F(ControlStates, AnimationRatesAndWeights)
{
    // Giving eight base cells is what switches the button to render mode 1, the layered look.
    auto button = MakeAs<UI::NewButton>("{ type = 'Button', stateBaseCells = { 0, 1, 2, 3, 4, 5, 6, 7 } }");
    ASSERT_EQ(button->m_renderMode, 1);
    // Weights 0 and 1 follow hover and selection, 2 and 3 follow the press. Selecting sets one
    // rate for both, while deselecting fades them at slightly different speeds.
    button->Select();
    EXPECT_EQ(button->m_animRates[0], 10.0f);
    EXPECT_EQ(button->m_animRates[1], 10.0f);
    button->Deselect();
    EXPECT_EQ(button->m_animRates[0], -4.5f);
    EXPECT_EQ(button->m_animRates[1], -4.75f);
    button->HandleEvent(UI::EV_MouseEnter, At(1, 1, 0));
    button->HandleEvent(UI::EV_MousePressed, At(1, 1, UI::MB_LeftDown));
    // An update of no time lets the press take effect without adding rate times time, so the
    // weights read below are the jump values 0.25 and 0.5 alone.
    button->HandleEvent(UI::EV_Update, Elapsed(0));
    EXPECT_EQ(button->m_animRates[2], 6.0f);
    EXPECT_EQ(button->m_animRates[3], 8.0f);
    EXPECT_FLOAT_EQ(button->m_animWeights[2], 0.25f) << "the press jumps the click weights";
    EXPECT_FLOAT_EQ(button->m_animWeights[3], 0.5f);
    // In 0.1 s weight 0 gains 4 * 0.1 = 0.4 and weight 1 gains 5 * 0.1 = 0.5. Weight 2 goes from
    // 0.25 to 0.25 + 0.6 = 0.85, and weight 3 would reach 0.5 + 0.8 = 1.3 but is held at 1.
    button->HandleEvent(UI::EV_Update, Elapsed(100));
    EXPECT_FLOAT_EQ(button->m_animWeights[0], 0.4f);
    EXPECT_FLOAT_EQ(button->m_animWeights[1], 0.5f);
    EXPECT_FLOAT_EQ(button->m_animWeights[2], 0.85f);
    EXPECT_FLOAT_EQ(button->m_animWeights[3], 1.0f) << "weights stay in 0..1";
    button->HandleEvent(UI::EV_MouseReleased, At(1, 1, UI::MB_LeftUp));
    // After the release a full second takes 0.5 from weight 2, giving 0.35, and 1.5 from weight 3,
    // which stops at 0 instead of going to -0.5.
    button->HandleEvent(UI::EV_Update, Elapsed(1000));
    EXPECT_EQ(button->m_animRates[2], -0.5f);
    EXPECT_EQ(button->m_animRates[3], -1.5f);
    EXPECT_FLOAT_EQ(button->m_animWeights[2], 0.35f);
    EXPECT_FLOAT_EQ(button->m_animWeights[3], 0.0f);
    button->AnimState_DoClear();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(button->m_animWeights[i] + button->m_animRates[i], 0.0f);
}

TEST_F(ControlStates, FlashCountsOnAndOffPhases)
{
    // Runs a fresh button for the given flash count and writes one digit per 500 ms update, 1 for
    // lit. At the default speed each update ends one phase, so a count of 2 gives on, off, on, off
    // and then stays dark.
    auto phases = [](int count, int updates) {
        UI::NewButton button(nullptr, "b", false);
        button.StartFlash(count);
        std::string seen;
        for (int i = 0; i < updates; ++i) {
            button.OnUpdate(500);
            seen += button.m_flashOn ? '1' : '0';
        }
        return seen;
    };
    EXPECT_EQ(phases(0, 4), "0000");
    EXPECT_EQ(phases(1, 5), "10000") << "one on phase, one off phase of 500 ms";
    EXPECT_EQ(phases(2, 6), "101000");
    EXPECT_EQ(phases(-1, 8), "10101010");
    UI::NewButton button(nullptr, "b", false);
    button.StartFlash(-1);
    button.OnUpdate(500);
    // Only 200 ms of the new phase have passed, so the button must still be lit. Time short of a
    // full phase does not switch it.
    button.OnUpdate(200);
    EXPECT_TRUE(button.m_flashOn) << "a phase lasts flashSpeed";
    button.StopFlash();
    button.OnUpdate(500);
    EXPECT_FALSE(button.m_flashOn);
}

TEST_F(ControlStates, FlatLookOrder)
{
    Sheet(kStyledButton);
    // The rows go roughly from the strongest state to the weakest, and each sets several states at
    // once to show which one wins. Holding shows the clicked colours only while hovered; held but
    // not hovered falls back to pressed.
    struct Case {
        const char* name;
        bool flash, held, over, toggled, nav;
        int flashCount;
        Color_4b fill;
    } cases[] = {
        {"flash wins", true, true, true, true, false, 1, kFlash},
        {"held and hovered", false, true, true, false, false, 0, kClicked},
        {"held and hovered, toggled on", false, true, true, true, false, 0, kPressClick},
        {"held, not hovered, toggled on", false, true, false, true, false, 0, kPressed},
        {"toggled on and hovered", false, false, true, true, false, 0, kPressOver},
        {"toggled on", false, false, false, true, false, 0, kPressed},
        {"hovered", false, false, true, false, false, 0, kOver},
        {"navigation-selected", false, false, false, false, true, 0, kOver},
        {"hovered while a flash is counted", false, false, true, false, false, 3, kOwn},
        {"own", false, false, false, false, false, 0, kOwn},
    };
    for (const Case& c : cases) {
        auto button = MakeAs<UI::NewButton>("{ type = 'Button', buttonStyle = 'Styled' }");
        Place(*button, 0, 0, 50, 20);
        // Hover and hold are reached through real events, while the flash fields below are set
        // directly, so no time has to pass to get a lit or dark phase.
        if (c.over)
            button->HandleEvent(UI::EV_MouseEnter, At(1, 1, 0));
        if (c.held)
            button->HandleEvent(UI::EV_MousePressed, At(1, 1, UI::MB_LeftDown));
        button->SetPressed(c.toggled);
        button->m_flashOn = c.flash;
        button->m_flashCount = c.flashCount;
        // The look depends on the screen manager's pointer and not on a flag in the button, so the
        // row sets that pointer and each row without it clears it again.
        UI::NewUIScreenManager::ms_UINavSelectedElement = c.nav ? button.get() : nullptr;
        EXPECT_EQ(Fill(*button), c.fill) << c.name;
        EXPECT_EQ(button->m_backgroundColor, kOwn) << "the own colour is put back";
    }
}

TEST_F(ControlStates, AnUndecoratedButtonKeepsItsColoursAndGraphicsKeysOverlap)
{
    auto plain = MakeAs<UI::NewButton>("{ type = 'Button', backgroundColor = { 1, 2, 3, 255 }, borderColor = { 4, 5, 6, 255 } }");
    // A state colour that is not given takes the button's own background, and likewise the border
    // below. Such a button therefore looks the same in every state.
    for (const Color_4b& c : {plain->m_overColor, plain->m_clickedColor, plain->m_pressedColor, plain->m_flashColor,
                              plain->m_pressOverColor, plain->m_pressClickColor})
        EXPECT_EQ(c, (Color_4b{1, 2, 3, 255}));
    for (const Color_4b& c : {plain->m_overBorder, plain->m_clickedBorder, plain->m_pressedBorder, plain->m_flashBorder,
                              plain->m_pressOverBorder, plain->m_pressClickBorder})
        EXPECT_EQ(c, (Color_4b{4, 5, 6, 255}));
    auto pressedOnly = MakeAs<UI::NewButton>("{ type = 'Button', PressedGraphic = { texture = 'white' } }");
    ASSERT_NE(pressedOnly->m_pressedGraphic, nullptr);
    EXPECT_EQ(pressedOnly->m_clickedGraphic, pressedOnly->m_pressedGraphic) << "PressedGraphic also clicks";
    auto both = MakeAs<UI::NewButton>("{ type = 'Button', PressedGraphic = { texture = 'white' }, ClickedGraphic = { texture = 'white' } }");
    EXPECT_NE(both->m_clickedGraphic, both->m_pressedGraphic) << "ClickedGraphic wins";
}

TEST_F(ControlStates, LayeredModeKeysAndCells)
{
    Sheet("Tinted = { type = 'Button', TintGraphics = 1 }");
    // The style is loaded first and turns mode 2 on. The button's own 0 comes after it and does
    // not switch the mode back.
    auto tinted = MakeAs<UI::NewButton>("{ type = 'Button', buttonStyle = 'Tinted', TintGraphics = 0 }");
    EXPECT_EQ(tinted->m_renderMode, 2) << "TintGraphics false keeps mode 2";
    // Nine cells and three offsets are each one more than the button holds. The list is dropped as
    // a whole: if it were cut, the first cell would be 1 and the first offset 1 instead of 0.
    auto tooMany = MakeAs<UI::NewButton>("{ type = 'Button', stateIconCells = { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, stateBaseOfs = { 1, 2, 3 } }");
    EXPECT_EQ(tooMany->m_renderMode, 1) << "the mode turns layered all the same";
    for (int c : tooMany->m_iconCells)
        EXPECT_EQ(c, 0) << "more than 8 cells are ignored";
    EXPECT_EQ(tooMany->m_baseCellOffset[0], 0.0f);
    // Exactly eight cells is the largest list taken. The type name ButtonHD makes the same class
    // as 'Button', which GetType shows below.
    auto eight = MakeAs<UI::NewButton>("{ type = 'ButtonHD', stateIconCells = { 1, 2, 3, 4, 5, 6, 7, 8 }, stateIconOfs = { 0.25, 0.5 } }");
    EXPECT_EQ(eight->m_iconCells[7], 8);
    EXPECT_EQ(eight->m_iconCellOffset[1], 0.5f);
    EXPECT_STREQ(eight->GetType(), "NewButton");
    Place(*eight, 0, 0, 40, 40);
    // A background and a border are set so that the flat look would have something to draw. An
    // empty record then shows that the layered look does not fall back to it.
    eight->m_backgroundColor = Color_4b{9, 9, 9, 255};
    eight->m_borderWidth = 1.0f;
    prims.clear();
    eight->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    EXPECT_TRUE(prims.empty()) << "layered without graphics draws nothing";
}

// Entries carry an identifier and no name, so the name is turned into one first. The result is
// null when the set lacks it, and the data is read as floats, so this suits only float values.
const float* Named(const std::vector<namedData*>& set, const char* name)
{
    const uint32_t id = GFX_identGenStr(name, false);
    for (const namedData* d : set)
        if (d->identifier == id)
            return static_cast<const float*>(d->data);
    return nullptr;
}

TEST_F(ControlStates, TheLayeredLooksNamedData)
{
    // Sets up the values shared by all layered buttons, which the draws below then fill. The tint
    // set holds the state values as well as the tints, eight entries in all.
    UI::InitBTNWS();
    ASSERT_TRUE(UI::gDidInitBTNWS);
    EXPECT_EQ(UI::ButtonStateData().size(), 4u);
    ASSERT_EQ(UI::ButtonTintData().size(), 8u);
    // Each identifier must be strictly greater than the one before, which also rules out
    // duplicates. The order is that of the identifiers and not of the names.
    for (size_t i = 1; i < UI::ButtonTintData().size(); ++i)
        EXPECT_LT(UI::ButtonTintData()[i - 1]->identifier, UI::ButtonTintData()[i]->identifier) << "sorted";
    for (const char* name : {"state0", "state1", "state2", "decal"})
        EXPECT_EQ(Named(UI::ButtonTintData(), name) != nullptr, true) << name;
    for (const char* name : {"tint_0", "tint_1", "tint_2", "tint_d"})
        EXPECT_NE(Named(UI::ButtonTintData(), name), nullptr) << name;

    // The graphic's surface carries two values of its own, both zero, to show that the draw fills
    // them. Cell 0 is 9 and not 0, so that the disabled look can be told apart from an offset that
    // was never set.
    auto button = MakeAs<UI::NewButton>(
        "{ type = 'Button', TintGraphics = 1, DefaultGraphic = { texture = 'white', Surface = { surface = 'ui_layered';"
        " { prop = 'state1', float3 = { 0, 0, 0 } }, { prop = 'tint_0', float4 = { 0, 0, 0, 0 } } } }, stateBaseCells = { 9, 1, 2, 3, 4, 5, 6, 7 },"
        " stateBaseOfs = { 0.125, 0.25 }, backgroundColor = { 1, 2, 3, 4 }, borderColor = { 5, 6, 7, 8 },"
        " pressedBorderColor = { 11, 12, 13, 14 }, flashBorderColor = { 21, 22, 23, 24 } }");
    Place(*button, 0, 0, 40, 40);
    // One weight lies inside 0..1 and one above it, so that both the plain copy and the clamp at
    // draw time can be seen.
    button->m_animWeights[UI::NewButton::W_BaseOver] = 0.5f;
    button->m_animWeights[UI::NewButton::W_BaseClick] = 1.5f;
    button->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    // A reference to the shared values and not a copy, so the checks after each later draw see
    // what that draw wrote.
    const UI::ButtonWS& ws = UI::gBTNWS;
    // The first number is cell times 0.125. At rest the layers use cells 1, 2 and 3, giving 0.125,
    // 0.25 and 0.375, and the decal uses cell 7, giving 0.875. The third number is the layer's
    // weight, always 1 for the base.
    EXPECT_FLOAT_EQ(ws.state_layer0[0], 0.125f);
    EXPECT_FLOAT_EQ(ws.state_layer0[1], -0.25f);
    EXPECT_FLOAT_EQ(ws.state_layer0[2], 1.0f);
    EXPECT_FLOAT_EQ(ws.state_layer1[0], 0.25f);
    EXPECT_FLOAT_EQ(ws.state_layer1[2], 0.5f);
    EXPECT_FLOAT_EQ(ws.state_layer2[0], 0.375f);
    EXPECT_FLOAT_EQ(ws.state_layer2[2], 1.0f) << "weights are clamped for the draw";
    EXPECT_FLOAT_EQ(ws.state_decal[0], 0.875f);
    EXPECT_FLOAT_EQ(ws.state_decal[2], 0.0f);
    EXPECT_FLOAT_EQ(ws.state_tint0[0], 5.0f) << "the base layer takes the border colours, 0..255";
    EXPECT_FLOAT_EQ(ws.state_tintd[3], 24.0f);
    // The graphic's own values of those names took them for its surface.
    const std::vector<namedData*>& own = button->m_backgroundGraphic->GetProperties();
    // The graphic still has just its two values: the draw fills those whose names match the shared
    // set and adds no others. "state1" now holds the hover weight and "tint_0" the border's green.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_FLOAT_EQ(Named(own, "state1")[2], 0.5f);
    EXPECT_FLOAT_EQ(Named(own, "tint_0")[1], 6.0f);
    // Being toggled on moves the base layer to cell 4, so 4 * 0.125 = 0.5, and tints it with the
    // pressed border colour. The lit flash raises the decal's weight from 0 to 1.
    button->SetPressed(true);
    button->m_flashOn = true;
    button->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    EXPECT_FLOAT_EQ(ws.state_layer0[0], 0.5f) << "toggled on: cells 4, 5, 6";
    EXPECT_FLOAT_EQ(ws.state_decal[2], 1.0f);
    EXPECT_FLOAT_EQ(ws.state_tint0[0], 11.0f);
    // Flags 0 draws the button disabled. Although it is still toggled on and flashing, each layer
    // uses cell 0, whose value 9 gives 9 * 0.125 = 1.125.
    button->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 0);
    EXPECT_FLOAT_EQ(ws.state_layer0[0], 9 * 0.125f) << "disabled: cell 0 three times";
    EXPECT_FLOAT_EQ(ws.state_layer2[0], 9 * 0.125f);
}

// Records the keys that reach it.
class KeyParent : public InterfaceElement {
public:
    KeyParent() : InterfaceElement(nullptr, "parent") {}
    // The overrides do not call the base class, so a key is noted here once and goes no further
    // up.
    void OnKeyPressed(unsigned char key, const UI::KeyModifier&) override { keys.push_back("press:" + std::to_string(key)); }
    void OnKeyReleased(unsigned char key, const UI::KeyModifier&) override { keys.push_back("release:" + std::to_string(key)); }
    void OnKeyRepeat(unsigned char key, const UI::KeyModifier&) override { keys.push_back("repeat:" + std::to_string(key)); }
    std::vector<std::string> keys;
};

TEST_F(ControlStates, KeyPressesAndReleasesStopAtTheButton)
{
    KeyParent parent;
    auto* button = new UI::NewButton(nullptr, "b", false);
    parent.AddChildR(button);
    // All three events go to the child. Only the repeat is handed up to the parent, so a parent
    // that relies on presses will not see them while a button gets the keys.
    button->HandleEvent(UI::EV_KeyPressed, Key(65));
    button->HandleEvent(UI::EV_KeyReleased, Key(65));
    button->HandleEvent(UI::EV_KeyRepeat, Key(65));
    EXPECT_EQ(parent.keys, (std::vector<std::string>{"repeat:65"}));
}

TEST_F(ControlStates, NavigationAcceptClicksAndPressesHold)
{
    auto button = MakeAs<UI::NewButton>("{ type = 'Button', toggleButton = 1 }");
    button->m_clickSignal.Connect(&OnClick);
    // Pressing with the pad only holds the button. Accepting is what clicks it: the toggle goes
    // on, the click signal fires, and the press state returns to 0 without a separate release.
    button->OnUINavSelectionPressed();
    EXPECT_EQ(button->GetPressState(), 1);
    button->OnUINavAccept();
    EXPECT_EQ(g_log, (std::vector<std::string>{"click"}));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->GetPressState(), 0);
}

TEST_F(ControlStates, CopiesTakeSettingsAndChildrenButNoSignals)
{
    auto button = MakeAs<UI::TextButton>("{ type = 'TextButton', toggleButton = 1, overColor = { 1, 2, 3, 4 }, flashSpeed = 250,"
                                         " soundOnButtonPressed = 'on', text = 'Go', [1] = { type = 'Frame', name = 'kid' } }");
    // The connection and the weight set below exist on the original alone, to show that neither
    // signals nor a running animation are taken over by a copy.
    button->m_clickSignal.Connect(&OnClick);
    button->m_animWeights[0] = 0.5f;
    std::unique_ptr<InterfaceElement> copy(button->clone());
    auto* typed = dynamic_cast<UI::TextButton*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->m_toggle);
    EXPECT_EQ(typed->m_overColor, (Color_4b{1, 2, 3, 4}));
    EXPECT_EQ(typed->m_flashSpeed, 250);
    EXPECT_EQ(typed->m_soundOnPressed, "on");
    EXPECT_EQ(typed->Text().GetText(), L"Go");
    ASSERT_NE(typed->FindNamedElement("kid"), nullptr);
    EXPECT_NE(typed->FindNamedElement("kid"), button->FindNamedElement("kid")) << "children are cloned";
    EXPECT_TRUE(typed->m_clickSignal.empty());
    EXPECT_EQ(typed->m_animWeights[0], 0.0f);
}

TEST_F(ControlStates, UseTemplateLoadsFirstAndOwnKeysOverride)
{
    // The templates nest, and loading goes from the innermost outwards with the button's own keys
    // last. flashSpeed is therefore 100 at first and then 300, while keys set only in a template
    // remain.
    auto button = MakeAs<UI::TextButton>("{ type = 'TextButton', UseTemplate = { flashSpeed = 100, toggleButton = 1,"
                                         " UseTemplate = { soundOnButtonPressed = 'deep' } }, flashSpeed = 300 }");
    EXPECT_EQ(button->m_flashSpeed, 300);
    EXPECT_TRUE(button->m_toggle);
    EXPECT_EQ(button->m_soundOnPressed, "deep") << "a template may name its own";
    auto cooldown = MakeAs<UI::CooldownFrame>("{ type = 'CooldownFrame', UseTemplate = { cooldownDuration = 4, reverse = 1 } }");
    EXPECT_EQ(cooldown->m_cooldownDuration, 4.0f);
    EXPECT_TRUE(cooldown->m_reverse);
}

// ---- text and radio buttons ----

TEST_F(ControlStates, TextColourOrder)
{
    const Color_4b normal{1, 1, 1, 255}, over{2, 2, 2, 255}, clicked{3, 3, 3, 255}, pressed{4, 4, 4, 255}, flash{5, 5, 5, 255},
        disabled{6, 6, 6, 255};
    // The two colour columns remove the flash or clicked colour after loading. A lit flash without
    // its colour gives the over colour, and a held button without a clicked one gives the pressed
    // colour, though in those rows it is neither hovered nor toggled on respectively.
    struct Case {
        const char* name;
        bool enabled, flash, held, over, toggled;
        bool withFlashColour, withClickedColour;
        Color_4b expected;
    } cases[] = {
        {"disabled", false, true, true, true, true, true, true, disabled},
        {"flash", true, true, true, true, true, true, true, flash},
        {"flash without its colour", true, true, false, false, false, false, true, over},
        {"held", true, false, true, true, true, true, true, clicked},
        {"held without a clicked colour", true, false, true, true, false, true, false, pressed},
        {"toggled", true, false, false, false, true, true, true, pressed},
        {"hovered", true, false, false, true, false, true, true, over},
        {"rest", true, false, false, false, false, true, true, normal},
    };
    for (const Case& c : cases) {
        auto button = MakeAs<UI::TextButton>("{ type = 'TextButton', text = 'Hi', textColor = { 1, 1, 1, 255 },"
                                             " overTextColor = { 2, 2, 2, 255 }, clickedTextColor = { 3, 3, 3, 255 },"
                                             " pressedTextColor = { 4, 4, 4, 255 }, flashTextColor = { 5, 5, 5, 255 },"
                                             " disabledTextColor = { 6, 6, 6, 255 } }");
        Place(*button, 0, 0, 100, 30);
        // A default-constructed colour counts as not given, which is how a row takes away a colour
        // that the table above has set.
        if (!c.withFlashColour)
            button->m_flashTextColor = Color_4b{};
        if (!c.withClickedColour)
            button->m_clickedTextColor = Color_4b{};
        if (c.over)
            button->HandleEvent(UI::EV_MouseEnter, At(1, 1, 0));
        if (c.held)
            button->HandleEvent(UI::EV_MousePressed, At(1, 1, UI::MB_LeftDown));
        button->SetPressed(c.toggled);
        button->m_flashOn = c.flash;
        EXPECT_EQ(TextColour(*button, c.enabled ? 1 : 0), c.expected) << c.name;
    }
    auto bare = MakeAs<UI::TextButton>("{ type = 'TextButton', text = 'Hi', textColor = { 7, 8, 9, 255 } }");
    Place(*bare, 0, 0, 100, 30);
    // Hovered and toggled on at the same time, so two state colours would apply if the button had
    // them.
    bare->HandleEvent(UI::EV_MouseEnter, At(1, 1, 0));
    bare->SetPressed(true);
    EXPECT_EQ(TextColour(*bare), (Color_4b{7, 8, 9, 255})) << "no state colours: always the text's own";
}

TEST_F(ControlStates, RadioGroupsKeepOneChoicePerParent)
{
    // The parent element keeps the group, so two parents make two groups, and a choice made under
    // one must not reach the other.
    InterfaceElement first(nullptr, "first"), second(nullptr, "second");
    std::vector<UI::RadioButton*> a, b;
    for (int i = 0; i < 3; ++i) {
        Description d("{ soundOnButtonPressed = 'on', soundOnButtonUnpressed = 'off' }");
        // Made through the loader and not by the constructor, because the loader is what is
        // checked for turning the toggle on. The cast gives null if another class was made.
        auto* r = dynamic_cast<UI::RadioButton*>(InterfaceElement::NewCreate(d.config, "RadioButton"));
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->m_toggle) << "a loaded radio button is a toggle";
        first.AddChildR(r);
        r->m_clickSignal.Connect(&OnClick);
        r->m_selectionSignal.Connect(&OnSelection);
        a.push_back(r);
    }
    auto* other = new UI::RadioButton(nullptr, "other");
    second.AddChildR(other);
    // The other group gets its choice before the log is cleared, so its own signals do not mix
    // with those of the click under test.
    other->SetSelected(true);
    g_log.clear();
    // The selection is logged first, then the sound for being unpressed, then the click. The "off"
    // sound plays although the button ends up pressed, and clicking it again gives the same three
    // entries.
    a[1]->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(g_log, (std::vector<std::string>{"selection", "sound:off", "click"}));
    EXPECT_TRUE(a[1]->IsSelected());
    EXPECT_TRUE(a[1]->IsPressed());
    EXPECT_TRUE(other->IsSelected()) << "another parent's group is untouched";
    g_log.clear();
    a[1]->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(g_log, (std::vector<std::string>{"selection", "sound:off", "click"})) << "clicking the selected one again";
    EXPECT_TRUE(a[1]->IsPressed());
    g_log.clear();
    // Selecting from code fires only the selection signal, with no sound and no click, and it
    // releases the button chosen before.
    a[2]->SetSelected(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"selection"})) << "no click";
    EXPECT_FALSE(a[1]->IsSelected());
    EXPECT_FALSE(a[1]->IsPressed());
    EXPECT_TRUE(a[2]->IsPressed());
    g_log.clear();
    // Deselecting is silent and leaves the group with no choice at all, which a click cannot do.
    a[2]->SetSelected(false);
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(a[2]->IsPressed());
    // A removed button leaves the group and may outlive it.
    std::unique_ptr<InterfaceElement> removed(first.RemoveChildR(a[0]));
    // The button loses its pointer to the group, and the parent's list goes from three entries to
    // two, so neither side refers to the other when one is destroyed.
    EXPECT_EQ(a[0]->m_group, nullptr);
    EXPECT_EQ(first.m_radioItems.size(), 2u);
}

TEST_F(ControlStates, HoldSizeIsTheTextsAndAtLeastSixPixels)
{
    UI::TextButton empty(nullptr, "e", false);
    // Placed with no size, so that whatever size is found afterwards was set by the hold size and
    // not by the placement.
    Place(empty, 0, 0, 0, 0);
    empty.Layout_AdjustHoldSize(0, 0);
    EXPECT_EQ(empty.Layout().size.x, 6.0f) << "an empty text measures 0 x 0";
    EXPECT_EQ(empty.Layout().size.y, 6.0f);
    auto text = MakeAs<UI::TextButton>("{ type = 'TextButton', text = 'ABCDE' }");
    Place(*text, 0, 0, 0, 0);
    text->Layout_AdjustHoldSize(0, 0);
    long w = 0, h = 0;
    text->Text().GetSize(w, h);
    // Makes sure the text is wider than the lower limit of 6. Otherwise the width check that
    // follows could pass on the limit alone.
    EXPECT_GT(w, 6);
    EXPECT_EQ(text->Layout().size.x, float(w));
    EXPECT_EQ(text->Layout().size.y, float(h));
    // The call takes the larger of the text's width and the size asked for, so 200 replaces the
    // measured width.
    text->Layout_AdjustHoldSize(200, 0);
    EXPECT_EQ(text->Layout().size.x, 200.0f) << "a larger hold asked for stays";
}

// ---- dialog ----

int g_dialogCancels = 0;
// Counts calls through the dialog's callback list. It is kept apart from the counter in
// DialogScreen, so that the test can tell the callbacks from the virtual call.
void CountCancel(InterfaceElement*) { ++g_dialogCancels; }

class DialogScreen : public UI::UIDialog {
public:
    using UI::UIDialog::UIDialog;
    // Counts calls of the virtual handler and does not pass them to the base class.
    void OnCancel() override { ++cancels; }
    int cancels = 0;
};

TEST_F(ControlStates, ADialogCountsDownOnItsCancelButtonAndCancelsItself)
{
    // The script handlers add to a Lua string that Log() reads back, which gives a third way to
    // see a cancel. The dialog finds its countdown button by the name m_btnCancel.
    Write("ui/dialog.lua", "Ask = { onCancel = \"uilog = uilog .. 'cancelled;'\", onAccept = \"uilog = uilog .. 'accepted;'\","
                           " [1] = { type = 'TextButton', name = 'm_btnCancel', text = 'Cancel' } }\n"
                           "Short = { [1] = { type = 'TextButton', name = 'm_btnCancel', text = 'X' } }\n");
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    DialogScreen dialog("Ask");
    ASSERT_TRUE(dialog.Load("data:ui/dialog.lua", "Ask", true));
    manager->AddScreen(&dialog);
    g_dialogCancels = 0;
    dialog.m_cancelCallbacks.push_back(&CountCancel);
    // Seconds here, while Update takes milliseconds. The countdown starts from 30.
    dialog.UseCancelTimer(30.0f);
    manager->ActivateScreen(&dialog, UI::ST_Add);
    manager->Flush();
    auto* cancel = dynamic_cast<UI::TextButton*>(dialog.FindNamedElement("m_btnCancel"));
    ASSERT_NE(cancel, nullptr);
    // After 100 ms there are 29.9 s left, shown rounded down as 29. A further 29 s leave 0.9,
    // shown as 0, and the dialog is still open.
    dialog.Update(100);
    EXPECT_EQ(cancel->Text().GetText(), L"Cancel  <i>(29s)</i>");
    dialog.Update(29000);
    EXPECT_EQ(cancel->Text().GetText(), L"Cancel  <i>(0s)</i>") << "0 during the last second";
    EXPECT_EQ(g_dialogCancels, 0);
    // Takes the rest below zero, from 0.9 to -0.1. That cancels the dialog once through the
    // callback, the virtual handler and the script together.
    dialog.Update(1000);
    EXPECT_EQ(g_dialogCancels, 1);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_EQ(Log(), "cancelled;");
    manager->Flush();
    EXPECT_FALSE(dialog.IsActive());
    EXPECT_EQ(cancel->Text().GetText(), L"Cancel") << "the text comes back at close";
    // The dialog is already closed, so a further update must neither run the timer again nor
    // cancel a second time.
    dialog.Update(100);
    EXPECT_EQ(g_dialogCancels, 1) << "it ran out once";
    // A click does the same.
    ClearLog();
    manager->ActivateScreen(&dialog, UI::ST_Add);
    manager->Flush();
    dialog.Cancel();
    EXPECT_EQ(g_dialogCancels, 2);
    EXPECT_EQ(Log(), "cancelled;");
    manager->Flush();

    // A second dialog whose button text is a single character, the case in which the countdown is
    // not written into the text.
    DialogScreen shortText("Short");
    ASSERT_TRUE(shortText.Load("data:ui/dialog.lua", "Short", true));
    manager->AddScreen(&shortText);
    shortText.UseCancelTimer(30.0f);
    manager->ActivateScreen(&shortText, UI::ST_Add);
    manager->Flush();
    shortText.Update(100);
    auto* x = dynamic_cast<UI::TextButton*>(shortText.FindNamedElement("m_btnCancel"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Text().GetText(), L"X") << "one character gets no suffix";
    // Both dialogs are local objects that the manager was given by address, so they are taken out
    // before they go out of scope.
    manager->RemoveScreen(&shortText);
    manager->RemoveScreen(&dialog);
}

// ---- progress bar ----

TEST_F(ControlStates, ProgressIsLimitedAndTellsItsOwner)
{
    auto bar = MakeAs<UI::ProgressBar>("{ type = 'ProgressBar', useProgressAsTooltip = 1 }");
    bar->m_progressSignal.Connect(&OnProgress);
    // The value is limited before it is stored and reported, so the signal carries 100 and not
    // 150. The tooltip shows the value over the maximum.
    bar->SetProgress(150);
    EXPECT_EQ(bar->GetProgress(), 100);
    EXPECT_EQ(bar->GetHelpTip(), L"150/100");
    EXPECT_EQ(g_log, (std::vector<std::string>{"progress:100"}));
    g_log.clear();
    bar->SetProgress(100);
    EXPECT_TRUE(g_log.empty()) << "the same value does nothing";
    bar->SetProgress(-5);
    EXPECT_EQ(bar->GetProgress(), 0);
    // 0.555 of the range 0 to 100 is 55.5, and the fraction is dropped, giving 55 where rounding
    // would give 56.
    bar->SetProgressAsRatio(0.555f);
    EXPECT_EQ(bar->GetProgress(), 55);
    auto empty = MakeAs<UI::ProgressBar>("{ type = 'ProgressBar', min = 5, max = 5, progress = 5 }");
    EXPECT_EQ(empty->Fraction(), 0.0f) << "an empty range divides by nothing";
}

TEST_F(ControlStates, TheFillIsProgressOverTheRangeAndTheTextIsSplit)
{
    // The fill is 60 / (120 - 20) = 0.6 of 200 pixels, so 120. Taking the minimum off the progress
    // as well would give 0.4 and a width of 80.
    auto bar = MakeAs<UI::ProgressBar>("{ type = 'ProgressBar', min = 20, max = 120, progress = 60, progressColor = { 0, 200, 0, 255 },"
                                       " text = 'Progress' }");
    Place(*bar, 10, 10, 200, 20);
    bar->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    // Points into prims, so it is valid only until the records are cleared or another draw adds to
    // them.
    const ::RenderUIPrim::Record* fill = nullptr;
    int texts = 0;
    for (const auto& p : prims) {
        if (p.kind == ::RenderUIPrim::Record::Quad && p.colour == Color_4b{0, 200, 0, 255})
            fill = &p;
        texts += p.kind == ::RenderUIPrim::Record::Text;
    }
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->rect.width, 120) << "60 % of the width: the minimum is not subtracted";
    EXPECT_EQ(texts, 0) << "no text without its colours";

    // At 25 % of 200 pixels the border lies at x = 50. The whole text is drawn twice, first
    // clipped to the filled 50 pixels in one colour, then to the remaining 150 in the other, so a
    // letter may change colour midway.
    auto split = MakeAs<UI::ProgressBar>("{ type = 'ProgressBar', progress = 25, text = 'Progress',"
                                         " filledTextColor = { 255, 0, 0, 255 }, emptyTextColor = { 0, 0, 255, 255 } }");
    Place(*split, 0, 0, 200, 20);
    prims.clear();
    split->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    std::vector<::RenderUIPrim::Record> drawn;
    for (const auto& p : prims)
        if (p.kind == ::RenderUIPrim::Record::Text)
            drawn.push_back(p);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].colour, (Color_4b{255, 0, 0, 255}));
    EXPECT_EQ(drawn[0].clip.width, 50);
    EXPECT_EQ(drawn[1].colour, (Color_4b{0, 0, 255, 255}));
    EXPECT_EQ(drawn[1].clip.x, 50);
    EXPECT_EQ(drawn[1].clip.width, 150);
}

// ---- text input ----

class TextInputs : public ControlStates {
protected:
    // Takes the keys without braces and connects the logging handlers after loading, so signals
    // fired during the load are not logged. The null check lets a failed load reach the caller
    // instead of crashing here.
    std::unique_ptr<UI::NewTextInput> Input(const std::string& keys)
    {
        auto input = MakeAs<UI::NewTextInput>("{ type = 'TextInput', " + keys + " }");
        if (input != nullptr) {
            input->ConnectOnAccept(&OnAccept);
            input->ConnectOnCancel(&OnCancel);
            input->ConnectOnType(&OnType);
            input->ConnectOnEdit(&OnEdit);
            input->ConnectOnCharTyped(&OnChar);
        }
        return input;
    }
    void Press(UI::NewTextInput& input, uint32_t key, uint32_t modifier = 0)
    {
        // Sends the press alone, which is enough for editing. No release or separate character
        // event follows.
        input.HandleEvent(UI::EV_KeyPressed, Key(key, modifier));
    }
};

TEST_F(TextInputs, LengthLimitAndPasswordMasks)
{
    auto input = Input("maxTextLength = 5");
    input->SetText(L"abcdefgh", true);
    EXPECT_EQ(input->GetRealText(), L"abcde");
    EXPECT_EQ(input->Text().GetText(), L"abcde");
    EXPECT_EQ(input->GetCursorPosition(), 0u);
    // Setting the text leaves the cursor at 0, so it is moved to the end first. The refused "X"
    // would otherwise have gone in at the front.
    input->SetCursorPositionToEnd();
    Press(*input, 'X');
    EXPECT_EQ(input->GetRealText(), L"abcde") << "typing stops at the limit";
    auto password = Input("password = 1");
    password->SetText(L"secret", true);
    EXPECT_EQ(password->Text().GetText(), L"******");
    EXPECT_EQ(password->GetRealText(), L"secret");
    // The mask is limited to 255 characters, so a password of 300 shows 255 asterisks.
    password->SetText(std::wstring(300, L'q').c_str(), true);
    EXPECT_EQ(password->Text().GetText(), std::wstring(255, L'*'));
    // Text that comes from the loader is not masked, unlike text given through SetText.
    auto shown = Input("password = 1, text = 'plain'");
    EXPECT_EQ(shown->Text().GetText(), L"plain") << "the screen's text shows until it is next set";
}

TEST_F(TextInputs, EditingKeysAndTheirSignals)
{
    auto input = Input("text = 'ab'");
    g_log.clear();
    // Nothing lies before the cursor, so the text stays as it is, yet the edit signal still fires.
    // A listener therefore cannot take that signal as proof of a change.
    Press(*input, 8);
    EXPECT_EQ(input->GetRealText(), L"ab") << "Backspace at 0";
    EXPECT_EQ(g_log, (std::vector<std::string>{"edit"})) << "edit fires (key-press has no public connection)";
    input->SetCursorPositionToEnd();
    g_log.clear();
    Press(*input, 46);
    EXPECT_EQ(input->GetRealText(), L"ab") << "Delete at the end";
    EXPECT_EQ(g_log, (std::vector<std::string>{"edit"}));
    // 36 puts the cursor at the start and 39 moves it past the "a". The next four keys go in
    // there, two of them with shift, giving "aC! -b" with the cursor at 5, just before the "b".
    Press(*input, 36);
    Press(*input, 39);
    Press(*input, 'C', UI::KM_Shift);
    Press(*input, '1', UI::KM_Shift);
    Press(*input, 32);
    Press(*input, 189);
    EXPECT_EQ(input->GetRealText(), L"aC! -b") << "characters from the US key table";
    EXPECT_EQ(input->GetCursorPosition(), 5u);
    // Removes the "-" left of the cursor and moves the cursor to 4. The key 35 then takes it to
    // the end, which is again 5 because the text is one character shorter.
    Press(*input, 8);
    EXPECT_EQ(input->GetRealText(), L"aC! b");
    Press(*input, 35);
    EXPECT_EQ(input->GetCursorPosition(), 5u);
}

TEST_F(TextInputs, EnterAcceptsAndEscapeCancels)
{
    auto input = Input("text = 'go', onAccept = \"uilog = uilog .. 'lua-accept;'\", onCancel = \"uilog = uilog .. 'lua-cancel;'\","
                       " soundOnAccept = 'yes', soundOnCancel = 'no'");
    // Gives the input the focus first, so that the loss of it after accepting can be seen.
    UI::NewUIScreenManager::i()->SetFocusElement(input.get());
    ASSERT_EQ(UI::NewUIScreenManager::ms_focusedElement, input.get());
    g_log.clear();
    // The sound comes first, then accept, and edit last. The script handler runs too, but it
    // writes to the Lua log and so does not appear in this order.
    Press(*input, 13);
    EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, nullptr) << "focus off";
    EXPECT_EQ(g_log, (std::vector<std::string>{"sound:yes", "accept", "edit"}));
    EXPECT_EQ(Log(), "lua-accept;");
    ClearLog();
    g_log.clear();
    // The input no longer has the focus, but an event handed to it directly is still handled.
    Press(*input, 27);
    EXPECT_EQ(g_log, (std::vector<std::string>{"sound:no", "cancel"})) << "Escape fires only cancel";
    EXPECT_EQ(Log(), "lua-cancel;");
}

TEST_F(TextInputs, ReadOnlyPassesNavigationKeysOn)
{
    KeyParent parent;
    Description d("{ readOnly = 1, text = 'fixed' }");
    auto* input = dynamic_cast<UI::NewTextInput*>(InterfaceElement::NewCreate(d.config, "TextInput"));
    ASSERT_NE(input, nullptr);
    parent.AddChildR(input);
    // Nine keys are sent and only the first five go on to the parent. Enter, Escape, Backspace and
    // the letter stop at the input and leave its text unchanged.
    for (uint32_t key : {9u, 33u, 34u, 38u, 40u, 13u, 27u, 8u, 65u})
        input->HandleEvent(UI::EV_KeyPressed, Key(key));
    EXPECT_EQ(parent.keys, (std::vector<std::string>{"press:9", "press:33", "press:34", "press:38", "press:40"}));
    EXPECT_EQ(input->GetRealText(), L"fixed");
}

TEST_F(TextInputs, ProcessKeyDirectlyReportsInsteadOfEditing)
{
    auto input = Input("text = 'ab'");
    input->SetProcessKeyDirectly(true);
    // The cursor stands between the two letters, so either arrow key would have room to move it.
    input->SetCursorPosition(1);
    g_log.clear();
    Press(*input, 37);
    Press(*input, 39);
    EXPECT_EQ(input->GetCursorPosition(), 1u) << "Left and Right do not move";
    EXPECT_TRUE(g_log.empty()) << "only the key-press signal fired";
    // The character is reported through the type signal and then the char signal, and it is not
    // inserted. Sent without shift, the key gives a small "q".
    Press(*input, 'Q');
    EXPECT_EQ(g_log, (std::vector<std::string>{"type", "char:q"}));
    EXPECT_EQ(input->GetRealText(), L"ab");
}

TEST_F(TextInputs, TheCursorBlinksFromTheFocusAndTheFocusTurnsGameInputOff)
{
    MainUI* ui = MainUI::i();
    auto input = Input("cursorDelay = 500");
    // Taking the focus switches the game's own input and panning off, so typed letters do not also
    // act as game commands. Giving the focus up must switch both on again.
    UI::NewUIScreenManager::i()->SetFocusElement(input.get());
    EXPECT_FALSE(ui->isMainUIEnabled());
    EXPECT_FALSE(ui->isPanningEnabled());
    // Frames of 10 ms: on until 510 ms, off until 1010 ms, on again.
    std::string seen;
    for (int t = 10; t <= 1100; t += 10) {
        input->HandleEvent(UI::EV_Update, Elapsed(10));
        // The four samples lie close to the switches at 510 and 1010 ms but not on those frames,
        // so they show both phases and the return to the first.
        if (t == 500 || t == 520 || t == 1000 || t == 1030)
            seen += input->CursorShown() ? '1' : '0';
    }
    EXPECT_EQ(seen, "1001") << "500 ms on, 500 ms off";
    UI::NewUIScreenManager::i()->SetFocusElement(nullptr);
    EXPECT_TRUE(ui->isMainUIEnabled());
    EXPECT_TRUE(ui->isPanningEnabled());
}

TEST_F(TextInputs, BadInputKeepsDefaults)
{
    // The handler is attached only around this load, so the recorded warnings are those of the bad
    // table and nothing else.
    dbOutputHandlerAdd(&Warning);
    // Four faults at once: an unknown style, a word where a number belongs, a table where a number
    // belongs, and a text of 1500 characters. The input must still be made, with -1 and 1 kept for
    // the two number fields.
    auto input = Input("textInputStyle = 'Nowhere', maxTextLength = 'five', cursorWidth = { 3 }, text = '" + std::string(1500, 'x') + "'");
    dbOutputHandlerRmv(&Warning);
    bool warned = false;
    for (const std::string& w : g_warnings)
        warned = warned || w.find("Style Nowhere not found in style sheet") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(input->m_maxTextLength, -1);
    EXPECT_EQ(input->m_cursorWidth, 1);
    auto button = MakeAs<UI::TextButton>("{ type = 'TextButton', text = '" + std::string(1500, 'y') + "' }");
    EXPECT_EQ(button->Text().GetText().size(), 1023u) << "the source text is cut to its buffer";
}

// ---- destination input ----

class Destinations : public TextInputs {
protected:
    std::unique_ptr<UI::DestinationTextInput> Field()
    {
        auto field = MakeAs<UI::DestinationTextInput>("{ type = 'DestinationTextInput' }");
        // The prefix, format and separator are set by hand after loading. The format must end in
        // the separator, because that is where the name stops and the message begins.
        field->m_commandPrefix = L"/";
        field->m_completionFormat = L"<b>%ls</b>>";  // as the wide-format fix leaves a "%s"
        field->m_separator = L">";
        // The order of the names fixes the indices the tests expect: Alpha 0, Alpine 1, Bo 2, Bob
        // 3. Two pairs share their first letters, so one name can be ambiguous against another.
        for (const wchar_t* name : {L"Alpha", L"Alpine", L"Bo", L"Bob"})
            field->PushName(name);
        return field;
    }
    void Type(UI::NewTextInput& field, const char* keys)
    {
        // Turns characters into key codes: "/" is sent as 191 and a small letter as its capital's
        // code, so "a" becomes 65. No shift is sent, so capital letters cannot be typed this way.
        for (const char* k = keys; *k != '\0'; ++k)
            Press(field, *k == '/' ? 191 : static_cast<uint32_t>(*k >= 'a' ? *k - 'a' + 'A' : *k));
    }
};

TEST_F(Destinations, CompletionNeedsOneFittingName)
{
    auto field = Field();
    // "/al" and "/alp" fit both Alpha and Alpine, so nothing is completed. "/alph" fits Alpha
    // alone, and the typed letters, prefix included, are replaced by the formatted name.
    Type(*field, "/al");
    EXPECT_EQ(field->GetRealText(), L"/al") << "two names share the letters";
    EXPECT_TRUE(field->GetCurrentDestination().empty());
    Type(*field, "p");
    EXPECT_EQ(field->GetRealText(), L"/alp");
    Type(*field, "h");
    EXPECT_EQ(field->GetRealText(), L"<b>Alpha</b>>");
    EXPECT_EQ(field->GetCursorPosition(), field->GetRealText().size()) << "the cursor at the end";
    EXPECT_EQ(field->GetCurrentDestination(), L"Alpha");
    // A navigation key into the completed part turns it plain.
    Press(*field, 37);
    EXPECT_TRUE(field->GetCurrentDestination().empty());
    EXPECT_EQ(field->GetRealText().find(L"<b>"), std::wstring::npos);
}

TEST_F(Destinations, ACompletionLongerThanItsBufferIsCut)
{
    auto field = Field();
    // The name has 403 characters, and with the opening tag the text exceeds 350. The cut takes
    // off the closing tag and separator, but the destination is still kept in full.
    const std::wstring longName = L"Zed" + std::wstring(400, L'z');
    field->PushName(longName.c_str());
    Type(*field, "/z");
    EXPECT_EQ(field->GetRealText().size(), 350u) << "the completed text is cut to its 350 characters";
    EXPECT_EQ(field->GetRealText().compare(0, 6, L"<b>Zed"), 0);
    EXPECT_EQ(field->GetCurrentDestination(), longName);
    Press(*field, 37);
    EXPECT_TRUE(field->GetCurrentDestination().empty()) << "a long completed part still turns plain";
    EXPECT_EQ(field->GetRealText().find(L"<b>"), std::wstring::npos);
}

TEST_F(Destinations, AcceptFindsTheNameAndLeavesTheMessage)
{
    // The name is compared as a whole and without regard to case: "/alpINE" finds 1, and "/Bo"
    // finds 2 although Bob begins the same way. Text without the prefix gives -1 and is left
    // untouched.
    struct Case {
        const wchar_t* text;
        int index;
        const wchar_t* left;
    } cases[] = {{L"/alpINE>hello", 1, L"hello"}, {L"/Bob>hi", 3, L"hi"}, {L"/Bo>hi", 2, L"hi"}, {L"hello", -1, L"hello"}};
    for (const Case& c : cases) {
        auto field = Field();
        field->SetText(c.text, true);
        field->HandleEvent(UI::EV_KeyPressed, Key(13));
        EXPECT_EQ(field->GetDestinationIndex(), c.index) << static_cast<int>(c.index);
        EXPECT_EQ(field->GetRealText(), c.left);
    }
    auto field = Field();
    // These letters complete to Alpha and leave the cursor behind the separator, so the "x" that
    // follows becomes the message. Accepting then gives index 0 and leaves just "x".
    Type(*field, "/alph");
    Type(*field, "x");
    field->SetCursorPositionToEnd();
    field->HandleEvent(UI::EV_KeyPressed, Key(13));
    EXPECT_EQ(field->GetDestinationIndex(), 0);
    EXPECT_EQ(field->GetRealText(), L"x");
    std::unique_ptr<InterfaceElement> copy(field->clone());
    EXPECT_STREQ(copy->GetType(), "NewTextInput") << "a copy is a plain text input";
}

// ---- timers and cooldowns ----

TEST_F(ControlStates, TimersCountGameTime)
{
    auto timer = MakeAs<UI::TimerControl>("{ type = 'TimerControl' }");
    timer->m_offset = 10.0f;
    // Starts at game time 0. With the offset of 10 and 5 s of game time the text reads 15, so the
    // 16 ms in the update event are not counted.
    timer->Start();
    g_gameTime = 5.0f;
    timer->HandleEvent(UI::EV_Update, Elapsed(16));
    EXPECT_EQ(timer->Text().GetText(), L"15.000000");
    struct Case {
        bool negative;
        const wchar_t* start;
        const wchar_t* later;
    } cases[] = {{true, L"-01:30", L"-01:00"}, {false, L"00:00", L"00:30"}};
    for (const Case& c : cases) {
        // Set before the control is made, because timerStartOnLoad takes the start time during
        // loading.
        g_gameTime = 100.0f;
        auto clock = MakeAs<UI::TimerControl>("{ type = 'TimerControl', customFormat = '%M:%S', timerStartOnLoad = 1 }");
        ASSERT_TRUE(clock->m_running);
        // With 90 s still to go the clock reads -01:30, and 30 s later -01:00. Negative display is
        // on by default, so only the second row toggles it, and there the same times read 00:00
        // and 00:30.
        clock->m_offset = -90.0f;
        if (!c.negative)
            clock->ToggleNegativeDisplay();
        clock->HandleEvent(UI::EV_Update, Elapsed(16));
        EXPECT_EQ(clock->Text().GetText(), c.start);
        g_gameTime = 130.0f;
        clock->HandleEvent(UI::EV_Update, Elapsed(16));
        EXPECT_EQ(clock->Text().GetText(), c.later);
    }
    UI::TimerControl::ms_gameTime = &UI::TimerControl::UniverseTime;
    EXPECT_EQ(UI::TimerControl::ms_gameTime(), 0.0f) << "no universe: game time 0";
}

TEST_F(ControlStates, CooldownSwipesAndItsLabel)
{
    // A progress of 2.5 out of 10 covers a quarter of the 100 pixels. Reversed, the swipe covers
    // the other 75 but still begins at the left edge.
    struct Case {
        bool reverse;
        int width;
    } cases[] = {{false, 25}, {true, 75}};
    for (const Case& c : cases) {
        auto frame = MakeAs<UI::CooldownFrame>("{ type = 'CooldownFrame', swipeColor = { 0, 0, 0, 128 }, cooldownDuration = 10,"
                                               " cooldownProgress = 2.5 }");
        frame->m_reverse = c.reverse;
        Place(*frame, 0, 0, 100, 100);
        prims.clear();
        frame->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
        ASSERT_FALSE(prims.empty());
        // The swipe is drawn last, so it is the last record.
        EXPECT_EQ(prims.back().rect.width, c.width);
        EXPECT_EQ(prims.back().rect.x, 0);
    }
    // The label is given by name and looked up among the frame's own children, so a copy has to
    // look it up again in its own tree.
    auto frame = MakeAs<UI::CooldownFrame>("{ type = 'CooldownFrame', backgroundColor = { 1, 1, 1, 255 }, swipeColor = { 0, 0, 0, 128 },"
                                           " cooldownLabel = 'num', [1] = { type = 'TextLabel', name = 'num' } }");
    ASSERT_NE(frame->GetCooldownLabel(), nullptr);
    Place(*frame, 0, 0, 100, 100);
    // A progress of -1 hides the frame and its label together. Setting it to 0 brings the label
    // back, so a finished hide is not permanent.
    frame->SetProgress(-1.0f, false);
    prims.clear();
    frame->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    EXPECT_TRUE(prims.empty()) << "-1 with hiding draws nothing";
    EXPECT_FALSE(frame->GetCooldownLabel()->m_visible);
    frame->SetProgress(0.0f, false);
    EXPECT_TRUE(frame->GetCooldownLabel()->m_visible);
    EXPECT_EQ(static_cast<UI::NewTextLabel*>(frame->GetCooldownLabel())->Text().GetText(), L"0");
    std::unique_ptr<InterfaceElement> copy(frame->clone());
    auto* copied = dynamic_cast<UI::CooldownFrame*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetCooldownLabel(), copied->FindNamedElement("num")) << "a copy uses its own label";
    EXPECT_NE(copied->GetCooldownLabel(), frame->GetCooldownLabel());
    // With a duration of 0 there is nothing to divide the progress by. The swipe is left out,
    // while the background may still be drawn, so the check looks for the swipe's colour and not
    // for an empty record.
    frame->m_cooldownDuration = 0.0f;
    frame->SetProgress(5.0f, false);
    prims.clear();
    frame->DoRender(Vector_2i{0, 0}, Rect_i{0, 0, kW, kH}, 1);
    for (const auto& p : prims)
        EXPECT_NE(p.colour, (Color_4b{0, 0, 0, 128})) << "no length: no swipe";
}

}  // namespace control_states
