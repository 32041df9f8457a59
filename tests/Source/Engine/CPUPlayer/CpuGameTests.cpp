// The computer player in a game as the application runs it: two players, each with a carrier
// that builds fighters and two research items; player 1 is the computer, running the project's
// default AI script. Its orders go through the game session and its proxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuBuildManager.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/CPUPlayer/LuaCPULib.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/Saga.h"
#include "tests/Support/AliasFolder.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitProduction.h"
#include "tests/Support/TestSupport.h"

namespace {

using QvTest::Option;
using QvTest::Unmount;

using namespace SimKit;

const char* const kLevel =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('CarrierA', 'cpug_carrier', {-3000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('CarrierB', 'cpug_carrier', {3000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('FighterB', 'cpug_fighter', {3000, 0, 1000}, 1, {0, 0, 0}, 1, 0)\n"
    "end\n";

// The same with a second carrier for the computer player.
const char* const kTwoCarriers =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('CarrierA', 'cpug_carrier', {-3000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('CarrierB', 'cpug_carrier', {3000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('CarrierC', 'cpug_carrier', {3000, 0, 3000}, 1, {0, 0, 0}, 1, 0)\n"
    "end\n";

constexpr int kFighterCap = 3;

uint32_t Fighter() { return Qv2Identify::GetEntStaticId("cpug_fighter"); }
uint32_t Study(const char* name) { return Qv2Identify::GetResearchId(name); }

// The types and research names exist before the game starts, as the game's data would.
void MakeTypes()
{
    Study("CpugShortStudy");
    Study("CpugLongStudy");
    makeFighterAndCarrier("cpug_fighter", "cpug_carrier");
}

// Each player may build the fighter (three at most) and research a short and a long study.
void MakeCatalogues()
{
    for (int32_t p = 0; p < 2; ++p)
        giveProduction(p, "cpug_fighter", {{"CpugShortStudy", 50, 2}, {"CpugLongStudy", 500, 600}}, 2000);
    capFighters(2, static_cast<float>(kFighterCap));
}

// The repository's default AI script, copied alone into a folder mounted as "Data:" (the whole data
// folder would also offer its ship folders to the kit's types, which then look for model files).
class RepositoryData {
public:
    RepositoryData()
    {
        const std::string script = "AI/Default/default.lua";
        QvTest::WriteFile(m_dir / script, QvTest::ReadFile(std::string(QV_TEST_SOURCE_ROOT) + "/data/" + script));
        std::string windows = m_dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        m_hadAliases = !FilePath::GetSourceTable().empty();
        FilePath::AddAlias("Data", "Raw HD Data", 99, FilePathHD::Create(windows.c_str(), SM_Read), false);
    }
    ~RepositoryData() { Unmount(m_hadAliases); }

private:
    QvTest::TempDir m_dir;
    bool m_hadAliases = false;
};

class CpuGame : public PlayedFixture {
public:
    // With `save` not empty, the saved game is loaded instead of starting the level.
    // `moreTypes` makes the level's other types, with the kit's.
    explicit CpuGame(const FixturePerturbation& perturbation = FixturePerturbation(), const char* level = kLevel,
                     const std::string& save = std::string(), void (*moreTypes)() = nullptr)
        : PlayedFixture(perturbation, 2)
    {
        // The names of types and research items, which the AI's environment is made of, as the
        // application registers them.
        Qv2Identify::Initialize();
        LuaLoadLevelLib::Install();
        MakeTypes();
        if (moreTypes != nullptr)
            moreTypes();
        start(levelInMemory("Cpu Game", "kit:cpugame.level", 2, &scriptBytes(level)), save);
        // A saved game brings the players' catalogues, research and resources with it.
        if (started() && save.empty())
            MakeCatalogues();
    }
    static QV2CpuPlayer* Cpu() { return GameObj::Instance() != nullptr ? GameObj::Instance()->GetCPUPlayer(1) : nullptr; }

    ~CpuGame() override { Qv2Identify::Shutdown(); }

private:
    void Orders(int) override {}
};

// What the computer player counts of a player's fighters: in play, and queued.
uint32_t Fielded(int32_t player) { return CpuSquadronsActive(player, Fighter()); }
uint32_t Queued(int32_t player) { return CpuSquadronsQueued(player, Fighter()); }

template <class T>
bool HasDuplicates(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return std::adjacent_find(values.begin(), values.end()) != values.end();
}

size_t LinesWith(const Diagnostics& diagnostics, const std::string& text)
{
    size_t count = 0;
    for (const std::string& line : diagnostics.lines())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// Both sides run the default script: slot 1 as the computer slot it is, and the local player
// handed to the computer once its research items exist (a level's players have them from the
// start; the kit makes them after).
TEST(CpuGameTest, TheDefaultScriptBuildsAndResearchesByDemandWithoutRepeatingAnOrderInFlight)
{
    Diagnostics diagnostics;
    RepositoryData data;
    Option trace("doAITrace", "2");
    CpuGame game;
    ASSERT_TRUE(game.started());
    QV2CpuPlayer* slot = CpuGame::Cpu();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->IsEnabled()) << "the default script loaded";
    EXPECT_EQ(slot->getScript(), QV2CpuPlayer::kDefaultScript);
    ASSERT_EQ(GameObj::Instance()->GetCPUPlayer(0), nullptr) << "the local human has none";
    GameObj::Instance()->SetLocalPlayerToCpuPlayer();
    QV2CpuPlayer* local = GameObj::Instance()->GetCPUPlayer(0);
    ASSERT_NE(local, nullptr);
    ASSERT_TRUE(local->IsEnabled());

    std::vector<std::string> sent;
    for (int tick = 0; tick < 20 * 20; ++tick) {
        game.step(tick);
        for (int32_t p = 0; p < 2; ++p) {
            const SimProxy* proxy = GameObj::Instance()->GetCPUPlayer(static_cast<uint32_t>(p))->getSimProxy();
            std::vector<std::pair<uint32_t, bool>> builds;
            for (const SimProxy::BuildRecord& r : proxy->buildsInFlight())
                builds.emplace_back(r.key, r.build);
            ASSERT_FALSE(HasDuplicates(builds)) << "tick " << tick;
            ASSERT_FALSE(HasDuplicates(proxy->researchInFlight())) << "tick " << tick;
            const Player* player = universe->getPlayer(p);
            ASSERT_LE(proxy->researchInFlight().size() + player->m_ResearchManager.getNumberOfActiveResearchItems(), 1u)
                << "one research at a time, tick " << tick;
            ASSERT_LE(Fielded(p) + Queued(p) + proxy->NumSquadronsProxy(Fighter()), static_cast<uint32_t>(kFighterCap))
                << "never past the unit caps, tick " << tick;
        }
    }
    // Slot 1 had one fighter and built two; the local player none and built three.
    EXPECT_EQ(Fielded(1) + Queued(1), static_cast<uint32_t>(kFighterCap));
    EXPECT_EQ(Fielded(0) + Queued(0), static_cast<uint32_t>(kFighterCap));
    EXPECT_EQ(LinesWith(diagnostics, "[1]: Build: CPUG_FIGHTER"), 2u) << "each build ordered once";
    EXPECT_EQ(LinesWith(diagnostics, "[0]: Build: CPUG_FIGHTER"), 3u);
    const Player* self = universe->getPlayer(0);
    // The two studies are wanted alike: the random choice decides which comes first. Once the
    // long one runs nothing else starts; the short one, when first, is done in two seconds.
    const size_t done = self->m_ResearchManager.getCompletedResearch().size();
    EXPECT_EQ(self->m_ResearchManager.getNumberOfActiveResearchItems(), 1u) << "the long study runs in the end";
    EXPECT_EQ(LinesWith(diagnostics, "[0]: Research: CPUG"), done + 1) << "each study ordered once";
    EXPECT_LE(done, 1u);
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
}

// A job whose unit caps are used up can never finish: the default script's build rule cancels it
// (RemoveStalledBuildItems) before it chooses what to build next. Here the fighters' cap falls to
// the one slot 1 fields while its carrier builds another.
TEST(CpuGameTest, TheDefaultScriptCancelsAJobThatCanNoLongerFinish)
{
    Diagnostics diagnostics;
    RepositoryData data;
    // Ten minutes a fighter: the job is still building when the cap falls.
    CpuGame game(FixturePerturbation(), kLevel, std::string(),
                 [] { static_cast<ShipStatic*>(staticGet(EntType::Ship, "cpug_fighter", false))->buildTime = 600; });
    ASSERT_TRUE(game.started());
    const Squadron* carrier = namedSquadron("CarrierB");
    ASSERT_NE(carrier, nullptr);
    const BuildQueue* queue = carrier->getLeadShip()->getBuildQueue();
    ASSERT_NE(queue, nullptr);
    int tick = 0;
    for (; tick < 400 && queue->getJobs().empty(); ++tick)
        game.step(tick);
    ASSERT_FALSE(queue->getJobs().empty()) << "a fighter ordered";
    capFighters(2, 1.0f);
    ASSERT_LE(universe->getPlayer(1)->getUnitCapsLeftForShip(staticGet(EntType::Ship, "cpug_fighter", false)), 0.0f)
        << "the cap used up: the job is paid nothing more";
    // The next think (every 40 ticks) cancels it, and the session runs the cancel at once.
    const int from = tick;
    for (; tick < from + 400 && !queue->getJobs().empty(); ++tick)
        game.step(tick);
    EXPECT_TRUE(queue->getJobs().empty()) << "the stalled job is gone";
    EXPECT_LE(tick - from, 41) << "by the next think";
    EXPECT_EQ(Fielded(1), 1u) << "and nothing more fielded";
}

TEST(CpuGameTest, OrdersInFlightAreCountedUntilTheSessionReportsThemReceived)
{
    Diagnostics diagnostics;
    RepositoryData data;
    CpuGame game;
    ASSERT_TRUE(game.started());
    QV2CpuPlayer* cpu = CpuGame::Cpu();
    ASSERT_NE(cpu, nullptr);
    cpu->Enable(false);  // the test sends the orders itself
    for (int tick = 0; tick < 20; ++tick)
        game.step(tick);  // the carrier's queue learns what it may build
    SimProxy& proxy = *cpu->getSimProxy();
    const Squadron* carrier = namedSquadron("CarrierB");
    ASSERT_NE(carrier, nullptr);
    const EntID builder = carrier->getLeadShip()->getEntID();

    // The unit caps left for a type: what its cap allows beyond those fielded; a type that counts
    // against no cap (the carrier) is not limited (converting the caps' "no limit" used to give 0,
    // and such a type could never be built); an unknown type has none.
    const struct {
        uint32_t type;
        uint32_t left;
    } caps[] = {
        {Fighter(), static_cast<uint32_t>(kFighterCap) - 1},  // one fighter fielded
        {Qv2Identify::GetEntStaticId("cpug_carrier"), UINT32_MAX},
        {12345u, 0},  // no type of that id
        {0, 0},
    };
    for (const auto& c : caps)
        EXPECT_EQ(proxy.GetUCLeftForShip(c.type), c.left) << c.type;

    EXPECT_EQ(proxy.NumSquadronsQ(Fighter()), 0u);
    proxy.SendOrder(std::make_unique<BuildOrder>(1, builder, Fighter(), true, EntID(), 1));
    EXPECT_EQ(proxy.NumSquadronsQ(Fighter()), 1u) << "in flight";
    game.step(20);
    EXPECT_EQ(proxy.NumSquadronsProxy(Fighter()), 0u) << "received";
    EXPECT_EQ(proxy.NumSquadronsQ(Fighter()), Queued(1));
    EXPECT_EQ(Queued(1), 1u);

    // A cancel in flight alone reports 0, not -1.
    const uint32_t job = carrier->getLeadShip()->getBuildQueue()->getJobs().front()->m_id;
    proxy.SendOrder(std::make_unique<BuildOrder>(1, builder, job, false, EntID(), 1));
    EXPECT_EQ(proxy.NumSquadronsProxy(Fighter()), 0u);
    ASSERT_EQ(proxy.buildsInFlight().size(), 1u);
    EXPECT_FALSE(proxy.buildsInFlight().front().build);
    game.step(21);
    EXPECT_TRUE(proxy.buildsInFlight().empty());
    EXPECT_EQ(Queued(1), 0u);

    // Research: unavailable while its order flies, and nothing can start while one runs.
    const uint32_t shortStudy = Study("CpugShortStudy"), longStudy = Study("CpugLongStudy");
    EXPECT_TRUE(proxy.IsResearchAvailable(longStudy));
    proxy.SendOrder(std::make_unique<ResearchOrder>(1, longStudy));
    EXPECT_FALSE(proxy.IsResearchAvailable(longStudy));
    EXPECT_TRUE(proxy.CanResearch(shortStudy));
    game.step(22);
    EXPECT_TRUE(proxy.IsResearchBusy());
    EXPECT_FALSE(proxy.CanResearch(shortStudy)) << "research runs";
    proxy.SendOrder(std::make_unique<CancelResearchOrder>(1, longStudy));
    EXPECT_TRUE(proxy.IsResearchAvailable(longStudy)) << "a cancel in flight makes it available again";
    game.step(23);
    EXPECT_FALSE(proxy.IsResearchBusy());
    EXPECT_TRUE(proxy.cancelsInFlight().empty());
    // The same order received twice forgets once.
    ResearchOrder again(1, shortStudy);
    proxy.SendOrder(std::make_unique<ResearchOrder>(1, shortStudy));
    proxy.OrderReceived(&again);
    proxy.OrderReceived(&again);
    EXPECT_TRUE(proxy.researchInFlight().empty());
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
}

// Freeing production: a running research unless it is an ability nearly paid for; else the build
// job with the highest score.
TEST(CpuGameTest, RemovingTheLeastNeededItemCancelsResearchFirstThenTheFreshestJob)
{
    Diagnostics diagnostics;
    RepositoryData data;
    CpuGame game(FixturePerturbation(), kTwoCarriers);
    ASSERT_TRUE(game.started());
    QV2CpuPlayer* cpu = CpuGame::Cpu();
    ASSERT_NE(cpu, nullptr);
    cpu->Enable(false);
    SimProxy& proxy = *cpu->getSimProxy();
    Player* self = universe->getPlayer(1);
    int tick = 0;
    for (; tick < 20; ++tick)
        game.step(tick);

    cpu->RemoveLeastNeededItem();
    EXPECT_TRUE(proxy.buildsInFlight().empty() && proxy.cancelsInFlight().empty()) << "nothing to free";

    proxy.SendOrder(std::make_unique<ResearchOrder>(1, Study("CpugLongStudy")));
    game.step(tick++);
    ASSERT_TRUE(proxy.IsResearchBusy());
    ResearchData* running = self->m_ResearchManager.getResearchQueue().front();
    const int32_t savedType = running->m_UpgradeType;
    const int32_t savedCost = running->m_nCost;
    const QV2_Fixed<10> savedPaid = running->m_nMoneySpent;
    struct Case {
        int32_t upgrade;
        int32_t cost;
        int32_t paid;
        bool cancelled;
    };
    // Worked by hand: an ability is kept from 70 % paid with at most 300 units to go.
    const Case cases[] = {
        {ResearchData::Multiplier, 500, 490, true}, {ResearchData::NoUpgrade, 500, 499, true},
        {ResearchData::Ability, 500, 340, true},    {ResearchData::Ability, 500, 350, false},
        {ResearchData::Ability, 1000, 699, true},   {ResearchData::Ability, 1200, 890, true},
        {ResearchData::Ability, 1200, 900, false},
    };
    for (const Case& c : cases) {
        running->m_UpgradeType = c.upgrade;
        running->m_nCost = c.cost;
        running->m_nMoneySpent = QV2_Fixed<10>::FromRaw(c.paid * 1024);
        cpu->RemoveLeastNeededItem();
        EXPECT_EQ(proxy.cancelsInFlight().size(), c.cancelled ? 1u : 0u) << c.upgrade << " " << c.cost << " " << c.paid;
        EXPECT_TRUE(proxy.buildsInFlight().empty()) << "no builder job to cancel yet";
        if (!proxy.cancelsInFlight().empty()) {
            CancelResearchOrder forgotten(1, proxy.cancelsInFlight().front());
            proxy.OrderReceived(&forgotten);
        }
    }
    running->m_UpgradeType = savedType;
    running->m_nCost = savedCost;
    running->m_nMoneySpent = savedPaid;
    proxy.SendOrder(std::make_unique<CancelResearchOrder>(1, Study("CpugLongStudy")));
    game.step(tick++);
    ASSERT_FALSE(proxy.IsResearchBusy());

    // B's job starts half a second before C's: with less left and more done, it scores lower.
    proxy.SendOrder(std::make_unique<BuildOrder>(1, namedShip("CarrierB"), Fighter(), true, EntID(), 1));
    for (const int until = tick + 10; tick < until; ++tick)
        game.step(tick);
    proxy.SendOrder(std::make_unique<BuildOrder>(1, namedShip("CarrierC"), Fighter(), true, EntID(), 1));
    game.step(tick++);
    const BuildQueue* queueC = namedSquadron("CarrierC")->getLeadShip()->getBuildQueue();
    ASSERT_EQ(queueC->getJobs().size(), 1u);
    const uint32_t freshest = queueC->getJobs().front()->m_id;
    cpu->RemoveLeastNeededItem();
    ASSERT_EQ(proxy.buildsInFlight().size(), 1u);
    EXPECT_FALSE(proxy.buildsInFlight().front().build);
    EXPECT_EQ(proxy.buildsInFlight().front().key, Fighter());
    game.step(tick++);
    EXPECT_TRUE(queueC->getJobs().empty() || queueC->getJobs().front()->m_id != freshest) << "C's job went";
    EXPECT_EQ(namedSquadron("CarrierB")->getLeadShip()->getBuildQueue()->getJobs().size() +
                  static_cast<size_t>(Fielded(1)),
              1u)
        << "B's job stays (or is built)";
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
}

// The orders the computers traced, one a line.
std::string OrderLines(const Diagnostics& diagnostics)
{
    std::string log;
    for (const std::string& line : diagnostics.lines()) {
        if (line.find("]: Build: ") != std::string::npos || line.find("]: Research: ") != std::string::npos)
            log += line + "\n";
    }
    return log;
}

// The kit's types in the computers' classes, as a script's AddToClass would put them: the fighter a
// fighter, the carrier a builder and mothership (the classes are not saved: a loaded game's
// computers are told again). The fighter is worth 10 fighter value, so that a carrier with
// fighters at hand is a target worth attacking.
void ClassifyKitTypes()
{
    const_cast<ShipStatic*>(static_cast<const ShipStatic*>(staticGet(EntType::Ship, "cpug_fighter", false)))->fighterValue = 10;
    for (uint32_t p = 0; p < 2; ++p) {
        if (QV2CpuPlayer* cpu = GameObj::Instance()->GetCPUPlayer(p)) {
            CpuClassifier& classes = *cpu->common().classifier;
            classes.AddToClass(Fighter(), CpuClassifier::eFighter);
            classes.AddToClass(Qv2Identify::GetEntStaticId("cpug_carrier"), CpuClassifier::eBuilder);
            classes.AddToClass(Qv2Identify::GetEntStaticId("cpug_carrier"), CpuClassifier::eMotherShip);
        }
    }
}

// The military of both computers in play (the default script leaves its fleet at home): the kit's
// types classified and the squadrons placed again, every combat group active from one squadron,
// and an attack asked for.
void CallToArms()
{
    ClassifyKitTypes();
    for (uint32_t p = 0; p < 2; ++p) {
        QV2CpuPlayer* cpu = GameObj::Instance()->GetCPUPlayer(p);
        if (cpu == nullptr)
            continue;
        CpuFleetCommand& fleet = *cpu->getFleetCommand();
        for (uint32_t q = 0; q < 2; ++q) {
            for (Squadron* squadron : universe->getPlayer(static_cast<int32_t>(q))->m_ownedSquadrons)
                q == p ? fleet.AddSquadron(squadron) : fleet.AddEnemySquadron(squadron);
        }
        fleet.cp_minSquadGroupSize = 1;
        fleet.AttackNow();
    }
}

// The computers' military at the tick, one line, written when it changed since the last: each
// group's kind, state, sub-state, squadron count and attack target.
void MilitaryLines(int tick, std::string& last, std::string& log)
{
    std::string line;
    for (uint32_t p = 0; p < 2; ++p) {
        const QV2CpuPlayer* cpu = GameObj::Instance()->GetCPUPlayer(p);
        if (cpu == nullptr || cpu->getFleetCommand() == nullptr)
            continue;
        line += " P" + std::to_string(p);
        for (const CpuSquadGroup* group : cpu->getFleetCommand()->groups())
            line += " " + std::to_string(group->m_kind) + "/" + std::to_string(group->stateType()) + "/" +
                    std::to_string(group->subState()) + "/" + std::to_string(group->m_squadrons.size()) + "/" +
                    std::to_string(group->m_attack.m_attackTargetId);
    }
    if (line != last)
        log += "M " + std::to_string(tick) + line + "\n";
    last = line;
}

// Plays `ticks` ticks of the game: each tick's digest, and the groups' states whenever they change.
std::string PlayLogged(CpuGame& game, int ticks)
{
    std::string log, military;
    for (int tick = 0; tick < ticks; ++tick) {
        char line[64];
        std::snprintf(line, sizeof line, "T %d %016llx\n", tick, static_cast<unsigned long long>(game.step(tick)));
        log += line;
        MilitaryLines(tick, military, log);
    }
    return log;
}

// A run's heap and listing order disturbed by the seed in the environment variable `var` (none: 0).
FixturePerturbation NoiseFrom(const char* var)
{
    const char* noise = std::getenv(var);
    FixturePerturbation perturbation;
    perturbation.heapSeed = noise != nullptr ? static_cast<uint32_t>(std::atoi(noise)) : 0;
    perturbation.listingSeed = perturbation.heapSeed;
    return perturbation;
}

// Runs the test `name` in two child processes of differently disturbed heaps (noise 0 and 977
// in `noiseVar`), each writing its log to the file named in `outVar`; the two logs, in that order.
void RunTwins(const char* name, const char* outVar, const char* noiseVar, std::vector<std::string>& logs)
{
    QvTest::TempDir dir;
    for (const char* noise : {"0", "977"}) {
        const std::string out = dir / (std::string("run") + noise + ".txt");
        const QvTest::ProcessResult run =
            QvTest::Run("/proc/self/exe", {"cpuplayer_tests", std::string("--gtest_filter=") + name},
                        {{outVar, out}, {noiseVar, noise}}, 120);
        ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
        logs.push_back(QvTest::ReadFile(out));
    }
}

// One run of the game with both sides played by the default AI under a fixed AI seed, written to
// the file named by QV_CPU_TWIN_OUT: every tick's digest and every order the computers traced. The
// run's heap is disturbed by QV_CPU_TWIN_NOISE. Only the twin test below runs it,
// in child processes.
TEST(CpuGameTwinTest, OneRun)
{
    const char* out = std::getenv("QV_CPU_TWIN_OUT");
    if (out == nullptr)
        GTEST_SKIP() << "run by CpuGameTwinTest.TwoProcessesWithOneSeedSendTheSameOrders";
    const FixturePerturbation perturbation = NoiseFrom("QV_CPU_TWIN_NOISE");
    Diagnostics diagnostics;
    RepositoryData data;
    Option trace("doAITrace", "2");
    Option seed("forceSeed", "31337");
    CpuGame game(perturbation);
    ASSERT_TRUE(game.started());
    GameObj::Instance()->SetLocalPlayerToCpuPlayer();
    CallToArms();
    std::string log = PlayLogged(game, 20 * 20);
    log += OrderLines(diagnostics);
    QvTest::WriteFile(out, log);
}

// One side of the save test below, in a process of its own (QV_CPU_SAVE_SIDE): "saver" plays the
// game with a fixed AI seed up to the computer's first think, saves it to QV_CPU_SAVE_FILE and goes
// on; "loader" loads that file into its fresh process and goes on from there. Each writes the
// digests of the ticks after the save and the orders traced in them to QV_CPU_SAVE_OUT.
TEST(CpuGameSaveTwinTest, OneSide)
{
    const char* side = std::getenv("QV_CPU_SAVE_SIDE");
    if (side == nullptr)
        GTEST_SKIP() << "run by CpuGameSaveTwinTest.AFreshProcessGoesOnFromTheSaveAsTheSavingOneDid";
    const std::string file = std::getenv("QV_CPU_SAVE_FILE");
    const bool saver = std::string(side) == "saver";
    const bool military = std::getenv("QV_CPU_SAVE_MILITARY") != nullptr;
    constexpr int kSavedAfter = 40 - 1;  // the first think runs in this tick
    Diagnostics diagnostics;
    RepositoryData data;
    Option trace("doAITrace", "2");
    Option seed("forceSeed", saver ? "4242" : "1");  // the loader must not seed: its stream is the save's
    std::string save;
    if (!saver)
        save = QvTest::ReadFile(file);
    CpuGame game(FixturePerturbation(), kLevel, save);
    ASSERT_TRUE(game.started());
    if (saver) {
        // The kit makes the research items after the level starts: the computer is made again so
        // that its script knows them from the start, as the loaded game's computer does.
        GameObj::Instance()->AIShutdown();
        GameObj::Instance()->AIInit();
    }
    QV2CpuPlayer* cpu = CpuGame::Cpu();
    ASSERT_NE(cpu, nullptr);
    ASSERT_TRUE(cpu->IsEnabled());
    if (military && !saver)
        ClassifyKitTypes();
    if (saver) {
        if (military)
            CallToArms();
        for (int tick = 0; tick <= kSavedAfter; ++tick)
            game.step(tick);
        ASSERT_EQ(cpu->thinkTime(), 0.0f) << "saved just after a think";
        const SimProxy& proxy = *cpu->getSimProxy();
        ASSERT_TRUE(proxy.buildsInFlight().empty() && proxy.researchInFlight().empty() && proxy.cancelsInFlight().empty())
            << "no order in flight at the save: a save does not keep them";
        ASSERT_NE(OrderLines(diagnostics), "") << "the computer ordered before the save";
        const std::string bytes = saveRunningGame(SaveType_Full);
        ASSERT_FALSE(bytes.empty());
        QvTest::WriteFile(file, bytes);
    }
    diagnostics.clear();
    std::string log, lines;
    for (int tick = kSavedAfter + 1; tick < kSavedAfter + 1 + 12 * 40; ++tick) {
        char line[64];
        std::snprintf(line, sizeof line, "T %d %016llx\n", tick, static_cast<unsigned long long>(game.step(tick)));
        log += line;
        if (military)
            MilitaryLines(tick, lines, log);
    }
    log += OrderLines(diagnostics);
    QvTest::WriteFile(std::getenv("QV_CPU_SAVE_OUT"), log);
}

// Saved by one process and loaded by another, the game goes on in both alike: the same digests,
// and the computer sends the same orders at the same frames.
TEST(CpuGameSaveTwinTest, AFreshProcessGoesOnFromTheSaveAsTheSavingOneDid)
{
    QvTest::TempDir dir;
    const std::string file = dir / "game.sav";
    std::vector<std::string> logs;
    for (const char* side : {"saver", "loader"}) {
        const std::string out = dir / (std::string(side) + ".txt");
        const QvTest::ProcessResult run =
            QvTest::Run("/proc/self/exe", {"cpuplayer_tests", "--gtest_filter=CpuGameSaveTwinTest.OneSide"},
                        {{"QV_CPU_SAVE_SIDE", side}, {"QV_CPU_SAVE_FILE", file}, {"QV_CPU_SAVE_OUT", out}}, 120);
        ASSERT_EQ(run.exitCode, 0) << side << "\n" << run.output << run.errors;
        logs.push_back(QvTest::ReadFile(out));
    }
    ASSERT_FALSE(logs[0].empty());
    EXPECT_NE(logs[0].find("]: Build: "), std::string::npos) << "the computer built after the save";
    EXPECT_NE(logs[0].find("]: Research: "), std::string::npos) << "the computer researched after the save";
    const size_t orders = logs[0].find("]: ");
    EXPECT_TRUE(logs[0] == logs[1]) << "saver:\n" << logs[0].substr(logs[0].rfind("\nT ", orders)) << "loader:\n"
                                    << logs[1].substr(logs[1].rfind("\nT ", logs[1].find("]: ")));
}

// A saved game in which the computers' groups are on the attack, loaded by two fresh processes:
// both go on alike (groups restart their states from the saved ones, the same in both), with the
// same digests, military and orders. The saved fleet command keeps its tunables and attack call.
TEST(CpuGameSaveTwinTest, TwoProcessesLoadingOneSaveOfAnAttackGoOnAlike)
{
    QvTest::TempDir dir;
    const std::string file = dir / "game.sav";
    std::vector<std::string> logs;
    for (const char* side : {"saver", "loader", "loader"}) {
        const std::string out = dir / (std::string(side) + std::to_string(logs.size()) + ".txt");
        const QvTest::ProcessResult run =
            QvTest::Run("/proc/self/exe", {"cpuplayer_tests", "--gtest_filter=CpuGameSaveTwinTest.OneSide"},
                        {{"QV_CPU_SAVE_SIDE", side},
                         {"QV_CPU_SAVE_FILE", file},
                         {"QV_CPU_SAVE_OUT", out},
                         {"QV_CPU_SAVE_MILITARY", "1"}},
                        120);
        ASSERT_EQ(run.exitCode, 0) << side << "\n" << run.output << run.errors;
        logs.push_back(QvTest::ReadFile(out));
    }
    ASSERT_FALSE(logs[1].empty());
    EXPECT_NE(logs[1].find("0/1/"), std::string::npos) << "a combat group attacks after the load";
    EXPECT_EQ(logs[1], logs[2]);
}

TEST(CpuGameTwinTest, TwoProcessesWithOneSeedSendTheSameOrders)
{
    std::vector<std::string> logs;
    ASSERT_NO_FATAL_FAILURE(RunTwins("CpuGameTwinTest.OneRun", "QV_CPU_TWIN_OUT", "QV_CPU_TWIN_NOISE", logs));
    ASSERT_FALSE(logs[0].empty());
    EXPECT_NE(logs[0].find("]: Build: "), std::string::npos) << "the computers ordered something";
    EXPECT_NE(logs[0].find("]: Research: "), std::string::npos);
    EXPECT_NE(logs[0].find("0/1/"), std::string::npos) << "a combat group went on the attack";
    EXPECT_EQ(logs[0], logs[1]);
}

// ---- The military in a running game ---------------------------------------------------------

// A wide field: the computer's carrier (player 1) in the west with five fighters that fly out
// half-way, the human's carrier 40000 to the east, and the human's ships `theirs` (level lines).
// The kit holds a level script by its address: each text is kept for the process's life.
const std::string& FieldLevel(const std::string& theirs)
{
    static std::map<std::string, std::string> held;
    std::string& text = held[theirs];
    if (text.empty())
        text = "maxPlayers = 2\n"
               "function NonDetermChunk()\n"
               "  setWorldBoundsInner({0, 0, 0}, {60000, 10000, 60000})\n"
               "end\n"
               "function DetermChunk()\n"
               "  addSquadron('CarrierA', 'cpug_carrier', {20000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n" +
               theirs +
               "  addSquadron('CarrierB', 'cpug_carrier', {-20000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
               "  addSquadron('Wing1', 'cpus_flyer', {-2000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
               "  addSquadron('Wing2', 'cpus_flyer', {-2000, 0, 400}, 1, {0, 0, 0}, 1, 0)\n"
               "  addSquadron('Wing3', 'cpus_flyer', {-2000, 0, -400}, 1, {0, 0, 0}, 1, 0)\n"
               "  addSquadron('Wing4', 'cpus_flyer', {-2400, 0, 200}, 1, {0, 0, 0}, 1, 0)\n"
               "  addSquadron('Wing5', 'cpus_flyer', {-2400, 0, -200}, 1, {0, 0, 0}, 1, 0)\n"
               "end\n";
    return text;
}

// The field with one guard of the type by the human's carrier.
const std::string& FarLevel(const char* guard)
{
    return FieldLevel(std::string("  addSquadron('GuardA', '") + guard + "', {20000, 0, 1500}, 0, {0, 0, 0}, 1, 0)\n");
}

// A flying fighter worth 10 fighter value, and a guard that stays where it is placed worth 10 or
// 1000 (the second, hopeless odds).
void MakeFlyers()
{
    ShipStatic* flyer = flyerRecord("cpus_flyer", 2000.0f, 300.0f, 2.0f, vector3(10.0f, 5.0f, 20.0f));
    flyer->fighterValue = 10;
    ableToMove(flyer, true);
    for (const auto& [name, value] : {std::pair<const char*, int32_t>{"cpus_guard", 10}, {"cpus_fortress", 1000}})
        static_cast<ShipStatic*>(plainRecord(EntType::Ship, name, 5000.0f, vector3(40.0f, 20.0f, 80.0f)))->fighterValue = value;
}

// The computer of slot 1 told the level's types and asked to attack at once (a group is active from
// five squadrons, as by default).
QV2CpuPlayer* AttackingComputer()
{
    QV2CpuPlayer* cpu = CpuGame::Cpu();
    if (cpu == nullptr)
        return nullptr;
    CpuClassifier& classes = *cpu->common().classifier;
    classes.AddToClass(Qv2Identify::GetEntStaticId("cpus_flyer"), CpuClassifier::eFighter);
    classes.AddToClass(Qv2Identify::GetEntStaticId("cpug_carrier"), CpuClassifier::eBuilder);
    classes.AddToClass(Qv2Identify::GetEntStaticId("cpug_carrier"), CpuClassifier::eMotherShip);
    CpuFleetCommand& fleet = *cpu->getFleetCommand();
    for (int32_t q = 0; q < 2; ++q) {
        for (Squadron* squadron : universe->getPlayer(q)->m_ownedSquadrons)
            q == 1 ? fleet.AddSquadron(squadron) : fleet.AddEnemySquadron(squadron);
    }
    fleet.AttackNow();
    return cpu;
}

// The computer's combat group on the attack, or null.
const CpuSquadGroup* Wings(const QV2CpuPlayer& cpu)
{
    for (const CpuSquadGroup* group : cpu.getFleetCommand()->groups()) {
        if (group->m_kind == CpuSquadGroup::Combat && group->stateType() == SS_Attack)
            return group;
    }
    return nullptr;
}

// A game of one of these levels with the level's types, the repository's AI and a fixed AI seed.
// `cpu` is its computer (slot 1), told the level's types and asked to attack, or null.
// `types` makes the level's types; `prepare`, when given, runs on the started game before the
// computer is told its squadrons.
struct Scenario {
    explicit Scenario(const std::string& level, void (*types)() = &MakeFlyers, void (*prepare)() = nullptr)
        : game(FixturePerturbation(), level.c_str(), std::string(), types)
    {
        if (!game.started())
            return;
        if (prepare != nullptr)
            prepare();
        cpu = AttackingComputer();
    }
    Diagnostics diagnostics;
    RepositoryData data;
    Option seed{"forceSeed", "71"};
    CpuGame game;
    QV2CpuPlayer* cpu = nullptr;
};

TEST(CpuScenarioTest, AGroupReachesAFarTargetInHopsAndEngages)
{
    Scenario scenario(FarLevel("cpus_guard"));
    QV2CpuPlayer* cpu = scenario.cpu;
    ASSERT_NE(cpu, nullptr);
    const vector3 target = namedSquadron("CarrierA")->getLeadShip()->getPosition();
    // Each hop ordered: where the lead stood when it was planned, and its rendezvous point.
    std::vector<std::pair<vector3, vector3>> hops;
    bool engaged = false;
    float engagedAt = 0.0f;
    // Poll, game tick by game tick, with a generous deadline.
    for (int tick = 0; tick < 20 * 1200 && !engaged; ++tick) {
        scenario.game.step(tick);
        const CpuSquadGroup* wings = Wings(*cpu);
        if (wings == nullptr)
            continue;
        const AttackState& attack = wings->m_attack;
        if (attack.m_subState == 1 && (hops.empty() || hops.back().second != attack.m_rendezvous))
            hops.emplace_back(CpuHelper::FormationPos(*wings->getLeadSquadron()), attack.m_rendezvous);
        if (attack.m_subState == 3) {
            engaged = true;
            engagedAt = (CpuHelper::FormationPos(*wings->getLeadSquadron()) - target).length();
        }
    }
    ASSERT_TRUE(engaged) << hops.size() << " hops";
    EXPECT_LT(engagedAt, 9500.0f + 2500.0f) << "the group engaged from near its last rendezvous point";
    ASSERT_GE(hops.size(), 3u) << "38000 in hops of at most 3000";
    for (size_t i = 0; i < hops.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [from, to] = hops[i];
        // Planned at the think, before the tick's flight (at most 2000 x 0.05) of the lead sampled here.
        EXPECT_LE((to - from).length(), 3000.0f + 100.0f) << "a hop goes at most 3000";
        EXPECT_LT((to - target).length(), (from - target).length()) << "towards the target";
        EXPECT_GE((to - target).length(), 9000.0f - 1.0f) << "and never ends nearer than 9000";
    }
    EXPECT_NEAR((hops.back().second - target).length(), 9000.0f, 1.0f) << "the last hop ends 9000 short";
    EXPECT_EQ(scenario.diagnostics.fatalCount(), 0u);
}

// The fortress (1000) on the way outweighs the five wings (50): the plan gives the attack up and
// the group goes back to a safe point by its own carrier; it never engages.
TEST(CpuScenarioTest, HopelessOddsAtTheTargetSendTheGroupBackToASafePoint)
{
    Scenario scenario(FarLevel("cpus_fortress"));
    QV2CpuPlayer* cpu = scenario.cpu;
    ASSERT_NE(cpu, nullptr);
    const vector3 home = namedSquadron("CarrierB")->getLeadShip()->getPosition();
    bool retreated = false, engaged = false, safe = false;
    for (int tick = 0; tick < 20 * 1200 && !safe; ++tick) {
        scenario.game.step(tick);
        const CpuSquadGroup* wings = Wings(*cpu);
        if (wings == nullptr)
            continue;
        const AttackState& attack = wings->m_attack;
        retreated = retreated || attack.m_subState == 5;
        engaged = engaged || attack.m_subState == 3;
        safe = retreated && (attack.m_retreatPoint - home).length() < 4000.0f &&
               CpuHelper::ClosestToPos(*wings, attack.m_retreatPoint) < 2500.0f * 2500.0f;
    }
    EXPECT_TRUE(retreated);
    EXPECT_FALSE(engaged) << "1000 against 50 is never engaged";
    EXPECT_TRUE(safe) << "the group came back to a retreat point by its carrier, 20000 from where it set out";
    EXPECT_EQ(scenario.diagnostics.fatalCount(), 0u);
}

// Two raiders of the human's (fighter value 10 each) over the computer's carrier, its five wings
// 18000 away: an active group takes up the carrier's defence and every wing is ordered to attack
// the raiders. (The kit's fighters carry no weapons, so the fight itself is not played out.)
TEST(CpuScenarioTest, ARaidAtHomeIsAnsweredByTheGroupsOutside)
{
    const std::string& level =
        FieldLevel("  addSquadron('Raider1', 'cpus_guard', {-20000, 0, 1500}, 0, {0, 0, 0}, 1, 0)\n"
                   "  addSquadron('Raider2', 'cpus_guard', {-20000, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n");
    Scenario scenario(level);
    QV2CpuPlayer* cpu = scenario.cpu;
    ASSERT_NE(cpu, nullptr);
    cpu->getFleetCommand()->m_attackNowFlag = false;  // no attack asked for: the groups stay to defend
    const Squadron* carrier = namedSquadron("CarrierB");
    const BaseTarget* home = cpu->getFleetCommand()->GetDefendTargetList().find(carrier);
    ASSERT_NE(home, nullptr) << "the carrier is a defend target";
    const Squadron* raiders[2] = {namedSquadron("Raider1"), namedSquadron("Raider2")};
    bool underAttack = false, ordered = false;
    for (int tick = 0; tick < 20 * 120 && !ordered; ++tick) {
        scenario.game.step(tick);
        underAttack = underAttack || cpu->getFleetCommand()->UnderAttack();
        for (const CpuSquadGroup* group : cpu->getFleetCommand()->groups()) {
            if (group->m_kind != CpuSquadGroup::Combat || group->stateType() != SS_Defend ||
                group->m_defend.m_targetId != home->m_id || group->subState() != 3 || group->m_squadrons.size() != 5)
                continue;
            ordered = std::all_of(group->m_squadrons.begin(), group->m_squadrons.end(), [&](const Squadron* wing) {
                const auto* attack = dynamic_cast<const AttackCommand*>(wing->getActiveCommand());
                if (attack == nullptr)
                    return false;
                const Ent* victim = attack->getCurrentTarget();
                return victim != nullptr && (victim == raiders[0]->getLeadShip() || victim == raiders[1]->getLeadShip());
            });
        }
    }
    EXPECT_TRUE(underAttack) << "a threat of 20 at the carrier";
    EXPECT_TRUE(ordered) << "the five wings defend the carrier, each on a raider";
    EXPECT_EQ(scenario.diagnostics.fatalCount(), 0u);
}

// ---- A gate pair on the way ------------------------------------------------------------------

// The flyers and guards, slow wings (200, so that the 45000 to the target take 225 seconds) that
// may travel through gates (a one-second transit, no fare), and gate ships (approach 1000, exit
// 500, set-up 7 RU, fare factor 10).
void MakeGateTypes()
{
    MakeFlyers();
    ShipStatic* slow = flyerRecord("cpus_slow", 200.0f, 100.0f, 2.0f, vector3(10.0f, 5.0f, 20.0f));
    slow->fighterValue = 10;
    ableToMove(slow, true);
    slow->abilities[AB_HyperspaceViaGate] = true;
    auto fare = std::make_unique<HyperSpaceViaGateCommandStaticInfo>();
    fare->m_transitTime = 1.0f;
    fare->m_value = 0.0f;
    fare->m_abortDamageFraction = 0.1f;
    slow->commandData[COMMAND_HyperspaceViaGate] = std::move(fare);
    auto jump = std::make_unique<HyperSpaceCommandStaticInfo>();
    jump->m_recoveryTime = 0.5f;
    slow->commandData[COMMAND_Hyperspace] = std::move(jump);
    auto* gate = static_cast<ShipStatic*>(plainRecord(EntType::Ship, "cpus_gate", 5000.0f, vector3(40.0f, 20.0f, 80.0f)));
    auto pair = std::make_unique<FormHyperspaceGateCommandStaticInfo>();
    pair->m_setUpCost = 7;
    pair->m_fareFactor = 10;
    gate->commandData[COMMAND_FormHyperspaceGate] = std::move(pair);
    gate->abilities[AB_FormHyperspaceGate] = true;
}

// The computer's wings (`count` of the type) by its carrier far in the west, 45000 from the human's
// carrier, with the level's other squadrons.
std::string FarWestLevel(const char* wing, int count, const std::string& others)
{
    const char* const places[] = {"{-25000, 0, 0}", "{-25000, 0, 400}", "{-25000, 0, -400}", "{-25400, 0, 200}",
                                  "{-25400, 0, -200}"};
    std::string text = "maxPlayers = 2\n"
                       "function NonDetermChunk()\n"
                       "  setWorldBoundsInner({0, 0, 0}, {60000, 10000, 60000})\n"
                       "end\n"
                       "function DetermChunk()\n"
                       "  addSquadron('CarrierA', 'cpug_carrier', {20000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
                       "  addSquadron('GuardA', 'cpus_guard', {20000, 0, 1500}, 0, {0, 0, 0}, 1, 0)\n"
                       "  addSquadron('CarrierB', 'cpug_carrier', {-25000, 0, 3000}, 1, {0, 0, 0}, 1, 0)\n" +
                       others;
    for (int i = 0; i < count && i < 5; ++i)
        text += "  addSquadron('Wing" + std::to_string(i + 1) + "', '" + wing + "', " + places[i] + ", 1, {0, 0, 0}, 1, 0)\n";
    return text + "end\n";
}

// The computer's entry gate 1000 ahead of its wings and its partner 4000 short of the target.
const std::string& GateLevel()
{
    static const std::string text = FarWestLevel("cpus_slow", 5,
                                                 "  addSquadron('GateB1', 'cpus_gate', {-24000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
                                                 "  addSquadron('GateB2', 'cpus_gate', {16000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n");
    return text;
}

// The wings are fighters, the gates gates; the computer holds 5000 RU and its gates are paired.
void PairTheGates()
{
    QV2CpuPlayer* cpu = CpuGame::Cpu();
    CpuClassifier& classes = *cpu->common().classifier;
    classes.AddToClass(Qv2Identify::GetEntStaticId("cpus_slow"), CpuClassifier::eFighter);
    classes.AddToClass(Qv2Identify::GetEntStaticId("cpus_gate"), CpuClassifier::eHyperspaceGate);
    universe->getPlayer(1)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(5000 << 10));
    Squadron* entry = namedSquadron("GateB1");
    Squadron* exit = namedSquadron("GateB2");
    entry->orderFormHyperspaceGateCommand(exit, 1, Command::CO_Order);
    exit->orderFormHyperspaceGateCommand(entry, 1, Command::CO_Order);
}

// A battlecruiser with a hyperspace module among the computer's wings: every ship can jump for a
// fixed 20 RUs.
void MakeJumpTypes()
{
    MakeFlyers();
    const auto jumper = [](const char* name, bool withModule) {
        ShipStatic* type = flyerRecord(name, 200.0f, 100.0f, 2.0f, vector3(10.0f, 5.0f, 20.0f));
        type->fighterValue = 10;
        ableToMove(type, true);
        type->abilities[AB_Hyperspace] = true;
        jumpRecord(type, 1.0f, 20.0f, 20.0f, 2.0f, 0.5f);
        if (withModule) {
            auto hardPoint = std::make_unique<HardPointStatic>();
            hardPoint->m_name = "Module1";
            hardPoint->m_type = SubSystemStatic::SST_System;
            hardPoint->m_family = SSF_Generic;
            hardPoint->m_defaultSubSystem = Qv2Identify::GetEntStaticId("cpuj_hsmodule");
            hardPoint->addFittingSubSystem(Qv2Identify::GetEntStaticId("cpuj_hsmodule"));
            type->hardPoints.push_back(std::move(hardPoint));
        }
    };
    jumper("cpuj_cruiser", true);
    jumper("cpuj_wing", false);
}

const std::string& JumpLevel()
{
    static const std::string text = FarWestLevel("cpuj_wing", 4, "");
    return text;
}

// The game's start forgets the type names registered before it: the module is made, and the
// battlecruiser that carries it spawned, once the game runs.
void ClassifyTheJumpers()
{
    auto* module = static_cast<SubSystemStatic*>(plainRecord(EntType::SubSystem, "cpuj_hsmodule", 100.0f));
    module->typeString = "HYPERSPACE";
    module->typeStringId = Qv2Identify::GetEntStaticId("HYPERSPACE");
    spawnSquadronShip("cpuj_cruiser", 1, vector3(-25000.0f, 0.0f, -800.0f))->getSquadron()->m_name = "Cruiser";
    QV2CpuPlayer* cpu = CpuGame::Cpu();
    CpuClassifier& classes = *cpu->common().classifier;
    for (const char* name : {"cpuj_cruiser", "cpuj_wing"})
        classes.AddToClass(Qv2Identify::GetEntStaticId(name), CpuClassifier::eFighter);
    universe->getPlayer(1)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(5000 << 10));
}

// Flying, the group would need 225 seconds to cross the 45000; the battlecruiser's module carries
// the whole group in one jump to 3000 short of the target, paid once per ship (5 × 20 RUs), and it
// engages well within a minute.
TEST(CpuScenarioTest, ABattlecruisersModuleJumpsTheGroupToAFarTarget)
{
    const uint32_t ald = CpuClassifier::s_ald_battlecruiser_id;
    Scenario scenario(JumpLevel(), &MakeJumpTypes, &ClassifyTheJumpers);
    QV2CpuPlayer* cpu = scenario.cpu;
    ASSERT_NE(cpu, nullptr);
    CpuClassifier::s_ald_battlecruiser_id = Qv2Identify::GetEntStaticId("cpuj_cruiser");
    const vector3 target = namedSquadron("CarrierA")->getLeadShip()->getPosition();
    const SquadronList group = namedSquadrons({"Cruiser", "Wing1", "Wing2", "Wing3", "Wing4"});
    ASSERT_EQ(group.size(), 5u);
    ASSERT_EQ(namedSquadron("Cruiser")->getLeadShip()->getNumberOfSubSystemsFitted(CpuClassifier::s_hyperspace_id), 1u);
    // The player's charges one by one: the jump's among whatever else the computer player buys
    // with the types it knows.
    struct Charges : Player::Observer {
        void OnIncResource(const Player*, const QV2_Fixed<10>&, PlayerResourceType) override {}
        void OnDecResource(const Player*, const QV2_Fixed<10>& amount) override { raw.push_back(amount.Raw()); }
        std::vector<int32_t> raw;
    } charges;
    universe->getPlayer(1)->AddObserver(&charges);
    std::set<const Squadron*> jumped;
    bool engaged = false;
    int tick = 0;
    for (; tick < 20 * 60 && !engaged; ++tick) {
        scenario.game.step(tick);
        for (const Squadron* squadron : group) {
            if (squadron->tryToGetCommand(COMMAND_Hyperspace) != nullptr)
                jumped.insert(squadron);
        }
        const CpuSquadGroup* wings = Wings(*cpu);
        const bool travelling = std::any_of(group.begin(), group.end(), [](const Squadron* q) { return q->isInHyperspace(); });
        engaged = !travelling && wings != nullptr && (wings->m_attack.m_subState == 3 || wings->IsAnySquadronInState(COMMAND_Attack));
    }
    CpuClassifier::s_ald_battlecruiser_id = ald;
    EXPECT_EQ(jumped.size(), 5u) << "the whole group jumped";
    universe->getPlayer(1)->RemoveObserver(&charges);
    EXPECT_EQ(std::count(charges.raw.begin(), charges.raw.end(), 20 << 10), 5) << "one jump fare a ship";
    ASSERT_TRUE(engaged) << "no engagement within a minute";
    for (const Squadron* squadron : group) {
        SCOPED_TRACE(squadron->m_name);
        EXPECT_LT((CpuHelper::FormationPos(*squadron) - target).length(), 9000.0f) << "came out near the target";
    }
    EXPECT_EQ(scenario.diagnostics.fatalCount(), 0u);
}

// Flying, the wings would need 177 seconds to come within 9500 of the target; through the gate
// pair they are there in a fraction of that. The group waits for its jump, every wing goes through
// the entry gate and comes out by its partner, and the group engages within two minutes.
TEST(CpuScenarioTest, AGatePairShortensTheTripToAFarTarget)
{
    Scenario scenario(GateLevel(), &MakeGateTypes, &PairTheGates);
    QV2CpuPlayer* cpu = scenario.cpu;
    ASSERT_NE(cpu, nullptr);
    const Squadron* entry = namedSquadron("GateB1");
    const vector3 target = namedSquadron("CarrierA")->getLeadShip()->getPosition();
    const vector3 partner = namedSquadron("GateB2")->getLeadShip()->getPosition();
    const SquadronList wings = namedSquadrons({"Wing1", "Wing2", "Wing3", "Wing4", "Wing5"});
    ASSERT_EQ(wings.size(), 5u);
    std::set<const Squadron*> boarded;
    bool gateState = false, engaged = false;
    float engagedAt = 0.0f;
    int tick = 0;
    for (; tick < 20 * 120 && !engaged; ++tick) {
        scenario.game.step(tick);
        for (const Squadron* wing : wings) {
            const auto* jump = dynamic_cast<const HyperSpaceViaGateCommand*>(wing->tryToGetCommand(COMMAND_HyperspaceViaGate));
            if (jump != nullptr && jump->m_gateTarget == entry->getLeadShip()->getEntID())
                boarded.insert(wing);
        }
        const CpuSquadGroup* group = Wings(*cpu);
        if (group == nullptr)
            continue;
        gateState = gateState || group->m_attack.m_subState == 6;
        // Out of the gate the target is in sight: the group fights at once rather than readying.
        if (group->m_attack.m_subState == 3 || group->IsAnySquadronInState(COMMAND_Attack)) {
            engaged = true;
            engagedAt = (CpuHelper::FormationPos(*group->getLeadSquadron()) - target).length();
        }
    }
    EXPECT_TRUE(gateState) << "the group waited for its gate jump";
    EXPECT_EQ(boarded.size(), 5u) << "every wing was sent through the entry gate";
    ASSERT_TRUE(engaged) << "no engagement within two minutes";
    EXPECT_LT(engagedAt, 9500.0f + 2500.0f);
    for (const Squadron* wing : wings) {
        SCOPED_TRACE(wing->m_name);
        EXPECT_LT((CpuHelper::FormationPos(*wing) - partner).length(), 9500.0f) << "the wing came out by the partner gate";
    }
    EXPECT_EQ(scenario.diagnostics.fatalCount(), 0u);
}

// One run of the gate scenario under a fixed AI seed with its heap disturbed by
// QV_CPU_GATE_NOISE, written to QV_CPU_GATE_OUT: every tick's digest and the groups' states. Only
// the twin test below runs it, in child processes.
TEST(CpuGateTwinTest, OneRun)
{
    const char* out = std::getenv("QV_CPU_GATE_OUT");
    if (out == nullptr)
        GTEST_SKIP() << "run by CpuGateTwinTest.TwoProcessesTakeTheGateAlike";
    const FixturePerturbation perturbation = NoiseFrom("QV_CPU_GATE_NOISE");
    Diagnostics diagnostics;
    RepositoryData data;
    Option seed("forceSeed", "71");
    CpuGame game(perturbation, GateLevel().c_str(), std::string(), &MakeGateTypes);
    ASSERT_TRUE(game.started());
    PairTheGates();
    ASSERT_NE(AttackingComputer(), nullptr);
    std::string log = PlayLogged(game, 20 * 30);
    QvTest::WriteFile(out, log);
}

TEST(CpuGateTwinTest, TwoProcessesTakeTheGateAlike)
{
    std::vector<std::string> logs;
    ASSERT_NO_FATAL_FAILURE(RunTwins("CpuGateTwinTest.OneRun", "QV_CPU_GATE_OUT", "QV_CPU_GATE_NOISE", logs));
    ASSERT_FALSE(logs[0].empty());
    EXPECT_NE(logs[0].find(" 0/1/6/5/"), std::string::npos) << "the group waited for its gate jump";
    EXPECT_EQ(logs[0], logs[1]);
}


// The level and mission scripts' CPU_ functions ---------------------------------------------------

const char* const kScriptLevel =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {40000, 5000, 40000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('CarrierA', 'cpug_carrier', {-3000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('CarrierB', 'cpug_carrier', {3000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('FighterB', 'cpug_fighter', {3000, 0, 1000}, 1, {0, 0, 0}, 1, 0)\n"
    "  createENTGroup('Mixed')\n"
    "  addToENTGroup('CarrierA', 'Mixed')\n"
    "  addToENTGroup('FighterB', 'Mixed')\n"
    "  createENTGroup('Empty')\n"
    "  addPoint('Guard', {100, 0, 200}, {0, 0, 0})\n"
    "  addPoint('GUARD', {900, 0, 0}, {0, 0, 0})\n"
    "  addSphere('Field', {20000, 0, 0}, 600)\n"
    "  addAsteroid('cpul_rock', {20000, 0, 500}, 100, 0, 0, 0, 0)\n"
    "  addAsteroid('cpul_rock', {-20000, 0, 0}, 100, 0, 0, 0, 0)\n"
    "end\n";

void MakeScriptTypes()
{
    auto* rock = dynamic_cast<AsteroidStatic*>(plainRecord(EntType::Asteroid, "cpul_rock", 500.0f));
    rock->resourceValue = 100;
    rock->latchPoints.assign(1, LatchManager::LatchPoint());
}

std::vector<std::string>* gPrinted = nullptr;
void CapturePrint(const char* text) { gPrinted->push_back(text); }

// The mission-script state answers a Lua expression.
struct MissionScript {
    MissionScript() : alias("missiontest", dir.Path())
    {
        // The host registers its libraries ("luacpu" among them) when it loads a script.
        QvTest::WriteFile(dir / "mission.lua", "function OnInit() end\n");
        Saga::Startup();
        Saga::i()->LoadScript("missiontest:mission.lua");
        gPrinted = &printed;
        LuaSetPrintFunc(&CapturePrint);
    }
    ~MissionScript()
    {
        LuaSetPrintFunc(nullptr);
        gPrinted = nullptr;
        Saga::Shutdown();
    }
    LuaConfig& L() { return *Saga::i()->getLuaConfig(); }
    void Run(const std::string& code) { L().RunString(code.c_str(), false); }
    QvTest::TempDir dir;
    QvTest::AliasFolder alias;
    // The value of the expression: its number, or its string as text, or "nil".
    std::string Eval(const std::string& expression)
    {
        L().ClearVariable("probe_result");
        Run("probe_result = " + expression);
        std::string text;
        double number = 0;
        if (L().GetType("probe_result") == LuaConfig::LT_Number && L().GetDouble("probe_result", number)) {
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "%g", number);
            return buffer;
        }
        if (L().GetType("probe_result") == LuaConfig::LT_String && L().GetString("probe_result", text))
            return "'" + text + "'";
        return "nil";
    }
    std::vector<std::string> printed;
};

TEST(CpuScriptLibraryTest, TheMissionScriptStateSteersTheComputerPlayers)
{
    Diagnostics diagnostics;
    RepositoryData data;
    CpuGame game(FixturePerturbation(), kScriptLevel, std::string(), &MakeScriptTypes);
    ASSERT_TRUE(game.started());
    QV2CpuPlayer* cpu = CpuGame::Cpu();
    ASSERT_NE(cpu, nullptr);
    MissionScript script;
    script.Run("CPU_DoString(1, \"probe = 5 name = 'abc'\")");

    // Each row: a Lua expression in the mission-script state and what it gives.
    const struct {
        const char* expression;
        const char* result;
    } table[] = {
        {"CPU_Exist(1)", "1"},
        {"CPU_Exist(0)", "0"},
        {"CPU_Exist(9)", "0"},
        {"CPU_Exist(-1)", "0"},
        {"TT_MotherShip", "0"},
        {"TT_Builder", "1"},
        {"TT_Refinery", "2"},
        {"kNumModes", "8"},
        {"CPU_GetVar(1, 'probe')", "5"},
        {"CPU_GetVar(1, 'name')", "0"},
        {"CPU_GetVar(1, 'nothing')", "0"},
        {"CPU_GetVarString(1, 'name')", "'abc'"},
        {"CPU_GetVarString(1, 'probe')", "nil"},
        {"CPU_GetVar(0, 'probe')", "0"},
        {"CPU_GetVarString(0, 'name')", "nil"},
        {"CPU_GetDebugFlag(0)", "0"},
        {"CPU_IsDebugFlagSet(0, 0)", "0"},
        {"CPU_AddDefendTarget(1, 'nowhere', 3)", "0"},
        {"CPU_AddDefendTarget(0, 'Guard', 3)", "0"},
        {"CPU_AddDefendEntGroup(0, 'Mixed', 3)", "0"},
        {"CPU_AddDefendEntGroup(1, 'Empty', 3)", "0"},
        {"CPU_AddDefendEntGroup(1, 'Nope', 3)", "0"},
    };
    const size_t defendBefore = cpu->getFleetCommand()->GetDefendTargetList().size();
    for (const auto& row : table)
        EXPECT_EQ(script.Eval(row.expression), row.result) << row.expression;
    EXPECT_EQ(cpu->getFleetCommand()->GetDefendTargetList().size(), defendBefore)
        << "no computer player, no volume, an empty or unknown group: no target";
    EXPECT_EQ(script.printed, (std::vector<std::string>{"aigetvar: error AI has no state",
                                                        "aigetvarstring: error AI has no state"}));

    // Debug switches: modes outside 0-7 are ignored.
    script.Run("CPU_SetDebugFlag(1, 6) CPU_SetDebugMode(1, 3) CPU_SetDebugMode(1, 8) CPU_SetDebugMode(1, -1)");
    EXPECT_EQ(script.Eval("CPU_GetDebugFlag(1)"), "6");
    EXPECT_EQ(script.Eval("CPU_IsDebugFlagSet(1, 2)"), "1");
    EXPECT_EQ(script.Eval("CPU_IsDebugFlagSet(1, 3)"), "0");
    EXPECT_EQ(cpu->getDebugMode(), 3);
    script.Run("CPU_SetDebugMode(1, 0)");
    EXPECT_EQ(cpu->getDebugMode(), 0);

    // Broken code and a missing file: traced, the AI state intact.
    script.Run("CPU_DoString(1, 'probe = ') CPU_DoFile(1, 'Data:AI/missing.lua')");
    EXPECT_EQ(script.Eval("CPU_GetVar(1, 'probe')"), "5");
    EXPECT_TRUE(diagnostics.contains("CPU_DoString")) << "the syntax error is traced";
    EXPECT_TRUE(diagnostics.contains("CPU_DoFile"));
    EXPECT_TRUE(cpu->IsEnabled());

    // Enabling: every computer player, and the players without one untouched.
    script.Run("CPU_EnableAll(0)");
    EXPECT_FALSE(cpu->IsEnabled());
    script.Run("CPU_Enable(1, 1)");
    EXPECT_TRUE(cpu->IsEnabled());

    // Groups: only the player's own squadrons; an unknown group is traced, even for a player
    // without a computer player.
    script.Run("CPU_AddEntGroup(1, 'Mixed')");
    for (const CpuSquadGroup* group : cpu->getFleetCommand()->groups())
        EXPECT_FALSE(group->m_squadrons.has(namedSquadron("CarrierA"))) << "player 0's carrier is not taken";
    diagnostics.clear();
    script.Run("CPU_AddEntGroup(0, 'Nope') CPU_RemoveEntGroup(1, 'Nope')");
    EXPECT_TRUE(diagnostics.contains("CPU_AddEntGroup: could not find entgroup (Nope)"));
    EXPECT_TRUE(diagnostics.contains("CPU_RemoveEntGroup: could not find entgroup (Nope)"));

    // Volumes by name without regard to case, the first one wins.
    const uint32_t id = static_cast<uint32_t>(std::stod(script.Eval("CPU_AddDefendTarget(1, 'gUaRd', 4)")));
    const BaseTarget* target = cpu->getFleetCommand()->RetrieveDefendTarget(id);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getPosition(), vector3(100, 0, 200));
    EXPECT_EQ(target->m_priority, 4);
    script.Run("CPU_SetDefendTargetRadius(1, " + std::to_string(id) + ", 1234)");
    script.Run("CPU_RemoveDefendTarget(1, " + std::to_string(id) + ")");
    EXPECT_EQ(cpu->getFleetCommand()->RetrieveDefendTarget(id), nullptr);
    const uint32_t guarded = static_cast<uint32_t>(std::stod(script.Eval("CPU_AddDefendEntGroup(1, 'Mixed', 2)")));
    ASSERT_NE(cpu->getFleetCommand()->RetrieveDefendTarget(guarded), nullptr);
    EXPECT_EQ(cpu->getFleetCommand()->RetrieveDefendTarget(guarded)->firstSquadron(), namedSquadron("CarrierA"))
        << "the group's first squadron";

    // The resource blob inside the sphere goes; the other stays.
    CpuResourceManager& resources = *cpu->common().resourceManager;
    ASSERT_EQ(resources.blobs().size(), 2u);
    ResourceBlob* far = resources.blobs()[1];
    script.Run("CPU_RemoveResourceBlob(1, 'Field') CPU_RemoveResourceBlob(1, 'nothing')");
    EXPECT_EQ(resources.blobs(), std::vector<ResourceBlob*>{far});
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
}

TEST(CpuScriptLibraryTest, TheRemovalRadiusCoversEachKindOfVolume)
{
    // The volumes' types are made in a world, which releases them at its end.
    SimKit::World world;
    Sphere sphere("s", vector3(1, 2, 3), 600.0f, false);
    QV2_Point point("p", vector3(1, 2, 3), false);
    AxisAlignBox box("b", 0, 300, 0, 400, 0, 1200, false);  // 300 x 400 x 1200 from its minimum corner
    EXPECT_EQ(LuaCPULib::RemovalRadius(sphere), 600.0f);
    EXPECT_EQ(LuaCPULib::RemovalRadius(point), 1000.0f);
    EXPECT_EQ(LuaCPULib::RemovalRadius(box), 1300.0f) << "the whole diagonal reaches the far corner";
}

}  // namespace
