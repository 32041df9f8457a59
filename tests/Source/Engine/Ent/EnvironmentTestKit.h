// What the dust-cloud, nebula and cloud suites share: the tuning read (with no file: every value
// its default) for the test's life, the environment types made by the test, the cloud events heard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace EnvironmentKit {

// The tuning with its defaults (the missing file is reported) and no dust-cloud or nebula group of
// an earlier test, released at the end.
class Tuning {
public:
    Tuning()
    {
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics quiet;
        ITweak::initialize();
        DustCloudGroupManager::startup();
        NebulaGroupManager::startup();
    }
    ~Tuning()
    {
        DustCloudGroupManager::shutdown();
        NebulaGroupManager::shutdown();
        ITweak::shutdown();
    }
    Tuning(const Tuning&) = delete;
    Tuning& operator=(const Tuning&) = delete;
    ITweak::DustCloudTweaks& dust() { return ITweak::i()->DustCloud; }
    // A new charge limit, with the charge lost per tick that a dissipation time gives.
    void setMaxCharge(float maxCharge, float dissipationTime = 5.0f)
    {
        dust().maxCharge = maxCharge;
        dust().chargeDropPerUpdate = maxCharge / dissipationTime;
    }
};

// Players 0 and 1 each allied with themselves only.
inline void Enemies()
{
    universe->getPlayer(0)->m_allies = 1;
    universe->getPlayer(1)->m_allies = 2;
}

inline DustCloudStatic* DustType(const char* name, bool chargeable = true, float damageMultiplier = 1.0f)
{
    auto* type = dynamic_cast<DustCloudStatic*>(SimKit::plainRecord(EntType::DustCloud, name, 100.0f));
    if (type != nullptr) {
        type->chargeable = chargeable;
        type->damageMultiplier = damageMultiplier;
    }
    return type;
}

inline NebulaStatic* NebulaType(const char* name, float damageMultiplier = 1.0f)
{
    auto* type = dynamic_cast<NebulaStatic*>(SimKit::plainRecord(EntType::Nebula, name, 100.0f));
    if (type != nullptr)
        type->damageMultiplier = damageMultiplier;
    return type;
}

inline DustCloud* SpawnDust(const char* group, const char* type, const vector3& at, float radius = 1000.0f)
{
    return DustCloud::Spawn(group, type, at, vector3::zero, vector4(1, 1, 1, 1), 0.0f, radius, 0, true, false);
}

inline Nebula* SpawnNebula(const char* group, const char* type, const vector3& at, float radius = 1000.0f)
{
    return Nebula::Spawn(group, type, at, vector4(1, 1, 1, 1), 0.0f, radius, 0, false);
}

// The cloud events heard: (code, ship's owner index, ship id).
class CloudEventsHeard : public SimKit::GameEventListener {
public:
    struct Heard {
        int32_t code;
        int32_t player;
        bool operator==(const Heard& other) const { return code == other.code && player == other.player; }
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind != GameEventKind::CloudEvent)
            return;
        const auto& cloud = static_cast<const GameEvent_CloudEvent&>(event);
        heard.push_back({cloud.m_status, event.m_player != nullptr ? event.m_player->m_playerIndex : 99});
    }
    std::vector<Heard> heard;
};

// For each kind of save: a new game with the types (`types`) set up by `setUp`, saved and played 60
// frames on; the save loaded in another game (the types made again), looked at by `check`, saved
// again byte for byte and played on as the first game did.
template <class Types, class SetUp, class Check>
void SaveLoadAndSaveAgain(Types types, SetUp setUp, Check check)
{
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        SCOPED_TRACE(type);
        std::string save;
        std::vector<uint64_t> played;
        {
            SimKit::GameApp app(2);
            ASSERT_TRUE(GameObj::StartGame());
            types();
            setUp(app);
            save = SimKit::saveRunningGame(type);
            played = app.frameDigests(60);
        }
        ASSERT_FALSE(save.empty());
        SimKit::GameApp app(2);
        types();
        ASSERT_TRUE(SimKit::loadGame(save));
        check();
        EXPECT_EQ(SimKit::saveRunningGame(type), save) << "saved again byte for byte";
        EXPECT_EQ(app.frameDigests(60), played) << "plays on as the saved game did";
    }
}

}  // namespace EnvironmentKit
