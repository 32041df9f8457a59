// Sensors blobs in a running world without a device: grouping (protrude, absorbing earlier and
// later blobs, no blob for no radius), frustum deletion, the near and far distances, the templates
// a blob takes, the battle sweep with its pings and game event, and the blob file and its bad
// forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/renderer.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/TacticalOverlay.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

std::map<const Ent*, float> gRadius;
float KitRadius(Ent* ent)
{
    auto found = gRadius.find(ent);
    return found != gRadius.end() ? found->second : 0.0f;
}

// The pings the battle sweep asks for: the template, the objects and the parameter.
struct PingRecord {
    const void* look;
    std::vector<Ent*> objects;
    float value = 0.0f;
};
std::vector<PingRecord> gPings;
int gBattleTemplate = 1, gDamageTemplate = 2;
const void* FindTemplate(const char* name)
{
    const std::string n(name);
    return n == "battle" ? &gBattleTemplate : (n == "damage" ? &gDamageTemplate : nullptr);
}
uint32_t SelectionPing(const wchar_t*, const void* look, const Selection& ents)
{
    gPings.push_back({look, std::vector<Ent*>(ents.begin(), ents.end())});
    return static_cast<uint32_t>(gPings.size());
}
void SetParameter(uint32_t id, int32_t parameter, float value)
{
    if (parameter == 0 && id >= 1 && id <= gPings.size())
        gPings[id - 1].value = value;
}

struct BattleEvents : SimKit::GameEventListener {
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind == GameEventKind::NDBattleStatus)
            values.push_back(static_cast<const NDGameEvent_BattleStatus&>(event).m_value);
    }
    std::vector<float> values;
};

// A world of three players (0 and 1 allied, 0 local) seen by one sub-view from (0, 0, 50000)
// looking at the origin, with the ping hooks recording.
class SensorsBlobs : public ::testing::Test {
protected:
    SensorsBlobs() : world(3)
    {
        SimKit::plainRecord(EntType::Ship, "kit_ship", 600.0f, vector3(3.0f, 4.0f, 12.0f));
        const CameraInfo view = CameraKit::RecordLookingAtOrigin(0.0f, 50000.0f);
        Camera::m_subviewInfos[0] = view;
        Camera::m_primaryCam = view;
        Camera::m_primaryCam.globalIndex = 1;
        gRadius.clear();
        gPings.clear();
        SimHooks::Session& s = SimHooks::session();
        s.findPingTemplate = &FindTemplate;
        s.selectionPing = &SelectionPing;
        s.setPingParameter = &SetParameter;
        MainUIImpl::i()->m_selector.clearMouseOver();
    }
    ~SensorsBlobs() override
    {
        blobs.Clear();
        sensorsBlobsShutdown();
        SimHooks::Session& s = SimHooks::session();
        s.findPingTemplate = nullptr;
        s.selectionPing = nullptr;
        s.setPingParameter = nullptr;
        Camera::m_primaryCam = CameraInfo();
    }

    Ship* ship(int32_t player, const vector3& at, float radius)
    {
        Ship* made = SimKit::spawnShip(player, at);
        gRadius[made] = radius;
        return made;
    }
    void group(const std::vector<Ship*>& ships, float protrude)
    {
        Selection list(1u << SF_Unwatched);
        for (Ship* s : ships)
            list.push_back(s);
        const Selection* lists[1] = {&list};
        SensorsBlobArray::CreationParams params;
        params.protrude = protrude;
        blobs.Clear();
        blobs.AddObjects(universe->getPlayer(0), &KitRadius, 1, lists, &params);
        blobs.sort();
    }

    SimKit::World world;
    SensorsBlobArray blobs;
    StaticDataTest::DataFolder data;
};

}  // namespace

