// The legacy defense field: own and allied fire passes without a roll, hostile fire is rolled once
// on the objects' stream against its penetration chance and its fate kept, stopped bullets and
// missiles die while beams live on, and the field's fates and sphere come back from a save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponResult.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_defense_field {
namespace {

class Spark : public WeaponFire {
public:
    Spark(int32_t type, int32_t player) : WeaponFire("Probe", type, player) {}
    explicit Spark(SaveGameData* data) : WeaponFire(data) {}
    const char* saveToken() const override { return "LegacyTestFieldSpark"; }
    void PerformCollisionDetection() override {}
};

float NextDraw(int32_t stream)
{
    RandomStream copy = randomStreams->stream(stream);
    return randomUnit(copy.hashRandom());
}

int gHits = 0;

class LegacyDefenseField : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(randomStreams, nullptr);
        randomStreams->setAllSeeds(77u);
        EntStatic::Create("Probe", EntType::WeaponFire)->boundingSphere = Collision::Sphere(vector3::zero, 1.0f);
        // Players 1 and 2 are allies, 3 is not.
        m_world.u().getPlayer(1)->setAllies(1u << 2);
        m_world.u().getPlayer(2)->setAllies(1u << 1);
        gHits = 0;
        SimHooks::effects().defenseFieldHit = [](const char*, const vector3&, const vector3&) { ++gHits; };
    }
    void TearDown() override { SimHooks::effects() = SimHooks::Effects(); }

    SimKit::World m_world{4};
};

TEST_F(LegacyDefenseField, OwnAndAlliedFirePassesWithoutARollAndHostileFireIsRolledOnce)
{
    DefenseField field{EntID()};
    field.m_playerIndex = 1;
    field.Set(vector3::zero, 100.0f);
    EXPECT_TRUE(field.isLocalFlagSet(Ent::LF_NotSelectable));
    const struct {
        int32_t player;
        float chance;
        bool rolled;
    } cases[] = {{1, 0.0f, false}, {2, 0.0f, false}, {3, 0.0f, true}, {3, 50.0f, true}, {3, 100.0f, true}, {0, 20.0f, true}};
    // Every piece of fire lives to the end, so no two share an address.
    std::vector<std::unique_ptr<Spark>> shots;
    for (const auto& c : cases) {
        Spark& shot = *shots.emplace_back(std::make_unique<Spark>(WFT_Bullet, c.player));
        const float r = NextDraw(kDefenseFieldStream);
        const bool expected = c.rolled && c.chance < 100.0f * r;
        EXPECT_EQ(field.judge({&shot, c.player, c.chance, false, nullptr}, vector3(100.0f, 0.0f, 0.0f)), expected)
            << c.player << " " << c.chance;
        EXPECT_EQ(NextDraw(kDefenseFieldStream) != r, c.rolled) << c.player;
        EXPECT_EQ(field.hasBlocked(&shot), expected);
        EXPECT_EQ(field.hasIgnored(&shot), !expected);
        // Judged once: the same answer again, with no draw.
        const float next = NextDraw(kDefenseFieldStream);
        EXPECT_EQ(field.judge({&shot, c.player, 100.0f - c.chance, false, nullptr}, vector3::zero), expected);
        EXPECT_EQ(NextDraw(kDefenseFieldStream), next);
    }
}

TEST_F(LegacyDefenseField, StoppedBulletsDieAndBeamsLiveOn)
{
    DefenseField field{EntID()};
    field.m_playerIndex = 1;
    field.Set(vector3::zero, 50.0f);
    std::vector<std::unique_ptr<Spark>> shots;
    for (int32_t type : {int32_t(WFT_Bullet), int32_t(WFT_InstantHit)}) {
        Spark& shot = *shots.emplace_back(std::make_unique<Spark>(type, 3));
        // The stand-in chance is 0: a hostile piece is stopped unless the roll is exactly 0.
        ASSERT_GT(NextDraw(kDefenseFieldStream), 0.0f);
        EXPECT_TRUE(field.doCollision(&shot, vector3(0.0f, 50.0f, 0.0f))) << type;
        EXPECT_EQ(shot.isDead(), type != WFT_InstantHit) << type;
    }
    EXPECT_EQ(gHits, 2);
    EXPECT_FALSE(field.doCollision(static_cast<WeaponFire*>(nullptr), vector3::zero));
}

// A piece of fire judged and then deleted is forgotten: one made after it (the allocator is free
// to put it at the same address) is judged on its own.
TEST_F(LegacyDefenseField, FireMadeAfterAJudgedPieceIsDeletedIsJudgedAfresh)
{
    DefenseField field{EntID()};
    field.m_playerIndex = 1;
    field.Set(vector3::zero, 100.0f);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // A sure pass, deleted at once, then a sure stop.
        auto* passed = new Spark(WFT_Bullet, 3);
        EXPECT_FALSE(field.judge({passed, 3, 100.0f, false, nullptr}, vector3::zero));
        delete passed;
        auto* next = new Spark(WFT_Bullet, 3);
        EXPECT_TRUE(field.judge({next, 3, 0.0f, false, nullptr}, vector3::zero)) << "not taken for the deleted one";
        EXPECT_FALSE(field.hasIgnored(next));
        delete next;
    }
}

TEST_F(LegacyDefenseField, AFieldComesBackWithItsFatesAndSphere)
{
    LegacySaveRoundTrip trip;
    DefenseField* field = trip.keep(new DefenseField(EntID()));
    field->m_playerIndex = 2;
    field->Set(vector3(10.0f, 20.0f, 30.0f), 75.0f);
    Spark* passed = trip.keep(new Spark(WFT_Bullet, 1));
    Spark* stopped = trip.keep(new Spark(WFT_InstantHit, 3));
    field->judge({passed, 1, 0.0f, false, nullptr}, vector3::zero);
    field->judge({stopped, 3, -1.0f, false, nullptr}, vector3::zero);
    const uint32_t passedId = passed->getID(), stoppedId = stopped->getID();
    SaveGameObjectRegistry::registerClass("LegacyTestFieldSpark", [](SaveGameData* d) -> SaveObject* { return new Spark(d); });

    ASSERT_TRUE(trip.save()) << trip.refusal();
    const std::string first = trip.savedBytes();
    trip.dropMade();
    const std::vector<SaveObject*> loaded = trip.load();
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    DefenseField* back = nullptr;
    for (SaveObject* object : loaded)
        if (auto* f = dynamic_cast<DefenseField*>(object))
            back = f;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_playerIndex, 2);
    EXPECT_EQ(back->getPosition(), vector3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(back->GetAOESphere().Radius, 75.0f);
    EXPECT_TRUE(back->hasIgnored(EntID(passedId).getEntPtr()));
    EXPECT_TRUE(back->hasBlocked(EntID(stoppedId).getEntPtr()));
    ASSERT_TRUE(trip.save()) << trip.refusal();
    EXPECT_EQ(trip.savedBytes(), first);
}

}  // namespace
}  // namespace legacy_defense_field
