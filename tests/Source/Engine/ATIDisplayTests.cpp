// The tactical overlay's drawing over a kit world, without a device: the distant-object icon and
// its fades, a squadron's slots and flags (health, auxiliary and EMP bars, group, command, resources,
// styles, the overlay setting's bits, the rectangle's clamp), the template of each relation, the
// overlay switched off, and resource amounts and totals. Every template is written by the test;
// the draws are those the interface graphics record.
#include <gtest/gtest.h>

#include <array>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/ATI.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxState.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

namespace {

using namespace ATIFlags;

// An item of every kind the tests look at; each shows for every flag unless it names its own.
const char kSquadronItems[] = R"(
  tacticalIconColour = { 1, 1, 1, 1 }, tacticalIconColourFar = { 1, 1, 1, 0.5 },
  healthColourOK = { 0, 1, 0, 1 }, healthColourHurt = { 1, 1, 0, 1 }, healthColourDying = { 1, 0, 0, 1 },
  healthColourBGOK = { 0, 0.5, 0, 1 }, healthColourBGHurt = { 0.5, 0.5, 0, 1 }, healthColourBGDying = { 0.5, 0, 0, 1 },
  EMPColour = { 0, 0, 1, 1 }, cloakColour = { 0, 1, 1, 1 }, EMPLevelIgnore = 200,
  clampATIWidth = 0.2,
  health = { placement2D = { factorWidth = 1, factorHeight = 1, visibility = { } }, floatParam = 2, colourParam = 1,
             mesh = { LODs = { 0, 'nothing' } } },
  background = { placement2D = { visibility = { } }, colourParam = 18, mesh = { LODs = { 0, 'nothing' } } },
  aux = { placement2D = { visibility = { 'AVF_AuxiliaryPower' }, visibility1 = { 'AVF_EMPShield' } }, floatParam = 22,
          colourParam = 23, mesh = { LODs = { 0, 'nothing' } } },
  emp = { placement2D = { visibility = { 'AVF_EMPShield' } }, mesh = { LODs = { 0, 'nothing' } } },
  group = { placement2D = { visibility = { } }, stringParam = 0, text = { LODs = { 0, 'nothing' } } },
  cohesive = { placement2D = { visibility = { 'AVF_CohesiveSquad', 'AVF_SquadLeader' } }, mesh = { LODs = { 0, 'nothing' } } },
  style2 = { placement2D = { visibility = { 'AVF_HealthBarStyle2' } }, mesh = { LODs = { 0, 'nothing' } } },
  command = { placement2D = { visibility = { 'AVF_CommandIcon' } }, mesh = { LODs = { 0, 'nothing' } } },
  resources = { placement2D = { visibility = { 'AVF_Resources' } }, floatParam = 3, mesh = { LODs = { 0, 'nothing' } } },
  setting = { placement2D = { visibility = { 1342177280 } }, mesh = { LODs = { 0, 'nothing' } } },
  settingFriendlyBit = { placement2D = { visibility = { 2147483648 } }, mesh = { LODs = { 0, 'nothing' } } },
  icon = { placement2D = { visibility = { 'AVF_TacticalOverlay' } }, graphicParam = 17, colourParam = 16 },
  gateCostFormatString = 'Gate: %d',
  gate = { placement2D = { visibility = { 'AVF_GateCost' } }, stringParam = 21, text = { LODs = { 0, 'nothing' } } },
)";

// The constructor fixes the camera, writes a template file and loads it. A test then changes a
// ship or a setting, draws once and looks at what UIGraphicRecorder holds. The overlay, its
// switches, the viewport and the recorder are shared by the whole process, so a test that changes
// such state further puts it back itself or relies on the destructor.
class OverlayWorld : public ::testing::Test, private SimKit::WithView {
protected:
    // The members are already built when this body runs, so the folder, its alias and the world
    // exist before Load writes and reads the templates.
    OverlayWorld()
    {
        CameraInfo view = CameraKit::RecordLookingAtOrigin(0.0f, 3000.0f);
        view.farClip = 100000.0f;
        CameraKit::UseAsFixedView(view);
        // A window of 1000 x 500 gives an aspect of 2 and pixels of 0.001 across and 0.002 down.
        // The rectangle tests take their expected sizes and tolerances from these numbers.
        HELP_SetGameDims(1000, 500);
        GFX_displaySetViewport(displayRect{0, 0, 1000, 500});
        SquadronKit::AbleType("ATI_SHIP");
        // The switches are kept before they are zeroed and go back in the destructor. With zero,
        // neither setting item of the friendly template shows, which the plain case of the flags
        // test expects.
        m_switches = TacticalOverlay::i()->getCurrentSwitches();
        TacticalOverlay::i()->setCurrentSwitches(0);
        // Allied and enemy get one item each, so the graphic of a draw is enough to tell which
        // template made it. The resource template has one item for each thing the tests tell
        // apart: amount, total, rectangle and 3D mark. The table sphereRangeModifierAllied is the
        // one the tests find as ATISphereModifierFriendly.
        Load(std::string("friendly = {") + kSquadronItems + "}\n"
             "allied = { a = { placement2D = { visibility = { } }, mesh = { LODs = { 0, 'nothing' } } } }\n"
             "enemy = { e = { placement2D = { visibility = { } }, mesh = { LODs = { 0, 'nothing' } } } }\n"
             "resource = { RUFormatString = 'RU: %d', totalRUFormatString = 'Total: %d', commandColourScalar = { 1, 1, 1, 0.5 },\n"
             "  amount = { placement2D = { visibility = { } }, stringParam = 8, text = { LODs = { 0, 'nothing' } } },\n"
             "  total = { placement2D = { visibility = { } }, stringParam = 19, text = { LODs = { 0, 'nothing' } } },\n"
             "  box = { placement2D = { factorWidth = 1, factorHeight = 1, visibility = { } }, mesh = { LODs = { 0, 'nothing' } } },\n"
             "  mark = { placement3D = { visibility = { } }, mesh = { LODs = { 0, 'nothing' } } } }\n"
             "sphereRangeModifierAllied = {\n"
             "  ring = { placement3D = { visibility = { } }, colourParam = 15, mesh = { LODs = { 0, 'nothing' } } },\n"
             "  inUse = { placement3D = { visibility = { 'AVF_TO_SphereModifier' } }, mesh = { LODs = { 0, 'nothing' } } } }\n");
        ATISetVisible(true);
        UIGraphicRecorder::clear();
    }
    // The body runs before the members are destroyed, so ATIShutdown still finds the world, the
    // folder and the alias in place. What follows puts back the load path, the visibility, the
    // switches and the camera for the next test.
    ~OverlayWorld() override
    {
        ATIShutdown();
        ATILoadPath = "DATA:UI\\ATI\\ATI.lua";
        ATISetVisible(true);
        TacticalOverlay::i()->setCurrentSwitches(m_switches);
        Camera::m_primaryCam = CameraInfo();
        Camera::m_subviewInfos[0] = CameraInfo();
    }

