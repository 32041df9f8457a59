// The in-game interface's drawing without a device: the letterbox bars and the fade's quads, the
// pan components of the screen edges and keys, the 2D pass's boxes and the draw-GUI switch, the
// order feedback's strength, growth, pulse and entries over a kit world on a stepped clock, the dot
// batch, the tactical overlay's stages, icons and rally-point marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/AliasFolder.h"
#include "Source/Engine/MainScreenHooks.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// The window-size hook is a plain function pointer and cannot carry state of its own, so the size
// it reports lives in these two variables. WindowOf sets them before it installs ScriptedWindow.
int s_width = 1920, s_height = 1080;
bool ScriptedWindow(int& width, int& height)
{
    width = s_width;
    height = s_height;
    return true;
}

// The window the drawing measures by, for one test.
class WindowOf {
public:
    // The previous hook is saved in the initialiser list, before the body replaces it. The
    // destructor puts back the hook but not the two sizes, so keep one WindowOf alive at a time.
    WindowOf(int width, int height) : m_previous(MainUIImpl::s_windowSize)
    {
        s_width = width;
        s_height = height;
        MainUIImpl::s_windowSize = ScriptedWindow;
    }
    ~WindowOf() { MainUIImpl::s_windowSize = m_previous; }
    WindowOf(const WindowOf&) = delete;
    WindowOf& operator=(const WindowOf&) = delete;

private:
    bool (*m_previous)(int&, int&);
};

// The flat quads drawn while it lives.
class FlatQuads {
public:
    // The log is given the address of this object's own vector, which is why copying is deleted.
    // The destructor sets the log to null, not to an earlier one, so two of these must not overlap
    // in time.
    FlatQuads() { muiSetFlatQuadLog(&quads); }
    ~FlatQuads() { muiSetFlatQuadLog(nullptr); }
    FlatQuads(const FlatQuads&) = delete;
    FlatQuads& operator=(const FlatQuads&) = delete;
    std::vector<MuiFlatQuad> quads;
};

// The text of the fatal reports made since it was made.
class Reports {
public:
    // Reports are numbered from 1, so the first new one is m_first + 1. With 3 reports at
    // construction and 5 now, this reads numbers 4 and 5. A number whose text cannot be had is
    // left out of the result.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (uint32_t n = m_first + 1; n <= dbFatalReportCount(); ++n) {
            char text[512];
            if (dbFatalReportText(n, text, sizeof text))
                out.push_back(text);
        }
        return out;
    }

private:
    // Read once at construction, so a Reports object has to be made before the code whose reports
    // it is to collect.
    uint32_t m_first = dbFatalReportCount();
};

// ---- Letterbox bars and fade ----------------------------------------------------------------------

