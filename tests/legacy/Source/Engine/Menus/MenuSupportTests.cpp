// The legacy menu factory and the menus' drawing without a device: screens made by type name
// (exact names, plain screens for classes this program lacks, screens without a file), the lines,
// circles and target lines through the recording renderer table (their coordinates, capabilities,
// blend factors and what is put back), one whole frame drawn at once, and the yes/no question and
// pause banner through the real screen manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/BuildQueueMenu.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"

namespace MenuSupportTests {

using UI::NewUIScreen;
using UI::NewUIScreenManager;

// One primitive as the renderer table received it: type, vertex count, format and the vertices'
// positions (x, y, z) and colours.
struct Primitive {
    // Kept as a plain number, so tests compare it with the raw values the renderer table receives,
    // such as 513 for a line and 515 for a circle.
    unsigned type;
    int count;
    unsigned format;
    // Runs parallel to the colours: entry i of both belongs to vertex i, and each has as many
    // entries as the vertex count.
    std::vector<vector3> positions;
    std::vector<vector4> colours;
};

// The table's entries are plain functions without a context argument, so what they record has to
// live in a static. It survives from test to test and is emptied in SetUp, and again by tests that
// draw in a loop.
std::vector<Primitive>& Primitives()
{
    static std::vector<Primitive> primitives;
    return primitives;
}

// Holds one inner list per ensureCaps call, in call order.
std::vector<std::vector<uint32_t>>& CapLists()
{
    static std::vector<std::vector<uint32_t>> lists;
    return lists;
}

// Stands in for the table's own renderPrimitive. It copies the vertices, because the caller's
// array need not outlive the call, and also adds an entry to the common call list, so that Slots()
// shows the primitive in its place among the state calls.
void KeepPrimitive(PrimitiveType type, int count, FatVertex const* vertices, unsigned int format)
{
    Primitive p{static_cast<unsigned>(type), count, format, {}, {}};
    for (int i = 0; i < count; ++i) {
        // A vertex is a flat array of floats. The two constants are offsets into it, with three
        // floats read for the position and four for the colour.
        const float* v = vertices[i].values;
        p.positions.push_back(vector3(v[kFatPosition], v[kFatPosition + 1], v[kFatPosition + 2]));
        p.colours.push_back(vector4(v[kFatColour], v[kFatColour + 1], v[kFatColour + 2], v[kFatColour + 3]));
    }
    Primitives().push_back(p);
    RglKit::Calls().push_back(RglKit::Call{"renderPrimitive", {double(type), double(count), double(format)}});
}

// Copies a capability list up to its end marker, which is not stored. The list has no length, so a
// caller that left out the marker would send this loop past the end. The second argument is not
// filled in.
bool KeepCaps(BooleanCap const* list, CapChanges*)
{
    std::vector<uint32_t> caps;
    for (; *list != kCapListEnd; ++list)
        caps.push_back(*list);
    CapLists().push_back(caps);
    RglKit::Calls().push_back(RglKit::Call{"ensureCaps", {}});
    return true;
}

// The recording table with the primitives' vertices and the capability lists kept; the window
// 1024 x 768 (aspect 4:3).
class LegacyMenuDrawing : public ElementKit::ElementTest {
protected:
    // The two replacements go into the table before it is installed, so every call the drawing
    // code makes is recorded from the start. The window size is global and gives the aspect of
    // 1.3333 that the circle tests reckon with.
    void SetUp() override
    {
        ElementKit::ElementTest::SetUp();
        mTable = RglKit::MakeTable();
        mTable.renderPrimitive = &KeepPrimitive;
        mTable.ensureCaps = &KeepCaps;
        Core::setTable(&mTable);
        g_windowWidth = 1024;
        g_windowHeight = 768;
        RglKit::ResetAnswers();
        Primitives().clear();
        CapLists().clear();
    }
    void TearDown() override
    {
        // The installed table is a member of this fixture. It is taken out first so that no
        // pointer to it remains once the fixture is destroyed.
        Core::setTable(nullptr);
        ElementKit::ElementTest::TearDown();
    }

