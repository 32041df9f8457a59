// The legacy object templates' displays over the program's own Lancers and rocks, without a device:
// what each display hands its template (the slots and flags its draws record) for a squadron of
// one ship and of several, group numbers, resource selections and their totals, range spheres and
// objects without a selection target; and the squadrons' hook the overlay's start installs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/ATI.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SubSystemOverlayHooks.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_overlay_displays {
namespace {

using namespace ATIFlags;

// Gives the look a different pure colour for each health band, with the background at half that
// value, so a test can tell from one slot which band was picked. The clamp is smaller than the
// test squadron's rectangle in width only. The command scalar of 0.5 is why slot 20 is expected at
// half of the head colour in slot 15.
const char kTemplate[] = R"(
look = {
    healthColourOK = { 0, 1, 0, 1 }, healthColourHurt = { 1, 1, 0, 1 }, healthColourDying = { 1, 0, 0, 1 },
    healthColourBGOK = { 0, 0.5, 0, 1 }, healthColourBGHurt = { 0.5, 0.5, 0, 1 }, healthColourBGDying = { 0.5, 0, 0, 1 },
    clampATIWidth = 0.2, clampATIHeight = 0.1,
    commandColourScalar = { 0.5, 0.5, 0.5, 0.5 },
}
)";

// The flag bits a display adds by itself from the overlay's current switches. The tests expect
// them even where they pass flags of 0.
constexpr uint32_t kModeBits = AVF_TO_SphereModifier | AVF_TO_SelectionIcons | AVF_TO_DistantTOs;

// Fixture holding a two-player world, one look built from kTemplate and a recorder that collects
// what the look draws. The recorder and the overlay's switches are global state, so TearDown has
// to put both back for the next test.
class LegacyOverlayDisplays : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(2);
        LuaConfig config("overlay test");
        ASSERT_TRUE(config.RunString(kTemplate, false));
        m_look = std::make_unique<ATITemplateEnts>(config, "look");
        // Kept before the next call overwrites it. The overlay is a single shared object, so the
        // value would otherwise carry over into later tests.
        m_savedSwitches = TacticalOverlay::i()->getCurrentSwitches();
        // Every mode bit on, and one above them that must not reach the templates.
        TacticalOverlay::i()->setCurrentSwitches(0xF);
        // From here on every recorded draw is appended to m_draws. Nothing empties the list
        // between displays, so a test that displays twice clears it itself.
        ATITemplate::s_recorder = &m_draws;
    }
    void TearDown() override
    {
        // Detached first, because the recorder is a plain pointer into this fixture and m_draws
        // dies with it. The look and the world then go in the reverse order of their making.
        ATITemplate::s_recorder = nullptr;
        TacticalOverlay::i()->setCurrentSwitches(m_savedSwitches);
        m_look.reset();
        m_world.reset();
    }

    // A squadron of Lancers of player 0, each ship's selection target a circle at (x, 0.5).
    Squadron* squadron(uint32_t ships)
    {
        Squadron* s = EntFactory::instance()->createSquadron("overlay", "Lancer", 0, ships);
        if (s == nullptr)
            return nullptr;
        // Keeps the formation where its lead ship already stands and only sets its orientation to
        // identity.
        for (Formation* formation : s->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        s->rouse();
        int k = 0;
        for (Ship* ship : s->getShips()) {
            SelTarg* target = ship->getSelTarg();
            if (target == nullptr)
                return nullptr;
            // Ships stand at 0.2, 0.4 and 0.6 across the screen, so the rectangle of a draw tells
            // which ship it belongs to.
            target->m_x = 0.2f + 0.2f * float(k++);
            target->m_y = 0.5f;
            target->m_screenRadius = 0.05f;
        }
        // The four values are left, top, right and bottom, not a width and a height: 0.1 to 0.6 is
        // 0.5 wide, and 0.2 to 0.3 is 0.1 high.
        s->m_rectangle[0] = 0.1f, s->m_rectangle[1] = 0.2f, s->m_rectangle[2] = 0.6f, s->m_rectangle[3] = 0.3f;
        return s;
    }
    // Makes a rock holding the given percentage of its resources. The x value only separates rocks
    // in the world; on screen they all get the same circle. A failed spawn comes back as null for
    // the caller to check.
    Asteroid* rock(float x, int32_t percent)
    {
        Asteroid* a = SpawnAsteroid("Rock", vector3(x, 0.0f, 0.0f), vector3::zero, matrix3::ident, vector3::zero, percent, false);
        if (a != nullptr && a->getSelTarg() != nullptr) {
            a->getSelTarg()->m_x = 0.5f;
            a->getSelTarg()->m_y = 0.5f;
            a->getSelTarg()->m_screenRadius = 0.05f;
        }
        return a;
    }
    // Copies the flat draws and keeps their order, so entry k still belongs to the k-th selected
    // object after the 3D draws are dropped.
    std::vector<ATIDrawRecord> draws2D() const
    {
        std::vector<ATIDrawRecord> out;
        for (const ATIDrawRecord& d : m_draws)
            if (!d.is3D)
                out.push_back(d);
        return out;
    }

    // Must stay declared above m_services, whose initializer reads this path. Members are
    // destroyed in reverse order, so the services also end before the directory object does.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    std::unique_ptr<SimKit::World> m_world;
    std::unique_ptr<ATITemplateEnts> m_look;
    std::vector<ATIDrawRecord> m_draws;
    uint32_t m_savedSwitches = 0;
    OrderFeedbackValue m_value;
};