// Two ships, the first nearer the origin. Protrude 1: a blob absorbs what lies within its radius;
// protrude 0: only what lies wholly inside (100 apart with radii 300 and 200: 100² is not below
// 100²). A later blob is absorbed only when it is not larger; a larger later one absorbs the
// earlier one instead.
TEST_F(SensorsBlobs, GroupingAbsorbsByReachAndSize)
{
    struct Case {
        const char* what;
        float protrude, firstRadius, secondRadius, gap;
        size_t blobs;
        float survivorRadius, survivorX;
        size_t survivorObjects;
    };
    const Case cases[] = {
        {"protrude 1 absorbs", 1.0f, 300.0f, 200.0f, 100.0f, 1, 300.0f, 1000.0f, 2},
        {"protrude 1, the larger second", 1.0f, 200.0f, 300.0f, 100.0f, 1, 300.0f, 1100.0f, 2},
        {"protrude 0 keeps both", 0.0f, 300.0f, 200.0f, 100.0f, 2, 0.0f, 0.0f, 0},
        {"protrude 0 just inside", 0.0f, 300.0f, 200.0f, 99.0f, 1, 300.0f, 1000.0f, 2},
        {"protrude 0.5 halfway out", 0.5f, 300.0f, 200.0f, 199.0f, 1, 300.0f, 1000.0f, 2},
        {"protrude 0.5 too far out", 0.5f, 300.0f, 200.0f, 201.0f, 2, 0.0f, 0.0f, 0},
        {"equal sizes: the first wins", 1.0f, 300.0f, 300.0f, 250.0f, 1, 300.0f, 1000.0f, 2},
        {"a larger later one is not taken", 1.0f, 300.0f, 400.0f, 250.0f, 1, 400.0f, 1250.0f, 2},
        {"no radius, no blob", 1.0f, 300.0f, 0.0f, 100.0f, 1, 300.0f, 1000.0f, 1},
        {"far apart", 1.0f, 300.0f, 200.0f, 600.0f, 2, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        Ship* a = ship(0, vector3(1000.0f, 0.0f, 0.0f), c.firstRadius);
        Ship* b = ship(0, vector3(1000.0f + c.gap, 0.0f, 0.0f), c.secondRadius);
        group({a, b}, c.protrude);
        ASSERT_EQ(blobs.size(), c.blobs) << c.what;
        if (c.blobs == 1) {
            const SensorsBlob* blob = blobs.blobs()[0];
            EXPECT_EQ(blob->radius, c.survivorRadius) << c.what;
            EXPECT_EQ(blob->position.x, c.survivorX) << c.what;
            EXPECT_EQ(blob->objects.count(), c.survivorObjects) << c.what;
            EXPECT_EQ(blob->ownShipCount, static_cast<int32_t>(c.survivorObjects)) << c.what;
        }
        blobs.Clear();
        a->kill();
        b->kill();
        world.tick();
    }
}

// A blob outside every sub-view's frustum is deleted in the frame it is made; the rest are sorted
// nearest the camera first and counted for the player.
TEST_F(SensorsBlobs, BlobsOutsideTheFrustumAreDeletedAndTheRestSortedByCameraDistance)
{
    Ship* behind = ship(0, vector3(0.0f, 0.0f, 60000.0f), 100.0f);
    Ship* far = ship(1, vector3(0.0f, 0.0f, -5000.0f), 100.0f);
    Ship* near = ship(2, vector3(0.0f, 0.0f, 5000.0f), 100.0f);
    group({behind, far, near}, 1.0f);
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_TRUE(blobs.blobs()[0]->objects.has(near));
    EXPECT_TRUE(blobs.blobs()[1]->objects.has(far));
    EXPECT_FLOAT_EQ(blobs.blobs()[0]->distance, 45000.0f * 45000.0f) << "squared distance from the eye";
    EXPECT_FLOAT_EQ(blobs.blobs()[0]->originDistance, 5000.0f);
    EXPECT_EQ(blobs.blobs()[0]->otherShipCount, 1);
    EXPECT_EQ(blobs.blobs()[1]->alliedShipCount, 1);
    // The farthest extent counts the deleted blob too: 60000 + 100.
    blobs.renderPrepare(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(blobs.getNearDistance(), 2.0f * 60100.0f);
    EXPECT_FLOAT_EQ(blobs.getFarDistance(), 0.1f * 60100.0f);
    EXPECT_LT(blobs.getDistanceRange(), 0.0f) << "the colour fraction grows as the camera nears";
}

namespace {

const char* const kBlobsFile =
    "friendlies = { protrude = 1, borderPadding = 50, clickable = 1, metaSelPriority = 20 }\n"
    "allies = { protrude = 0.5 }\n"
    "resources = { protrude = 'lots', borderPadding = 10, colourEquatorNear = {0, 0, 1, 1} }\n"
    "battle = { protrude = 1, borderPadding = 200 }\n"
    "sbBattlePingSweepTime = 2\n"
    "sbNearestBlob = 'near'\n";

}  // namespace

TEST_F(SensorsBlobs, AMissingBlobFileFailsTheStartUp) { EXPECT_FALSE(sensorsBlobsStartup()); }

TEST_F(SensorsBlobs, TheBlobFileGivesTemplatesAndWrongTypesKeepDefaults)
{
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    const SensorsBlobSettings& s = sensorsBlobSettings();
    ASSERT_NE(s.looks[SensorsBlobSettings::Friendlies], nullptr);
    EXPECT_EQ(s.looks[SensorsBlobSettings::Enemies], nullptr);
    EXPECT_EQ(s.looks[SensorsBlobSettings::Friendlies]->flags, ATITemplateBlob::kClickable);
    EXPECT_EQ(s.looks[SensorsBlobSettings::Friendlies]->metaSelPriority, 20.0f);
    EXPECT_EQ(s.looks[SensorsBlobSettings::Allies]->metaSelPriority, 10.0f);
    EXPECT_TRUE(s.hasShipParams);
    EXPECT_EQ(s.shipParams.subBlobRadius, 50.0f);
    EXPECT_EQ(s.resourceParams.protrude, 1.0f) << "a string is no number";
    EXPECT_TRUE(s.looks[SensorsBlobSettings::Resources]->drawEquator);
    EXPECT_FALSE(s.looks[SensorsBlobSettings::Friendlies]->drawEquator);
    EXPECT_EQ(s.nearestBlob, 2.0f);
    EXPECT_EQ(s.farthestBlob, 0.1f);
    EXPECT_EQ(s.battlePing, &gBattleTemplate);
    EXPECT_EQ(s.damagePing, &gDamageTemplate);
}

// Own ships take the friendlies' template, an ally sharing vision the allies', others keep none;
// the pick radius is the extents radius plus the template's padding.
TEST_F(SensorsBlobs, BlobsTakeTheirKindsTemplate)
{
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    Ship* own = ship(0, vector3(-3000.0f, 0.0f, 0.0f), 100.0f);
    Ship* ally = ship(1, vector3(0.0f, 0.0f, 0.0f), 100.0f);
    Ship* enemy = ship(2, vector3(3000.0f, 0.0f, 0.0f), 100.0f);
    Alliance::instance()->setSharedVision(1, 0, true);
    group({own, ally, enemy}, 1.0f);
    blobs.renderPrepare(0.0f, 0.0f);
    const SensorsBlobSettings& s = sensorsBlobSettings();
    for (const SensorsBlob* blob : blobs.blobs()) {
        if (blob->objects.has(own)) {
            EXPECT_EQ(blob->look, s.looks[SensorsBlobSettings::Friendlies]);
            EXPECT_FLOAT_EQ(blob->pickRadius, 50.0f) << "one object: extents 0, padding 50";
        } else if (blob->objects.has(ally)) {
            EXPECT_EQ(blob->look, s.looks[SensorsBlobSettings::Allies]);
        } else {
            EXPECT_EQ(blob->look, nullptr);
        }
    }
}

// Two asteroids grouped into one resource blob: counted as resources, marked seen only once the
// player sees one fully, and given the resources' template. (The kit's rocks have no latch points,
// so they hold no units: the label's text is checked on its own.)
TEST_F(SensorsBlobs, ResourceBlobsCountWholeUnitsAndTakeTheResourcesTemplate)
{
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    auto* a = dynamic_cast<Resource*>(SimKit::spawnOfType(EntType::Asteroid, vector3(0.0f, 0.0f, 0.0f)));
    auto* b = dynamic_cast<Resource*>(SimKit::spawnOfType(EntType::Asteroid, vector3(50.0f, 0.0f, 0.0f)));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    gRadius[a] = 200.0f;
    gRadius[b] = 100.0f;
    Selection list(1u << SF_Unwatched);
    list.push_back(a);
    list.push_back(b);
    const Selection* lists[1] = {&list};
    for (const bool seen : {false, true}) {
        if (seen)
            a->getVisibility().inherentlyVisible(0, VisFull);
        blobs.Clear();
        blobs.AddObjects(universe->getPlayer(0), &KitRadius, 1, lists, &sensorsBlobSettings().resourceParams);
        blobs.renderPrepare(0.0f, 0.0f);
        ASSERT_EQ(blobs.size(), 1u);
        const SensorsBlob* blob = blobs.blobs()[0];
        EXPECT_EQ(blob->resourceCount, 2);
        EXPECT_EQ(blob->shipCount, 0);
        EXPECT_EQ((blob->moreFlags & SensorsBlob::kResourcesSeen) != 0, seen);
        EXPECT_EQ(blob->look, sensorsBlobSettings().looks[SensorsBlobSettings::Resources]);
    }
    EXPECT_EQ(sensorsRULabel(345), L"345 RUs");
}

// A template's "RUFormatString" is a "$<id>" of the string tables or plain text: the id is looked
// up, the text kept; an id without a text leaves the format empty. The label itself keeps its
// fixed form.
TEST_F(SensorsBlobs, TheResourceUnitFormatIsTakenFromTheStringTables)
{
    data.Write("Locale/ui.dat", "filerange 1000 1999\nrangestart 1300 1399\n1300 %d units of ore\nrangeend\n");
    data.Write("UI/SensorsManager/Blobs.lua", "resources = { RUFormatString = '$1300' }\n"
                                              "friendlies = { RUFormatString = 'plain %d' }\n"
                                              "allies = { RUFormatString = '$1399' }\n"
                                              "battle = { RUFormatString = 12 }\n");
    Localizer::Initialize();
    ASSERT_TRUE(Localizer::TxtLoad("data:Locale\\ui.dat"));
    SimKit::Diagnostics diagnostics;
    const bool started = sensorsBlobsStartup();
    Localizer::Shutdown();
    ASSERT_TRUE(started);
    EXPECT_TRUE(diagnostics.contains("Blob file 'data:UI\\SensorsManager\\Blobs.lua', allies: 'RUFormatString' "
                                     "\"$1399\" has no text"))
        << "the id without a text is reported with the file and the template";
    EXPECT_FALSE(diagnostics.contains("\"$1300\" has no text"));
    const SensorsBlobSettings& s = sensorsBlobSettings();
    EXPECT_EQ(s.looks[SensorsBlobSettings::Resources]->ruFormat, L"%d units of ore");
    EXPECT_EQ(s.looks[SensorsBlobSettings::Friendlies]->ruFormat, L"plain %d");
    EXPECT_EQ(s.looks[SensorsBlobSettings::Allies]->ruFormat, L"") << "no text for the id";
    EXPECT_EQ(s.looks[SensorsBlobSettings::Battle]->ruFormat, L"") << "a number is no format";
    EXPECT_EQ(sensorsRULabel(12), L"12 RUs");
}

// The sweep runs from the origin to the farthest extent (1000) in 2 s: a fighting blob at 600
// pings in the frame where the sweep passes 1.2 s, once per cycle. An allied ship and an enemy
// fight: A = −50 − (−80) = 30, D = −30 + 10 = −20, value (A − D) × |A/D| = 75, event 49, and a
// "battle" ping on the enemy.
TEST_F(SensorsBlobs, TheBattleSweepPingsAFightOncePerCycle)
{
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    BattleEvents events;
    Ship* mine = ship(0, vector3(600.0f, 0.0f, 0.0f), 400.0f);
    Ship* theirs = ship(2, vector3(600.0f, 0.0f, 100.0f), 100.0f);
    mine->setCurrentHealth(mine->getCurrentHealth() - 50.0f);
    theirs->setCurrentHealth(theirs->getCurrentHealth() - 80.0f);
    ASSERT_FLOAT_EQ(mine->getRecentHealthChanges(), -50.0f);
    mine->shipDidDamage(30.0f);
    theirs->shipDidDamage(10.0f);

    std::vector<int> pingFrames;
    float previous = 0.0f, current = 0.0f;
    for (int frame = 1; frame <= 40; ++frame) {
        mine->setTakingDamage(true);
        theirs->setTakingDamage(true);
        const size_t before = gPings.size();
        group({mine, theirs}, 1.0f);
        blobs.renderPrepare(0.1f, 0.0f);
        sensorsBattleSweep(previous, current);
        if (gPings.size() != before) {
            pingFrames.push_back(frame);
            EXPECT_LE(previous * 500.0f, 600.0f) << frame;
            EXPECT_GT(current * 500.0f, 600.0f) << frame;
        }
    }
    // The sweep passes 1.2 s in frame 13 and, 2 s later, in frame 33.
    ASSERT_EQ(pingFrames.size(), 2u);
    EXPECT_NEAR(pingFrames[0], 13, 1);
    EXPECT_EQ(pingFrames[1] - pingFrames[0], 20);
    const PingRecord& ping = gPings[0];
    EXPECT_EQ(ping.look, &gBattleTemplate);
    ASSERT_EQ(ping.objects.size(), 1u);
    EXPECT_EQ(ping.objects[0], theirs);
    EXPECT_FLOAT_EQ(ping.value, 75.0f);
    ASSERT_FALSE(events.values.empty());
    EXPECT_FLOAT_EQ(events.values[0], 75.0f);
}

// Only allies fight (the enemy is not in the battle blob): a "damage" ping on the blob's ships.
TEST_F(SensorsBlobs, AFightWithoutEnemiesPingsDamage)
{
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    Ship* mine = ship(0, vector3(600.0f, 0.0f, 0.0f), 400.0f);
    for (int frame = 1; frame <= 20 && gPings.empty(); ++frame) {
        mine->setTakingDamage(true);
        group({mine}, 1.0f);
        blobs.renderPrepare(0.1f, 0.0f);
    }
    ASSERT_EQ(gPings.size(), 1u);
    EXPECT_EQ(gPings[0].look, &gDamageTemplate);
    EXPECT_EQ(gPings[0].value, 1.0f) << "A and D both 0";
}

// Without the ping templates no ping is made.
TEST_F(SensorsBlobs, WithoutPingTemplatesNoPingIsMade)
{
    SimHooks::session().findPingTemplate = [](const char*) -> const void* { return nullptr; };
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    Ship* mine = ship(0, vector3(600.0f, 0.0f, 0.0f), 400.0f);
    for (int frame = 1; frame <= 40; ++frame) {
        mine->setTakingDamage(true);
        group({mine}, 1.0f);
        blobs.renderPrepare(0.1f, 0.0f);
    }
    EXPECT_TRUE(gPings.empty());
}

namespace {

// The blob of the list that holds `ent`; null when none does.
const SensorsBlob* BlobOf(const SensorsBlobArray& array, const Ent* ent)
{
    for (const SensorsBlob* blob : array.blobs())
        if (blob->objects.has(ent))
            return blob;
    return nullptr;
}

}  // namespace

// The interface's blobs of a frame, each kind of object with its own reach: the local player's and
// its allies' ships reach as far as they see (the larger of primary sensors and visual range), so
// nearby own ships group into one blob; another player's ship makes a point blob only while the
// local player sees it fully and its type names blobs; rocks reach their type's blob radius.
TEST_F(SensorsBlobs, TheInterfacesBlobsReachAsFarAsTheirObjectsSee)
{
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    auto* plain =
        dynamic_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "kit_ship", 600.0f, vector3(3.0f, 4.0f, 12.0f)));
    auto* named = dynamic_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "kit_named"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(named, nullptr);
    for (ShipStatic* type : {plain, named}) {
        type->visualRange = 2000.0f;
        type->prmSensorRange = 3000.0f;
    }
    named->blobNamePriority = 1.0f;

    Ship* ownFar = SimKit::spawnShip(0, vector3(-10000.0f, 0.0f, 0.0f));
    Ship* ownNear = SimKit::spawnShip(0, vector3(-8000.0f, 0.0f, 0.0f));
    Ship* ally = SimKit::spawnShip(1, vector3(0.0f, 0.0f, -12000.0f), vector3::zero, nullptr, "kit_named");
    Ship* seen = SimKit::spawnShip(2, vector3(10000.0f, 0.0f, 0.0f), vector3::zero, nullptr, "kit_named");
    Ship* glimpsed = SimKit::spawnShip(2, vector3(10000.0f, 0.0f, 6000.0f), vector3::zero, nullptr, "kit_named");
    Ship* unseen = SimKit::spawnShip(2, vector3(10000.0f, 0.0f, -6000.0f), vector3::zero, nullptr, "kit_named");
    Ship* nameless = SimKit::spawnShip(2, vector3(16000.0f, 0.0f, 0.0f));
    seen->getVisibility().inherentlyVisible(0, VisFull);
    glimpsed->getVisibility().inherentlyVisible(0, VisSecondary);
    nameless->getVisibility().inherentlyVisible(0, VisFull);
    Ent* rock = SimKit::spawnOfType(EntType::Asteroid, vector3(0.0f, 0.0f, 12000.0f));
    auto* rockType = dynamic_cast<ResourceStatic*>(rock->getStatic());
    ASSERT_NE(rockType, nullptr);
    rockType->blobRadius = 400.0f;
    // Placed awake, as the level loader places them: in their owners' lists of awake ships.
    for (Ship* s : {ownFar, ownNear, ally, seen, glimpsed, unseen, nameless})
        s->getPlayerOwner()->rouseSingleShip(s);

    // No player attached to the interface (a level started from the command line): the blobs show
    // the local player's view, so its ships take the friendlies' template below.
    ASSERT_EQ(MainUI::i()->getCurrentPlayer(), nullptr);
    ASSERT_EQ(MainUI::i()->sensorsPlayer(), universe->getPlayer(0));
    sensorsAddUniverseBlobs(blobs, MainUI::i()->sensorsPlayer());
    ASSERT_EQ(blobs.size(), 4u) << "own, ally, the enemy seen fully and the rock";
    const struct {
        const char* what;
        const Ent* object;
        float radius;
        size_t objects;
    } expected[] = {
        {"own ships: the nearer one takes the other", ownNear, 3000.0f, 2},
        {"an ally sees as far", ally, 3000.0f, 1},
        {"an enemy seen fully, of a naming type", seen, 1.0f, 1},
        {"a rock", rock, 400.0f, 1},
    };
    for (const auto& e : expected) {
        const SensorsBlob* blob = BlobOf(blobs, e.object);
        ASSERT_NE(blob, nullptr) << e.what;
        EXPECT_EQ(blob->radius, e.radius) << e.what;
        EXPECT_EQ(blob->objects.count(), e.objects) << e.what;
        EXPECT_EQ(blob->position, e.object->getPosition()) << e.what;
    }
    EXPECT_NE(BlobOf(blobs, ownFar), nullptr);
    EXPECT_EQ(BlobOf(blobs, ownFar), BlobOf(blobs, ownNear));
    blobs.renderPrepare(0.0f, 0.0f);
    EXPECT_EQ(BlobOf(blobs, ownNear)->look, sensorsBlobSettings().looks[SensorsBlobSettings::Friendlies]);
    EXPECT_EQ(BlobOf(blobs, rock)->look, sensorsBlobSettings().looks[SensorsBlobSettings::Resources]);
}