    // Reduces the recorded calls to their names in call order, which lets a test compare a whole
    // sequence at once.
    static std::vector<std::string> Slots()
    {
        std::vector<std::string> slots;
        for (const RglKit::Call& call : RglKit::Calls())
            slots.push_back(call.slot);
        return slots;
    }

    rndTable mTable{};
};

// The expected values are computed in float by a different route from the code's own, so they are
// compared within 1e-5 and not exactly.
void ExpectNear(const vector3& got, float x, float y, float z)
{
    EXPECT_NEAR(got.x, x, 1e-5f);
    EXPECT_NEAR(got.y, y, 1e-5f);
    EXPECT_NEAR(got.z, z, 1e-5f);
}

TEST_F(LegacyMenuDrawing, ALineBlendsOverTheInterfaceAndPutsTheRenderStateBack)
{
    const vector4 colour(0.25f, 0.5f, 0.75f, 1.0f);
    MenuSupport::DrawLine(vector2(0.1f, 0.2f), vector2(0.3f, 0.4f), 2.0f, colour);
    // The four states are read before any is set, since otherwise there would be nothing to put
    // back. After the primitive they are all set again, and the capabilities come back last.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"ensureCaps", "getVertexColour", "getSrcBlend", "getDestBlend",
                                                 "getLineWidth", "setSrcBlend", "setDestBlend", "setLineWidth",
                                                 "setVertexColour", "renderPrimitive", "setVertexColour",
                                                 "setSrcBlend", "setDestBlend", "setLineWidth", "restoreCaps"}));
    ASSERT_EQ(CapLists().size(), 1u);
    EXPECT_EQ(CapLists()[0], (std::vector<uint32_t>{16, 6}));
    const auto src = RglKit::CallsOf("setSrcBlend");
    const auto dst = RglKit::CallsOf("setDestBlend");
    // Two calls are expected: the first sets the factor for the line, the second puts the old one
    // back. The ASSERT protects the indexing below.
    ASSERT_EQ(src.size(), 2u);
    EXPECT_EQ(src[0], std::vector<double>{772});
    EXPECT_EQ(dst[0], std::vector<double>{773});
    // The recording table answers zero: that is what comes back.
    EXPECT_EQ(src[1], std::vector<double>{0});
    // The width arrives as given, 2.0. DrawLine does not scale it, unlike the interface line in
    // the next test.
    EXPECT_EQ(RglKit::CallsOf("setLineWidth")[0], std::vector<double>{2.0});
    EXPECT_EQ(RglKit::CallsOf("setVertexColour")[0], (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    ASSERT_EQ(Primitives().size(), 1u);
    const Primitive& line = Primitives()[0];
    EXPECT_EQ(line.type, 513u);
    ASSERT_EQ(line.count, 2);
    // The points are already in drawing space and pass through unchanged, with a depth of 1.
    ExpectNear(line.positions[0], 0.1f, 0.2f, 1.0f);
    ExpectNear(line.positions[1], 0.3f, 0.4f, 1.0f);
}

TEST_F(LegacyMenuDrawing, InterfaceLinesMapTheirPixelCentresAndWidthOntoTheDrawingSpace)
{
    struct Case {
        vector2 from, to;
        float width;
    };
    // The last case has a point left of and below the 800 x 600 interface and a width of 0. It is
    // still drawn: nothing is clipped or refused.
    const Case cases[] = {
        {vector2(0, 0), vector2(799, 599), 6.0f},
        {vector2(400, 300), vector2(100, 50), 1.0f},
        {vector2(-10, 700), vector2(0, 0), 0.0f},
    };
    for (const Case& c : cases) {
        Primitives().clear();
        RglKit::Calls().clear();
        MenuSupport::DrawUILine(c.from, c.to, c.width, vector4(1, 1, 1, 1));
        ASSERT_EQ(Primitives().size(), 1u);
        const Primitive& line = Primitives()[0];
        // Interface points count from the top left over 800 x 600, while drawing space runs from 0
        // to 1 with y upwards, hence the subtraction. For (400, 300) this gives 400.375 / 800 =
        // 0.50047 and 1 - 300.375 / 600 = 0.499375.
        ExpectNear(line.positions[0], (c.from.x + 0.375f) / 800.0f, 1.0f - (c.from.y + 0.375f) / 600.0f, 1.0f);
        ExpectNear(line.positions[1], (c.to.x + 0.375f) / 800.0f, 1.0f - (c.to.y + 0.375f) / 600.0f, 1.0f);
        ASSERT_EQ(RglKit::CallsOf("setLineWidth").size(), 2u);
        // The width is divided by the interface height, so 6 becomes 0.01. Entry 0 is the width
        // set for the line, entry 1 the old one put back.
        EXPECT_NEAR(RglKit::CallsOf("setLineWidth")[0][0], c.width / 600.0f, 1e-7);
    }
}

TEST_F(LegacyMenuDrawing, ACircleIsOneLoopOfFiftyColouredVerticesRoundOnTheWindow)
{
    const vector4 colour(1.0f, 0.0f, 0.5f, 0.5f);
    MenuSupport::DrawCircle(vector2(0.5f, 0.4f), 0.1f, colour);
    ASSERT_EQ(Primitives().size(), 1u);
    const Primitive& loop = Primitives()[0];
    EXPECT_EQ(loop.type, 515u);
    ASSERT_EQ(loop.count, 50);
    EXPECT_EQ(loop.format, kVertexPosition | kVertexColour);
    const float aspect = 1024.0f / 768.0f;
    for (int i = 0; i < 50; ++i) {
        // The step is a fiftieth of a full turn, 2 pi / 50. The vertices run from 0 to 49 steps,
        // so the first point is not repeated and the loop itself closes the ring.
        const float angle = static_cast<float>(i) * 0.12566371f;
        // Only the x offset is divided by the aspect, since the window is wider than high and the
        // ring would otherwise look stretched. The first vertex lies at 0.5 + 0.1 / 1.3333 =
        // 0.575, with y at 0.4.
        ExpectNear(loop.positions[i], 0.5f + std::cos(angle) * 0.1f / aspect, 0.4f + std::sin(angle) * 0.1f, 1.0f);
        EXPECT_EQ(loop.colours[i].w, 0.5f);
    }
    // The blend factors and capabilities, not the line width or the vertex colour.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"ensureCaps", "getSrcBlend", "getDestBlend", "setSrcBlend",
                                                 "setDestBlend", "renderPrimitive", "setSrcBlend", "setDestBlend",
                                                 "restoreCaps"}));
}

