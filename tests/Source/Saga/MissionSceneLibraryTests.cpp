// The hyperspace, selection and tactical-overlay libraries and the sound library's current music,
// each through the mission state over a SimKit world: a player's hyperspace switch and a volume's
// permission (points and unknown names logged); named selections of missiles and resources and
// their filters into another selection or in place (a mistyped source losing nothing); overlay
// templates and graphics read from a script-written file, parameters set and refused, a template
// drawn into the frame "LuaATI" that keeps it until cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SelectionManager.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Saga/Graphics/LuaATI.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/Saga.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// The smallest mission that loads, with an empty OnInit. The tests below act through script text
// passed to host.run, so nothing in the mission itself changes the world first.
const char kSceneMission[] = "function OnInit() end\n";

// Each test gets its own view, world, script folder and Lua host, with the mission already loaded.
// Derived fixtures add their objects in their own constructors, which run after this one, so the
// world and the loaded mission are there for them to use.
class MissionScene : public ::testing::Test {
protected:
    MissionScene()
    {
        SagaViewHooks::install();
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. A mission that fails to load is therefore recorded as a failure while the
        // test body still runs.
        EXPECT_TRUE(host->LoadScript(scripts.write("mission.lua", kSceneMission)));
    }
    ~MissionScene() override
    {
        // The body runs before the members are destroyed, so the shutdown still finds the host,
        // the world and the view alive. The hooks go last, mirroring the constructor, where they
        // are installed before the script is loaded.
        Saga::Shutdown();
        SagaViewHooks::uninstall();
    }
    // Returns the value of a Lua expression by assigning it to the global r and reading that back.
    // The global outlives the call, so after a failed run the number returned can be one left by
    // an earlier eval; the recorded failure carries the expression.
    double eval(const std::string& expression)
    {
        EXPECT_TRUE(host.run(("r = " + expression).c_str())) << expression;
        return host.number("r");
    }
    // Null when no selection has that name, which held() below relies on to tell a missing
    // selection from an empty one.
    Selection* selection(const char* name) { return universe->getSelectionManager().getSelection(name); }

    // Declaration order matters: the view and the world are built before the script folder and the
    // host, and are destroyed after them.
    SimKit::WithView view;
    SimKit::World world;
    SagaKit::ScriptFolder scripts;
    SagaKit::Host host;
};

TEST_F(MissionScene, HyperspaceForPlayersAndVolumes)
{
    Volume* sphere = SimKit::file(new Sphere("Zone", vector3(100, 0, 0), 60.0f, true), vector3(100, 0, 0));
    Volume* box = SimKit::file(new AxisAlignBox("Box", 0, 10, 0, 10, 0, 10, true), vector3(0, 0, 0));
    Volume* point = SimKit::file(new QV2_Point("Spot", vector3(300, 0, 0), true), vector3(300, 0, 0));
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(point, nullptr);
    // The point's permission is compared with what it was at the start, not with a fixed value.
    // The call naming 'Spot' must report it as not found and leave it alone, although a volume of
    // that name was filed.
    const bool pointBefore = point->isHyperspaceable();

    // player1 and zone are the state after the row has run, and that state carries over to the
    // next row. Player 7 is refused in the second row, for instance, so player1 is still the false
    // set by the first. Reordering or inserting rows means working out these columns again.
    struct Row {
        const char* call;
        const char* line;  // traced or logged (null: nothing)
        bool player1;      // player 1's switch afterwards
        bool zone;         // the sphere's and the box's permission afterwards
    };
    const Row rows[] = {
        {"Hyperspace_SetStateForPlayer(1, 0)", nullptr, false, true},
        {"Hyperspace_SetStateForPlayer(7, 1)", "Hyperspace_SetStateForPlayer: could not find player (7)", false, true},
        {"Hyperspace_SetStateForPlayer(-1, 1)", "Hyperspace_SetStateForPlayer: could not find player (-1)", false, true},
        {"Hyperspace_SetStateForPlayer(1, 1)", nullptr, true, true},
        {"Hyperspace_SetStateForVolume('Zone', 0) Hyperspace_SetStateForVolume('Box', 0)", nullptr, true, false},
        {"Hyperspace_SetStateForVolume('Spot', 0)", "Hyperspace_SetStateForVolume: could not find volume (Spot)", true, false},
        {"Hyperspace_SetStateForVolume('Nowhere', 1)", "Hyperspace_SetStateForVolume: could not find volume (Nowhere)",
         true, false},
        {"Hyperspace_SetStateForVolume('Zone', 1) Hyperspace_SetStateForVolume('Box', 1)", nullptr, true, true},
    };
    // Only player 1 is set here. The check on player 0 in the loop relies on that player's switch
    // being on from the start.
    universe->getPlayer(1)->m_hyperspacing = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // Made anew for each row, so a line logged by one call cannot satisfy or spoil the check
        // of the next.
        SimKit::Diagnostics diagnostics;
        ASSERT_TRUE(host.run(row.call));
        if (row.line != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.line));
        } else {
            // The streamed part is evaluated only when the expectation fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(diagnostics.lines().empty()) << diagnostics.lines().front();
        }
        EXPECT_EQ(universe->getPlayer(1)->m_hyperspacing, row.player1);
        EXPECT_TRUE(universe->getPlayer(0)->m_hyperspacing) << "only the player named";
        EXPECT_EQ(sphere->isHyperspaceable(), row.zone);
        EXPECT_EQ(box->isHyperspaceable(), row.zone);
        EXPECT_EQ(point->isHyperspaceable(), pointBefore);
    }
}