TEST_F(LegacyOverlayDisplays, ASquadronOfOneDrawsOnceAsLeaderInItsRectangleClampedAndCentred)
{
    Squadron* s = squadron(1);
    ASSERT_NE(s, nullptr);
    // Asks for two optional bits to show that the display filters them by what the squadron has:
    // the command icon survives and the resources bit is cleared.
    m_look->display(s, m_value, AVF_CommandIcon | AVF_Resources);
    ASSERT_EQ(m_draws.size(), 1u);
    const ATIDrawRecord& d = m_draws[0];
    EXPECT_EQ(d.look, m_look.get());
    // 0.5 wide cut to 0.2 and moved right by half the cut; 0.1 high is at the clamp and stays.
    EXPECT_FLOAT_EQ(d.rect.x, 0.25f);
    EXPECT_FLOAT_EQ(d.rect.width, 0.2f);
    EXPECT_FLOAT_EQ(d.rect.y, 0.2f);
    EXPECT_FLOAT_EQ(d.rect.height, 0.1f);
    EXPECT_EQ(d.flags & kModeBits, kModeBits);
    // SetUp turned on four switch bits but only three flags may follow from them, so the top flag
    // bit has to stay clear.
    EXPECT_EQ(d.flags & 0x80000000u, 0u);
    EXPECT_TRUE(d.flags & AVF_SquadLeader);
    EXPECT_TRUE(d.flags & AVF_CohesiveSquad);
    // A new squadron idles: its command keeps the command icon's bit; a Lancer carries no
    // resources.
    ASSERT_NE(s->getActiveCommand(), nullptr);
    EXPECT_TRUE(d.flags & AVF_CommandIcon);
    EXPECT_FALSE(d.flags & AVF_Resources);
    // A record carries the full set of slots, set or not, which is what lets the checks below
    // index them directly.
    ASSERT_EQ(d.slots.size(), size_t(kATIParameterCount));
    // Slot 2 is the health fraction, 1.0 for a new ship. Slots 1 and 18 are the bar and background
    // colours picked from it.
    EXPECT_EQ(d.slots[2].kind, ATIParameter::Float);
    EXPECT_FLOAT_EQ(d.slots[2].f, 1.0f);
    EXPECT_EQ(d.slots[1].colour, vector4(0, 1, 0, 1));
    EXPECT_EQ(d.slots[18].colour, vector4(0, 0.5f, 0, 1));
    EXPECT_EQ(d.slots[7].kind, ATIParameter::Text);
    EXPECT_EQ(d.slots[5].kind, ATIParameter::Text);
    EXPECT_EQ(d.slots[6].kind, ATIParameter::Colour);
    // No bars are loaded, no group is shown, nothing is captured.
    EXPECT_EQ(d.slots[11].kind, ATIParameter::None);
    EXPECT_EQ(d.slots[0].kind, ATIParameter::None);
    EXPECT_EQ(d.slots[10].kind, ATIParameter::None);
}

