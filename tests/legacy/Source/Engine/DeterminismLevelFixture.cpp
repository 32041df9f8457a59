// The legacy driver's level fixture (DeterminismLevelFixture.h): a skirmish of the level, whose
// game settings are saved ahead of the game as the program saves them. Per period, after the "T"
// line: a "G" line of the settings (rubric, slot count, seed, the two slots' types and names) and
// a "Q" line per squadron of the universe in id order (id, name, ships, the first ship's position
// as hexadecimal floats and whether it may be selected). The perturbations are the movement
// fixture's.
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/DeterminismLevelFixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace LevelFixture {
namespace {

std::string gLevelFile;
std::string gLoadRefusal;

// The settings' chunk, ahead of the game's rows.
bool SaveSettings(SaveGameData* data, SaveType type)
{
    return GameSettings::Started() && GameSettings::Instance()->save(data, type);
}
bool RestoreSettings(SaveGameData* data)
{
    if (!GameSettings::Started() || !GameSettings::Instance()->restore(data))
        return false;
    GameSettings::Instance()->postRestore();
    return true;
}

// A skirmish of the level's two players, as the command line's start sets one up: a human player
// and a computer player, each of a team of its own; the seed fixed, so that twin runs agree.
void SetUpSkirmish(const std::string& levelFile)
{
    GameSettings& settings = *GameSettings::Instance();
    settings.reset();
    settings.setRandomSeed(0x51C1A5u);
    settings.setGameRubric(GameSettings::GR_SKIRMISH);
    MD5Hash level;
    level.Update(levelFile.data(), static_cast<unsigned>(levelFile.size()));
    level.Finish();
    settings.setLevel(level, 2);
    settings.addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
    settings.addPlayer(1, 0, GameSettings::PST_Computer, L"Computer");
}

std::string Windows(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : m_perturbation(perturbation), m_heapNoise(perturbation.heapSeed)
    {
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5,
                                       FilePathHD::Create(Windows(LEGACY_DATA_FOLDER).c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready() && m_services.start();
        if (!m_started) {
            m_refusal = "the level fixture's services did not start";
            return;
        }
        ReactiveFleet::initialise();
        SimKit::setExtraSaveRows({{}, {}, {{&SaveSettings, &RestoreSettings}}});
        if (!load.any)
            SetUpSkirmish(gLevelFile);
        if (load.any) {
            m_started = SimKit::loadWorldThroughItsFolder(load.file, m_refusal);
            if (!m_started)
                gLoadRefusal = m_refusal;
        }
        // A new game runs both chunks; a restored one only the presentation chunk.
        if (m_started)
            m_started = RunLevel(!load.any);
        DropAliases();
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~Run() override
    {
        SimKit::setExtraSaveRows({});
        m_world.reset();
        ReactiveFleet::shutdown();
        EntFactory::shutdown();
        staticClose();
        staticModelsClear();
        m_services.stop();
        DropAliases();
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        if (const GameSettings* settings = GameSettings::Instance()) {
            std::fprintf(out, "G %d %d %u %u", tick, static_cast<int>(settings->getGameRubric()),
                         settings->getMaxPlayers(), settings->getRandomSeed());
            for (uint32_t i = 0; i < 2; ++i) {
                const GameSettings::PlayerSlot& slot = settings->slot(i);
                std::string name(slot.name.begin(), slot.name.end());
                std::fprintf(out, " %d %d %s", static_cast<int>(slot.type), slot.team,
                             name.c_str());
            }
            std::fprintf(out, "\n");
        }
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Ent* ship = squadron->m_Ships.count() > 0 ? squadron->m_Ships[0] : nullptr;
            const vector3 at = ship != nullptr ? ship->getPosition() : vector3::zero;
            const int selectable = ship != nullptr && !ship->isLocalFlagSet(Ent::LF_NotSelectable) ? 1 : 0;
            std::fprintf(out, "Q %d %u %s %u %a %a %a %d\n", tick, entry.first, squadron->getName().c_str(),
                         squadron->m_Ships.count(), static_cast<double>(at.x), static_cast<double>(at.y),
                         static_cast<double>(at.z), selectable);
        }
    }

    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
    // The level's folder under an alias of its own while its file runs.
    bool RunLevel(bool deterministic)
    {
        const size_t slash = gLevelFile.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : gLevelFile.substr(0, slash);
        const std::string file = slash == std::string::npos ? gLevelFile : gLevelFile.substr(slash + 1);
        const bool aliased =
            FilePath::AddAlias("levelfile", "fixture level", 5, FilePathHD::Create(Windows(folder).c_str(), SM_Read));
        const bool ran = aliased && LevelManager::LoadLevel(("levelfile:" + file).c_str(), deterministic);
        if (aliased)
            FilePath::RemoveAlias("levelfile", "fixture level");
        if (!ran)
            m_refusal = "the level fixture's level " + gLevelFile + " did not load";
        return ran;
    }

    void DropAliases()
    {
        if (m_aliasesDropped)
            return;
        m_aliasesDropped = true;
        if (m_aliased)
            FilePath::RemoveAlias("data", "fixture game data");
        if (m_perturbation.listingSeed != 0)
            FilePath::RemoveAlias("data", SimKit::ShuffledListing::kName);
        m_definitions.dropAlias();
    }

    const DriverProtocol::Perturbation m_perturbation;
    DeterminismFixtureKit::HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(2);
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    bool m_aliasesDropped = false;
    bool m_aliased = false;
    DeterminismFixtureKit::Services m_services;
    bool m_started = false;
    std::string m_refusal;
    mutable std::vector<std::string> m_lines;
};

}  // namespace

void setLevelFile(const std::string& path) { gLevelFile = path; }

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace LevelFixture