    // A gtest ASSERT returns from its function, which a constructor does not allow, so the check
    // lives in this void method. A failure leaves Load alone; the caller carries on. A test may
    // call it again with other text, as the missile test does.
    void Load(const std::string& text)
    {
        QvTest::WriteFile(m_folder / "ATI.lua", text);
        ATILoadPath = "atitest:ATI.lua";
        ASSERT_TRUE(ATIStartup());
    }

    // The rectangle is stored as two corners, left and top and then right and bottom, not as a
    // position and a size: 0.7 - 0.2 makes it 0.5 wide. It is written by hand so that the expected
    // places do not depend on the camera.
    Squadron* Spawn(int32_t player, const vector3& at = vector3::zero)
    {
        Squadron* squadron = SquadronKit::Spawn("ATI_SHIP", player, at);
        // A rectangle 0.5 wide and 0.1 high at (0.2, 0.2).
        squadron->m_rectangle[0] = 0.2f;
        squadron->m_rectangle[1] = 0.2f;
        squadron->m_rectangle[2] = 0.7f;
        squadron->m_rectangle[3] = 0.3f;
        return squadron;
    }

    // The draws of the last display by item name (texts reset, so that a slot left unfilled
    // shows as no text).
    std::map<std::string, UIGraphicRecorder::Draw> Draws(const ATITemplate& t) const
    {
        // A draw is matched to its item by the graphic's address. The icon item has no graphic of
        // its own, since it takes one from parameter 17, so it is recognised by the meshes
        // GiveIcon kept, and the first such draw wins. For the other items a later draw replaces
        // an earlier one of the same name.
        std::map<std::string, UIGraphicRecorder::Draw> out;
        for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
            for (const ATIItem2D* item : t.items2D)
                if (item->graphic == d.graphic || (item->name == "icon" && !d.is3D && item->graphic == nullptr &&
                                                   out.count("icon") == 0 && IsIconGraphic(d.graphic)))
                    out[item->name] = d;
        return out;
    }
    bool IsIconGraphic(const UIGraphic* g) const { return g == m_iconMesh || g == m_iconMouseOver; }
    // Draws the squadron with the friendly template and returns the draws by item name, so a count
    // of 1 means shown and 0 means hidden. The graphics belong to the template and live on between
    // calls; without clearing their text, a slot left unfilled would show the text of the call
    // before.
    std::map<std::string, UIGraphicRecorder::Draw> Display(const Squadron* squadron, unsigned flags)
    {
        for (ATIItem2D* item : ATIFriendly->items2D)
            if (item->graphic != nullptr)
                item->graphic->text = nullptr;
        UIGraphicRecorder::clear();
        ATIFriendly->display(squadron, OrderFeedbackManager::orderFeedbackValueGet(0), flags);
        return Draws(*ATIFriendly);
    }

    // A tactical icon for the ship type, by the identifier the type keeps.
    void GiveIcon(EntStatic* type)
    {
        // The icon is registered by parsing it and then looked up by name. Its normal and
        // mouse-over meshes are two graphics, so their addresses tell which was chosen. The type
        // keeps an identifier and not a pointer, and every ship of the type shares it.
        LuaConfig config("");
        config.RunString("name = 'atitesticon'\ndisplayName = 'Test'\nmesh = { LODs = { 0, 'nothing' } }\n"
                         "mouseOverMesh = { LODs = { 0, 'nothing' } }\n",
                         false);
        TacticalIcon::parseTacticalIcon(config);
        TacticalIcon* icon = TacticalOverlay::i()->getTacticalIcon("atitesticon");
        ASSERT_NE(icon, nullptr);
        m_iconMesh = icon->mesh;
        m_iconMouseOver = icon->mouseOverMesh;
        type->TOIcon = TacticalOverlay::iconIdentifier("atitesticon");
    }

    // Declaration order matters: the alias is built from the folder's path, so the folder comes
    // first, and it is destroyed after the alias.
    QvTest::TempDir m_folder;
    QvTest::AliasFolder m_alias{"atitest", m_folder.Path()};
    // Three players are enough for each relation: 0 is the local one, 1 its ally and 2 its enemy.
    SimKit::World world{3};
    uint32_t m_switches = 0;
    const UIGraphic* m_iconMesh = nullptr;
    const UIGraphic* m_iconMouseOver = nullptr;
};