// Missiles m1 m2 at x = 0 and 500, asteroids a1 a2 at x = 0 and 500, a salvage piece at x = 0.
class MissionSelections : public MissionScene {
protected:
    // Index 0 of both vectors is the object at x = 0 and index 1 the one at x = 500. The filter
    // rows depend on that gap: a radius of 10 around either point takes in one missile or one
    // asteroid, never both.
    MissionSelections()
    {
        for (float x : {0.0f, 500.0f}) {
            missiles.push_back(SimKit::spawnOfType(EntType::Missile, vector3(x, 0, 0)));
            asteroids.push_back(SimKit::spawnOfType(EntType::Asteroid, vector3(x, 0, 0)));
        }
        salvage = SimKit::spawnOfType(EntType::Salvage, vector3(0, 0, 0));
    }
    // The objects of a selection as letters of the fixture's names ("m1 a2"); "(none)" without it.
    std::string held(const char* name)
    {
        const Selection* s = selection(name);
        if (s == nullptr)
            return "(none)";
        std::string out;
        for (Ent* ent : *s) {
            // An object that is none of the fixture's stays "?", so a stray one shows up in the
            // compared text instead of being skipped.
            std::string tag = "?";
            for (size_t i = 0; i < 2; ++i) {
                if (ent == missiles[i])
                    tag = "m" + std::to_string(i + 1);
                if (ent == asteroids[i])
                    tag = "a" + std::to_string(i + 1);
            }
            if (ent == salvage)
                tag = "s";
            // Tags follow the selection's own order, so the expected strings check order as well
            // as content. An existing but empty selection gives "".
            out += (out.empty() ? "" : " ") + tag;
        }
        return out;
    }

    std::vector<Ent*> missiles;
    std::vector<Ent*> asteroids;
    Ent* salvage = nullptr;
};