TEST_F(LegacyMenuDrawing, ALineToATargetStopsAtItsCircleCappedAtTheLargestRadius)
{
    SelTarg target;
    target.m_x = 0.75f;
    target.m_y = 0.5f;
    struct Case {
        const char* what;
        float screenRadius, maxRadius, expected;
    };
    const Case cases[] = {
        {"the target's own radius", 0.05f, 0.2f, 0.05f},
        {"capped at the largest radius", 0.3f, 0.1f, 0.1f},
    };
    // The start is an interface point, while the target's position is in drawing space. The start
    // is converted here as for interface lines: x = 100.375 / 800 = 0.12547 and y = 1 - 300.375 /
    // 600 = 0.499375.
    const vector2 point(100.0f, 300.0f);
    const float fx = (100.0f + 0.375f) / 800.0f, fy = 1.0f - (300.0f + 0.375f) / 600.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Primitives().clear();
        target.m_screenRadius = c.screenRadius;
        MenuSupport::DrawToTarget(point, target, 3.0f, vector4(1, 1, 1, 1), c.maxRadius, false);
        // The line comes first and the circle around the target second. The indexing below relies
        // on that order.
        ASSERT_EQ(Primitives().size(), 2u);
        // The line ends short of the target by the radius along its direction, with the x part
        // divided by the aspect to meet the ring. For a radius of 0.05 and an almost level line, x
        // ends near 0.75 - 0.05 / 1.3333 = 0.7125.
        const float dx = 0.75f - fx, dy = 0.5f - fy, length = std::sqrt(dx * dx + dy * dy);
        ExpectNear(Primitives()[0].positions[0], fx, fy, 1.0f);
        ExpectNear(Primitives()[0].positions[1], 0.75f - dx / length * c.expected / 1.3333334f,
                   0.5f - dy / length * c.expected, 1.0f);
        EXPECT_EQ(Primitives()[1].count, 50);
        // Vertex 12 lies close to the top of the ring, where the sine is about 0.998. Its height
        // above the centre therefore shows the radius, and y is free of the aspect correction.
        EXPECT_NEAR(Primitives()[1].positions[12].y - 0.5f, c.expected * std::sin(12 * 0.12566371f), 1e-5f);
    }
}

