// The kit's static records and the sources of their definitions.
#include "tests/Support/Sim/SimKitRecords.h"

#include <strings.h>

#include <cstring>
#include <memory>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/SimKitInternal.h"

namespace SimKit {

// Records -------------------------------------------------------------------------------------

namespace {

// Set while model files are on (SimKitModelFiles.cpp): writes and loads a record's model.
bool (*gModelFileLoader)(EntStatic* record, const vector3& halfExtents) = nullptr;

}  // namespace

// The loader stays in force until it is set again; plainRecord falls back to models made in code
// when it is null or returns false.
void setModelFileLoader(bool (*loader)(EntStatic* record, const vector3& halfExtents)) { gModelFileLoader = loader; }

namespace {

// The kit's object types have no data folder: behind every other source of "data:", this one
// serves a definition for any definition file asked for (ships and missiles load their model, as
// their definitions do; the other kinds' definitions and weapon-fire files set nothing of their
// records).
class KitDefinitions : public Internal::TextSource {
public:
    static constexpr const char* kName = "sim kit definitions";

protected:
    // Goes by the last extension alone, in either case, so "a.ship" and "a.SHIP" get the same
    // script whatever the type's name. A path without a dot, or with another extension, returns
    // false and is not served.
    bool text(const char* rest, std::string& text) override
    {
        const char* dot = std::strrchr(rest, '.');
        if (dot == nullptr)
            return false;
        if (strcasecmp(dot, ".ship") == 0) {
            // Kit ships collide as frigates (a ship type without a family cannot collide).
            kitCollisionFamily("Frigate");
            text = "s = StartShipConfig() s.CollisionFamily = \"Frigate\" LoadModel(s)";
        }
        else if (strcasecmp(dot, ".miss") == 0)
            text = "LoadModel(StartMissileConfig())";
        else if (strcasecmp(dot, ".subs") == 0)
            text = "LoadModel(StartSubSystemConfig())";
        else if (strcasecmp(dot, ".resource") == 0 || strcasecmp(dot, ".cloud") == 0 || strcasecmp(dot, ".pebble") == 0 ||
                 strcasecmp(dot, ".wf") == 0)
            text = "kitDefinition = 1";  // sets nothing of the record; an empty definition is reported
        else
            return false;
        return true;
    }
};

}  // namespace

// The table is looked at in the initializer, before the body adds an alias; afterwards it could no
// longer be found empty.
KitDefinitionsScope::KitDefinitionsScope() : m_tableWasEmpty(FilePath::GetSourceTable().empty())
{
    // The priority of -1000 keeps this source behind the folders mounted at 100, so a real
    // definition file there wins over the kit's.
    FilePath::AddAlias("data", KitDefinitions::kName, -1000, new KitDefinitions(), false);
}

EntStatic* kitStaticGet(EntType type, const std::string& name)
{
    // Lives just for this lookup: the definition is read inside staticGet, and the alias is gone
    // when the function returns.
    KitDefinitionsScope definitions;
    return staticGet(type, name, false);
}

// If the table started out empty, aliases that were added during the scope's life and are still
// there go too, not just the kit's.
KitDefinitionsScope::~KitDefinitionsScope()
{
    // Paths without an alias are plain disk paths only while no alias exists at all.
    if (m_tableWasEmpty)
        FilePath::RemoveAllAliases();
    else
        FilePath::RemoveAlias("data", KitDefinitions::kName);
}

int32_t kitCollisionFamily(const char* name)
{
    FamilyList& list = FamilyListMgr::instance()->getList(FamilyListMgr::Collision);
    // Filled only when empty: a list that already has families is left alone, so `name` then has
    // to be one of those.
    if (list.size() == 0) {
        for (const char* family : {"Small", "Frigate", "Capital", "Unmoveable"})
            list.AddFamily(family);
    }
    return list.GetFamilyIndex(name, false, true);
}

int32_t kitAttackFamily(const char* name)
{
    FamilyList& list = FamilyListMgr::instance()->getList(FamilyListMgr::Attack);
    if (list.size() == 0) {
        // Every kit family may be attacked (a family whose number is 0 may not).
        for (const char* family : {"Fighter", "Frigate", "Capital"})
            list.AddFamily(family).numParam = 1;
    }
    return list.GetFamilyIndex(name, false, true);
}

// Fills in only what is unset: a negative index counts as no family, and one the record's
// definition chose is kept. Other kinds than ships and asteroids are left untouched.
void Internal::EnsureKitFamily(EntStatic* record, EntType type)
{
    if (record == nullptr || (type != EntType::Ship && type != EntType::Asteroid))
        return;
    // Looked up even when the record has a family, which also makes sure that the collision list
    // is filled.
    const int32_t family = kitCollisionFamily(type == EntType::Ship ? "Frigate" : "Unmoveable");
    if (record->CollisionFamily < 0)
        record->CollisionFamily = family;
    if (type == EntType::Ship && record->AttackFamily < 0)
        record->AttackFamily = kitAttackFamily("Frigate");
}

EntStatic* plainRecord(EntType type, const char* name, float maxHealth, const vector3& halfExtents)
{
    // Health and families are set before the model, so they hold whichever way the model is made.
    EntStatic* record = kitStaticGet(type, name);
    record->maxhealth = maxHealth;
    Internal::EnsureKitFamily(record, type);
    // A loaded model brings its own box and bounds, so the rest is skipped. A refused kind or a
    // failed load returns false and gets the box made in code.
    if (gModelFileLoader != nullptr && gModelFileLoader(record, halfExtents))
        return record;
    if (record->model == nullptr)
        record->model = std::make_shared<EntStatic::Model>();
    HierarchyStatic* hierarchy = record->model->hierarchy;
    // A model that already has a root joint keeps it; only its box is overwritten below.
    if (hierarchy->getRoot() == nullptr)
        hierarchy->createChild("Root", "", HierarchyTransform());
    hierarchy->getRoot()->box = Collision::OBB(vector3::zero - halfExtents, halfExtents);
    // The half diagonal is the smallest radius round the centre that reaches the box's corners:
    // half extents of 10, 5 and 20 give the root of 525, about 22.9. The record and its model
    // carry the same radius.
    record->boundingSphere.Radius = halfExtents.length();
    record->model->boundingSphere.Radius = record->boundingSphere.Radius;
    return record;
}

int32_t dockFamily(const char* name)
{
    FamilyList& list = FamilyListMgr::instance()->dockFamily;
    // Unlike the collision and attack families, a missing name is added even when the list already
    // has others.
    if (!list.DoesExist(name, false))
        list.AddFamily(name);
    return list.GetFamilyIndex(name, false, true);
}

ShipStatic* carrierRecord(const char* name, const char* family)
{
    // Entered before the dock and launch paths below are created with this family's name.
    dockFamily(family);
    // The launch tuning names this avoidance family.
    FamilyList& avoidance = FamilyListMgr::instance()->avoidanceFamily;
    if (!avoidance.DoesExist("SmallRock", false))
        avoidance.AddFamily("SmallRock");
    // The half length of 300 fits the paths below: the stern face is at z = -300 and the bow face
    // at z = 300.
    auto* type = static_cast<ShipStatic*>(plainRecord(EntType::Ship, name, 50000.0f, vector3(100, 50, 300)));
    type->abilities[AB_AcceptDocking] = true;
    auto* hold = new ShipHoldStatic();
    hold->m_parkingCapacity = 10.0f;
    DockPathStatic* path = DockPathStatic::create(PathType_Dock, false, family, false, false, false, 0, nullptr);
    // The two points lie 300 and 500 units behind the stern face, clear of the hull's box.
    path->addPoint(DockPathPointStatic::create(vector3(0, 0, -600), matrix3::ident, false, 20.0f, 0.0f, false, false));
    path->addPoint(DockPathPointStatic::create(vector3(0, 0, -800), matrix3::ident, false, 20.0f, 0.0f, false, false));
    hold->m_staticDockPaths.push_back(path);
    DockPathStatic* out = DockPathStatic::create(PathType_Launch, false, family, false, false, false, 0, nullptr);
    // The launch path starts right at the bow face and ends 200 units ahead of it.
    out->addPoint(DockPathPointStatic::create(vector3(0, 0, 300), matrix3::ident, false, 20.0f, 0.0f, false, false));
    out->addPoint(DockPathPointStatic::create(vector3(0, 0, 500), matrix3::ident, false, 20.0f, 0.0f, false, false));
    hold->m_staticDockPaths.push_back(out);
    // The hold is handed over once its capacity and both paths are in place.
    type->setShipHoldStatic(hold);
    paradeHost(type);
    return type;
}

HyperSpaceCommandStaticInfo* jumpRecord(ShipStatic* type, float costFactor, float minCost, float maxCost,
                                        float transitTime, float recoveryTime)
{
    auto jump = std::make_unique<HyperSpaceCommandStaticInfo>();
    jump->m_costFactor = costFactor;
    jump->m_minCost = minCost;
    jump->m_maxCost = maxCost;
    jump->m_transitTime = transitTime;
    jump->m_recoveryTime = recoveryTime;
    // Taken before the move, which empties `jump`. The type owns the record, so the returned
    // pointer ends with it: a second jumpRecord on the same type replaces the record and leaves
    // the first pointer dangling.
    HyperSpaceCommandStaticInfo* made = jump.get();
    type->commandData[COMMAND_Hyperspace] = std::move(jump);
    return made;
}

std::unique_ptr<BaseCommandStaticInfo> commandRecord(CommandType kind)
{
    switch (kind) {
    case COMMAND_Move:
    case COMMAND_AttackMove:
        // Both kinds share one class; the kind passed in tells them apart.
        return std::make_unique<MoveCommandStaticInfo>(false, kind);
    case COMMAND_Attack:
        return std::make_unique<AttackCommandStaticInfo>(0);
    case COMMAND_Dock:
        return std::make_unique<DockCommandStaticInfo>();
    case COMMAND_Resource:
        return std::make_unique<ResourceCommandStaticInfo>();
    case COMMAND_Launch:
        return std::make_unique<LaunchCommandStaticInfo>();
    case COMMAND_WaypointMove:
        return std::make_unique<WaypointMoveCommandStaticInfo>();
    case COMMAND_Parade:
        return std::make_unique<ParadeCommandStaticInfo>();
    case COMMAND_Guard:
        return std::make_unique<GuardCommandStaticInfo>();
    case COMMAND_Capture:
        return std::make_unique<CaptureCommandStaticInfo>();
    case COMMAND_Hyperspace:
        return std::make_unique<HyperSpaceCommandStaticInfo>();
    case COMMAND_MoveToEnt:
        return std::make_unique<MoveToEntCommandStaticInfo>();
    case COMMAND_FormHyperspaceGate:
        return std::make_unique<FormHyperspaceGateCommandStaticInfo>();
    case COMMAND_HyperspaceViaGate:
        return std::make_unique<HyperSpaceViaGateCommandStaticInfo>();
    case COMMAND_Repair:
        return std::make_unique<RepairByLatchingCommandStaticInfo>();
    case COMMAND_Retire:
        return std::make_unique<RetireCommandStaticInfo>();
    case COMMAND_LayMines:
        return std::make_unique<LayMinesCommandStaticInfo>();
    case COMMAND_Salvage:
        return std::make_unique<SalvageCommandStaticInfo>();
    case COMMAND_SalCap:
        return std::make_unique<SalCapCommandStaticInfo>();
    case COMMAND_Custom:
        return std::make_unique<CustomCommandStaticInfo>();
    default:
        // Callers must allow for null before they use the result.
        return nullptr;
    }
}

// Only switches things on: with `attack` false, an attack ability or record the type already has
// stays as it is.
void ableToMove(ShipStatic* type, bool attack)
{
    type->abilities[AB_Move] = true;
    // commandRecord has a case for each of these three kinds, so no null is stored. Records set
    // earlier for them are replaced.
    for (CommandType kind : {COMMAND_Move, COMMAND_MoveToEnt, COMMAND_AttackMove})
        type->commandData[kind] = commandRecord(kind);
    if (attack) {
        type->abilities[AB_Attack] = true;
        // Made directly because the argument here is 1, where commandRecord passes 0.
        type->commandData[COMMAND_Attack] = std::make_unique<AttackCommandStaticInfo>(1);
    }
}

const StaticParadeData* paradeLayout()
{
    // Built on the first call and never deleted, so the pointer paradeHost stores in a type stays
    // valid, and all host types share one layout.
    static const StaticParadeData* layout = [] {
        auto* made = new StaticParadeData;
        StaticParadeSlotData slot;
        slot.position = vector3(0.0f, 0.0f, 500.0f);
        slot.heading = vector3(0.0f, 0.0f, 1.0f);
        // Growth gives the direction and spacing the step: along x, 100 units at a time.
        slot.growth = vector3(1.0f, 0.0f, 0.0f);
        slot.spacing = 100.0f;
        made->addSlotData("MISC", slot);
        return made;
    }();
    return layout;
}

void paradeHost(ShipStatic* type) { type->paradeData = paradeLayout(); }

ShipStatic* flyerRecord(const char* name, float mainSpeed, float thrusterSpeed, float rotationSpeed,
                        const vector3& halfExtents)
{
    // Fields not set below stay as plainRecord left them, with 800 as the maximum health.
    auto* type = static_cast<ShipStatic*>(plainRecord(EntType::Ship, name, 800.0f, halfExtents));
    type->controllerType = "Ship";
    type->mainEngineMaxSpeed = mainSpeed;
    type->thrusterMaxSpeed = thrusterSpeed;
    type->rotationMaxSpeed = rotationSpeed;
    type->maxBankingAmount = 0.6f;
    type->descendPitch = 0.8f;
    type->thrusterUsage = 0.3f;
    return type;
}

// Disk folders as sources ---------------------------------------------------------------------

namespace {

// Turns "/tmp/kit" into "\tmp\kit"; the caller's string is not changed.
std::string WindowsPath(const std::string& folder)
{
    std::string windows = folder;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    return windows;
}

}  // namespace

void aliasFolder(const char* alias, const std::string& folder)
{
    const std::string windows = WindowsPath(folder);
    // The source's name contains its folder, so several folders can serve one alias and each can
    // be taken away by itself.
    FilePath::AddAlias(alias, ("hd " + windows).c_str(), 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false);
}

void removeAliasFolder(const char* alias, const std::string& folder)
{
    // Rebuilds the name aliasFolder gave, so the folder must be spelled the same way: "/tmp/kit"
    // and "/tmp/kit/" make different names.
    FilePath::RemoveAlias(alias, ("hd " + WindowsPath(folder)).c_str());
}

}  // namespace SimKit