// A blob's screen circle is its sphere projected through the camera: centre and radius in screen
// units (0 to 1 from the bottom left). Its labels are placed over the rectangle of that circle: a
// named own ship's blob shows its type's blob name, above the circle and centred on it.
TEST_F(SensorsBlobs, TheBlobsScreenCircleCarriesItsNameLabel)
{
    HELP_SetGameDims(1000, 1000);
    data.Write("UI/SensorsManager/Blobs.lua",
               "friendlies = { colourFootNear = { 0, 1, 0, 1 }, colourFootFar = { 0, 1, 0, 1 },\n"
               "  name = { placement2D = { visibility = { 'BVF_BlobName' }, factorY = 1, plusY = 0.02,\n"
               "                           minWidth = 0.2, minHeight = 0.04 },\n"
               "           stringParam = 8, colourParam = 1, text = { } } }\n");
    ASSERT_TRUE(sensorsBlobsStartup());
    auto* named = dynamic_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "kit_named"));
    ASSERT_NE(named, nullptr);
    named->blobName = L"Flagship";
    named->blobNamePriority = 2.0f;
    Ship* flagship = SimKit::spawnShip(0, vector3(10000.0f, 5000.0f, 0.0f), vector3::zero, nullptr, "kit_named");
    gRadius[flagship] = 1000.0f;
    group({flagship}, 1.0f);
    ATISetVisible(true);
    blobs.renderPrepare(0.0f, 0.0f);
    ASSERT_EQ(blobs.size(), 1u);
    const SelTarg& target = blobs.blobs()[0]->target;
    ASSERT_TRUE(target.isOnScreen());

    // 60 degrees of view, square: a unit at depth d spans cot(30°) / (2d) of the screen.
    const CameraInfo& view = Camera::m_primaryCam;
    const vector3 p = flagship->getPosition() - view.eye;
    const float depth = dot(p, view.direction);
    const float k = 0.5f * 1.7320508f / depth;
    EXPECT_NEAR(target.m_depth, 50000.0f, 0.5f);
    EXPECT_NEAR(target.m_screenCentre.x, 0.5f + k * dot(p, view.right), 1e-4f);
    EXPECT_NEAR(target.m_screenCentre.y, 0.5f + k * dot(p, view.up), 1e-4f);
    EXPECT_NEAR(target.m_screenRadius, k * 1000.0f, 1e-5f);
    PrimRectangle circle;
    target.getRectangle(&circle, false, 1.0f);
    EXPECT_NEAR(circle.width, 2.0f * k * 1000.0f, 1e-5f);

    UIGraphicRecorder::clear();
    blobs.render(1.0f);
    const UIGraphicRecorder::Draw* label = nullptr;
    for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
        if (!d.is3D)
            label = &d;
    ASSERT_NE(label, nullptr) << "the name label is drawn";
    EXPECT_EQ(label->text, L"Flagship");
    EXPECT_EQ(label->colour.x, 0.0f) << "in the foot colour";
    EXPECT_EQ(label->colour.y, 1.0f) << "in the foot colour";
    EXPECT_NEAR(label->rect.x + label->rect.width / 2.0f, target.m_screenCentre.x, 0.002f) << "centred over it";
    EXPECT_GE(label->rect.y, target.m_screenCentre.y + target.m_screenRadius - 0.001f) << "above the circle (a pixel)";
    EXPECT_LT(label->rect.y, target.m_screenCentre.y + target.m_screenRadius + 0.05f);

    // Behind the camera the circle is not on the screen, and the blob draws no label.
    target.getRectangle(&circle, true, 1.0f);
    EXPECT_GE(circle.x, 0.0f);
    SelTarg behind;
    behind.compute(view.eye - view.direction * 100.0f, 10.0f, matrix3::ident, -1, 0.0f);
    EXPECT_FALSE(behind.isOnScreen());
    HELP_SetGameDims(1024, 768);
}