TEST_F(LegacyMenuDrawing, ATargetOffTheScreenGetsALineOutThroughItsEdgeAndNoneFromTheCentre)
{
    SelTarg target;
    // The negative radius is what makes every case here an off-screen target. No circle is drawn
    // then, so the primitive count is the number of lines alone.
    target.m_screenRadius = -1.0f;
    struct Case {
        const char* what;
        float x, y;
        size_t lines;
        float ex, ey;
    };
    // The expected end is the target's offset from the centre (0.5, 0.5), negated and divided by
    // its larger component. For (1.5, 0.75) the offset is (1, 0.25), which gives (-1, -0.25). For
    // (0.5, 2.5) it is (0, 2), which gives (0, -1).
    const Case cases[] = {
        {"beyond the right edge", 1.5f, 0.75f, 1, -1.0f, -0.25f},
        {"above the top", 0.5f, 2.5f, 1, 0.0f, -1.0f},
        // At the centre the direction would divide by zero.
        {"at the centre", 0.5f, 0.5f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Primitives().clear();
        target.m_x = c.x;
        target.m_y = c.y;
        MenuSupport::DrawToTarget(vector2(400, 300), target, 1.0f, vector4(1, 1, 1, 1), 0.5f, false);
        ASSERT_EQ(Primitives().size(), c.lines);
        // The centre case draws nothing, so there is no first primitive to look at.
        if (c.lines == 1) {
            EXPECT_EQ(Primitives()[0].count, 2);
            ExpectNear(Primitives()[0].positions[1], c.ex, c.ey, 1.0f);
        }
    }
}

TEST_F(LegacyMenuDrawing, DrawingAtOnceMakesOneWholeFrameIn2D)
{
    MenuSupport::DrawNow();
    // Only the calls that frame the picture are kept. State calls made in between may change
    // without breaking this test, but the order of these six may not.
    std::vector<std::string> frame;
    for (const std::string& slot : Slots())
        if (slot == "beginFrame" || slot == "clearBuffers" || slot == "clearAllStats" || slot == "endFrame" ||
            slot == "displayFrame" || slot == "multOrthographic2D")
            frame.push_back(slot);
    EXPECT_EQ(frame, (std::vector<std::string>{"multOrthographic2D", "beginFrame", "clearBuffers", "clearAllStats",
                                               "endFrame", "displayFrame"}));
    EXPECT_EQ(RglKit::CallsOf("clearBuffers")[0], std::vector<double>{7});
    // Out of 2D again: a second frame begins 2D anew.
    RglKit::Calls().clear();
    MenuSupport::DrawNow();
    EXPECT_EQ(RglKit::CallsOf("multOrthographic2D").size(), 1u);
}

TEST_F(LegacyMenuDrawing, NothingIsDrawnWithoutARenderer)
{
    // With no table installed, nothing can reach the recorder either. What matters here is that
    // the three calls return without going through a null table.
    Core::setTable(nullptr);
    MenuSupport::DrawNow();
    MenuSupport::DrawUILine(vector2(0, 0), vector2(1, 1), 1, vector4(1, 1, 1, 1));
    MenuSupport::DrawCircle(vector2(0, 0), 1, vector4(1, 1, 1, 1));
    EXPECT_TRUE(RglKit::Calls().empty());
}

// ---- the factory and the screens shown through the manager ----

// The real screen manager with the menu factory installed.
class LegacyMenuScreens : public ManagerKit::ManagerTest {
protected:
    // The factory hook is global. It is saved before Install() replaces it, because afterwards the
    // old one could no longer be read.
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        mSavedFactory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
    }
    void TearDown() override
    {
        // Put back before the base fixture goes down, so that tests without the menu factory do
        // not inherit it.
        UI::g_screenHooks.factory = mSavedFactory;
        ManagerKit::ManagerTest::TearDown();
    }

    // A dialog "YesNoDialog" loaded into the manager, with its message element a label or not.
    UI::UIDialog* YesNoDialog(bool label)
    {
        auto* dialog = new UI::UIDialog("YesNoDialog");
        // The element has the same name either way and only its type differs. With false, a lookup
        // by name succeeds but the cast to a label does not.
        dialog->AddElement(label ? new UI::NewTextLabel(nullptr, "m_lblMessage")
                                 : new UI::InterfaceElement(nullptr, "m_lblMessage"));
        Manager().LoadScreen(dialog);
        Manager().Flush();
        return dialog;
    }

private:
    UI::ScreenFactoryFn mSavedFactory = nullptr;
};