// computeTOParams is called directly with a distance set by hand, so no camera is involved. At
// 4500 the alpha is (4500 - 4000) / 1000 = 0.5; at 18000 it is halfway from 1 to 0.5, so 0.75; at
// 900 with near icons it is (900 - 800) / 200 = 0.5. At 4000, 20000 and, with near icons, 800, the
// result is 0 and no icon shows.
TEST_F(OverlayWorld, DistantIconsFadeInNearAndOutFar)
{
    Squadron* squadron = Spawn(0);
    Ship* ship = squadron->getLeadShip();
    GiveIcon(ship->getStatic());
    const vector4 nearColour(1, 1, 1, 1), farColour(1, 1, 1, 0.5f);
    struct Case {
        unsigned flags;
        float distance;
        unsigned result;
        float alpha;  // when shown
        bool mouseOverIcon;
    };
    // Normal: in between 4000 and 5000, out between 16000 and 20000 (from near's alpha to far's).
    // Under the mouse or with near icons: in between 800 and 1000.
    const Case cases[] = {
        {0, 4000, 0, 0, false},           {0, 4500, AVF_TacticalOverlay, 0.5f, false},
        {0, 10000, AVF_TacticalOverlay, 1.0f, false}, {0, 16000, AVF_TacticalOverlay, 1.0f, false},
        {0, 18000, AVF_TacticalOverlay, 0.75f, false}, {0, 20000, 0, 0, false},
        {0, 900, 0, 0, false},
        {AVF_NearTOs, 900, AVF_TacticalOverlay, 0.5f, false},
        {AVF_MouseOver, 900, AVF_TacticalOverlay, 0.5f, true},
        {AVF_NearTOs, 800, 0, 0, false},
    };
    for (const Case& c : cases) {
        ship->setDistanceToCamera(c.distance);
        // The slots are zeroed for each case, so a graphic or colour left by the case before
        // cannot pass for one filled now.
        ATIParameter params[kATIParameterCount] = {};
        vector4 colour;
        EXPECT_EQ(ATITemplateEnts::computeTOParams(&colour, params, ship, &nearColour, &farColour, c.flags), c.result)
            << c.flags << " at " << c.distance;
        // With no icon there is nothing to say about the colour or the slots, so just the result
        // is checked.
        if (c.result == 0)
            continue;
        EXPECT_FLOAT_EQ(colour.w, c.alpha) << c.flags << " at " << c.distance;
        // Slots 17 and 16 are the ones the template's icon item names as graphicParam and
        // colourParam.
        ASSERT_EQ(params[17].kind, ATIParameter::Graphic2D);
        EXPECT_EQ(params[17].value.p, c.mouseOverIcon ? m_iconMouseOver : m_iconMesh) << c.flags;
        ASSERT_EQ(params[16].kind, ATIParameter::Colour);
        // The slot holds the address of the caller's colour and not a copy, so that colour has to
        // live as long as the parameters are used.
        EXPECT_EQ(params[16].value.p, &colour);
    }
    // No icon at all: a transparent near colour, the object's no-icon flag, a type without icon.
    ship->setDistanceToCamera(10000);
    ATIParameter params[kATIParameterCount] = {};
    vector4 colour;
    const vector4 clear(1, 1, 1, 0);
    EXPECT_EQ(ATITemplateEnts::computeTOParams(&colour, params, ship, &clear, &farColour, 0), 0u);
    ship->setLocalFlag(Ent::LF_OutOfView, true);
    EXPECT_EQ(ATITemplateEnts::computeTOParams(&colour, params, ship, &nearColour, &farColour, 0), 0u);
    // The flag is taken off again so that the last check fails or passes by the type's missing
    // icon alone. The distance of 10000 would otherwise show the icon at full strength.
    ship->setLocalFlag(Ent::LF_OutOfView, false);
    ship->getStatic()->TOIcon = 0;
    EXPECT_EQ(ATITemplateEnts::computeTOParams(&colour, params, ship, &nearColour, &farColour, 0), 0u);
}

// The fractions sit at the edges of the bands: 0.75 still counts as OK, 0.5 and 0.3 as hurt, and
// 0.25 already as dying. The bar and its background change together, through colour slots 1 and
// 18.
TEST_F(OverlayWorld, ASquadronsHealthPicksItsColoursAndTheRectangleIsClamped)
{
    Squadron* squadron = Spawn(0);
    Ship* ship = squadron->getLeadShip();
    const float maximum = ship->getMaxHealth();
    ASSERT_GT(maximum, 0.0f);
    struct Case {
        float fraction;
        vector4 bar, background;
    };
    const vector4 ok(0, 1, 0, 1), hurt(1, 1, 0, 1), dying(1, 0, 0, 1);
    const vector4 okBG(0, 0.5f, 0, 1), hurtBG(0.5f, 0.5f, 0, 1), dyingBG(0.5f, 0, 0, 1);
    const Case cases[] = {{1.0f, ok, okBG}, {0.75f, ok, okBG}, {0.5f, hurt, hurtBG}, {0.3f, hurt, hurtBG},
                          {0.25f, dying, dyingBG}, {0.0f, dying, dyingBG}};
    for (const Case& c : cases) {
        // The health is set as an absolute amount, so the fraction is multiplied by the ship's
        // maximum.
        ship->forceCurrentHealthTo(c.fraction * maximum);
        auto draws = Display(squadron, 0);
        // The count is asserted before the draw is read, because operator[] on the map would add
        // an empty draw for an absent name and the checks below would then compare that.
        ASSERT_EQ(draws.count("health"), 1u) << c.fraction;
        EXPECT_FLOAT_EQ(draws["health"].value, c.fraction);
        EXPECT_EQ(draws["health"].colour, c.bar) << c.fraction;
        ASSERT_EQ(draws.count("background"), 1u);
        EXPECT_EQ(draws["background"].colour, c.background) << c.fraction;
        // 0.5 wide clamped to 0.2 about its centre: x 0.35.
        EXPECT_NEAR(draws["health"].rect.x, 0.35f, 1e-3f);
        // The rectangle runs from 0.2 to 0.7, so its centre is 0.45. At the template's limit of
        // 0.2 it runs from 0.35 to 0.55. The tolerances are one pixel: 1/1000 across, 1/500 down.
        EXPECT_NEAR(draws["health"].rect.width, 0.2f, 1e-3f);
        EXPECT_NEAR(draws["health"].rect.height, 0.1f, 2e-3f);
    }
}