// The blob template sees the tactical overlay's current switches: its resource (0x20), friendly
// (0x08) and enemy (0x10) overlays as "BVF_ResourceTO", "BVF_FriendlyTO" and "BVF_EnemyTO"; other
// switches give no blob flag. In move mode (the states MOVE and MOVEATTACK) "BVF_MovementMode" is
// set and the foot reaches down to the move disc's height instead of the world plane.
TEST_F(SensorsBlobs, TheTacticalOverlayAndTheMoveDiscReachTheBlobTemplate)
{
    data.Write("UI/SensorsManager/Blobs.lua",
               "friendlies = {\n"
               "  res = { placement3D = { visibility = { 'BVF_ResourceTO' } }, mesh = { colour = { 1, 0, 0, 1 } } },\n"
               "  fri = { placement3D = { visibility = { 'BVF_FriendlyTO' } }, mesh = { colour = { 0, 1, 0, 1 } } },\n"
               "  ene = { placement3D = { visibility = { 'BVF_EnemyTO' } }, mesh = { colour = { 0, 0, 1, 1 } } },\n"
               "  move = { placement3D = { visibility = { 'BVF_MovementMode' } }, mesh = { colour = { 1, 1, 0, 1 } } },\n"
               "  foot = { placement3D = { visibility = { } }, scaleParam = 2, mesh = { colour = { 1, 1, 1, 1 } } } }\n");
    ASSERT_TRUE(sensorsBlobsStartup());
    Ship* own = ship(0, vector3(0.0f, 3000.0f, 0.0f), 1000.0f);
    group({own}, 1.0f);
    ATISetVisible(true);
    blobs.renderPrepare(0.0f, 0.0f);
    ASSERT_EQ(blobs.size(), 1u);
    ASSERT_EQ(blobs.blobs()[0]->look, sensorsBlobSettings().looks[SensorsBlobSettings::Friendlies]);
    MainUIImpl* ui = MainUIImpl::i();
    ui->m_movepad.setOrigin(vector3(500.0f, 1000.0f, -500.0f));

    struct Case {
        const char* what;
        uint32_t switches;
        int32_t state;
        std::string drawn;  // the items drawn, by initial, in any order
        float footHeight;
    };
    const Case cases[] = {
        {"no switch", 0x0, MUI_SelectionState, "f", 3000.0f},
        {"resources", TacticalOverlay::TO_Resources, MUI_SelectionState, "rf", 3000.0f},
        {"friendly", TacticalOverlay::TO_Friendly, MUI_SelectionState, "Ff", 3000.0f},
        {"enemy", TacticalOverlay::TO_Enemy, MUI_SelectionState, "ef", 3000.0f},
        {"all three", 0x38, MUI_SelectionState, "rFef", 3000.0f},
        {"other switches only", 0x7C7, MUI_SelectionState, "f", 3000.0f},
        {"move state", 0x0, MUI_MoveState, "mf", 2000.0f},
        {"move-attack state", TacticalOverlay::TO_Enemy, MUI_MoveAttackState, "emf", 2000.0f},
        {"hyperspace state: no move mode", 0x0, MUI_HyperspaceState, "f", 3000.0f},
    };
    for (const Case& c : cases) {
        TacticalOverlay::i()->setCurrentSwitches(c.switches);
        ui->setUIState(c.state);
        UIGraphicRecorder::clear();
        blobs.render(1.0f);
        std::string drawn;
        float footHeight = -1.0f;
        for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws()) {
            if (!d.is3D)
                continue;
            const vector4& k = d.colour;
            if (k.x == 1.0f && k.y == 1.0f && k.z == 1.0f) {
                drawn += 'f';
                footHeight = d.transform(1, 1);
            } else if (k.x == 1.0f && k.y == 1.0f) {
                drawn += 'm';
            } else if (k.x == 1.0f) {
                drawn += 'r';
            } else if (k.y == 1.0f) {
                drawn += 'F';
            } else if (k.z == 1.0f) {
                drawn += 'e';
            }
        }
        std::string expected = c.drawn;
        std::sort(drawn.begin(), drawn.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(drawn, expected) << c.what;
        EXPECT_FLOAT_EQ(footHeight, c.footHeight) << c.what;
    }
    TacticalOverlay::i()->setCurrentSwitches(0);
    ui->reset();
    ui->m_movepad.setOrigin(vector3::zero);
}