// The NearPoint rows follow from the positions. Around 0,0,0 with radius 10, m1 passes and m2 at x
// = 500 does not, so including from x into y leaves "m1" and excluding leaves "m2". Filtering y in
// place around 500,0,0 with exclude drops a2 and keeps a1.
TEST_F(MissionSelections, FillsAndFilters)
{
    struct Row {
        const char* call;
        // The number the call returns, checked apart from the contents because the two can differ:
        // with the unknown source 'nosuch' the call answers 0 while y still holds a1 and a2. With
        // the unknown resource type 'Rocks' it answers 2, the untouched contents of x.
        double answer;
        const char* name;  // the selection checked afterwards
        const char* held;
        const char* line;  // traced (null: nothing)
    };
    // Each row starts from x = m1 m2, y = a1 a2 and no z.
    const Row rows[] = {
        {"Selection_Create('x')", 2, "x", "m1 m2", nullptr},
        {"Selection_Create('z')", 0, "z", "", nullptr},
        {"Selection_GetMissiles('z')", 0, "z", "(none)", nullptr},
        {"Selection_GetMissiles('y')", 2, "y", "m1 m2", nullptr},
        {"Selection_GetResources('x', 'asteroid')", 2, "x", "a1 a2", nullptr},
        {"Selection_GetResources('x', 'SALVAGE')", 1, "x", "s", nullptr},
        {"Selection_GetResources('x', 'Nebula')", 0, "x", "", nullptr},
        {"Selection_GetResources('x', 'Rocks')", 2, "x", "m1 m2", nullptr},
        {"Selection_GetResources('z', 'Asteroid')", 0, "z", "(none)", nullptr},
        // Different selections: the target is emptied and receives the source's passing objects.
        {"Selection_FilterInclude('y', 'x', 'NearPoint', '0,0,0', '10')", 1, "y", "m1", nullptr},
        {"Selection_FilterExclude('y', 'x', 'NearPoint', '0,0,0', '10')", 1, "y", "m2", nullptr},
        // The same name: the selection itself is filtered.
        {"Selection_FilterInclude('x', 'x', 'NearPoint', '500,0,0', '10')", 1, "x", "m2", nullptr},
        {"Selection_FilterExclude('y', 'y', 'NearPoint', '500,0,0', '10')", 1, "y", "a1", nullptr},
        {"Selection_FilterInclude('x', 'x', 'NoFilter', '', '')", 0, "x", "", nullptr},
        {"Selection_FilterInclude('z', 'x', 'NearPoint', '0,0,0', '10')", 0, "z", "(none)",
         "Selection_FilterInclude: could not find entgroup (z)"},
        {"Selection_FilterExclude('y', 'nosuch', 'NearPoint', '0,0,0', '10')", 0, "y", "a1 a2",
         "Selection_FilterExclude: could not find entgroup (nosuch)"},
        // As the group filters: the target is emptied before the filter is read.
        {"Selection_FilterInclude('y', 'x', 'Nearish', '0,0,0', '10')", 0, "y", "",
         "Selection_FilterInclude: bad filter type (Nearish)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // Clearing first also removes selections made by earlier rows. The second row creates z,
        // and the third expects "(none)" for it.
        universe->getSelectionManager().clear();
        *universe->getSelectionManager().addSelection("x") = universe->getAwakeEntsOfType(EntType::Missile);
        *universe->getSelectionManager().addSelection("y") = universe->getAwakeEntsOfType(EntType::Asteroid);
        // Declared after the selections are refilled, so only what the row's call traces is
        // counted.
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(eval(row.call), row.answer);
        EXPECT_EQ(held(row.name), row.held);
        if (row.line != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.line));
        } else {
            EXPECT_TRUE(diagnostics.lines().empty()) << diagnostics.lines().front();
        }
    }
}

TEST_F(MissionSelections, VelocityOfEveryObject)
{
    // The selection is made before it is filled, since Selection_GetMissiles does not create a
    // missing one, as the 'z' row of the table above shows.
    ASSERT_TRUE(host.run("Selection_Create('x') Selection_GetMissiles('x') Selection_SetVelocity('x', {1, 2, 3})"));
    for (Ent* missile : missiles) {
        EXPECT_EQ(missile->getVelocity(), vector3(1, 2, 3));
    }
    EXPECT_EQ(asteroids[0]->getVelocity(), vector3::zero);
    // A name without a selection is no script error: the run still succeeds.
    ASSERT_TRUE(host.run("Selection_SetVelocity('nosuch', {9, 9, 9})"));
}