TEST(InterfaceDrawing, LetterboxBarsFollowTheAmountTheZoomTheAspectAndTheWindow)
{
    struct Case {
        const char* what;
        float amount, zoom, aspect;
        int width, height;
        bool sideBars;
        // Top and bottom bars' share of the height (each), the side bars' share of the width
        // (each; 0: none), and the colour's grey.
        float bar, side, grey;
        size_t quads;
    };
    // At 1920x1080 the 1.85 picture is 1037.8 high, leaving bars of 0.0195 each, so the minimum of
    // 0.025 each applies. The 1026 rows between them hold a picture 1898.1 wide, and (1920 -
    // 1898.1) / 2 / 1920 gives side bars of 0.0057. At 2560 the same sum gives 0.1293. At
    // 1280x1024 the aspect alone asks for 0.162 each, above the minimum, and the picture then
    // fills the width, so no side bars are expected.
    const Case cases[] = {
        {"full bars on 1080p: the 5 % minimum", 1.0f, 0.0f, 1.85f, 1920, 1080, true, 0.025f, 0.0057f, 0.0f, 4},
        {"a wide window gets side bars", 1.0f, 0.0f, 1.85f, 2560, 1080, true, 0.025f, 0.1293f, 0.0f, 4},
        {"side bars refused by the option", 1.0f, 0.0f, 1.85f, 2560, 1080, false, 0.025f, 0.0f, 0.0f, 2},
        {"a tall window: bars of the aspect", 1.0f, 0.0f, 1.85f, 1280, 1024, true, 0.5f * (1024.0f - 1280.0f / 1.85f) / 1024.0f,
         0.0f, 0.0f, 2},
        {"half way in", 0.5f, 0.0f, 1.85f, 1920, 1080, true, 0.0125f, 0.0029f, 0.25f, 4},
        {"sensors zoom half: half bars in the mid colour, no side bars", 0.0f, 0.5f, 1.85f, 1920, 1080, true, 0.0125f,
         0.0f, 0.25f, 2},
        {"nothing at all", 0.0f, 0.0f, 1.85f, 1920, 1080, true, 0.0f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        std::vector<MuiFlatQuad> quads;
        muiScissorBarQuads(c.amount, c.zoom, c.aspect, c.width, c.height, c.sideBars, quads);
        // This has to stop the test on a mismatch, because the checks below index the quads: 0 is
        // the bottom bar, 1 the top, 2 the left and 3 the right.
        ASSERT_EQ(quads.size(), c.quads) << c.what;
        if (c.quads == 0)
            continue;
        EXPECT_NEAR(quads[0].y1, c.bar, 1e-4f) << c.what << ": the bottom bar";
        // Coordinates run from 0 to 1 with y upwards. The outer edges of the bars lie 0.1 beyond
        // the screen, at -0.1 and 1.1, so only the inner edges tell the thickness of a bar.
        EXPECT_FLOAT_EQ(quads[0].y0, -0.1f) << c.what;
        EXPECT_NEAR(1.0f - quads[1].y0, c.bar, 1e-4f) << c.what << ": the top bar";
        EXPECT_FLOAT_EQ(quads[1].y1, 1.1f) << c.what;
        for (const MuiFlatQuad& q : quads) {
            // Grey 0 is black. Half way in the bars are at 0.25, so they change in colour as well
            // as in size, while their alpha stays 1.
            EXPECT_NEAR(q.colour.x, c.grey, 1e-6f) << c.what;
            EXPECT_NEAR(q.colour.w, 1.0f, 1e-6f) << c.what;
        }
        if (c.quads == 4) {
            EXPECT_NEAR(quads[2].x1, c.side, 1e-4f) << c.what << ": the left bar";
            EXPECT_NEAR(1.0f - quads[3].x0, c.side, 1e-4f) << c.what << ": the right bar";
            // The side bars start where the bottom bar ends and stop where the top bar begins, so
            // the four quads meet without overlapping.
            EXPECT_FLOAT_EQ(quads[2].y0, quads[0].y1) << c.what << ": between the top and bottom bars";
            EXPECT_FLOAT_EQ(quads[2].y1, quads[1].y0) << c.what;
        }
    }
}

TEST(InterfaceDrawing, TheFadeCoversTheFirstFourFramesThenShowsItsLevel)
{
    struct Case {
        uint32_t frame, start;
        float level, alpha;
    };
    // The limit lies between a difference of 3 and one of 4: 13 - 10 is 3 and still fully covered
    // although the level is 0, while 14 - 10 is 4 and gives the level itself, 0 or 0.5.
    const Case cases[] = {
        {10, 10, 0.0f, 1.0f}, {13, 10, 0.0f, 1.0f}, {14, 10, 0.0f, 0.0f}, {14, 10, 0.5f, 0.5f},
        // A counter behind the start (it wrapped): the level.
        {9, 10, 0.25f, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(muiFadeAlpha(c.frame, c.start, c.level), c.alpha) << c.frame << " from " << c.start;
}

// MainUIImpl is a single shared object, so it is reset on both sides of each test: before, to drop
// what earlier tests left, and after, so that the fade, letterbox and cursor settings made here do
// not reach later ones.
class InterfaceFrame : public ::testing::Test {
protected:
    InterfaceFrame() { ui.reset(); }
    ~InterfaceFrame() override { ui.reset(); }
    MainUIImpl& ui = *MainUIImpl::i();
};

TEST_F(InterfaceFrame, TheTwoDimensionalPassDrawsBoxesOnlyWithTheInterfaceThenTheBarsThenTheFade)
{
    WindowOf window(1920, 1080);
    // Ten frames back puts the fade past its four covered frames. Without this the fade's alpha
    // could be 1 instead of the 0.5 set below.
    ui.m_fadeStartFrame = MainUIImpl::s_renderedFrames - 10;
    ui.fadeColour(vector4(0.2f, 0.4f, 0.6f, 1.0f));
    ui.fadeSet(0.5f);
    ui.m_letterboxFraction = 1.0f;
    ui.m_letterboxAspect = 1.85f;
    ui.m_padBandBoxSize = 1.0f / 0.9f;
    ui.m_bandBoxRect = PrimRectangle{0.25f, 0.25f, 0.5f, 0.25f};
    // With the interface on, 4 band box sides, 4 bars and 1 fade make 9 quads. With it off, the
    // bars and the fade remain, which makes 5.
    for (bool drawGUI : {true, false}) {
        ui.m_switches.drawGUI = drawGUI;
        FlatQuads drawn;
        muiDrawMainScreen2D(&ui);
        // The band box's four sides, the four bars, the fade.
        ASSERT_EQ(drawn.quads.size(), drawGUI ? 9u : 5u) << drawGUI;
        // After the block below, k is the index of the bottom bar: 4 when the band box was drawn
        // first, 0 when it was not.
        size_t k = 0;
        if (drawGUI) {
            for (; k < 4; ++k)
                EXPECT_EQ(drawn.quads[k].colour, muiTwkBandboxColour) << "the band box";
            // Line widths are in pixels while the quads are in shares of the window, so two pixels
            // are 2/1080 of the height for a horizontal side and 2/1920 of the width for a
            // vertical one.
            EXPECT_NEAR(drawn.quads[0].y1 - drawn.quads[0].y0, 2.0f / 1080.0f, 1e-6f) << "two pixels wide";
            EXPECT_NEAR(drawn.quads[2].x1 - drawn.quads[2].x0, 2.0f / 1920.0f, 1e-6f);
        }
        EXPECT_NEAR(drawn.quads[k].y1, 0.025f, 1e-5f) << "the bars before the fade";
        // The fade has to be the last quad, so that it lies over the bars and the interface. Its
        // alpha is the level 0.5 and not the 1.0 given with the colour.
        const MuiFlatQuad& fade = drawn.quads.back();
        EXPECT_EQ(fade.colour, vector4(0.2f, 0.4f, 0.6f, 0.5f)) << "the fade's colour at its level";
        EXPECT_EQ(fade.x0, -0.1f);
        EXPECT_EQ(fade.y1, 1.1f);
    }
    ui.m_switches.drawGUI = true;
    // A fresh engine's first frames are covered whatever the level.
    ui.reset();
    FlatQuads drawn;
    muiDrawFullscreenFade(&ui);
    ASSERT_EQ(drawn.quads.size(), 1u);
    EXPECT_EQ(drawn.quads[0].colour.w, 1.0f);
    // Four frames back is the first age at which the level counts. The log still holds the quad
    // from the call before, so a size of 1 means that this second call added nothing.
    ui.m_fadeStartFrame = MainUIImpl::s_renderedFrames - 4;
    muiDrawFullscreenFade(&ui);
    EXPECT_EQ(drawn.quads.size(), 1u) << "level 0 after the first frames: nothing";
}

// A playing cinematic's overlays come after the letterbox bars and the fade; its debug display only
// while the interface shows it.
TEST_F(InterfaceFrame, CinematicOverlaysComeAfterTheBarsAndTheFade)
{
    WindowOf window(1920, 1080);
    ui.m_fadeStartFrame = MainUIImpl::s_renderedFrames - 10;
    ui.fadeSet(0.5f);
    ui.m_letterboxFraction = 1.0f;
    ui.m_letterboxAspect = 1.85f;
    ui.m_switches.drawGUI = false;
    // The two hooks below are lambdas without captures, and static locals are what such lambdas
    // can still reach.
    static std::vector<MuiFlatQuad>* s_log = nullptr;
    static size_t s_drawnBefore = 0;
    static int s_debugPasses = 0;
    s_debugPasses = 0;
    // The hook notes how many quads the log held at the moment it ran. This shows its place in the
    // order of drawing, which a count taken after the pass could not.
    MainScreenHooks::cinematicsRender2D = [](float) { s_drawnBefore = s_log->size(); };
    MainScreenHooks::cinematicsVisualize2D = [] { ++s_debugPasses; };
    // The counter is not cleared between the two turns, so the order matters: 0 after the hidden
    // turn, then 1 after the shown one.
    for (bool shown : {false, true}) {
        muiShowNISDebug(shown);
        FlatQuads drawn;
        // Each turn has its own log, and the hook reads through s_log during the draw, so the
        // pointer must be set before muiDrawMainScreen2D.
        s_log = &drawn.quads;
        s_drawnBefore = 0;
        muiDrawMainScreen2D(&ui);
        EXPECT_EQ(s_drawnBefore, 5u) << "the four bars and the fade were drawn before";
        EXPECT_EQ(drawn.quads.size(), 5u);
        EXPECT_EQ(s_debugPasses, shown ? 1 : 0);
    }
    // These settings are global and outlive the test. A hook left in place would be called by the
    // next test that draws the 2D pass, and would then read through the null s_log.
    muiShowNISDebug(false);
    MainScreenHooks::cinematicsRender2D = nullptr;
    MainScreenHooks::cinematicsVisualize2D = nullptr;
    s_log = nullptr;
    ui.m_switches.drawGUI = true;
}

// The drawn cursor: hidden while the hide count is above zero (the facade's requests, the mine
// radius state), shown again at zero; its type follows the command mode, or the edge being panned.
TEST_F(InterfaceFrame, TheCursorHidesByTheHideCountAndFollowsTheModeOrThePannedEdge)
{
    WindowOf window(1920, 1080);
    // The global cursor is pointed at a local one and put back at the end. The checks in between
    // are all EXPECT, which carry on after a failure; an ASSERT would return early and leave
    // g_pCursor aimed at a destroyed object.
    Cursor* const previous = g_pCursor;
    Cursor cursor;
    g_pCursor = &cursor;
    MainUI& facade = *MainUI::i();
    muiDrawMainScreen2D(&ui);
    EXPECT_TRUE(cursor.getVisible());
    // The expected type is worked out from the current command mode rather than written as a
    // constant, so the check does not depend on which mode a reset leaves.
    EXPECT_EQ(cursor.getType(), Cursor::TypeFromCommandMode(ui.getCommandMode()));
    facade.hideCursor(true);
    muiDrawMainScreen2D(&ui);
    EXPECT_FALSE(cursor.getVisible()) << "hidden by the facade";
    facade.showCursor(true);
    muiDrawMainScreen2D(&ui);
    EXPECT_TRUE(cursor.getVisible());
    ui.setUIState(MUI_MineRadiusState);
    muiDrawMainScreen2D(&ui);
    EXPECT_FALSE(cursor.getVisible()) << "hidden in the mine radius state";
    ui.setUIState(MUI_NormalState);
    muiDrawMainScreen2D(&ui);
    EXPECT_TRUE(cursor.getVisible());
    // Pan directions count from 1 (left, top, right, bottom), and 0 means that no edge is being
    // panned. Setting it to 0 again gives the choice of cursor back to the command mode.
    ui.m_edgePanDirection = 2;  // the top edge
    muiDrawMainScreen2D(&ui);
    EXPECT_EQ(cursor.getType(), Cursor::PanUp);
    ui.m_edgePanDirection = 0;
    g_pCursor = previous;
}

// An interface element under the mouse that named a cursor this frame keeps it: neither the
// command mode nor the panned edge replaces it, while the hide count still hides it. Once the
// claim lapses the in-game choice is back.
TEST_F(InterfaceFrame, ACursorClaimedByAnInterfaceElementIsLeftAsItIs)
{
    WindowOf window(1920, 1080);
    Cursor* const previous = g_pCursor;
    Cursor cursor;
    g_pCursor = &cursor;
    UI::NewUIScreenManager& screens = *UI::NewUIScreenManager::i();
    // A claim that names a built-in type sets that type and leaves the custom name empty, as "eye"
    // does. Another name is kept as a custom cursor with type -1. The rows with edge 2 differ only
    // in the claim, which shows that it wins over the panned edge.
    const struct {
        const char* what;
        const char* claim;
        int32_t edge;
        bool hide;
        int32_t type;
        const char* custom;
        bool visible;
    } cases[] = {
        {"an element's custom cursor", "BeamSight", 0, false, -1, "BeamSight", true},
        {"... kept over a panned edge", "BeamSight", 2, false, -1, "BeamSight", true},
        {"... and hidden by the hide count", "BeamSight", 0, true, -1, "BeamSight", false},
        {"an element's cursor type", "eye", 0, false, Cursor::Eye, "", true},
        {"no claim: the panned edge", "", 2, false, Cursor::PanUp, "", true},
        {"no claim: the command mode", "", 0, false, Cursor::TypeFromCommandMode(ui.getCommandMode()), "", true},
    };
    for (const auto& c : cases) {
        screens.ClaimCursor(c.claim);
        ui.m_edgePanDirection = c.edge;
        if (c.hide)
            MainUI::i()->hideCursor(true);
        muiDrawMainScreen2D(&ui);
        // This also runs after rows that hid nothing. The third row follows two such calls and
        // still expects a single hide to be enough, so surplus shows must not be saved up against
        // later hides. Visibility is checked after this call, so it tests what the draw left in
        // the cursor and not the hide count.
        MainUI::i()->showCursor(true);
        EXPECT_EQ(cursor.getType(), c.type) << c.what;
        EXPECT_EQ(cursor.getCustomName(), c.custom) << c.what;
        EXPECT_EQ(cursor.getVisible(), c.visible) << c.what;
    }
    ui.m_edgePanDirection = 0;
    // The screen manager is shared, so an empty claim is left behind for the tests that follow.
    screens.ClaimCursor(std::string());
    g_pCursor = previous;
}

// ---- Panning ---------------------------------------------------------------------------------------

TEST(InterfacePanning, EdgesAndKeysGiveClampedComponentsAndTheEdgesDirection)
{
    struct Case {
        const char* what;
        // The mouse position in shares of the window, with y counted from the bottom: 0.999 is
        // next to the top edge.
        float x, y;
        bool usable;
        int32_t action;
        bool modifier;
        int32_t key;
        float padForward;
        float forward, sideways, height;
        // The edge that pans: 0 none, 1 left, 2 top, 3 right, 4 bottom. It stays 0 for the keys
        // and the pad, which pan without an arrow.
        int32_t direction;
    };
    const float zone = 0.01f;
    // An edge pans by how deep the mouse is in its zone: x = 0.0025 in a zone of 0.01 is 0.75
    // deep, so sideways is -0.75. The other component follows the position along the edge, 2 *
    // 0.75 - 1 = 0.5 forward. In the corner the top edge wins: forward is its depth, 1 - 0.001 /
    // 0.01 = 0.9, and sideways is 2 * 0.001 - 1 = -0.998. A pad at 0.8 plus a key at 1 would be
    // 1.8 and is held at 1.
    const Case cases[] = {
        {"the middle: nothing", 0.5f, 0.5f, true, 0, false, -1, 0.0f, 0.0f, 0.0f, 0.0f, 0},
        {"the top-left corner: forward and left, the top arrow", 0.001f, 0.999f, true, 0, false, -1, 0.0f, 0.9f,
         -0.998f, 0.0f, 2},
        {"the left edge: left, and forward by the height on screen", 0.0025f, 0.75f, true, 0, false, -1, 0.0f, 0.5f,
         -0.75f, 0.0f, 1},
        {"the right edge", 0.995f, 0.5f, true, 0, false, -1, 0.0f, 0.0f, 0.5f, 0.0f, 3},
        {"the bottom edge", 0.75f, 0.0f, true, 0, false, -1, 0.0f, -1.0f, 0.5f, 0.0f, 4},
        {"modifier required and not held: the edges do nothing", 0.001f, 0.5f, true, CameraTuning::PMA_Required, false,
         -1, 0.0f, 0.0f, 0.0f, 0.0f, 0},
        {"modifier required and not held: the keys still pan", 0.001f, 0.5f, true, CameraTuning::PMA_Required, false, 0,
         0.0f, 1.0f, 0.0f, 0.0f, 0},
        {"modifier required and held: the edges pan", 0.0f, 0.5f, true, CameraTuning::PMA_Required, true, -1, 0.0f, 0.0f,
         -1.0f, 0.0f, 1},
        {"the modifier lifts instead", 0.5f, 1.0f, true, CameraTuning::PMA_UpWorld, true, -1, 0.0f, 0.0f, 0.0f, 1.0f, 2},
        {"edges not usable (a band box)", 0.0f, 0.0f, false, 0, false, -1, 0.0f, 0.0f, 0.0f, 0.0f, 0},
        {"outside the window", -0.5f, 0.5f, true, 0, false, -1, 0.0f, 0.0f, 0.0f, 0.0f, 0},
        {"pad and key add up, clamped", 0.5f, 0.5f, true, 0, false, 0, 0.8f, 1.0f, 0.0f, 0.0f, 0},
        {"the back key", 0.5f, 0.5f, true, 0, false, 1, 0.0f, -1.0f, 0.0f, 0.0f, 0},
        {"the right key", 0.5f, 0.5f, true, 0, false, 3, 0.0f, 0.0f, 1.0f, 0.0f, 0},
        {"the down key", 0.5f, 0.5f, true, 0, false, 5, 0.0f, 0.0f, 0.0f, -1.0f, 0},
    };
    for (const Case& c : cases) {
        MuiPanInput in;
        in.x = c.x;
        in.y = c.y;
        in.edgesUsable = c.usable;
        // Both zones get the same width, so the depths in the table can be compared between the
        // side edges and the top and bottom ones.
        in.horizontalZone = in.verticalZone = zone;
        in.modifierAction = c.action;
        in.modifierHeld = c.modifier;
        // A key of -1 stands for no key. The table uses 0 for forward, 1 for back, 3 for right and
        // 5 for down.
        if (c.key >= 0)
            in.keys[c.key] = true;
        in.forward = c.padForward;
        const MuiPan pan = muiPanComponents(in);
        EXPECT_NEAR(pan.forward, c.forward, 1e-4f) << c.what;
        EXPECT_NEAR(pan.sideways, c.sideways, 1e-4f) << c.what;
        EXPECT_NEAR(pan.height, c.height, 1e-4f) << c.what;
        EXPECT_EQ(pan.direction, c.direction) << c.what;
    }
    // The arrow each direction shows.
    EXPECT_EQ(Cursor::TypeFromPanDirection(1 - 1), Cursor::PanLeft);
    // The cursor function counts directions from 0 while muiPanComponents counts from 1, with 0
    // for none. A caller therefore has to subtract 1, and must do so only when there is a
    // direction.
    EXPECT_EQ(Cursor::TypeFromPanDirection(2 - 1), Cursor::PanUp);
    EXPECT_EQ(Cursor::TypeFromPanDirection(3 - 1), Cursor::PanRight);
    EXPECT_EQ(Cursor::TypeFromPanDirection(4 - 1), Cursor::PanDown);
}

// The pad's channels: status, left and right trigger, left and right thumb button, left stick x
// and y, right stick x and y.
TEST(InterfacePanning, ThePadZoomsOrPansByItsRightStickAndOrbitsByItsLeft)
{
    struct Case {
        const char* what;
        float pad[9];
        bool zoom;
        float zoomAmount, forward, sideways, height, orbitX, orbitY;
    };
    // The right stick's y, -0.75, is handed on according to the thumb buttons: to the zoom with
    // the right one up, to forward with it held, to height with both held. Its x, 0.5, counts only
    // as sideways and is ignored while zooming. The left stick turns the view against its own
    // sign, so 0.5 and 1 become -1.0 and -0.8.
    const Case cases[] = {
        {"the right stick zooms", {1, 0, 0, 0, 0, 0, 0, 0.5f, -0.75f}, true, -0.75f, 0, 0, 0, 0, 0},
        {"its thumb button held: it pans", {1, 0, 0, 0, 1, 0, 0, 0.5f, -0.75f}, false, 0, -0.75f, 0.5f, 0, 0, 0},
        {"both thumb buttons: it lifts", {1, 0, 0, 1, 1, 0, 0, 0.5f, -0.75f}, false, 0, 0, 0.5f, -0.75f, 0, 0},
        {"the left stick orbits whatever the buttons", {1, 0, 0, 1, 1, 0.5f, 1, 0, 0}, false, 0, 0, 0, 0, -1.0f,
         -0.8f},
        {"the left thumb alone changes nothing", {1, 0, 0, 1, 0, 0, 0, 0, 0.25f}, true, 0.25f, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const MuiPadCamera out = muiPadCamera(c.pad);
        EXPECT_EQ(out.zoom, c.zoom) << c.what;
        EXPECT_FLOAT_EQ(out.zoomAmount, c.zoomAmount) << c.what;
        EXPECT_FLOAT_EQ(out.forward, c.forward) << c.what;
        EXPECT_FLOAT_EQ(out.sideways, c.sideways) << c.what;
        EXPECT_FLOAT_EQ(out.height, c.height) << c.what;
        EXPECT_FLOAT_EQ(out.orbitX, c.orbitX) << c.what;
        EXPECT_FLOAT_EQ(out.orbitY, c.orbitY) << c.what;
    }
}

TEST(InterfaceDrawing, AMissileIsDrawnOnlyAtFullSightAndAnUnknownLevelIsSkipped)
{
    struct Case {
        int32_t visibility;
        bool own, allied;
        const char* name;
    };
    // Level 2 is the only one that draws. The owner then picks the template, with enemy as the
    // answer when the missile is neither own nor allied. Levels such as 3 and -1 give null instead
    // of falling back to a template.
    const Case cases[] = {
        {0, true, false, nullptr},           {1, false, false, nullptr},
        {2, true, false, "missilefriendly"}, {2, false, true, "missileallied"},
        {2, false, false, "missileenemy"},   {3, false, false, nullptr},
        {-1, true, false, nullptr},
    };
    for (const Case& c : cases) {
        const char* name = muiMissileTemplateName(c.visibility, c.own, c.allied);
        // Null is turned into "none" first, because a std::string must not be built from a null
        // pointer. Strings also make the comparison go by the text and not by the address.
        EXPECT_EQ(name == nullptr ? std::string("none") : std::string(name),
                  c.name == nullptr ? std::string("none") : std::string(c.name))
            << c.visibility;
    }
}

// ---- Order feedback: strength and pulse ------------------------------------------------------------

TEST(OrderFeedback, ALineHoldsForTheFadeValueThenFadesOverTheFadeTime)
{
    struct Case {
        float age;
        unsigned fade;
        float alpha;
    };
    // The strength is 1 up to the hold time and then drops evenly over the 3 seconds of fade time,
    // stopping at 0. With a hold of 10, age 11 gives 1 - 1/3 = 2/3 and age 12.5 gives 1 - 2.5/3 =
    // 1/6. At fade value 0 the hold is still 1 second, so age 2.5 gives 1 - 1.5/3 = 0.5.
    const Case cases[] = {
        {0.0f, 10, 1.0f},   {10.0f, 10, 1.0f},  {11.0f, 10, 2.0f / 3.0f}, {12.5f, 10, 1.0f / 6.0f},
        {13.0f, 10, 0.0f},  {20.0f, 10, 0.0f},  {1.0e6f, 100, 1.0f},      {1.0f, 0, 1.0f},
        {2.5f, 0, 0.5f},    {1.0f, 1, 1.0f},    {2.0f, 1, 2.0f / 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(OrderFeedbackManager::fadeAlpha(c.age, c.fade, 3.0f), c.alpha, 1e-5f)
            << c.age << " s at fade value " << c.fade;
    // The fade value is the hold in seconds except at its ends: 0 still holds for one second, and
    // 100 holds for ten million, about 115 days, which serves as for ever.
    EXPECT_EQ(OrderFeedbackManager::holdTime(0), 1.0f);
    EXPECT_EQ(OrderFeedbackManager::holdTime(37), 37.0f);
    EXPECT_EQ(OrderFeedbackManager::holdTime(100), 10000000.0f);
}

TEST(OrderFeedback, ThePulseRunsAlongTheLineBlendingInBehindAndAhead)
{
    OrderFeedbackValue value;
    value.pulseSize = 0.2f;
    value.pulseHertz = 1.0f;
    // Tail, head and pulse each use one colour channel of their own. A vertex's red and blue
    // therefore read directly as the shares of tail and head, and full green marks the pulse.
    value.tailColour = vector4(1.0f, 0.0f, 0.0f, 1.0f);
    value.headColour = vector4(0.0f, 0.0f, 1.0f, 1.0f);
    value.pulseColour = vector4(0.0f, 1.0f, 0.0f, 1.0f);
    struct Vertex {
        float along;
        // The head colour's share (blue), or -1 for the pulse colour.
        float headShare;
    };
    struct Case {
        const char* what;
        float length, now, pulseSize, alpha;
        std::vector<Vertex> strip;
    };
    // The pulse's front is at the phase times the length: 0.5 s at 1 Hz on a line of 10 is 5. Its
    // body is 0.2 * 10 = 2 long, from 3 to 5, with a ramp of 0.5 behind and 0.25 ahead. Parts
    // beyond the ends are cut: at phase 0 the body shrinks to a point at 0, and at 9.9 the ramp
    // ahead would reach 10.15 and stops at 10, where it shares the last vertex. Outside the pulse
    // the head's share is the distance over the length, 2.5 / 10 = 0.25.
    const Case cases[] = {
        {"half way: tail, ramp in, pulse, ramp out, head", 10.0f, 0.5f, 0.2f, 1.0f,
         {{0.0f, 0.0f}, {2.5f, 0.25f}, {3.0f, -1.0f}, {5.0f, -1.0f}, {5.25f, 0.525f}, {10.0f, 1.0f}}},
        {"at the start: the pulse is a point at the squadron", 10.0f, 2.0f, 0.2f, 1.0f,
         {{0.0f, -1.0f}, {0.0f, -1.0f}, {0.25f, 0.025f}, {10.0f, 1.0f}}},
        {"near the end: the ramp out stops at the target", 10.0f, 0.99f, 0.2f, 1.0f,
         {{0.0f, 0.0f}, {7.4f, 0.74f}, {7.9f, -1.0f}, {9.9f, -1.0f}, {10.0f, 1.0f}}},
        {"no pulse size: one point of pulse", 10.0f, 0.5f, 0.0f, 0.5f,
         {{0.0f, 0.0f}, {5.0f, 0.5f}, {5.0f, -1.0f}, {5.0f, -1.0f}, {5.0f, 0.5f}, {10.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        // The rest of the value stays the same for all the cases; only the pulse size is changed
        // from one to the next.
        value.pulseSize = c.pulseSize;
        std::vector<OrderFeedbackManager::StripVertex> strip;
        OrderFeedbackManager::pulseStrip(c.length, c.now, value, c.alpha, strip);
        ASSERT_EQ(strip.size(), c.strip.size()) << c.what;
        for (size_t k = 0; k < strip.size(); ++k) {
            EXPECT_NEAR(strip[k].along, c.strip[k].along, 1e-4f) << c.what << " vertex " << k;
            if (c.strip[k].headShare < 0.0f) {
                EXPECT_EQ(strip[k].colour.y, 1.0f) << c.what << " vertex " << k << " is the pulse";
            } else {
                EXPECT_NEAR(strip[k].colour.z, c.strip[k].headShare, 1e-4f) << c.what << " vertex " << k;
                EXPECT_NEAR(strip[k].colour.x, 1.0f - c.strip[k].headShare, 1e-4f) << c.what << " vertex " << k;
            }
            EXPECT_NEAR(strip[k].colour.w, c.alpha, 1e-6f) << c.what << " vertex " << k << ": alpha times alpha";
        }
    }
}

// ---- Order feedback over a world -------------------------------------------------------------------

class FeedbackWorld : public ::testing::Test, private SimKit::WithView {
protected:
    FeedbackWorld()
    {
        CameraInfo view = CameraKit::RecordLookingAtOrigin(0.0f, 3000.0f);
        view.farClip = 100000.0f;
        CameraKit::UseAsFixedView(view);
        SquadronKit::AbleType("FEEDBACK_SHIP");
        // A kind with no table of its own takes the Default one, as the tests check with Move.
        // Attack has its own table so that there is one kind whose lines are switched off.
        QvTest::WriteFile(m_folder / "OrderFeedback.lua", R"(
            fadeTime = 3
            pingLifetime = 0.4
            Default = { headColour = { 0, 0, 1, 1 }, tailColour = { 1, 0, 0, 1 }, pulseColour = { 0, 1, 0, 1 },
                        pulseSize = 0.1, pulseHertz = 0.5 }
            Attack = { showFeedback = 0 }
        )");
        m_previousPath = OrderFeedbackManager::s_tuningPath;
        OrderFeedbackManager::s_tuningPath = "feedback:OrderFeedback.lua";
        // The tuning file is read when the manager starts, so the path is set first and a manager
        // from an earlier test is ended. The pointer is fetched only after Initialize.
        OrderFeedbackManager::Finalize();
        OrderFeedbackManager::Initialize();
        feedback = OrderFeedbackManager::i();
        // The tests look at the recorded lines in drawnLines rather than at pixels.
        feedback->recordLines = true;
        ui.reset();
        // The overlay is shared and its switches can keep lines on, so they are saved and cleared.
        // At 0 a line can come only from a recently registered order.
        m_switches = TacticalOverlay::i()->getCurrentSwitches();
        TacticalOverlay::i()->setCurrentSwitches(0);
    }
    ~FeedbackWorld() override
    {
        OrderFeedbackManager::Finalize();
        OrderFeedbackManager::s_tuningPath = m_previousPath;
        TacticalOverlay::i()->setCurrentSwitches(m_switches);
        ui.reset();
        Camera::m_primaryCam = CameraInfo();
        Camera::m_subviewInfos[0] = CameraInfo();
    }
    Squadron* Spawn(const vector3& at)
    {
        Squadron* squadron = SquadronKit::Spawn("FEEDBACK_SHIP", 0, at);
        // The feedback works with the visible position, which comes from the interpolated
        // transform. These tests run no simulation step that would bring it up to date, so it is
        // set to the spawn point by hand.
        squadron->getLeadShip()->getInterpolData().resetTransform(at, matrix3::ident);
        return squadron;
    }
    // An order sent and not yet run: what the feedback shows of the squadron.
    static void Ordered(Squadron* squadron, uint32_t kind, const vector3& to)
    {
        // The list is emptied first so that the squadron has exactly one queued order. A second
        // call therefore replaces the order shown instead of adding a further one.
        squadron->m_orderFeedback.clear();
        squadron->m_orderFeedback.push_back(OrderFeedbackInfo(kind, squadron, to));
    }
    void Register(std::initializer_list<Squadron*> squadrons)
    {
        Selection ships(1u << SF_Unwatched);
        for (Squadron* squadron : squadrons)
            ships.push_back(squadron->getLeadShip());
        OrderFeedbackManager::registerRecentlyOrderedShips(ships);
    }
    // Returns null when the last render drew no line for the squadron. The result points into a
    // list that the next render replaces, so look the line up again after each render.
    const OrderFeedbackManager::DrawnLine* LineOf(const Squadron* squadron) const
    {
        for (const auto& line : feedback->drawnLines)
            if (line.squadron == squadron->m_id)
                return &line;
        return nullptr;
    }

    QvTest::TempDir m_folder;
    QvTest::AliasFolder m_alias{"feedback", m_folder.Path()};
    SimKit::World world{2};
    MainUIImpl& ui = *MainUIImpl::i();
    OrderFeedbackManager* feedback = nullptr;
    const char* m_previousPath = nullptr;
    uint32_t m_switches = 0;
};

TEST_F(FeedbackWorld, TheFileSetsTheKindsAndAMissingFileLeavesEveryKindShownWithoutColour)
{
    EXPECT_EQ(feedback->fadeTime(), 3.0f);
    EXPECT_FALSE(OrderFeedbackManager::orderFeedbackValueGet(COMMAND_Attack).showFeedback);
    const OrderFeedbackValue& move = OrderFeedbackManager::orderFeedbackValueGet(COMMAND_Move);
    EXPECT_TRUE(move.showFeedback);
    EXPECT_EQ(move.headColour, vector4(0.0f, 0.0f, 1.0f, 1.0f)) << "the default table's";
    EXPECT_EQ(move.pulseHertz, 0.5f);
    OrderFeedbackManager::Finalize();
    // The new path has to be in place before Initialize, and the old manager ended before that, or
    // the values already read from the fixture's file would stay.
    OrderFeedbackManager::s_tuningPath = "feedback:Missing.lua";
    OrderFeedbackManager::Initialize();
    for (uint32_t kind = 0; kind < OrderFeedbackManager::kCommandKinds; ++kind) {
        const OrderFeedbackValue& value = OrderFeedbackManager::orderFeedbackValueGet(kind);
        EXPECT_TRUE(value.showFeedback) << kind;
        EXPECT_EQ(value.headColour, vector4(0.0f, 0.0f, 0.0f, 0.0f)) << kind;
        EXPECT_EQ(value.pulseSize, 0.0f) << kind;
    }
    // Asked through i() because the fixture's pointer was taken before the manager was ended.
    // These built-in values happen to equal the ones in the fixture's file, 0.4 and 3.
    EXPECT_EQ(OrderFeedbackManager::i()->pingLifetime(), 0.4f);
    EXPECT_EQ(OrderFeedbackManager::i()->fadeTime(), 3.0f);
}

TEST_F(FeedbackWorld, ALineGrowsHoldsFadesAndItsEntryGoesUnlessOrdersAreQueued)
{
    Squadron* squadron = Spawn(vector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(squadron->m_formation, nullptr) << "the kit's squadrons fly a formation";
    Ordered(squadron, COMMAND_Move, vector3(2000.0f, 0.0f, 0.0f));
    // The time is taken just before the registration, and every render is given its time outright.
    // The ages in the table are thus offsets from t0, and the test does not wait.
    const float t0 = taskTotalTimeElapsed();
    Register({squadron});
    ASSERT_EQ(feedback->recent().size(), 1u);
    feedback->setFadeValue(10);
    struct Step {
        float at;
        bool drawn;
        float alpha;
        bool circle;
        float grown;
    };
    // Growth is the age over the ping lifetime of 0.4: 0.1 gives 0.25, 0.2 gives 0.5, and 0.5 is
    // held at 1, where the circle appears. The strength holds for 10 seconds and fades over 3, so
    // 11 gives 2/3. At 13 the line is still recorded although its strength is 0, because its entry
    // is still there.
    const Step steps[] = {
        {0.1f, true, 1.0f, false, 0.25f}, {0.2f, true, 1.0f, false, 0.5f}, {0.5f, true, 1.0f, true, 1.0f},
        {10.0f, true, 1.0f, true, 1.0f},  {11.0f, true, 2.0f / 3.0f, true, 1.0f}, {13.0f, true, 0.0f, true, 1.0f},
    };
    float full = 0.0f;
    for (const Step& s : steps) {
        feedback->render(t0 + s.at);
        const OrderFeedbackManager::DrawnLine* line = LineOf(squadron);
        ASSERT_EQ(line != nullptr, s.drawn) << s.at;
        EXPECT_NEAR(line->alpha, s.alpha, 1e-4f) << s.at;
        EXPECT_EQ(line->circle, s.circle) << s.at << ": the circle only once the line reached the target";
        const float length = (line->to - line->from).length();
        if (s.grown == 1.0f)
            full = length;
        else
            EXPECT_GT(length, 0.0f) << s.at;
        EXPECT_NEAR(line->ping, s.grown, 1e-4f) << s.at;
    }
    // The order goes 2000 units away, but the line ends at the target's circle and is shorter than
    // that, so the check asks only for more than half.
    EXPECT_GT(full, 1000.0f) << "from the squadron to the target's circle";
    EXPECT_EQ(feedback->recent().size(), 1u) << "orders still queued keep the entry";
    // An entry needs two things before it goes: its hold and fade are over, and none of its
    // squadrons has orders queued. The age of 13 had met only the first.
    squadron->m_orderFeedback.clear();
    feedback->render(t0 + 13.01f);
    EXPECT_TRUE(feedback->recent().empty()) << "past hold and fade with nothing queued: gone";
}

TEST_F(FeedbackWorld, TheFadeValueChoosesHoldForeverOrNoRecentLinesAndTheSwitchesKeepLinesOn)
{
    Squadron* squadron = Spawn(vector3(0.0f, 0.0f, 0.0f));
    Ordered(squadron, COMMAND_Move, vector3(2000.0f, 0.0f, 0.0f));
    const float t0 = taskTotalTimeElapsed();
    Register({squadron});
    feedback->setFadeValue(100);
    // 5000 seconds is far inside the ten million that fade value 100 holds, so the strength is
    // still exactly 1.
    feedback->render(t0 + 5000.0f);
    ASSERT_NE(LineOf(squadron), nullptr);
    EXPECT_EQ(LineOf(squadron)->alpha, 1.0f) << "100 never fades";
    // Values above 100 are cut to 100, the for ever setting.
    feedback->setFadeValue(250);
    EXPECT_EQ(feedback->getFadeValue(), 100u);
    // An age of 0.5 is within the one second that holdTime(0) gives, so the line is left out
    // because of the value 0 itself and not because it has faded.
    feedback->setFadeValue(0);
    feedback->render(t0 + 0.5f);
    EXPECT_EQ(LineOf(squadron), nullptr) << "0: no line for a recent order";
    TacticalOverlay::i()->setSwitch(TacticalOverlay::TO_FeedbackAlwaysOn, true);
    feedback->render(t0 + 0.6f);
    ASSERT_NE(LineOf(squadron), nullptr) << "always on: every own squadron's current order";
    EXPECT_EQ(LineOf(squadron)->alpha, 1.0f);
    EXPECT_EQ(LineOf(squadron)->ping, 1.0f);
    // This replaces the whole set of switches, so always-on goes off in the same call that turns
    // the selection switch on.
    TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_FeedbackSelection);
    feedback->render(t0 + 0.7f);
    EXPECT_EQ(LineOf(squadron), nullptr) << "selected only, and it is not";
    ui.m_selector.addToSelected(squadron->getLeadShip(), true);
    feedback->render(t0 + 0.8f);
    EXPECT_NE(LineOf(squadron), nullptr) << "selected";
    feedback->setFadeValue(10);
    // With fade value 10, an age of 12.5 would leave a strength of 1/6. The selection is what
    // keeps it at 1.
    feedback->render(t0 + 12.5f);
    ASSERT_NE(LineOf(squadron), nullptr);
    EXPECT_EQ(LineOf(squadron)->alpha, 1.0f) << "a selected squadron's recent line does not fade";
}

TEST_F(FeedbackWorld, ANewOrderTakesTheSquadronOutOfItsOlderEntryAndEachIsDrawnOnce)
{
    Squadron* a = Spawn(vector3(0.0f, 0.0f, 0.0f));
    Squadron* b = Spawn(vector3(0.0f, 0.0f, 500.0f));
    Ordered(a, COMMAND_Move, vector3(2000.0f, 0.0f, 0.0f));
    Ordered(b, COMMAND_Move, vector3(2000.0f, 0.0f, 500.0f));
    const float t0 = taskTotalTimeElapsed();
    // The first call makes an entry holding a and b. The second takes a out of it and adds an
    // entry for a alone, which leaves b in the older entry and the newest order at the back.
    Register({a, b});
    Register({a});
    ASSERT_EQ(feedback->recent().size(), 2u);
    EXPECT_EQ(feedback->recent()[0].squadrons, std::vector<uint32_t>{b->m_id});
    EXPECT_EQ(feedback->recent()[1].squadrons, std::vector<uint32_t>{a->m_id});
    // This leaves the oldest entry without squadrons. It is removed at the next render rather than
    // here, so the list goes from three entries to two there.
    Register({b});
    feedback->render(t0 + 1.0f);
    EXPECT_EQ(feedback->recent().size(), 2u) << "the emptied entry went at the render";
    EXPECT_EQ(feedback->displayedSquadrons.size(), 2u);
    // Both squadrons now qualify twice, as recent orders and through the always-on switch. Drawing
    // them twice would put two blended lines on top of each other.
    TacticalOverlay::i()->setSwitch(TacticalOverlay::TO_FeedbackAlwaysOn, true);
    feedback->render(t0 + 1.1f);
    EXPECT_EQ(feedback->displayedSquadrons.size(), 2u) << "listed and kept on: drawn once";
}

TEST_F(FeedbackWorld, AMoveToItsOwnPositionAndAHiddenKindShowNothing)
{
    Squadron* squadron = Spawn(vector3(100.0f, 0.0f, 0.0f));
    const float t0 = taskTotalTimeElapsed();
    Ordered(squadron, COMMAND_Move, squadron->getPositionVis());
    Register({squadron});
    feedback->render(t0 + 1.0f);
    EXPECT_TRUE(feedback->displayedSquadrons.empty());
    EXPECT_TRUE(feedback->drawnLines.empty());
    // No new registration is needed. The entry remembers the squadron and not the order, and each
    // render reads what the squadron shows at that moment.
    Ordered(squadron, COMMAND_Attack, vector3(3000.0f, 0.0f, 0.0f));
    feedback->render(t0 + 1.1f);
    EXPECT_TRUE(feedback->drawnLines.empty()) << "the file hides the attack lines";
    Ordered(squadron, COMMAND_Move, vector3(3000.0f, 0.0f, 0.0f));
    feedback->render(t0 + 1.2f);
    EXPECT_EQ(feedback->drawnLines.size(), 1u);
}

// A latched ship (docked on a hull, harvesting) goes where its holder goes: it shows a line only
// while an order of its own is still on its way.
TEST_F(FeedbackWorld, ALatchedShipShowsALineOnlyWhileAnOrderIsOnItsWay)
{
    Squadron* holder = Spawn(vector3(0.0f, 0.0f, 800.0f));
    Squadron* squadron = Spawn(vector3(0.0f, 0.0f, 0.0f));
    squadron->getLeadShip()->setLatched(holder->getLeadShip()->getEntID());
    ASSERT_TRUE(squadron->getLeadShip()->isLatched());
    const float t0 = taskTotalTimeElapsed();
    Ordered(squadron, COMMAND_Move, vector3(2000.0f, 0.0f, 0.0f));
    Register({squadron});
    feedback->render(t0 + 1.0f);
    EXPECT_NE(LineOf(squadron), nullptr) << "an order on its way";
    // The order runs: what it shows now comes from the running command.
    squadron->orderMoveCommand(vector3(2000.0f, 0.0f, 0.0f), 0, false, Command::CO_Order);
    squadron->m_orderFeedback.clear();
    OrderFeedbackInfo running;
    squadron->GetUIFeedback(running);
    // This makes sure there still is a move to show. Without it the null line below could come
    // from having no order at all and not from the latch.
    ASSERT_EQ(running.kind, static_cast<uint32_t>(COMMAND_Move));
    feedback->render(t0 + 1.1f);
    EXPECT_EQ(LineOf(squadron), nullptr) << "latched with nothing queued";
    squadron->getLeadShip()->unSetLatched();
    feedback->render(t0 + 1.2f);
    EXPECT_NE(LineOf(squadron), nullptr) << "free again";
}

// The 2D pass draws the mission's event pointers; one whose object has gone is dropped there.
TEST_F(FeedbackWorld, TheTwoDimensionalPassDrawsTheEventPointersAndDropsThoseOfGoneObjects)
{
    WindowOf window(1920, 1080);
    // The world may come without a pointer manager, and one that is already there must be kept.
    if (universe->getEventPointerManager() == nullptr)
        universe->AllocateEventPointerManager();
    EventPointerManager* pointers = universe->getEventPointerManager();
    ASSERT_NE(pointers, nullptr);
    Squadron* marked = Spawn(vector3(0.0f, 0.0f, 0.0f));
    const uint32_t kept = pointers->AddEvent(marked->getLeadShip()->getEntID(), vector4(1, 1, 1, 1), 0.0f);
    // This id belongs to no object in the world, which stands for an object that has gone.
    // AddEvent takes it all the same; the check is made while drawing.
    const uint32_t gone = pointers->AddEvent(EntID(0x7FFFFF00u), vector4(1, 0, 0, 1), 0.0f);
    muiDrawMainScreen2D(&ui);
    EXPECT_EQ(pointers->pointers().count(kept), 1u);
    EXPECT_EQ(pointers->pointers().count(gone), 0u) << "dropped when drawn";
    pointers->RemoveEvent(kept);
}

// ---- Dots ------------------------------------------------------------------------------------------

TEST(Dots, TheScaleFollowsTheWindowAndTheLastPointOfAFullBatchFlushesTheOthers)
{
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the window's width over 1600: 1920 gives 1.2 and 1280 gives 0.8. The 1280x1024
    // case shows that the height plays no part, since that window is taller than the 1600x900 one
    // and still gets the smaller scale.
    for (const Case& c : {Case{1920, 1080, 1.2f}, Case{1280, 1024, 0.8f}, Case{1600, 900, 1.0f}})
        EXPECT_FLOAT_EQ(DotManager::resolutionScaleFor(c.width, c.height), c.scale) << c.width << "x" << c.height;
    WindowOf window(1920, 1080);
    DotManager* dots = DotManager::i();
    // The dot manager is shared, so points left by others are flushed first, and flushes are
    // counted from the number reached by then.
    dots->flushPointBatch();
    dots->setDotScaleMultiplier(2.0f);
    const uint32_t flushes = dots->m_flushes;
    // One point short of the limit, which must not flush yet.
    for (uint32_t k = 0; k < DotManager::kMaxPoints - 1; ++k)
        dots->batchPoint(vector4(static_cast<float>(k), 0.0f, 0.0f, 7.0f), vector4(0.5f, 0.5f, 0.5f, 0.25f), 3.0f);
    EXPECT_EQ(dots->m_count, DotManager::kMaxPoints - 1);
    EXPECT_EQ(dots->m_flushes, flushes);
    // The size is fixed when the point is batched: 3 * 1.2 * 2 = 7.2. The multiplier therefore has
    // to be set before the points are added, and the 7 in the position's fourth component has no
    // part in it.
    EXPECT_FLOAT_EQ(dots->points()[0].size, 3.0f * 1.2f * 2.0f) << "size times resolution scale times multiplier";
    EXPECT_EQ(dots->points()[0].a, 0.25f);
    // The flush comes before the new point is stored, so that point becomes the first of the next
    // batch, at index 0 with a count of 1.
    dots->batchPoint(vector4(9.0f, 9.0f, 9.0f, 1.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(dots->m_flushes, flushes + 1) << "the 2048th point flushed the 2047 before it";
    EXPECT_EQ(dots->m_count, 1u);
    EXPECT_EQ(dots->points()[0].x, 9.0f);
    dots->flushPointBatch();
    EXPECT_EQ(dots->m_count, 0u);
    dots->setDotScaleMultiplier(1.0f);
}

// ---- The tactical overlay --------------------------------------------------------------------------

class OverlaySettings : public ::testing::Test {
protected:
    // The settings are read when the overlay is first asked for after a release. The path is
    // therefore changed before the release here, and the destructor releases before it puts the
    // path back.
    OverlaySettings()
    {
        m_previous = TacticalOverlay::s_settingsPath;
        TacticalOverlay::s_settingsPath = "overlay:Settings.lua";
        TacticalOverlay::release();
    }
    ~OverlaySettings() override
    {
        TacticalOverlay::release();
        TacticalOverlay::s_settingsPath = m_previous;
        // Removed here as well as in the test, because a failed ASSERT leaves the test before its
        // own removal.
        CmdLine::Remove("NoATITOSetting");
    }
    // Writes the file and makes a new overlay from it. The release ends the one before, so
    // pointers from an earlier Read must not be used afterwards.
    TacticalOverlay* Read(const std::string& text)
    {
        QvTest::WriteFile(m_folder / "Settings.lua", text);
        TacticalOverlay::release();
        return TacticalOverlay::i();
    }
    QvTest::TempDir m_folder;
    QvTest::AliasFolder m_alias{"overlay", m_folder.Path()};
    const char* m_previous = nullptr;
};

TEST_F(OverlaySettings, StagesCycleInFileOrderAndTheOptionAddsAStageWithoutAnyOverlay)
{
    // Setting names match whatever their case, and the settings of one stage are joined into one
    // mask. There is no stage2, yet stage3 is still read and becomes the third stage, with index
    // 2.
    TacticalOverlay* overlay = Read(R"(
        stage0 = { { setting = "friendly" }, { setting = "ENEMY" } }
        stage1 = { { setting = "feedbackalwayson" } }
        stage3 = { { setting = "RallyPointsAll" }, { setting = "noATIAtAll" } }
    )");
    ASSERT_EQ(overlay->stages().size(), 3u);
    const uint32_t expected[] = {TacticalOverlay::TO_Friendly | TacticalOverlay::TO_Enemy,
                                 TacticalOverlay::TO_FeedbackAlwaysOn,
                                 TacticalOverlay::TO_RallyPointsAll | TacticalOverlay::TO_NoATIAtAll};
    EXPECT_EQ(overlay->getCurrentSwitches(), expected[0]);
    // Four steps over three stages go 1, 2, 0, 1, so the loop covers the wrap to the first stage
    // and one step beyond it.
    for (uint32_t step = 1; step <= 4; ++step) {
        overlay->incrementSetting();
        EXPECT_EQ(overlay->getCurrentSwitches(), expected[step % 3]) << step;
        EXPECT_EQ(overlay->currentStage(), step % 3) << step;
    }
    CmdLine::Add("NoATITOSetting", "");
    // With an empty file the option supplies the only stage, so moving on leads back to the same
    // one.
    overlay = Read("");
    ASSERT_EQ(overlay->stages().size(), 1u);
    EXPECT_EQ(overlay->getCurrentSwitches(), TacticalOverlay::TO_NoATIAtAll);
    overlay->incrementSetting();
    EXPECT_EQ(overlay->getCurrentSwitches(), TacticalOverlay::TO_NoATIAtAll);
    // The option has to go before the next read, or its stage would be there even though the file
    // fails.
    CmdLine::Remove("NoATITOSetting");
    overlay = Read("this is not lua {");
    EXPECT_TRUE(overlay->stages().empty()) << "a file that fails: no stages";
    EXPECT_EQ(overlay->getCurrentSwitches(), 0u);
    // Moving on with no stages must leave the switches at 0, so the wrap must not divide by the
    // number of stages when that is 0.
    overlay->incrementSetting();
    EXPECT_EQ(overlay->getCurrentSwitches(), 0u);
}

TEST_F(OverlaySettings, AnUnknownSettingIsReportedAndCountsAsFriendly)
{
    QvTest::FatalReportsExpected expected;
    Reports reports;
    TacticalOverlay* overlay = Read(R"(stage0 = { { setting = "sparkles" }, { setting = "resources" } })");
    ASSERT_EQ(overlay->stages().size(), 1u);
    // The unknown name does not end the stage: it counts as friendly, and the resources setting
    // after it is still added.
    EXPECT_EQ(overlay->getCurrentSwitches(), TacticalOverlay::TO_Friendly | TacticalOverlay::TO_Resources);
    const std::vector<std::string> texts = reports.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("could not resolve sparkles into a TO setting"), std::string::npos) << texts[0];
}

TEST_F(OverlaySettings, IconsLoadOnceByLowerCaseNameAndAFailedFileGivesNone)
{
    // The overlay reads "data:UI\TacticalIcons\<name>.ti": the test's folder in front of the data.
    QvTest::MakeFolders(m_folder.Path() + "/UI/TacticalIcons");
    QvTest::WriteFile(m_folder / "UI/TacticalIcons/frigate.ti", R"(
        name = "Frigate"
        displayName = "A frigate"
        mesh = { LODs = { 0, "nothing" } }
        mouseOverMesh = { LODs = { 0, "nothing" } }
    )");
    // The file is called alias but the icon inside calls itself elsewhere, which lets the test
    // tell the two names apart.
    QvTest::WriteFile(m_folder / "UI/TacticalIcons/alias.ti", R"(name = "elsewhere" displayName = "Elsewhere")");
    QvTest::AliasFolder data{"data", m_folder.Path()};
    TacticalOverlay* overlay = Read("");
    TacticalIcon* icon = overlay->getTacticalIcon("FRIGATE");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->displayName, "A frigate");
    EXPECT_NE(icon->mesh, nullptr);
    EXPECT_NE(icon->mouseOverMesh, nullptr);
    // The file is now broken, so a second read would fail. Getting the same pointer back, for yet
    // another spelling of the name, shows that the stored icon was used.
    QvTest::WriteFile(m_folder / "UI/TacticalIcons/frigate.ti", "this is not lua {");
    EXPECT_EQ(overlay->getTacticalIcon("Frigate"), icon) << "read once";
    QvTest::FatalReportsExpected expected;
    Reports reports;
    EXPECT_EQ(overlay->getTacticalIcon("Alias"), nullptr) << "the file names another icon";
    // There is no elsewhere.ti in the folder. The icon is found because the failed lookup of Alias
    // had already stored it under the name in its file, so the order of these two lines matters.
    EXPECT_NE(overlay->getTacticalIcon("elsewhere"), nullptr) << "stored under its own name";
    EXPECT_EQ(overlay->getTacticalIcon("Nowhere"), nullptr);
    const std::vector<std::string> texts = reports.texts();
    // Only the last report is examined, since the earlier lookup of Alias may have made one too.
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("Could not load tactical icon file Nowhere"), std::string::npos) << texts.back();
}

// The marker's drawer gets the position, the unit scale and the current switches.
std::vector<std::pair<vector3, uint32_t>>* s_markers = nullptr;
// The drawer is a plain function, so it stores its calls through s_markers, which must point at a
// vector before the drawer is installed.
void RecordMarker(const vector3& position, const vector3& scale, uint32_t flags)
{
    EXPECT_EQ(scale, vector3(1.0f, 1.0f, 1.0f));
    s_markers->push_back({position, flags});
}

TEST(TacticalOverlayMarker, TheRallyPointMarkerDrawsThroughTheTemplatesDrawerWithTheSwitches)
{
    std::vector<std::pair<vector3, uint32_t>> markers;
    s_markers = &markers;
    TacticalOverlay* overlay = TacticalOverlay::i();
    const uint32_t switches = overlay->getCurrentSwitches();
    overlay->setCurrentSwitches(TacticalOverlay::TO_RallyPointsAll | TacticalOverlay::TO_Friendly);
    // With no drawer set the call has to do nothing, where calling through the null pointer would
    // crash.
    TacticalOverlay::displayRallyPoint(vector3(1.0f, 2.0f, 3.0f), vector3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(markers.empty()) << "no drawer: no template";
    TacticalOverlay::s_rallyPointDrawer = RecordMarker;
    TacticalOverlay::displayRallyPoint(vector3(1.0f, 2.0f, 3.0f), vector3(1.0f, 1.0f, 1.0f));
    // Taken out before the ASSERT, which may leave the test early. Otherwise a later marker would
    // be written to a vector that no longer exists.
    TacticalOverlay::s_rallyPointDrawer = nullptr;
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].first, vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(markers[0].second, TacticalOverlay::TO_RallyPointsAll | TacticalOverlay::TO_Friendly);
    overlay->setCurrentSwitches(switches);
    s_markers = nullptr;
}

}  // namespace