// Nebulae and dust clouds make blobs of their type's blob radius unless they cannot be touched:
// the local not-selectable flag (set on a nebula made without resources) gives no blob. Asteroids
// take their blob radius whatever the flag.
TEST_F(SensorsBlobs, CloudsThatCannotBeTouchedMakeNoBlob)
{
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    Ent* nebula = SimKit::spawnOfType(EntType::Nebula, vector3(-8000.0f, 0.0f, 0.0f));
    Ent* dust = SimKit::spawnOfType(EntType::DustCloud, vector3(8000.0f, 0.0f, 0.0f));
    Ent* rock = SimKit::spawnOfType(EntType::Asteroid, vector3(0.0f, 0.0f, 8000.0f));
    for (Ent* e : {nebula, dust, rock}) {
        auto* type = dynamic_cast<ResourceStatic*>(e->getStatic());
        ASSERT_NE(type, nullptr);
        type->blobRadius = 500.0f;
    }
    EXPECT_TRUE(nebula->isLocalFlagSet(Ent::LF_NotSelectable)) << "a nebula is made untouchable";

    const struct {
        const char* what;
        bool nebulaNoTouch, dustNoTouch, rockNoTouch;
    } cases[] = {
        {"all untouchable", true, true, true},
        {"the nebula touchable", false, true, true},
        {"the dust cloud touchable", true, false, false},
        {"all touchable", false, false, false},
    };
    for (const auto& c : cases) {
        nebula->setLocalFlag(Ent::LF_NotSelectable, c.nebulaNoTouch);
        dust->setLocalFlag(Ent::LF_NotSelectable, c.dustNoTouch);
        rock->setLocalFlag(Ent::LF_NotSelectable, c.rockNoTouch);
        EXPECT_EQ(sensorsCloudBlobRadius(nebula), c.nebulaNoTouch ? -1.0f : 500.0f) << c.what;
        blobs.Clear();
        sensorsAddUniverseBlobs(blobs, universe->getPlayer(0));
        const SensorsBlob* n = BlobOf(blobs, nebula);
        const SensorsBlob* d = BlobOf(blobs, dust);
        EXPECT_EQ(n == nullptr, c.nebulaNoTouch) << c.what;
        EXPECT_EQ(d == nullptr, c.dustNoTouch) << c.what;
        if (n != nullptr) {
            EXPECT_EQ(n->radius, 500.0f) << c.what;
        }
        if (d != nullptr) {
            EXPECT_EQ(d->radius, 500.0f) << c.what;
        }
        ASSERT_NE(BlobOf(blobs, rock), nullptr) << c.what;
        EXPECT_EQ(BlobOf(blobs, rock)->radius, 500.0f) << c.what;
    }
}