// The cases share one squadron and run in order. The loop's end resets the bar style, the disabled
// time and the switches, but not the commands that the third case removes. A new case that expects
// the command item must stand before that one.
TEST_F(OverlayWorld, ASquadronsFlagsComeFromItsShipAndTheSetting)
{
    Squadron* squadron = Spawn(0);
    Ship* ship = squadron->getLeadShip();
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing; each gets the
        // squadron and its lead ship.
        void (*set)(Squadron*, Ship*);
        unsigned flags;
        std::vector<const char*> shown, hidden;
    };
    // The setting's bits move to the top of the flags: 0x5 shifted up by 28 is 0x50000000, or
    // 1342177280, which the setting item asks for. 0x8 would become 0x80000000, or 2147483648, yet
    // settingFriendlyBit stays hidden, so that bit is not passed on.
    const Case cases[] = {
        {"plain", [](Squadron*, Ship*) {}, AVF_CommandIcon,
         {"health", "cohesive", "command"}, {"aux", "emp", "style2", "setting", "settingFriendlyBit", "resources"}},
        {"style 2", [](Squadron*, Ship* s) { s->getStatic()->healthBarStyle = 2; }, 0, {"style2"}, {}},
        {"no command clears the command bit",
         [](Squadron* q, Ship*) {
             // Both the active and the inactive command go, and the caller still passes the
             // command flag. The item must be hidden all the same, so the display takes the flag
             // away and does not merely leave it unset.
             q->setActiveCommand(nullptr);
             q->setInactiveCommand(nullptr);
         },
         AVF_CommandIcon, {}, {"command"}},
        {"setting 5", [](Squadron*, Ship*) { TacticalOverlay::i()->setCurrentSwitches(0x5); }, 0, {"setting"},
         {"settingFriendlyBit"}},
        {"setting friendly only", [](Squadron*, Ship*) { TacticalOverlay::i()->setCurrentSwitches(0x8); }, 0, {},
         {"setting", "settingFriendlyBit"}},
        {"EMP-disabled for 3 s", [](Squadron*, Ship* s) { s->setDisabledTime(3.0f); }, 0, {"aux", "emp"}, {}},
        {"disabled for 6000 s", [](Squadron*, Ship* s) { s->setDisabledTime(6000.0f); }, 0, {}, {"aux", "emp"}},
    };
    for (const Case& c : cases) {
        c.set(squadron, ship);
        auto draws = Display(squadron, c.flags);
        for (const char* item : c.shown)
            EXPECT_EQ(draws.count(item), 1u) << c.name << ": " << item;
        for (const char* item : c.hidden)
            EXPECT_EQ(draws.count(item), 0u) << c.name << ": " << item;
        // The aux item has two sets of flags and shows here through the second, AVF_EMPShield. Its
        // value and colour then come from the EMP state: 0 and the template's EMPColour, (0, 0, 1,
        // 1).
        if (draws.count("aux") != 0) {
            EXPECT_EQ(draws["aux"].value, 0.0f) << c.name << ": an empty EMP bar";
            EXPECT_EQ(draws["aux"].colour, vector4(0, 0, 1, 1)) << c.name;
        }
        // The style belongs to the ship type, which later cases use as well, so it is reset along
        // with the ship's timer and the switches.
        ship->getStatic()->healthBarStyle = 0;
        ship->setDisabledTime(0.0f);
        TacticalOverlay::i()->setCurrentSwitches(0);
    }
}

// The group item has no flags to meet, so it is drawn for every number. What changes is its text,
// which stays empty for 0, for numbers above 20 and for negative ones.
TEST_F(OverlayWorld, GroupNumbersOneToTwentyShowAsText)
{
    Squadron* squadron = Spawn(0);
    struct Case {
        int32_t group;
        const wchar_t* text;
    };
    const Case cases[] = {{0, L""}, {1, L"1"}, {20, L"20"}, {21, L""}, {-3, L""}};
    for (const Case& c : cases) {
        squadron->getLeadShip()->setDisplayedHotkeyGroup(c.group);
        auto draws = Display(squadron, 0);
        ASSERT_EQ(draws.count("group"), 1u);
        EXPECT_EQ(draws["group"].text, c.text) << c.group;
    }
}

TEST_F(OverlayWorld, ResourcesCarriedShowWholeUnitsOfTheCapacity)
{
    auto* harvester = static_cast<ShipStatic*>(SimKit::kitStaticGet(EntType::Ship, "ATI_SHIP"));
    ASSERT_NE(harvester, nullptr);
    auto* data = static_cast<ResourceCommandStaticInfo*>(harvester->commandData[COMMAND_Resource].get());
    ASSERT_NE(data, nullptr);
    // The capacity sits in the type's command data, so it counts for every ship of the type, and
    // changing it later in the test affects the ship already spawned.
    data->m_capacity = 200;
    Squadron* squadron = Spawn(0);
    Ship* ship = squadron->getLeadShip();
    // This fixed-point type has 1024 steps to a unit, so the raw amount is 150 + 922/1024, about
    // 150.9. Cut to whole units it gives 150 / 200 = 0.75; with the fraction kept it would be
    // about 0.7545 and fail the check.
    ship->increaseResources(QV2_Fixed<10>::FromRaw(150 * 1024 + 922), 0);
    auto draws = Display(squadron, 0);
    ASSERT_EQ(draws.count("resources"), 1u);
    EXPECT_FLOAT_EQ(draws["resources"].value, 0.75f) << "150 whole units of 200";
    // A type that gathers nothing clears the bit even when the caller gives it.
    data->m_capacity = 0;
    draws = Display(squadron, AVF_Resources);
    EXPECT_EQ(draws.count("resources"), 0u);
}

TEST_F(OverlayWorld, EachRelationHasItsTemplateAndAHiddenOverlayStillStampsTheSquadron)
{
    OrderFeedbackManager::Initialize();
    struct Case {
        int32_t player;
        const ATITemplateEnts* templ;
    };
    // Player 0 is local; player 1 shares its team; player 2 does not.
    const Case cases[] = {{0, ATIFriendly}, {1, ATIAllied}, {2, ATIEnemy}};
    for (const Case& c : cases) {
        Squadron* squadron = Spawn(c.player);
        // The recorder is emptied for each relation, so the first draw found below belongs to this
        // squadron and not to the one before.
        UIGraphicRecorder::clear();
        squadron->displayATI(1.0f, 0);
        ASSERT_FALSE(UIGraphicRecorder::draws().empty()) << c.player;
        const UIGraphic* first = UIGraphicRecorder::draws().front().graphic;
        bool fromTemplate = false;
        // No two templates share a graphic, so finding the first draw's graphic among the items
        // proves which template was chosen.
        for (const ATIItem2D* item : c.templ->items2D)
            fromTemplate = fromTemplate || item->graphic == first;
        EXPECT_TRUE(fromTemplate) << c.player;
        EXPECT_TRUE(squadron->alreadyDisplayedATI()) << c.player;
    }
    // A new squadron is needed, as those above already carry the stamp. The check before the
    // display shows that this one starts without it, so the stamp seen afterwards comes from the
    // hidden display.
    Squadron* hidden = Spawn(0);
    ATISetVisible(false);
    UIGraphicRecorder::clear();
    EXPECT_FALSE(hidden->alreadyDisplayedATI());
    hidden->displayATI(1.0f, 0);
    EXPECT_TRUE(UIGraphicRecorder::draws().empty());
    EXPECT_TRUE(hidden->alreadyDisplayedATI()) << "stamped all the same";
    OrderFeedbackManager::Finalize();
}

