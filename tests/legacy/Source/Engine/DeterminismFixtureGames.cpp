#include "tests/legacy/Source/Engine/DeterminismFixtureGames.h"

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"

namespace FixtureGames {

bool Services::start()
{
    return (m_tuning = ITweak::initialize()) && (m_families = FamilyListMgr::startup()) &&
           (m_ids = Qv2Identify::Initialize()) && (m_events = GameEventSys::Initialize());
}

void Services::stop(std::unique_ptr<SimKit::World>& world, GameEventSys::Listener* log)
{
    if (m_events && log != nullptr && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->UnregisterClient(log);
    world.reset();
    EntFactory::shutdown();
    staticClose();
    staticModelsClear();
    if (m_events)
        GameEventSys::Shutdown();
    if (m_ids)
        Qv2Identify::Shutdown();
    if (m_families)
        FamilyListMgr::shutdown();
    if (m_tuning)
        ITweak::shutdown();
    m_tuning = m_families = m_ids = m_events = false;
}

bool load(const std::string& file, std::string& refusal)
{
    const size_t slash = file.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    if (!FilePath::AddAlias("save", "fixture save", 100, FilePathHD::Create(folder.c_str(), SM_Read))) {
        refusal = file + ": the saved game's folder cannot be read";
        return false;
    }
    const std::string aliased = "save:" + name;
    const bool loaded = SimKit::loadWorld(aliased, refusal);
    FilePath::RemoveAlias("save", "fixture save");
    // The refusal names the file as it was given, not the alias it was read through.
    if (!loaded && refusal.compare(0, aliased.size(), aliased) == 0)
        refusal = file + refusal.substr(aliased.size());
    return loaded;
}

void loadPatterns(std::initializer_list<const char*> types)
{
    for (const char* type : types) {
        const auto* statics = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, type, false));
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
        ship->setPosition(first + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        ship->setVelocity(velocity);
    }
    for (Formation* formation : squadron.getFormations())
        formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
}

}  // namespace FixtureGames