// A resource blob the player sees fully shows its whole resource units as "%d RUs" in slot 7 under
// "BVF_RUCount"; one not seen fully shows no count.
TEST_F(SensorsBlobs, ASeenResourceBlobShowsItsUnits)
{
    HELP_SetGameDims(1000, 1000);
    data.Write("UI/SensorsManager/Blobs.lua",
               "resources = { count = { placement2D = { visibility = { 'BVF_RUCount' }, minWidth = 0.2,\n"
               "                                        minHeight = 0.04 }, stringParam = 7, text = { } } }\n");
    ASSERT_TRUE(sensorsBlobsStartup());
    auto* rock = dynamic_cast<Resource*>(SimKit::spawnOfType(EntType::Asteroid, vector3(0.0f, 0.0f, 0.0f)));
    ASSERT_NE(rock, nullptr);
    rock->adjustResourceValue(QV2_Fixed<10>(345));
    gRadius[rock] = 2000.0f;
    Selection list(1u << SF_Unwatched);
    list.push_back(rock);
    const Selection* lists[1] = {&list};
    ATISetVisible(true);
    for (const bool seen : {false, true}) {
        if (seen)
            rock->getVisibility().inherentlyVisible(0, VisFull);
        blobs.Clear();
        blobs.AddObjects(universe->getPlayer(0), &KitRadius, 1, lists, &sensorsBlobSettings().resourceParams);
        blobs.renderPrepare(0.0f, 0.0f);
        ASSERT_EQ(blobs.size(), 1u);
        EXPECT_EQ(blobs.blobs()[0]->resourceUnits, 345);
        UIGraphicRecorder::clear();
        blobs.render(1.0f);
        std::vector<std::wstring> texts;
        for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws()) {
            if (!d.is3D)
                texts.push_back(d.text);
        }
        EXPECT_EQ(texts, seen ? std::vector<std::wstring>{L"345 RUs"} : std::vector<std::wstring>{}) << seen;
    }
    HELP_SetGameDims(1024, 768);
}