// An asteroid type whose rocks can hold resources (they need a latch point).
void RockType(const char* name, float radius)
{
    // dynamic_cast gives null when the record is not an asteroid type, and the ASSERT then leaves
    // this helper only, not the test that called it.
    auto* type = dynamic_cast<AsteroidStatic*>(SimKit::plainRecord(EntType::Asteroid, name, 500.0f));
    ASSERT_NE(type, nullptr);
    type->resourceValue = 1000;
    // The list is emptied first, so the type ends up with exactly one latch point however often it
    // is set up. The point lies at the given radius along y.
    type->latchPoints.clear();
    LatchManager::LatchPoint point;
    point.position = vector3(0, radius, 0);
    type->latchPoints.push_back(point);
}

TEST_F(OverlayWorld, ResourcesShowTheirWholeUnitsAndTheTotalOfSeveral)
{
    RockType("ATI_ROCK", 50.0f);
    // The amount is in raw steps, 1024 to a unit. The flags are set on the rock after its target
    // is computed, and 0 leaves it as spawned.
    struct Rock {
        int32_t raw;
        uint32_t localFlags;
    };
    struct Case {
        const char* name;
        std::vector<Rock> rocks;
        std::vector<std::wstring> amounts;  // drawn, in selection order
        std::wstring total;
    };
    const int32_t unit = 1024, fraction = 922;  // 0.9 of a unit
    // Each amount is cut to whole units before it is added: 100 + 100 = 200, where 100.9 twice
    // would give 201. A total appears once two rocks count, even if one of them is empty or not
    // drawn. A rock left out of totals does not count, so its partner stands alone and shows none.
    const Case cases[] = {
        {"two of 100.9: whole units added", {{100 * unit + fraction, 0}, {100 * unit + fraction, 0}}, {L"RU: 100", L"RU: 100"}, L"Total: 200"},
        {"one: no total", {{100 * unit, 0}}, {L"RU: 100"}, L""},
        {"100 and 0", {{100 * unit, 0}, {0, 0}}, {L"RU: 100", L""}, L"Total: 100"},
        {"left out of overlays and totals", {{100 * unit, 0}, {50 * unit, 0x800000}}, {L"RU: 100"}, L""},
        {"counted but not drawn", {{100 * unit, 0}, {50 * unit, 0x4000000}}, {L"RU: 100"}, L"Total: 150"},
    };
    for (const Case& c : cases) {
        // Each case displays a selection of its own, so rocks spawned by earlier cases do not
        // enter its amounts or totals.
        Selection selection(1u << SF_Unwatched);
        float x = 0.0f;
        for (const Rock& r : c.rocks) {
            Asteroid* rock = SpawnAsteroid("ATI_ROCK", vector3(x, 0, 0), vector3::zero, matrix3::ident, vector3::zero, 0,
                                           false, false);
            ASSERT_NE(rock, nullptr);
            rock->setResourceValue(QV2_Fixed<10>::FromRaw(r.raw));
            // The overlay places a resource by its selection target. No frame runs here to compute
            // it, so the test does.
            rock->computeSelTarg();
            if (r.localFlags != 0)
                rock->setLocalFlag(r.localFlags, true);
            selection.push_back(rock);
            x += 400.0f;
        }
        UIGraphicRecorder::clear();
        ATIResource->display(selection, OrderFeedbackManager::orderFeedbackValueGet(0), 0);
        std::vector<std::wstring> amounts, totals;
        // Draws come in selection order, which gives the order of the amounts. The box carries no
        // text and is skipped; the mark is a 3D item and so is not in this list.
        for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
            for (const ATIItem2D* item : ATIResource->items2D)
                if (item->graphic == d.graphic && item->name != "box")
                    (item->name == "amount" ? amounts : totals).push_back(d.text);
        EXPECT_EQ(amounts, c.amounts) << c.name;
        // The total item is drawn once for each drawn rock and not once for the selection. Where
        // there is no total it is still drawn, with an empty text, so the number of draws equals
        // the number of amounts.
        ASSERT_EQ(totals.size(), c.amounts.size()) << c.name;
        for (const std::wstring& total : totals)
            EXPECT_EQ(total, c.total) << c.name;
        for (Ent* rock : selection)
            rock->setLocalFlag(0x800000 | 0x4000000, false);
    }
}

// The formats are checked when read; drawn, they go through the checked formatter all the same: a
// format that does not fit its number is traced with the overlay file and its key and drawn as it
// stands.
TEST_F(OverlayWorld, ResourceFormatsThatDoNotFitTheirNumberAreTracedAndDrawnAsTheyStand)
{
    RockType("ATI_ROCK", 50.0f);
    Selection selection(1u << SF_Unwatched);
    // Two rocks are needed, as a single one shows no total and the total's format would go
    // untested.
    for (float x : {0.0f, 400.0f}) {
        Asteroid* rock = SpawnAsteroid("ATI_ROCK", vector3(x, 0, 0), vector3::zero, matrix3::ident, vector3::zero, 0, false,
                                       false);
        ASSERT_NE(rock, nullptr);
        rock->setResourceValue(QV2_Fixed<10>(100));
        rock->computeSelTarg();
        selection.push_back(rock);
    }
    SimKit::Diagnostics diagnostics;
    // Each format asks for something other than the one number given: a second number, a string, a
    // place to write a count to, or a width taken from the arguments.
    for (const wchar_t* format : {L"RU: %d of %d", L"RU: %S", L"%nRU: %d", L"RU: %*d"}) {
        // The formats are plain ASCII, so copying each wide character into a char loses nothing.
        // The narrow copy is what the trace is compared with.
        const std::string text(format, format + std::wcslen(format));
        SCOPED_TRACE(text);
        // The formats are set on the loaded template itself, which goes round the check made when
        // the file is read and leaves the formatter to deal with them.
        ATIResource->RUFormatString = format;
        ATIResource->totalRUFormatString = format;
        diagnostics.clear();
        UIGraphicRecorder::clear();
        ATIResource->display(selection, OrderFeedbackManager::orderFeedbackValueGet(0), 0);
        std::vector<std::wstring> drawn;
        for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
            for (const ATIItem2D* item : ATIResource->items2D)
                if (item->graphic == d.graphic && item->name != "box")
                    drawn.push_back(d.text);
        EXPECT_EQ(drawn, std::vector<std::wstring>(4, format)) << "two amounts and two totals";
        // The amount and the total each have a format, so two traces are expected, told apart by
        // the key. The file name in them is the path that Load set.
        for (const char* key : {"RUFormatString", "totalRUFormatString"})
            EXPECT_TRUE(diagnostics.contains(std::string("atitest:ATI.lua: ") + key + ": the text '" + text +
                                             "' does not fit its 1 value(s); shown unformatted"))
                << key;
    }
}