// Card has two items that take their content from parameters: label reads its string from slot 0
// and badge its graphic from slot 1. The odd entries are there to be passed over: notATemplate is
// a number, empty has neither text nor mesh, and flat has a text table without LODs.
const char kOverlayFile[] =
    "SAGA_ATITemplates = {\n"
    "  card = {\n"
    "    label = { placement2D = { visibility = {}, factorWidth = 1, factorHeight = 1 },\n"
    "              text = { LODs = {0, 'font'} }, stringParam = 0 },\n"
    "    badge = { placement2D = { visibility = {}, factorWidth = 1, factorHeight = 1 }, graphicParam = 1 },\n"
    "  },\n"
    "  notATemplate = 7,\n"
    "}\n"
    "SAGA_UIGraphic2D = {\n"
    "  tag = { text = { LODs = {0, 'font'} } },\n"
    "  shape = { mesh = { LODs = {0, 'ui/shape'} } },\n"
    "  empty = { colour = {1, 1, 1, 1} },\n"
    "}\n"
    "SAGA_UIGraphic3D = { marker = { mesh = { LODs = {0, 'ui/marker'} } }, flat = { text = {} } }\n";

// Adds a display of 1000 by 500 and a recording debug renderer, so that what a template draws can
// be counted and read back.
class MissionOverlay : public MissionScene {
protected:
    MissionOverlay()
    {
        HELP_SetGameDims(1000, 500);
        GFX_displaySetViewport(displayRect{0, 0, 1000, 500});
        ATISetVisible(true);
        DebugRender::Register(&debug);
        // The recorder is shared by the whole program, so draws left by an earlier test would
        // otherwise add to the count of two expected below.
        UIGraphicRecorder::clear();
        file = scripts.write("ati.lua", kOverlayFile);
    }
    // This runs before the base destructor, and debug is destroyed in between. Without
    // unregistering here, the renderer would still hold a pointer to a dead object when
    // Saga::Shutdown runs.
    ~MissionOverlay() override { DebugRender::Unregister(&debug); }
    // Counts the 2D texts held in the overlay's frame. A frame that does not exist counts as 0, so
    // callers cannot tell it from an empty one. The const_cast is there because channel() is not
    // const.
    size_t texts() const
    {
        DebugRenderProxyImp::Frame* frame = const_cast<DebugRenderProxyImp&>(debug).channel(luaATI::kFrame);
        return frame != nullptr ? frame->wtexts2D.size() : 0;
    }

    DebugRenderProxyImp debug;
    std::string file;
};

TEST_F(MissionOverlay, TemplatesAndGraphicsFromTheFile)
{
    ASSERT_TRUE(host.run(("ATI_LoadTemplates('" + file + "')").c_str()));
    EXPECT_NE(LuaATILib::findTemplate("card"), nullptr);
    EXPECT_EQ(LuaATILib::findTemplate("notATemplate"), nullptr);
    ASSERT_NE(LuaATILib::findTemplate("card"), nullptr);
    EXPECT_EQ(LuaATILib::findTemplate("card")->items2D.size(), 2u);
    struct Row {
        const char* name;
        bool is3D;
        const char* kind;  // null: not made
    };
    const Row rows[] = {
        {"tag", false, "text2D"}, {"shape", false, "mesh2D"}, {"empty", false, nullptr},
        {"marker", true, "mesh"}, {"flat", true, nullptr},     {"nosuch", false, nullptr},
    };
    for (const Row& row : rows) {
        // Both branches are cast to the common base, because the conditional operator needs one
        // type and the two finders return different ones.
        const UIGraphic* graphic = row.is3D ? static_cast<const UIGraphic*>(LuaATILib::findGraphic3D(row.name))
                                            : static_cast<const UIGraphic*>(LuaATILib::findGraphic2D(row.name));
        if (row.kind == nullptr) {
            EXPECT_EQ(graphic, nullptr) << row.name;
        } else {
            ASSERT_NE(graphic, nullptr) << row.name;
            EXPECT_EQ(graphic->kind(), row.kind) << row.name;
        }
    }
    SimKit::Diagnostics diagnostics;
    ASSERT_TRUE(host.run("ATI_LoadTemplates('sagatest:missing.lua')"));
    EXPECT_TRUE(diagnostics.contains("Can't load ATI templates from 'sagatest:missing.lua'"));
    EXPECT_NE(LuaATILib::findTemplate("card"), nullptr) << "what was loaded stays";
}