// Outside the sensors view the interface still groups the ships while the move disc is up (the
// states MOVE, HYPERSPACE, RALLYPOINT and MOVEATTACK), so a move can be placed on a group; in
// other states the list stays empty. (The first frame only clears.)
TEST_F(SensorsBlobs, TheMoveDiscsStatesGroupTheShipsOutsideTheSensorsView)
{
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    auto* type =
        dynamic_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "kit_ship", 600.0f, vector3(3.0f, 4.0f, 12.0f)));
    ASSERT_NE(type, nullptr);
    type->visualRange = 2000.0f;
    Ship* own = SimKit::spawnShip(0, vector3(0.0f, 0.0f, 0.0f));
    own->getPlayerOwner()->rouseSingleShip(own);
    MainUIImpl* ui = MainUIImpl::i();
    ASSERT_EQ(ui->getSensorsViewMode(), 0) << "not in the sensors view";
    const struct {
        int32_t state;
        size_t blobs;
    } cases[] = {{MUI_SelectionState, 0}, {MUI_MoveState, 1},       {MUI_HyperspaceState, 1},
                 {MUI_RallyPointState, 1}, {MUI_MoveAttackState, 1}, {MUI_MineRadiusState, 0}};
    for (const auto& c : cases) {
        ui->setUIState(c.state);
        MainUI::i()->sensorsBlobsFrame(0.1f, false);
        MainUI::i()->sensorsBlobsFrame(0.1f, false);
        EXPECT_EQ(MainUI::i()->getSensorsBlobs()->size(), c.blobs) << "state " << c.state;
    }
    ui->reset();
    MainUI::i()->sensorsBlobsFrame(0.1f, false);
    EXPECT_EQ(MainUI::i()->getSensorsBlobs()->size(), 0u);
}