TEST_F(OverlayWorld, AResourcesRectangleIsSquareOnScreenAndItsMarkSizedByItsSelectionMeasure)
{
    RockType("ATI_ROCK", 50.0f);
    Asteroid* rock = SpawnAsteroid("ATI_ROCK", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 10, false, false);
    ASSERT_NE(rock, nullptr);
    // This is the k of the (1 + k) r checked below, so the mark has to be 1.5 times the bounding
    // sphere's radius.
    rock->setCurrentDscl(0.5f);
    // (Set afresh: the kit world's view leaves the cached viewport's aspect behind.)
    GFX_displaySetViewport(displayRect{0, 0, 1, 1});
    GFX_displaySetViewport(displayRect{0, 0, 1000, 500});
    ASSERT_EQ(GFX_displayGetViewportAspect(), 2.0f);
    rock->computeSelTarg();
    ASSERT_NE(rock->getSelTarg(0), nullptr);
    Selection selection(1u << SF_Unwatched);
    selection.push_back(rock);
    UIGraphicRecorder::clear();
    ATIResource->display(selection, OrderFeedbackManager::orderFeedbackValueGet(0), 0);
    // These point into the recorder's own list, so nothing may be drawn or cleared until the last
    // check has read them.
    const UIGraphicRecorder::Draw* box = nullptr;
    const UIGraphicRecorder::Draw* mark = nullptr;
    for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws()) {
        if (d.is3D)
            mark = &d;
        for (const ATIItem2D* item : ATIResource->items2D)
            if (item->graphic == d.graphic && item->name == "box")
                box = &d;
    }
    ASSERT_NE(mark, nullptr);
    // (1 + k) r with k 0.5: 1.5 times the radius in every axis.
    const float r = rock->getBoundingSphere().Radius;
    ASSERT_GT(r, 0.0f);
    // Elements 0, 5 and 10 are the diagonal of the 4 x 4 matrix. The rock was spawned with the
    // identity rotation, so they are the scale along x, y and z.
    EXPECT_NEAR(mark->transform[0], 1.5f * r, 1e-3f * r);
    EXPECT_NEAR(mark->transform[5], 1.5f * r, 1e-3f * r);
    EXPECT_NEAR(mark->transform[10], 1.5f * r, 1e-3f * r);
    EXPECT_EQ(mark->detail, rock->getSelTarg(0)->m_screenRadius) << "the projected radius as area";
    // The reference rectangle: the target's width, height = width x the viewport's aspect (2),
    // each snapped to the 1000 x 500 window's pixels.
    ASSERT_NE(box, nullptr);
    PrimRectangle target;
    rock->getSelTarg(0)->getRectangle(&target, false, 0.0f);
    // The target must be wider than 5 pixels of the 1000; for a narrower one the pixel tolerances
    // below could hide a wrong size.
    ASSERT_GT(target.width, 0.005f);
    EXPECT_NEAR(box->rect.width, target.width, 1.5e-3f);
    // Rectangles are in fractions of the window. A width w is 1000 w pixels and a height of 2 w is
    // 2 w x 500 = 1000 w pixels, so the box is square on screen. The tolerance is two pixels down.
    EXPECT_NEAR(box->rect.height, target.width * 2.0f, 4e-3f);
}

TEST_F(OverlayWorld, TheInterfaceShowsResourcesUnderTheMouseAndHidesTheOverlayWhileItsDisplayIsOff)
{
    RockType("ATI_ROCK", 50.0f);
    Asteroid* rock = SpawnAsteroid("ATI_ROCK", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 42, false, false);
    ASSERT_NE(rock, nullptr);
    rock->computeSelTarg();
    MainUIImpl* ui = MainUIImpl::i();
    // The interface is a single shared object, so it is reset before the test and again at its
    // end.
    ui->reset();
    Selection mouseOver(1u << SF_Unwatched);
    mouseOver.push_back(rock);
    UIGraphicRecorder::clear();
    muiDrawATI_MouseOver(ui, mouseOver);
    std::vector<std::wstring> amounts;
    for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
        for (const ATIItem2D* item : ATIResource->items2D)
            if (item->graphic == d.graphic && item->name == "amount")
                amounts.push_back(d.text);
    EXPECT_EQ(amounts, std::vector<std::wstring>{L"RU: 42"}) << "no ship or module under the mouse: its resources";

    // This switch is shared by the process. It is turned on for the drawing and gets its former
    // value back afterwards.
    const bool hud = Cursor::renderHUD;
    Cursor::renderHUD = true;
    struct Case {
        bool display;
        bool visible;
    };
    // The overlay starts out visible, so the first case shows it being switched off and the second
    // shows it coming back. The display is left enabled at the end.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        MainUI::i()->enableATIDisplay(c.display);
        muiDrawOverlays(ui);
        EXPECT_EQ(ATIGlobalVisibility, c.visible) << c.display;
    }
    Cursor::renderHUD = hud;
    ui->reset();
}