TEST_F(LegacyOverlayDisplays, EveryShipOfALargerSquadronDrawsWithItsOwnHealthAndOnlyTheLeadLeads)
{
    Squadron* s = squadron(3);
    ASSERT_NE(s, nullptr);
    const std::vector<Ship*> ships = s->getShips();
    ASSERT_EQ(ships.size(), 3u);
    // The lead is asked of the squadron instead of being taken as the first in the list, since the
    // list's order does not promise it.
    Ship* lead = s->getLeadShip();
    struct Case {
        float health;
        vector4 colour, bar;
    };
    // Above the hurt value OK, above the dying value hurt, else dying.
    const Case cases[] = {{0.8f, {0, 1, 0, 1}, {0, 0.5f, 0, 1}},
                          {0.4f, {1, 1, 0, 1}, {0.5f, 0.5f, 0, 1}},
                          {0.1f, {1, 0, 0, 1}, {0.5f, 0, 0, 1}}};
    // Health is set as a share of the ship's own maximum, so the three fractions land in three
    // different bands whatever a Lancer's maximum is.
    for (size_t k = 0; k < ships.size(); ++k)
        ships[k]->forceCurrentHealthTo(cases[k].health * ships[k]->getMaxHealth());
    m_look->display(s, m_value, 0);
    ASSERT_EQ(m_draws.size(), 3u);
    int leaders = 0;
    for (size_t k = 0; k < ships.size(); ++k) {
        SCOPED_TRACE(k);
        // Relies on the display drawing ships in the order getShips gives them.
        const ATIDrawRecord& d = m_draws[k];
        PrimRectangle own{};
        // The expected rectangle comes from the ship's own target, so a draw that used the
        // squadron's shared rectangle would fail here: that one starts at 0.1 and is cut to 0.2
        // wide.
        ships[k]->getSelTarg()->getRectangle(&own, false, 0.0f);
        EXPECT_FLOAT_EQ(d.rect.x, own.x);
        EXPECT_FLOAT_EQ(d.rect.width, own.width);
        // A tolerance is needed because the fraction was multiplied by the maximum health and
        // divided back.
        EXPECT_NEAR(d.slots[2].f, cases[k].health, 1e-5f);
        EXPECT_EQ(d.slots[1].colour, cases[k].colour);
        EXPECT_EQ(d.slots[18].colour, cases[k].bar);
        EXPECT_EQ(d.flags & kModeBits, kModeBits);
        EXPECT_FALSE(d.flags & AVF_CohesiveSquad);
        const bool leads = (d.flags & AVF_SquadLeader) != 0;
        EXPECT_EQ(leads, ships[k] == lead);
        leaders += leads ? 1 : 0;
    }
    // The check per ship would also pass with no leader at all if the lead were missing from the
    // list; the count rules that out.
    EXPECT_EQ(leaders, 1);

    // A hidden ship and a dead one draw nothing.
    m_draws.clear();
    // Hiding the middle ship takes the count from three to two, while the ships around it still
    // draw.
    ships[1]->setLocalFlag(Ent::LF_OutOfView, true);
    m_look->display(s, m_value, 0);
    EXPECT_EQ(m_draws.size(), 2u);
}