// Each on-screen blob whose template has a positive priority becomes one group target of the
// selector: its objects, its circle recomputed from the extents centre and the pick radius, the
// template's flags and priority. A blob without a template gives none.
TEST_F(SensorsBlobs, OnScreenBlobsWithAPriorityBecomeGroupTargets)
{
    data.Write("UI/SensorsManager/Blobs.lua", kBlobsFile);
    ASSERT_TRUE(sensorsBlobsStartup());
    Ship* own = ship(0, vector3(-3000.0f, 0.0f, 0.0f), 100.0f);
    Ship* enemy = ship(2, vector3(3000.0f, 0.0f, 0.0f), 100.0f);
    group({own, enemy}, 1.0f);
    blobs.renderPrepare(0.0f, 0.0f);
    Selector& selector = MainUIImpl::i()->m_selector;
    selector.clearMetaSelTargs();
    blobs.addMetaSelTargs();
    ASSERT_EQ(selector.getNumMetaSelTarg(), 1u) << "the enemy's blob has no template";
    const MetaSelTarg& t = *selector.getMetaSelTarg(0);
    const SensorsBlob* mine = BlobOf(blobs, own);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(t.getSelection().equalContents(mine->objects));
    EXPECT_EQ(t.m_priority, 20.0f);
    EXPECT_EQ(t.m_kind, ATITemplateBlob::kClickable);
    SelTarg expected;
    expected.compute(mine->extentsCentre, 50.0f, matrix3::ident, Camera::m_subviewCur, 0.0f);
    EXPECT_FLOAT_EQ(t.m_screenRadius, expected.m_screenRadius) << "the pick radius: extents 0 plus padding 50";
    EXPECT_FLOAT_EQ(t.m_screenCentre.x, expected.m_screenCentre.x);
    EXPECT_FLOAT_EQ(t.m_depth, expected.m_depth);
    EXPECT_NE(BlobOf(blobs, enemy), nullptr);
    selector.clearMetaSelTargs();
}

// Behind the ships a blob's sphere is drawn in its colour blend; "BVF_Inside" tells the template
// that the camera is inside the blob (squared radius times "blobInsideRadius" beyond the squared
// camera distance), so the sphere can be left out.
TEST_F(SensorsBlobs, TheBackgroundSphereKnowsWhenTheCameraIsInside)
{
    data.Write("UI/SensorsManager/Blobs.lua",
               "friendlies = { colourNear = { 0, 0, 1, 1 }, colourFar = { 0, 0, 1, 1 },\n"
               "  sphere = { placement3D = { visibility = { }, invisibility = { 'BVF_Inside' } }, colourParam = 0,\n"
               "             mesh = { } } }\n");
    ASSERT_TRUE(sensorsBlobsStartup());
    ATISetVisible(true);
    // The eye is 50000 from the origin.
    const struct {
        float radius;
        bool drawn;
    } cases[] = {{40000.0f, true}, {60000.0f, false}};
    for (const auto& c : cases) {
        Ship* own = ship(0, vector3(0.0f, 0.0f, 0.0f), c.radius);
        group({own}, 1.0f);
        blobs.renderPrepare(0.0f, 0.0f);
        ASSERT_EQ(blobs.size(), 1u);
        UIGraphicRecorder::clear();
        blobs.renderBackground(0.5f);
        const auto& draws = UIGraphicRecorder::draws();
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u) << c.radius;
        if (c.drawn) {
            EXPECT_EQ(draws[0].colour.z, 1.0f);
            EXPECT_EQ(draws[0].colour.w, 0.5f) << "alpha times the zoom";
        }
        blobs.Clear();
        own->kill();
        world.tick();
    }
}