TEST_F(MissionOverlay, Parameters)
{
    ASSERT_TRUE(host.run(("ATI_LoadTemplates('" + file + "') ATI_CreateParameters(3)").c_str()));
    EXPECT_EQ(LuaATILib::parameterCount(), 3);
    // For a refused call, index names slot 2 and not the slot the call asked for: parameters 3 and
    // -1 do not exist, so the row checks instead that the existing slot 2 was left as it was.
    struct Row {
        const char* call;
        int index;
        int kind;
        const char* line;  // traced (null: nothing)
    };
    // Slot 2 starts each row as the float 0.5.
    const Row rows[] = {
        {"ATI_AddFloat(0, 2.5)", 0, ATIParameter::Float, nullptr},
        {"ATI_AddColour(0, {1, 0.5, 0.25, 1})", 0, ATIParameter::Colour, nullptr},
        {"ATI_AddString(0, 'plain')", 0, ATIParameter::Text, nullptr},
        {"ATI_AddPosition(1, {1, 2, 3})", 1, ATIParameter::Position, nullptr},
        {"ATI_AddScale(1, {4, 5, 6})", 1, ATIParameter::Scale, nullptr},
        {"ATI_AddGraphic2D(2, 'tag')", 2, ATIParameter::Graphic2D, nullptr},
        {"ATI_AddGraphic3D(2, 'marker')", 2, ATIParameter::Graphic3D, nullptr},
        {"ATI_AddGraphic2D(2, 'nosuch')", 2, ATIParameter::Float, "2D graphic parameter 'nosuch' not found"},
        {"ATI_AddGraphic3D(2, 'tag')", 2, ATIParameter::Float, "3D graphic parameter 'tag' not found"},
        {"ATI_AddFloat(3, 1)", 2, ATIParameter::Float, "ATI_AddFloat: parameter 3 outside the 3 made"},
        {"ATI_AddString(-1, 'x')", 2, ATIParameter::Float, "ATI_AddString: parameter -1 outside the 3 made"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // Restores slot 2 before every row, since the accepted graphic rows change its kind. It
        // runs before the diagnostics are made, so its own output is not counted.
        ASSERT_TRUE(host.run("ATI_AddFloat(2, 0.5)"));
        SimKit::Diagnostics diagnostics;
        ASSERT_TRUE(host.run(row.call));
        const ATIParameter* slot = LuaATILib::parameter(row.index);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->kind, row.kind);
        if (row.line != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.line));
            // Reading value.f makes sense here because each refused row expects slot 2 to be still
            // a Float.
            EXPECT_EQ(slot->value.f, 0.5f) << "a refused parameter keeps its value";
        } else {
            EXPECT_TRUE(diagnostics.lines().empty()) << diagnostics.lines().front();
        }
    }
    ASSERT_TRUE(host.run("ATI_AddColour(0, {1, 0.5, 0.25, 1}) ATI_AddString(1, 'kept')"));
    // Colours and strings are reached through the pointer value.p, unlike a float, which sits in
    // value.f. The script's string is held as wide text.
    EXPECT_EQ(*static_cast<const vector4*>(LuaATILib::parameter(0)->value.p), vector4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(LuaATILib::parameter(1)->value.p)), L"kept");
    // Making the parameters again discards the old ones: slot 0 held a colour just before and now
    // has no kind.
    ASSERT_TRUE(host.run("ATI_CreateParameters(1)"));
    EXPECT_EQ(LuaATILib::parameter(0)->kind, ATIParameter::None) << "made again: empty";
}