TEST_F(OverlayWorld, TheCurrentPlayersSquadronsShowTheirModifiersRanges)
{
    auto* type = static_cast<ShipStatic*>(SimKit::kitStaticGet(EntType::Ship, "ATI_SHIP"));
    ASSERT_NE(type, nullptr);
    // A multiplier reaching 300, a jump's range of 0 (drawn all the same), a cloak's range (the
    // type has no cloak: nothing) and a multiplier without range (nothing).
    ModifierMultiplier reach(1, 0, 0, 1.5f, 1.0f, 300.0f);
    ModifierAbility jump(AB_Hyperspace, 0, 0.0f, true);
    ModifierAbility cloak(AB_Cloak, 0, 500.0f, true);
    ModifierMultiplier none(2, 0, 0, 1.5f, 1.0f, 0.0f);
    // The type is shared by both squadrons, so its list is emptied here and again at the end to
    // hold this test's effects alone.
    type->modifierUIInfo.clear();
    // The list's type is spelled out because the effects are of two classes, and the pointers must
    // all become pointers to their base. The order given here is the order expected of the radii.
    for (const ModifierEffect* effect : std::initializer_list<const ModifierEffect*>{&reach, &jump, &cloak, &none})
        type->modifierUIInfo.addEffect(effect);
    // The two squadrons stand on opposite sides of the origin, so a sphere's position tells whose
    // it is.
    Squadron* own = Spawn(0, vector3(100, 0, 0));
    Squadron* enemy = Spawn(2, vector3(-100, 0, 0));
    MainUIImpl* ui = MainUIImpl::i();
    ui->reset();
    OrderFeedbackManager::Initialize();
    UIGraphicRecorder::clear();
    muiDrawATI_RemainingSquadrons(ui);
    std::vector<float> radii;
    for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
        for (const ATIItem3D* item : ATISphereModifierFriendly->items3D)
            if (item->graphic == d.graphic) {
                // The template's other item, inUse, needs AVF_TO_SphereModifier, so finding ring
                // alone shows that this flag was not set.
                EXPECT_EQ(item->name, "ring") << "no ability in use";
                EXPECT_EQ(vector3(d.transform[12], d.transform[13], d.transform[14]), own->getLeadShip()->getPosition());
                // The sphere is scaled by its range, so the first element of the matrix is the
                // radius; elements 12 to 14 hold its position.
                radii.push_back(d.transform[0]);
            }
    EXPECT_EQ(radii, (std::vector<float>{300.0f, 0.0f})) << "the own squadron's only";
    // The enemy squadron went through the display as well, so it has no spheres because of its
    // owner and not because it was passed over.
    EXPECT_TRUE(enemy->alreadyDisplayedATI());
    type->modifierUIInfo.clear();
    OrderFeedbackManager::Finalize();
    ui->reset();
}

TEST_F(OverlayWorld, ResourcesAndRangeSpheresDrawInTheOverlaysBlendAndGiveTheFrameItsOwnBack)
{
    using Ops = std::array<uint32_t, 4>;
    // The first two factors belong to the source and the last two to the target. The frame's One,
    // One, Zero, Zero replaces what is there, while the overlay's blends the colour by the
    // source's alpha.
    const Ops overlay{gfxEnum::SrcAlpha, gfxEnum::Zero, gfxEnum::OneMinusSrcAlpha, gfxEnum::OneMinusSrcAlpha};
    const Ops frame{gfxEnum::One, gfxEnum::One, gfxEnum::Zero, gfxEnum::Zero};
    // The frame draws opaque when the overlay is called.
    contextState opaque;
    // The mask limits the change to the blend factors and the blend operation. Their values are
    // the defaults of contextState, and the ASSERT below confirms that these are the frame's
    // opaque set.
    opaque.mask = STATE_BlendOps | STATE_BlendMath;
    GFX_globalSetState(&opaque, false);
    const auto requested = [] {
        return Ops{gG3WS.requested.blendOps[0], gG3WS.requested.blendOps[1], gG3WS.requested.blendOps[2],
                   gG3WS.requested.blendOps[3]};
    };
    // The recorder keeps the factors in force at each draw, so they can be compared after the
    // display has returned and the state has changed back.
    const auto drawnWith = [](const UIGraphicRecorder::Draw& d) {
        return Ops{d.blendOps[0], d.blendOps[1], d.blendOps[2], d.blendOps[3]};
    };
    ASSERT_EQ(requested(), frame);

    RockType("ATI_ROCK", 50.0f);
    Asteroid* rock = SpawnAsteroid("ATI_ROCK", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 0, false, false);
    ASSERT_NE(rock, nullptr);
    rock->setResourceValue(QV2_Fixed<10>::FromRaw(100 * 1024));
    rock->computeSelTarg();
    Selection selection(1u << SF_Unwatched);
    selection.push_back(rock);
    Squadron* squadron = Spawn(0, vector3(400, 0, 0));
    const vector4 colour(1, 1, 1, 0.5f);

    struct Case {
        const char* name;
        std::function<void()> display;
        Ops during;
    };
    // Resources and range spheres set their own blending; the squadron's display draws with
    // whatever the frame has set. The last case guards that difference.
    const Case cases[] = {
        {"resources", [&] { ATIResource->display(selection, OrderFeedbackManager::orderFeedbackValueGet(0), 0); }, overlay},
        {"range sphere", [&] { ATISphereModifierFriendly->display(squadron->getLeadShip(), 300.0f, colour, 0); }, overlay},
        {"squadron: the frame's own", [&] { ATIFriendly->display(squadron, OrderFeedbackManager::orderFeedbackValueGet(0), 0); }, frame},
    };
    for (const Case& c : cases) {
        UIGraphicRecorder::clear();
        c.display();
        ASSERT_FALSE(UIGraphicRecorder::draws().empty()) << c.name;
        for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
            EXPECT_EQ(drawnWith(d), c.during) << c.name;
        // Checked after every case, this also makes sure that the next one starts from the frame's
        // factors.
        EXPECT_EQ(requested(), frame) << c.name << ": the frame's factors given back";
    }
}

