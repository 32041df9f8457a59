/*
 * Brackets a fixture's run with the game state it needs. FixtureData mounts the game data under
 * the "data" alias, and loadPatterns has to run while that mount is up. Once a squadron exists,
 * place sets its ships and then its formations, and Services::stop takes everything down at the
 * end.
 */
#include "tests/legacy/Source/Engine/DeterminismFixtureGames.h"

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"

namespace FixtureGames {

void Services::stop(std::unique_ptr<SimKit::World>& world, GameEventSys::Listener* log)
{
    // Must come before the base stop below, which shuts the bus down; `events` is false when
    // start() never got as far as the bus.
    if (events && log != nullptr && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->UnregisterClient(log);
    world.reset();
    EntFactory::shutdown();
    staticClose();
    staticModelsClear();
    DeterminismFixtureKit::Services::stop();
}

FixtureData::FixtureData(uint32_t listingSeed) : m_listingSeed(listingSeed)
{
    if (listingSeed != 0)
        FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50, new SimKit::ShuffledListing(listingSeed));
    std::string data = LEGACY_DATA_FOLDER;
    // Turns forward slashes into backslashes, so "a/b" becomes "a\b".
    for (char& c : data)
        c = c == '/' ? '\\' : c;
    m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
}

void FixtureData::drop()
{
    // The destructor calls this too, so an earlier explicit drop makes that second call do
    // nothing.
    if (m_dropped)
        return;
    m_dropped = true;
    if (m_aliased)
        FilePath::RemoveAlias("data", "fixture game data");
    if (m_listingSeed != 0)
        FilePath::RemoveAlias("data", SimKit::ShuffledListing::kName);
}

void loadPatterns(std::initializer_list<const char*> types)
{
    for (const char* type : types) {
        const auto* statics = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, type, false));
        // A name that yields no ship type is skipped without an error.
        if (statics == nullptr)
            continue;
        for (const std::string* pattern : {&statics->aggressiveFormation, &statics->defensiveFormation,
                                           &statics->passiveFormation, &statics->launchFormation})
            if (!pattern->empty())
                FormationPatternManager::getInstance()->getPattern(*pattern);
    }
}

void place(Squadron& squadron, const vector3& first, const vector3& velocity)
{
    for (uint32_t i = 0; i < squadron.m_Ships.count(); ++i) {
        Ent* ship = squadron.m_Ships[i];
        // With `first` at x = 100, the third ship (i = 2) lands at x = 180.
        ship->setPosition(first + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        ship->setVelocity(velocity);
    }
    // Runs after the ships have moved, because each formation takes its position from its lead
    // ship.
    for (Formation* formation : squadron.getFormations())
        formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
}

}  // namespace FixtureGames