TEST_F(MissionOverlay, DrawnIntoItsFrameUntilCleared)
{
    // The script pieces join without a space between the calls, which Lua accepts, as a statement
    // may directly follow a closing parenthesis.
    ASSERT_TRUE(host.run(("ATI_LoadTemplates('" + file + "') ATI_CreateParameters(2)"
                          "ATI_AddString(0, 'Relay') ATI_AddGraphic2D(1, 'tag')")
                             .c_str()));
    ASSERT_TRUE(host.run("ATI_Display2D('card', {0.2, 0.3, 0.1, 0.2}, 0)"));
    ASSERT_EQ(texts(), 1u) << "the label; the lent tag has no text";
    DebugRenderProxyImp::Frame* frame = debug.channel(luaATI::kFrame);
    EXPECT_EQ(std::wstring(frame->wtexts2D[0].text), L"Relay");
    EXPECT_FALSE(frame->autoClear);
    EXPECT_STREQ(UIGraphic2D::debugRenderFrame(), "") << "the frame is set back after the draw";
    // Two draws for one text: the label and the badge's graphic are both recorded, but only the
    // label adds a text to the frame.
    EXPECT_EQ(UIGraphicRecorder::draws().size(), 2u);

    // Kept over frames until the script clears it.
    DebugRender::Display(0.0f, DebugRender::kAllFlags);
    // The display pass above would empty a frame with autoClear set; this one keeps its text
    // because the flag is off.
    EXPECT_EQ(texts(), 1u);
    ASSERT_TRUE(host.run("ATI_Display2D('card', {0.5, 0.5, 0.1, 0.2}, 0)"));
    // A second draw adds to the frame and does not replace the first, so the count goes from 1 to
    // 2.
    EXPECT_EQ(texts(), 2u);
    ASSERT_TRUE(host.run("ATI_Clear()"));
    EXPECT_EQ(texts(), 0u);
    // Clearing empties the frame but leaves autoClear off, so later draws are kept in the same
    // way.
    EXPECT_FALSE(debug.channel(luaATI::kFrame)->autoClear);

    SimKit::Diagnostics diagnostics;
    // Two cases in one run: an unknown template is reported by name, and card drawn in 3D, though
    // its items have only a 2D placement, adds no 2D text.
    ASSERT_TRUE(host.run("ATI_Display2D('nosuch', {0, 0, 1, 1}, 0) ATI_Display3D('card', {0, 0, 0}, {0, 0, 1}, 1, 0)"));
    EXPECT_TRUE(diagnostics.contains("Template nosuch not found"));
    EXPECT_EQ(texts(), 0u);
}

TEST_F(MissionOverlay, LettingTheLibraryGoDropsEverything)
{
    ASSERT_TRUE(host.run(("ATI_LoadTemplates('" + file + "') ATI_CreateParameters(1) ATI_AddString(0, 'x')"
                          "ATI_Display2D('card', {0.2, 0.3, 0.1, 0.2}, 0)")
                             .c_str()));
    // Makes sure there is something to drop, so that the zero after the shutdown means something.
    ASSERT_EQ(texts(), 1u);
    // The fixture's destructor calls Shutdown again after this test, so a second call in a row has
    // to be harmless.
    Saga::Shutdown();
    EXPECT_EQ(LuaATILib::findTemplate("card"), nullptr);
    EXPECT_EQ(LuaATILib::findGraphic2D("tag"), nullptr);
    EXPECT_EQ(LuaATILib::parameterCount(), 0);
    EXPECT_EQ(texts(), 0u);
}

// Rows run in order on one host, and the first, with an empty call, checks the state before any
// music: no track and type 0. Sound_MusicPlay comes right after a battle track of type 2 and
// expects 0, which shows that playing without a type resets the recorded one instead of keeping
// it.
TEST_F(MissionScene, CurrentMusicAsRecorded)
{
    struct Row {
        const char* call;
        const char* track;
        double type;
    };
    const Row rows[] = {
        {"", "", 0},
        {"Sound_MusicPlayType('Data:Sound/Music/Battle/b1', MUS_Battle)", "Data:Sound/Music/Battle/b1", 2},
        {"Sound_MusicPlay('Data:Sound/Music/Ambient/a1')", "Data:Sound/Music/Ambient/a1", 0},
        {"Sound_MusicPlayType('Data:Sound/Music/Staging/s1', MUS_Staging)", "Data:Sound/Music/Staging/s1", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        ASSERT_TRUE(host.run(row.call));
        ASSERT_TRUE(host.run("track = Sound_CurrentMusicTrack() kind = Sound_CurrentMusicType()"));
        EXPECT_EQ(host.text("track"), row.track);
        EXPECT_EQ(host.number("kind"), row.type);
    }
}

}  // namespace