TEST_F(LegacyOverlayDisplays, GroupNumbersOneToTwentyShowAsTextAndOthersLeaveTheSlotUnset)
{
    Squadron* s = squadron(1);
    ASSERT_NE(s, nullptr);
    struct Case {
        int32_t group;
        const wchar_t* text;
    };
    // Tests both ends of the range, 1 and 20, with their neighbours 0 and 21 just outside, and a
    // negative number. A null text stands for a slot that must stay unset.
    const Case cases[] = {{0, nullptr}, {1, L"1"}, {20, L"20"}, {21, nullptr}, {-3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        m_draws.clear();
        s->getLeadShip()->setDisplayedHotkeyGroup(c.group);
        m_look->display(s, m_value, 0);
        ASSERT_EQ(m_draws.size(), 1u);
        const ATIDrawRecord::Slot& slot = m_draws[0].slots[0];
        if (c.text == nullptr) {
            EXPECT_EQ(slot.kind, ATIParameter::None);
        } else {
            EXPECT_EQ(slot.kind, ATIParameter::Text);
            EXPECT_EQ(slot.text, c.text);
        }
    }
}

TEST_F(LegacyOverlayDisplays, AResourceSelectionShowsEachAmountAndTheTotalOfSeveralThatHoldSome)
{
    // The three formats begin differently, so the text in a slot shows which of them was used.
    m_look->RUFormatString = L"%d RU";
    m_look->totalRUFormatString = L"Total %d";
    m_look->unknownTotalRUFormatString = L"? total";
    m_value.headColour = vector4(1.0f, 0.5f, 0.25f, 1.0f);
    Asteroid* full = rock(0.0f, 100);
    Asteroid* other = rock(100.0f, 100);
    Asteroid* empty1 = rock(200.0f, 0);
    Asteroid* empty2 = rock(300.0f, 0);
    ASSERT_TRUE(full && other && empty1 && empty2);
    // The raw value is fixed point with ten fraction bits, so the shift leaves whole units: a raw
    // 2560 is 2.5 and gives 2.
    const int32_t units = full->getResourceValue().Raw() >> 10;
    // With zero units the full rocks would look just like the empty ones, and the case that
    // expects a total would prove nothing.
    ASSERT_GT(units, 0);
    struct Case {
        const char* name;
        std::vector<Ent*> objects;
        bool total;
    };
    // A total needs more than one object and something to add up. One full rock shows its own
    // amount only, two empty rocks show no total, and two full ones show twice the units of one.
    const Case cases[] = {
        {"one object", {full}, false},
        {"two empty rocks", {empty1, empty2}, false},
        {"two holding some", {full, other}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_draws.clear();
        Selection selection;
        for (Ent* e : c.objects)
            selection.push_back(e);
        m_look->display(selection, m_value, 0);
        // Each object draws in 2D and 3D.
        const std::vector<ATIDrawRecord> flat = draws2D();
        ASSERT_EQ(flat.size(), c.objects.size());
        EXPECT_EQ(m_draws.size(), 2 * c.objects.size());
        for (size_t k = 0; k < flat.size(); ++k) {
            const ATIDrawRecord& d = flat[k];
            EXPECT_EQ(d.slots[19].kind, c.total ? ATIParameter::Text : ATIParameter::None);
            if (c.total) {
                EXPECT_EQ(d.slots[19].text, L"Total " + std::to_wstring(2 * units));
            }
            // The text for an unknown total is filled in for each case, also where slot 19 stays
            // unset.
            EXPECT_EQ(d.slots[25].text, L"? total");
            EXPECT_EQ(d.slots[8].kind, ATIParameter::Text);
            EXPECT_EQ(d.slots[15].colour, m_value.headColour);
            EXPECT_EQ(d.slots[20].colour, vector4(0.5f, 0.25f, 0.125f, 0.5f));
            // The caller passed 0, so the display itself turned this bit on for the rocks, even
            // for empty ones.
            EXPECT_TRUE(d.flags & AVF_Resources);
            EXPECT_EQ(d.flags & kModeBits, kModeBits);
            // In a selection the first object takes the leader's bit, so shared parts can be drawn
            // once.
            EXPECT_EQ((d.flags & AVF_SquadLeader) != 0, k == 0);
            // Square on screen: the window's aspect is 1 without a window.
            EXPECT_FLOAT_EQ(d.rect.height, d.rect.width);
        }
        if (c.objects.front() == full) {
            EXPECT_EQ(flat[0].slots[8].text, std::to_wstring(units) + L" RU");
        }
    }
}

TEST_F(LegacyOverlayDisplays, ARangeSphereDrawsItsColoursAtTheRadiusAndAnObjectWithoutATargetNothing)
{
    Squadron* s = squadron(1);
    ASSERT_NE(s, nullptr);
    const vector4 colour(0.2f, 0.4f, 0.6f, 0.8f);
    // The radius and colour pick the range sphere's overload, which records a flat draw first and
    // then a 3D one.
    m_look->display(s->getLeadShip(), 300.0f, colour, AVF_SphereModifiers);
    ASSERT_EQ(m_draws.size(), 2u);
    EXPECT_FALSE(m_draws[0].is3D);
    EXPECT_TRUE(m_draws[1].is3D);
    for (const ATIDrawRecord& d : m_draws) {
        EXPECT_EQ(d.slots[15].colour, colour);
        EXPECT_EQ(d.slots[20].colour, vector4(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(d.flags & (kModeBits | AVF_SphereModifiers), kModeBits | AVF_SphereModifiers);
    }
    // The radius becomes the scale on all three axes, centred on the ship.
    EXPECT_EQ(m_draws[1].scale, vector3(300.0f, 300.0f, 300.0f));
    EXPECT_EQ(m_draws[1].position, s->getLeadShip()->getPosition());

    // A plain object's display: 26 unset slots over its target; an object without one, nothing.
    m_draws.clear();
    // The cast picks the overload for plain objects. The exact comparison of flags below shows
    // that it adds the mode bits and nothing else, not even a leader's bit.
    m_look->display(static_cast<Ent*>(s->getLeadShip()), AVF_Visible);
    ASSERT_EQ(m_draws.size(), 1u);
    EXPECT_EQ(m_draws[0].flags, AVF_Visible | kModeBits);
    for (const ATIDrawRecord::Slot& slot : m_draws[0].slots)
        EXPECT_EQ(slot.kind, ATIParameter::None);
    m_draws.clear();
    m_look->display(static_cast<Ent*>(nullptr), 0);
    EXPECT_TRUE(m_draws.empty());
}

TEST_F(LegacyOverlayDisplays, EachShipShowsItsOwnDistantIconByItsDistance)
{
    Squadron* s = squadron(3);
    ASSERT_NE(s, nullptr);
    LuaConfig icon("overlay icon");
    ASSERT_TRUE(icon.RunString("name = 'legacyoverlayicon'\ndisplayName = 'Test'\nmesh = { LODs = { 0, 'nothing' } }\n"
                               "mouseOverMesh = { LODs = { 0, 'nothing' } }\n",
                               false));
    // Registers the icon under its name, which is how the next line and the type's identifier find
    // it.
    TacticalIcon::parseTacticalIcon(icon);
    const TacticalIcon* made = TacticalOverlay::i()->getTacticalIcon("legacyoverlayicon");
    ASSERT_NE(made, nullptr);
    // The type record is the registry's; the test gives it an icon and takes it back.
    ShipStatic* type = const_cast<ShipStatic*>(s->getLeadShip()->getStatic());
    // The type record is shared by every Lancer, so one change gives all three ships the icon, and
    // the old value has to be put back at the end.
    const uint32_t savedIcon = type->TOIcon;
    type->TOIcon = TacticalOverlay::iconIdentifier("legacyoverlayicon");
    m_look->tacticalIconColour = vector4(1, 1, 1, 1);
    m_look->tacticalIconColourFar = vector4(1, 1, 1, 0.5f);
    // In between the type's fades 16,000 and 20,000 the icon fades from the near alpha to the far
    // one; past them it does not show.
    const float distances[] = {10000.0f, 18000.0f, 25000.0f};
    const std::vector<Ship*> ships = s->getShips();
    for (size_t k = 0; k < ships.size(); ++k)
        ships[k]->setDistanceToCamera(distances[k]);
    m_look->display(s, m_value, 0);
    ASSERT_EQ(m_draws.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const ATIDrawRecord& d = m_draws[k];
        const bool shown = k < 2;
        EXPECT_EQ((d.flags & AVF_TacticalOverlay) != 0, shown);
        // The mesh is handed over for the far ship too; the flag and the colour slot are what tell
        // a hidden icon from a shown one.
        EXPECT_EQ(d.slots[17].pointer, made->mesh);
        // The far ship's colour slot is its own, unset: not the nearer ship's left over.
        EXPECT_EQ(d.slots[16].kind, shown ? ATIParameter::Colour : ATIParameter::None);
        if (shown) {
            EXPECT_FLOAT_EQ(d.slots[16].colour.w, k == 0 ? 1.0f : 0.75f);
        }
    }
    type->TOIcon = savedIcon;
}

// A bar is green above half health, yellow above a quarter and red at or below it: the bands'
// edges belong to the lower band.
TEST_F(LegacyOverlayDisplays, HealthColoursChangeStrictlyBelowHalfAndAQuarter)
{
    // Loads the program's own looks, since this test checks their bands and not those of
    // kTemplate. The start is paired with ATIShutdown at the end.
    ASSERT_TRUE(ATIStartup());
    ASSERT_NE(ATIFriendly, nullptr);
    const ATITemplateHealth& look = *ATIFriendly;
    struct Case {
        float fraction;
        ATITemplateHealth::HealthColour band;
    };
    const Case cases[] = {{1.0f, ATITemplateHealth::OK},    {0.51f, ATITemplateHealth::OK},
                          {0.5f, ATITemplateHealth::Hurt},  {0.26f, ATITemplateHealth::Hurt},
                          {0.25f, ATITemplateHealth::Dying}, {0.0f, ATITemplateHealth::Dying}};
    // Compares addresses, not colours, so two bands of equal colour would still be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(&look.ATIGetHealthColour(c.fraction), &look.healthColours[c.band]) << c.fraction;
    ATIShutdown();
}

TEST_F(LegacyOverlayDisplays, TheStartInstallsTheSquadronsOverlayByRelationAndTheEndTakesItAway)
{
    ASSERT_TRUE(ATIStartup());
    EXPECT_NE(SimHooks::interface().displaySquadronTemplate, nullptr);
    ASSERT_NE(ATIFriendly, nullptr);
    ASSERT_NE(ATIEnemy, nullptr);
    // The shipped file's bars are graphics.
    EXPECT_FALSE(ATIHealthBars.empty());
    EXPECT_FALSE(ATIHealthBarOutlines.empty());
    Squadron* s = squadron(1);
    ASSERT_NE(s, nullptr);
    // Relation 2 has to reach the enemy's look. The squadron has one ship, so one draw is
    // expected.
    SimHooks::interface().displaySquadronTemplate(s, 2, nullptr, 0);
    ASSERT_EQ(m_draws.size(), 1u);
    EXPECT_EQ(m_draws[0].look, ATIEnemy);
    // With bars loaded, slots 11 and 12 carry the first bar and its outline; with the fixture's
    // look alone slot 11 stays unset.
    EXPECT_EQ(m_draws[0].slots[11].kind, ATIParameter::Graphic2D);
    EXPECT_EQ(m_draws[0].slots[11].pointer, ATIHealthBars.front());
    EXPECT_EQ(m_draws[0].slots[12].pointer, ATIHealthBarOutlines.front());
    // The subsystems' overlay and the highlight colour by relation come with it: the full-health
    // colour of the relation's squadron template.
    EXPECT_NE(SubSystemOverlayHooks::displayTemplate, nullptr);
    ASSERT_NE(SubSystemOverlayHooks::healthColour, nullptr);
    // The index is the relation: 0 friendly, 1 allied, 2 enemy. A relation without a look must
    // make the hook return false, and its colour is then not read.
    const ATITemplateEnts* const looks[3] = {ATIFriendly, ATIAllied, ATIEnemy};
    for (int32_t relation = 0; relation < 3; ++relation) {
        vector4 colour;
        ASSERT_EQ(SubSystemOverlayHooks::healthColour(relation, colour), looks[relation] != nullptr) << relation;
        if (looks[relation] != nullptr) {
            EXPECT_EQ(colour, looks[relation]->ATIGetHealthColour(1.0f)) << relation;
        }
    }
    // The end must clear the hooks as well as the bars, or later callers would still reach the
    // overlay through them.
    ATIShutdown();
    EXPECT_EQ(SimHooks::interface().displaySquadronTemplate, nullptr);
    EXPECT_EQ(SubSystemOverlayHooks::displayTemplate, nullptr);
    EXPECT_EQ(SubSystemOverlayHooks::healthColour, nullptr);
    EXPECT_TRUE(ATIHealthBars.empty());
}

}  // namespace
}  // namespace legacy_overlay_displays