TEST_F(LegacyMenuScreens, TheFactoryMakesItsScreensByExactTypeName)
{
    struct Case {
        const char* type;
        bool made;
        bool dialog;
        const char* report;
    };
    // Type names are case-sensitive, so "mainmenu" is refused, while an empty type gives a plain
    // screen. PatchInfoDialog is made but is no UIDialog in spite of its name. A missing file is
    // reported and does not stop the screen from being made.
    const Case cases[] = {
        {"mainmenu", false, false, "Unknown UIScreen type mainmenu in screen s"},
        {"NoSuchScreen", false, false, "Unknown UIScreen type NoSuchScreen in screen s"},
        {"", true, false, "filename does not exist for screen s"},
        {"UIScreen", true, false, "filename does not exist for screen s"},
        {"UIDialog", true, true, "filename does not exist for screen s"},
        {"GameMenu", true, false, "filename does not exist for screen s"},
        {"LobbyScreen", true, false, "filename does not exist for screen s"},
        {"SMFiltersMenu", true, false, "filename does not exist for screen s"},
        {"TransientScreen", true, false, "the screen class TransientScreen is not part of this build"},
        {"PatchInfoDialog", true, false, "filename does not exist for screen s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ElementKit::Reports().clear();
        NewUIScreen* screen = UI::MenuFactory::CreateMenu("", "s", c.type, true);
        EXPECT_EQ(screen != nullptr, c.made);
        // The cast of a null pointer gives null, so the refused rows pass this check with their
        // dialog flag false.
        EXPECT_EQ(dynamic_cast<UI::UIDialog*>(screen) != nullptr, c.dialog);
        EXPECT_EQ(ElementKit::CountReports(c.report), 1) << ::testing::PrintToString(ElementKit::Reports());
        if (screen != nullptr) {
            EXPECT_EQ(screen->GetName(), "s");
        }
        // The caller owns what CreateMenu returns. For the refused rows this deletes null, which
        // does nothing.
        delete screen;
    }
    const char* const every[] = {
        "UIScreen", "MainMenu", "ObjectivesList", "FinalBuildMenu", "BuildQueueMenu", "NewTaskbar", "NewLaunchMenu",
        "NewResearchMenu", "ResearchInfo", "EventsScreen", "SubtitleScreen", "TutorialScreen", "RightClickMenu",
        "DiplomacyScreen", "GameMenu", "UserProfile", "NewProfile", "SPMissionSelect", "PlayerSetup", "GameSetup",
        "EmblemSelect", "UIDialog", "LobbyScreen", "CreateGameScreen", "LobbyTitleRoom", "ChatScreen", "Statistics",
        "PlayerLaggingScreen", "ErrorMessage", "WaitMessage", "ConnectionType", "SMFiltersMenu", "SpeechRecall",
        "InGameOptions", "FEGameOptions", "GameInfoScreen", "GameFilterScreen", "SaveLoadDialog", "GameOverScreen",
        "BuildInfo", "DirectConnectionScreen", "UnitCapInfoPopup", "PlaybackMenu", "GameTypeInfo", "Pointer",
        "PlayMoviesScreen", "TransientScreen", "PatchScreen", "PatchInfoDialog"};
    // The sensors legend is its own class, so that the sensors view and the filter key find it.
    NewUIScreen* legend = UI::MenuFactory::CreateMenu("", "SMFiltersMenu", "SMFiltersMenu", true);
    EXPECT_NE(dynamic_cast<UI::SMFiltersMenu*>(legend), nullptr);
    delete legend;
    for (const char* type : every) {
        // Here the file name is null, where the table above passed an empty one. Both must be
        // accepted.
        NewUIScreen* screen = UI::MenuFactory::CreateMenu(nullptr, type, type, true);
        EXPECT_NE(screen, nullptr) << type;
        delete screen;
    }
    // The production screens are their own classes: the build queue panel and the launch menu open
    // as themselves from the screen map.
    NewUIScreen* panel = UI::MenuFactory::CreateMenu(nullptr, "BuildQueueMenu", "BuildQueueMenu", true);
    EXPECT_NE(dynamic_cast<UI::BuildQueueMenu*>(panel), nullptr);
    delete panel;
    NewUIScreen* launch = UI::MenuFactory::CreateMenu(nullptr, "NewLaunchMenu", "NewLaunchMenu", true);
    EXPECT_NE(dynamic_cast<UI::NewLaunchMenu*>(launch), nullptr);
    delete launch;
    // The in-game menu is a class of its own, not a plain screen.
    NewUIScreen* menu = UI::MenuFactory::CreateMenu(nullptr, "InGameMenu", "GameMenu", true);
    // The screen is named "InGameMenu" but has the type "GameMenu": the type picks the class and
    // the name does not.
    EXPECT_NE(dynamic_cast<UI::GameMenu*>(menu), nullptr);
    delete menu;
    // The current edition's own screens are none of this program's.
    for (const char* type : {"RightClickRadialMenu", "RulesSelectScreen", "FEChatScreen", "ResourceMenu"})
        EXPECT_EQ(UI::MenuFactory::CreateMenu(nullptr, type, type, true), nullptr) << type;
}

TEST_F(LegacyMenuScreens, TheScreenManagerMakesItsScreensThroughTheFactory)
{
    ElementKit::Reports().clear();
    // The report checked next is the factory's own message, which shows that the manager went
    // through the installed hook and passed on its refusal as null.
    EXPECT_EQ(Manager().LoadScreen("none.lua", "odd", "mainmenu", true), nullptr);
    EXPECT_EQ(ElementKit::CountReports("Unknown UIScreen type mainmenu in screen odd"), 1);
    // No file of that name is written here, yet the manager still returns a dialog. The screen is
    // left with the manager and not deleted.
    NewUIScreen* dialog = Manager().LoadScreen("none.lua", "asking", "UIDialog", true);
    EXPECT_NE(dynamic_cast<UI::UIDialog*>(dialog), nullptr);
}

// The callbacks are lambdas without captures, so their answers go into a static list. A test
// empties it before each question.
std::vector<std::string>& Answers()
{
    static std::vector<std::string> answers;
    return answers;
}

TEST_F(LegacyMenuScreens, TheYesNoQuestionAnswersOnlyItsOwnCaller)
{
    UI::UIDialog* dialog = YesNoDialog(true);
    // An earlier question's callbacks and a script's commands.
    dialog->m_acceptCallbacks.push_back([](UI::InterfaceElement*) { Answers().push_back("earlier yes"); });
    // Commands left over from an earlier question. The new question must clear them, or answering
    // it would run them as well.
    dialog->m_acceptScript = "earlier()";
    dialog->m_cancelScript = "earlier()";
    Answers().clear();
    NewUIScreen* shown = MenuSupport::ShowYesNoDialog(
        L"Quit?", [](UI::InterfaceElement*) { Answers().push_back("yes"); },
        [](UI::InterfaceElement*) { Answers().push_back("no"); });
    // Besides naming the right dialog, this ensures that the message was found, since a dialog
    // without its label gives null.
    ASSERT_EQ(shown, dialog);
    Manager().Flush();
    EXPECT_TRUE(dialog->IsActive());
    auto* label = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
    EXPECT_EQ(label->Text().GetText(), L"Quit?");
    // Marked up, so that a wrapped question is drawn on its lines.
    EXPECT_TRUE(label->Text().fancy);
    EXPECT_TRUE(dialog->m_acceptScript.empty());
    EXPECT_TRUE(dialog->m_cancelScript.empty());
    dialog->Accept();
    // Exactly one answer is expected. Had the new question been added to the old callbacks and not
    // replaced them, "earlier yes" would stand here too.
    EXPECT_EQ(Answers(), std::vector<std::string>{"yes"});
    // Asked again without a no: cancelling answers nothing.
    Answers().clear();
    // Null callbacks are allowed. They also displace those of the question before, so the "no"
    // given there must not be heard when this one is cancelled.
    ASSERT_EQ(MenuSupport::ShowYesNoDialog(L"Again?", nullptr, nullptr), dialog);
    Manager().Flush();
    dialog->Cancel();
    EXPECT_TRUE(Answers().empty());
}

TEST_F(LegacyMenuScreens, NoQuestionIsShownWithoutTheDialogOrItsLabel)
{
    struct Case {
        const char* what;
        bool dialog, label;
    };
    // The first case fails at the label and the second already at the dialog. Both must give null
    // and leave nothing showing.
    const Case cases[] = {
        {"a message element that is no label", true, false},
        {"no dialog, whose file does not load", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.dialog)
            YesNoDialog(c.label);
        EXPECT_EQ(MenuSupport::ShowYesNoDialog(L"?", nullptr, nullptr), nullptr);
        Manager().Flush();
        EXPECT_FALSE(Manager().IsActive("YesNoDialog"));
        // The dialog of the first case is unloaded before the next round. If it stayed, the second
        // case would find it and would no longer test a missing dialog.
        if (NewUIScreen* loaded = Manager().FindScreen("YesNoDialog", false)) {
            Manager().UnloadScreen(loaded);
            Manager().Flush();
        }
    }
}

TEST_F(LegacyMenuScreens, ThePauseBannerShowsOnTopAndGoes)
{
    MenuSupport::ShowPauseScreen(true);  // no banner loaded: nothing
    // Given to the manager and not deleted here. The name is what ShowPauseScreen has to find, as
    // the call before it, made with no such screen loaded, does nothing.
    auto* pause = new NewUIScreen("PauseScreen");
    Manager().LoadScreen(pause);
    Manager().Flush();
    MenuSupport::ShowPauseScreen(true);
    Manager().Flush();
    EXPECT_TRUE(pause->IsActive());
    // Hiding only deactivates the banner. It stays loaded, which is why the pointer can still be
    // asked below and the banner could be shown again.
    MenuSupport::ShowPauseScreen(false);
    Manager().Flush();
    EXPECT_FALSE(pause->IsActive());
}

}  // namespace MenuSupportTests