TEST_F(OverlayWorld, TheGateCostShowsWhileTheCursorFormsAGateAndALatchedShipShowsNoEMPTimer)
{
    auto* type = static_cast<ShipStatic*>(SimKit::kitStaticGet(EntType::Ship, "ATI_SHIP"));
    ASSERT_NE(type, nullptr);
    auto gate = std::make_unique<FormHyperspaceGateCommandStaticInfo>();
    // The type takes ownership of the record below, and this plain pointer is kept to change the
    // cost in each case. It is valid until the type's entry is replaced at the end of the test.
    FormHyperspaceGateCommandStaticInfo* gateInfo = gate.get();
    type->commandData[COMMAND_FormHyperspaceGate] = std::move(gate);
    // The latch data is put on the type before the ship is spawned; the ASSERT below makes sure
    // that the ship got its latch point manager.
    type->salCapData = std::make_unique<ShipStatic::LatchPointData>();
    Squadron* squadron = Spawn(0);
    Ship* ship = squadron->getLeadShip();
    ASSERT_NE(ship->getLatchPointManager(), nullptr);
    ship->getLatchPointManager()->setLatchPoints({LatchManager::LatchPoint{}});
    Ship* salvager = SquadronKit::Spawn("ATI_SHIP", 2, vector3(0, 0, 60))->getLeadShip();

    Cursor cursor;
    // The global is made to point at a cursor that lives on this function's stack, so the former
    // pointer must be put back before the test returns.
    Cursor* const previous = g_pCursor;
    g_pCursor = &cursor;
    struct Case {
        const char* name;
        int32_t cursorType;
        int32_t setUpCost;  // whole RUs
        bool latched;
        float disabled;
        std::wstring gateText;  // empty: no gate item
        bool emp;
    };
    // The gate's cost needs both the forming cursor and a cost above zero. The last two cases
    // differ only in the latched salvager: with the same 3 seconds on the timer, the EMP item
    // shows without it and is hidden with it.
    const Case cases[] = {
        {"forming a gate: 2 RUs", 17, 2, false, 0.0f, L"Gate: 2", false},
        {"another cursor", 1, 2, false, 0.0f, L"", false},
        {"a gate that costs nothing", 17, 0, false, 0.0f, L"", false},
        {"EMP-disabled, nobody latched", 1, 0, false, 3.0f, L"", true},
        {"EMP-disabled with a salvager latched: no bar from the timer", 1, 0, true, 3.0f, L"", false},
    };
    for (const Case& c : cases) {
        cursor.setType(c.cursorType);
        gateInfo->m_setUpCost = c.setUpCost;
        if (c.latched) {
            ASSERT_TRUE(ship->getLatchPointManager()->registerShip(salvager)) << c.name;
        }
        ship->setDisabledTime(c.disabled);
        auto draws = Display(squadron, 0);
        if (c.gateText.empty()) {
            EXPECT_EQ(draws.count("gate"), 0u) << c.name;
        } else {
            ASSERT_EQ(draws.count("gate"), 1u) << c.name;
            EXPECT_EQ(draws["gate"].text, c.gateText) << c.name;
        }
        EXPECT_EQ(draws.count("emp"), c.emp ? 1u : 0u) << c.name;
        // The salvager is taken off and the timer cleared after each case, so the cases do not
        // depend on their order.
        ship->getLatchPointManager()->unRegisterShip(salvager);
        ship->setDisabledTime(0.0f);
    }
    g_pCursor = previous;
    type->salCapData.reset();
    // The type gets the kit's own record for this command again, which destroys the one gateInfo
    // points to.
    type->commandData[COMMAND_FormHyperspaceGate] = SimKit::commandRecord(COMMAND_FormHyperspaceGate);
}

TEST_F(OverlayWorld, MissilesFullySeenShowTheirOwnersRelationsTemplate)
{
    // The templates are loaded again, now with a missile template for each of the two relations.
    // Each has a single item, f or e, whose name tells which template was drawn.
    Load(std::string("friendly = {") + kSquadronItems + "}\n"
         "missilefriendly = { f = { placement2D = { visibility = { } }, mesh = { LODs = { 0, 'nothing' } } } }\n"
         "missileenemy = { e = { placement2D = { visibility = { } }, mesh = { LODs = { 0, 'nothing' } } } }\n");
    ASSERT_NE(ATIMissileFriendly, nullptr);
    ASSERT_NE(ATIMissileEnemy, nullptr);
    SimKit::plainRecord(EntType::Missile, "ATI_MISSILE");
    Viewer viewer;
    // The missile drawing takes its list from this global, so it points at the local viewer during
    // the test and is set to null before that viewer goes.
    g_pViewer = &viewer;
    struct Case {
        const char* name;
        int32_t owner;
        VisibilityLevel seen;  // by the local player 0
        const char* drawn;     // the item drawn, or null
    };
    const Case cases[] = {
        {"own, fully seen", 0, VisFull, "f"},
        {"enemy, fully seen", 2, VisFull, "e"},
        {"enemy, seen by secondary sensors", 2, VisSecondary, nullptr},
        {"enemy, unseen", 2, VisNone, nullptr},
    };
    for (const Case& c : cases) {
        Missile* missile = EntFactory::instance()->createMissile("ATI_MISSILE", vector3(0, 0, 100), matrix3::ident, c.owner);
        ASSERT_NE(missile, nullptr) << c.name;
        missile->computeSelTarg();
        // Whatever visibility the missile got when it was created is wiped first, so the level of
        // the case is the one player 0 has.
        missile->getVisibility().clearAll();
        missile->getVisibility().inherentlyVisible(0, c.seen);
        // The list is emptied before and after use, so each case draws its own missile and no
        // pointer stays behind in the viewer.
        Selection& list = viewer.getRenderListType(EntType::Missile);
        list.clear();
        list.push_back(missile);
        UIGraphicRecorder::clear();
        muiDrawATI_Missiles();
        std::vector<std::string> drawn;
        // Both templates are searched, so a missile drawn with the wrong one, or with both, would
        // change the list of names and fail the comparison. The casts give the two pointers the
        // common base type that the braced list needs.
        for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
            for (const ATITemplate* t : {static_cast<const ATITemplate*>(ATIMissileFriendly), static_cast<const ATITemplate*>(ATIMissileEnemy)})
                for (const ATIItem2D* item : t->items2D)
                    if (item->graphic == d.graphic)
                        drawn.push_back(item->name);
        EXPECT_EQ(drawn, c.drawn != nullptr ? std::vector<std::string>{c.drawn} : std::vector<std::string>{}) << c.name;
        list.clear();
    }
    g_pViewer = nullptr;
}

}  // namespace
