#include "Source/Engine/ResearchData.h"

#include <cctype>
#include <cmath>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/TagManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

bool IsOperator(char c) { return c == '&' || c == '|' || c == '(' || c == ')'; }

// The identifier of the type of one of the ship's subsystems, 0 when it has no static data.
uint32_t SubSystemTypeId(const SubSystem* subsystem)
{
    const EntStatic* record = subsystem != nullptr ? subsystem->getStatic() : nullptr;
    return record != nullptr ? Qv2Identify::GetEntStaticId(record->name) : 0;
}

bool ShipCarries(const Ship* ship, uint32_t typeId)
{
    for (const SubSystem* subsystem : ship->getSubSystems()) {
        if (SubSystemTypeId(subsystem) == typeId)
            return true;
    }
    return false;
}

// Whether one of the player's ships carries a subsystem of that type.
bool FleetCarries(const Player* player, uint32_t typeId)
{
    const Selection& ships = player->getAwakeShips();
    for (uint32_t i = 0; i < ships.size(); ++i) {
        const Ship* ship = ships[i] != nullptr ? ships[i]->getShipPtr() : nullptr;
        if (ship != nullptr && ShipCarries(ship, typeId))
            return true;
    }
    return false;
}

std::wstring Localized(const std::string& text, uint32_t capacity)
{
    std::wstring out(capacity, L'\0');
    if (!Localizer::ConvertLocIDToLocalized(text.c_str(), out.data(), capacity))
        return std::wstring(text.begin(), text.end());
    out.resize(std::wcslen(out.c_str()));
    return out;
}

std::string StringOf(LuaConfig& config, const char* key)
{
    std::string value;
    config.GetString(key, value);
    return value;
}

}  // namespace

// Term ----------------------------------------------------------------------------------------

Term::~Term()
{
    for (Term* operand : m_SubTerms)
        delete operand;
}

Term* Term::LoadTerm(const char* text, TestType leafType)
{
    std::string stripped;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        if (!std::isspace(static_cast<unsigned char>(*c)))
            stripped.push_back(*c);
    }
    std::vector<Term*> open;  // the innermost open group last; the root first
    open.push_back(new Term);
    bool negate = false;
    size_t at = 0;
    while (at < stripped.size()) {
        const char c = stripped[at];
        Term* group = open.back();
        if (c == '!') {
            negate = true;
            ++at;
        } else if (c == '&' || c == '|') {
            if (!group->m_SubTerms.empty())
                group->m_SubTerms.back()->m_JoinType = c == '&' ? AND : OR;
            ++at;
        } else if (c == '(') {
            auto* inner = new Term;
            inner->m_bNegated = negate;
            negate = false;
            open.push_back(inner);
            ++at;
        } else if (c == ')') {
            // Nothing to close at the root.
            if (open.size() > 1) {
                Term* closed = open.back();
                open.pop_back();
                open.back()->m_SubTerms.push_back(closed);
            }
            ++at;
        } else {
            size_t end = at;
            while (end < stripped.size() && !IsOperator(stripped[end]))
                ++end;
            const std::string name = stripped.substr(at, end - at);
            auto* leaf = new Term;
            leaf->m_Type = leafType;
            leaf->m_ValueID = leafType == ResearchDone ? Qv2Identify::GetResearchId(name) : Qv2Identify::GetEntStaticId(name);
            leaf->m_bNegated = negate;
            negate = false;
            group->m_SubTerms.push_back(leaf);
            at = end;
        }
    }
    // Groups left open are not part of the result.
    while (open.size() > 1) {
        delete open.back();
        open.pop_back();
    }
    return open.front();
}

bool Term::Test(Player* player, Ship* ship) const
{
    if (m_Type == Group) {
        if (m_SubTerms.empty())
            return true;
        bool value = true;
        int32_t join = AND;
        for (const Term* operand : m_SubTerms) {
            if (join == OR)
                value = value || operand->Test(player, ship);
            else
                value = value && operand->Test(player, ship);
            join = operand->m_JoinType;
        }
        return m_bNegated ? !value : value;
    }
    if (m_ValueID == 0)
        return true;
    bool met = false;
    if (m_Type == ResearchDone)
        met = player != nullptr && player->m_ResearchManager.ResearchItemIsDone(m_ValueID);
    else if (m_Type == SubSystemPresent)
        met = ship != nullptr ? ShipCarries(ship, m_ValueID) : player != nullptr && FleetCarries(player, m_ValueID);
    return m_bNegated ? !met : met;
}

// DependencyData ------------------------------------------------------------------------------

DependencyData::~DependencyData()
{
    delete m_pResearchDependency;
    delete m_pShipSubSystemDependency;
    delete m_pFleetSubSystemDependency;
}

void DependencyData::SetDependencies(const char* research, const char* shipSubSystems, const char* fleetSubSystems)
{
    delete m_pResearchDependency;
    delete m_pShipSubSystemDependency;
    delete m_pFleetSubSystemDependency;
    m_pResearchDependency = Term::LoadTerm(research, Term::ResearchDone);
    m_pShipSubSystemDependency = Term::LoadTerm(shipSubSystems, Term::SubSystemPresent);
    m_pFleetSubSystemDependency = Term::LoadTerm(fleetSubSystems, Term::SubSystemPresent);
}

bool DependencyData::allDependenciesMet(Ship* ship)
{
    if (m_pPlayer == nullptr)
        return false;
    if (m_pResearchDependency != nullptr && !m_pResearchDependency->Test(m_pPlayer, ship))
        return false;
    if (ship != nullptr && m_pShipSubSystemDependency != nullptr && !m_pShipSubSystemDependency->Test(m_pPlayer, ship))
        return false;
    return m_pFleetSubSystemDependency == nullptr || m_pFleetSubSystemDependency->Test(m_pPlayer, nullptr);
}

// ResearchData --------------------------------------------------------------------------------

ResearchData* ResearchData::CreateResearchData(LuaConfig& config, Player* player)
{
    auto* item = new ResearchData;
    item->m_Name = StringOf(config, "Name");
    item->SetDependencies(StringOf(config, "RequiredResearch").c_str(), "", StringOf(config, "RequiredSubSystems").c_str());
    item->m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(item->m_Name));
    item->m_DisplayedName = Localized(StringOf(config, "DisplayedName"), 350);
    item->m_ShortDisplayedName = Localized(StringOf(config, "ShortDisplayedName"), 350);
    item->m_Description = Localized(StringOf(config, "Description"), 1024);
    config.GetInt("Cost", item->m_nCost, 0);
    config.GetInt("Time", item->m_nTime, 0);
    config.GetInt("DisplayPriority", item->m_nDisplayPriority, 0);
    config.GetInt("UpgradeType", item->m_UpgradeType, NoUpgrade);
    config.GetInt("TargetType", item->m_TargetType, AllShips);
    item->m_Target = StringOf(config, "TargetName");
    config.GetFloat("UpgradeValue", item->m_UpgradeValue, 1.0f);
    item->m_icon = StringOf(config, "Icon");
    const std::string tag = StringOf(config, "RequireTag");
    if (!tag.empty())
        item->m_requireTag = TagManager::TagSetGenCRC(tag.c_str());
    const std::string upgradeName = StringOf(config, "UpgradeName");
    if (item->m_UpgradeType == Multiplier && !upgradeName.empty())
        item->m_upgradeTypeUnion = getMultiplierTypeFromString(upgradeName);
    else if (item->m_UpgradeType == Ability && !upgradeName.empty())
        item->m_upgradeTypeUnion = getAbilityTypeFromString(upgradeName);
    item->m_pPlayer = player;
    if (player != nullptr)
        player->m_ResearchManager.AddResearchItem(item);
    if (item->m_TargetType == ShipType) {
        EntStatic* record = item->m_Target.empty() ? nullptr : staticGet(EntType::Ship, item->m_Target, false);
        if (record != nullptr) {
            item->m_targetId = static_cast<int32_t>(Qv2Identify::GetEntStaticId(item->m_Target));
        } else {
            dbTracefAux("RESEARCH ERROR: target of \"%s\" is invalid (target is \"%s\"), setting to no upgrade target",
                     item->m_Name.c_str(), item->m_Target.c_str());
            item->m_UpgradeType = NoUpgrade;
        }
    } else if (item->m_TargetType == DisplayFamily) {
        item->m_targetId = FamilyListMgr::instance()->displayFamily.GetFamilyIndex(item->m_Target, false, false);
    }
    return item;
}

void ResearchData::startResearch(float fraction)
{
    if (m_State != Idle)
        return;
    m_State = Researching;
    if (m_nMoneySpent.Raw() == 0)
        m_nMoneySpent = QV2_Fixed<10>(static_cast<int32_t>(static_cast<float>(m_nCost) * fraction));
}

bool ResearchData::update(float dt)
{
    if (m_State == Idle || m_State == Done)
        return m_State == Done;
    if (m_State != Researching) {
        m_State = Idle;
        return false;
    }
    const int64_t owedTotal = int64_t(m_nCost) * 1024;
    // A time of zero or less would stall the queue's front for ever (or, negative, pay the player):
    // such an item is researched over one second.
    const int64_t time = m_nTime > 0 ? m_nTime : 1;
    int64_t amount = (int64_t(m_nCost) * 1024) * int64_t(dt * 1024.0f) / (time * 1024);
    const uint32_t modules = m_pPlayer != nullptr ? m_pPlayer->getNumberOfResearchSubSystems() : 0;
    const float exponent = ITweak::i() != nullptr ? ITweak::i()->ResearchData.ResearchShipExponent : 1.0f;
    const int64_t factor = static_cast<int64_t>(1024.0f * std::pow(static_cast<float>(modules), exponent));
    amount = (factor * amount) >> 10;
    const int64_t owed = owedTotal - m_nMoneySpent.Raw();
    if (amount > owed)
        amount = owed;
    if (m_pPlayer != nullptr) {
        const int64_t available = m_pPlayer->getNumResourceUnitsFixedPoint().Raw();
        if (available < amount) {
            amount = available < 0 ? 0 : available;
            if (amount <= 1023 && GameEventSys::Instance() != nullptr)
                GameEventSys::Instance()->PublishEvent(GameEvent_Research(m_pPlayer, 3, this));
        }
        m_pPlayer->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount)));
    }
    m_nMoneySpent += QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount));
    if (m_nMoneySpent.Raw() >= owedTotal) {
        ApplyUpgrade();
        m_State = Done;
        return true;
    }
    return false;
}

void ResearchData::cancelResearch()
{
    const float ratio = ITweak::i() != nullptr ? ITweak::i()->BuildData.buildCancelRefundRatio : 0.0f;
    const int64_t refund = (int64_t(ratio * 1024.0f) * m_nMoneySpent.Raw()) >> 10;
    if (m_pPlayer != nullptr)
        m_pPlayer->increaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(refund)), 0);
    m_nMoneySpent = QV2_Fixed<10>();
    m_State = Idle;
}

void ResearchData::instantlyCompleteResearch()
{
    if (m_State == Done)
        return;
    ApplyUpgrade();
    m_State = Done;
}

bool ResearchData::ApplyUpgrade()
{
    if (m_UpgradeType == NoUpgrade)
        return false;
    if (m_pPlayer == nullptr)
        return true;
    for (const Selection* ships : {&m_pPlayer->getAwakeShips(), &m_pPlayer->getSleepingShips()}) {
        for (uint32_t i = 0; i < ships->size(); ++i) {
            Ship* ship = (*ships)[i] != nullptr ? (*ships)[i]->getShipPtr() : nullptr;
            if (ship != nullptr)
                ApplyUpgradeToShip(ship);
        }
    }
    return true;
}

bool ResearchData::doWeUpgradeThisShip(const Ship* ship) const
{
    if (m_UpgradeType == NoUpgrade || ship == nullptr || ship->getStatic() == nullptr)
        return false;
    const EntStatic* record = ship->getStatic();
    if (m_TargetType == ShipType) {
        if (Qv2Identify::GetEntStaticId(record->name) != Qv2Identify::GetEntStaticId(m_Target))
            return false;
    } else if (m_TargetType == DisplayFamily) {
        if (record->GetDisplayFamilyIndex() != m_targetId)
            return false;
    } else if (m_TargetType != AllShips) {
        dbFatalfAux("Unknown target type for an upgrade found in upgrade %s", m_Name.c_str());
        return false;
    }
    return m_requireTag == 0 || TagManager::TagSetContains(record->tags, m_requireTag);
}

void ResearchData::ApplyUpgradeToShip(Ship* ship)
{
    if (!doWeUpgradeThisShip(ship))
        return;
    if (m_UpgradeType == Ability) {
        ship->setAbilityActive(m_upgradeTypeUnion, m_UpgradeValue != 0.0f);
    } else if (m_UpgradeType == Multiplier) {
        ship->getMultiplierContainer().setResearchMultiplier(static_cast<MultiplierType>(m_upgradeTypeUnion), m_UpgradeValue);
        if (m_upgradeTypeUnion == MAXHEALTH)
            ship->upgradeHealth(m_UpgradeValue);
    } else {
        dbFatalfAux("trying to apply an unknown upgrade type %d in upgrade %s", m_UpgradeType, m_Name.c_str());
    }
}

// BuildData -----------------------------------------------------------------------------------

BuildData* BuildData::CreateBuildData(LuaConfig& config, Player* player)
{
    auto* item = new BuildData;
    item->m_DisplayedName = Localized(StringOf(config, "DisplayedName"), 350);
    item->m_Description = Localized(StringOf(config, "Description"), 1024);
    config.GetInt("Type", item->m_TypeToBuild, BuildShip);
    config.GetInt("DisplayPriority", item->m_nDisplayPriority, 0);
    item->m_ThingToBuild = StringOf(config, "ThingToBuild");
    item->m_thingId = Qv2Identify::GetEntStaticId(item->m_ThingToBuild);
    item->m_Name = item->m_ThingToBuild;
    item->SetDependencies(StringOf(config, "RequiredResearch").c_str(), StringOf(config, "RequiredShipSubSystems").c_str(),
                          StringOf(config, "RequiredFleetSubSystems").c_str());
    item->m_pPlayer = player;
    if (player != nullptr)
        player->m_BuildManager.AddBuildItem(item);
    const EntType kind = item->m_TypeToBuild == BuildSubSystem ? EntType::SubSystem : EntType::Ship;
    item->m_static = item->m_ThingToBuild.empty() ? nullptr : staticGet(kind, item->m_ThingToBuild, false);
    if (item->m_static == nullptr) {
        dbFatalfAux("Error: could not find static data for build data (%s)", item->m_ThingToBuild.c_str());
        return item;
    }
    item->m_buildFamilyIndex = item->m_static->GetBuildFamilyIndex();
    item->m_displayFamilyIndex = item->m_static->GetDisplayFamilyIndex();
    if (const Family* family = FamilyListMgr::instance()->displayFamily.GetFamily(item->m_displayFamilyIndex))
        item->m_nDisplayPriority += family->numParam * 10000 + 1;
    if (const auto* subsystem = dynamic_cast<const SubSystemStatic*>(item->m_static))
        item->m_genericSubSystemType = subsystem->typeStringId;
    return item;
}

bool BuildData::allDependenciesMet(Ship* ship)
{
    if (!DependencyData::allDependenciesMet(ship))
        return false;
    if (m_TypeToBuild != BuildSubSystem || ship == nullptr)
        return true;
    if (!ship->availableSpaceForSubSystem(m_thingId))
        return false;
    if (m_static == nullptr)
        return true;
    for (const SubSystem* fitted : ship->getSubSystems()) {
        const auto* record = fitted != nullptr ? dynamic_cast<const SubSystemStatic*>(fitted->getStatic()) : nullptr;
        if (record != nullptr && record->typeStringId == m_genericSubSystemType)
            return false;
    }
    return true;
}

// Saving ------------------------------------------------------------------------------------------

namespace {

constexpr SaveData kTermRows[] = {
    SaveRow::Pointers<std::vector<Term*>>("m_SubTerms", QV_SAVE_OFFSET(Term, m_SubTerms), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Plain("m_JoinType", QV_SAVE_OFFSET(Term, m_JoinType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_ValueID", QV_SAVE_OFFSET(Term, m_ValueID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Type", QV_SAVE_OFFSET(Term, m_Type), 4, 1, SDF_Determ),
    SaveRow::Plain("m_bNegated", QV_SAVE_OFFSET(Term, m_bNegated), 1, 1, SDF_Determ),
};

constexpr SaveData kDependencyRows[] = {
    SaveRow::Pointer<Term>("m_pResearchDependency", QV_SAVE_OFFSET(DependencyData, m_pResearchDependency), 1, SDF_Determ),
    SaveRow::Pointer<Term>("m_pShipSubSystemDependency", QV_SAVE_OFFSET(DependencyData, m_pShipSubSystemDependency), 1,
                           SDF_Determ),
    SaveRow::Pointer<Term>("m_pFleetSubSystemDependency", QV_SAVE_OFFSET(DependencyData, m_pFleetSubSystemDependency), 1,
                           SDF_Determ),
    SaveRow::Kind("m_Name", QV_SAVE_OFFSET(DependencyData, m_Name), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Pointer<Player>("m_pPlayer", QV_SAVE_OFFSET(DependencyData, m_pPlayer), 1, SDF_Determ),
};

constexpr SaveData kResearchRows[] = {
    SaveRow::Plain("m_nCost", QV_SAVE_OFFSET(ResearchData, m_nCost), 4, 1, SDF_Determ),
    SaveRow::Plain("m_isRestricted", QV_SAVE_OFFSET(ResearchData, m_isRestricted), 1, 1, SDF_Determ),
    SaveRow::Plain("m_nTime", QV_SAVE_OFFSET(ResearchData, m_nTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_nMoneySpent", QV_SAVE_OFFSET(ResearchData, m_nMoneySpent), 4, 1, SDF_Determ),
    SaveRow::Plain("m_nDisplayPriority", QV_SAVE_OFFSET(ResearchData, m_nDisplayPriority), 4, 1, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(ResearchData, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_TargetType", QV_SAVE_OFFSET(ResearchData, m_TargetType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_UpgradeType", QV_SAVE_OFFSET(ResearchData, m_UpgradeType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_targetId", QV_SAVE_OFFSET(ResearchData, m_targetId), 4, 1, SDF_Determ),
    SaveRow::Kind("m_Target", QV_SAVE_OFFSET(ResearchData, m_Target), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_upgradeTypeUnion", QV_SAVE_OFFSET(ResearchData, m_upgradeTypeUnion), 4, 1, SDF_Determ),
    SaveRow::Plain("m_UpgradeValue", QV_SAVE_OFFSET(ResearchData, m_UpgradeValue), 4, 1, SDF_Determ),
    SaveRow::Plain("m_requireTag", QV_SAVE_OFFSET(ResearchData, m_requireTag), 4, 1, SDF_Determ),
    SaveRow::Kind("m_ShortDisplayedName", QV_SAVE_OFFSET(ResearchData, m_ShortDisplayedName), SDT_WString, 1,
                  sizeof(std::wstring), SDF_None),
    SaveRow::Kind("m_DisplayedName", QV_SAVE_OFFSET(ResearchData, m_DisplayedName), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
    SaveRow::Kind("m_Description", QV_SAVE_OFFSET(ResearchData, m_Description), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
    SaveRow::Kind("m_icon", QV_SAVE_OFFSET(ResearchData, m_icon), SDT_String, 1, sizeof(std::string), SDF_None),
};

constexpr SaveData kBuildRows[] = {
    SaveRow::Plain("m_nDisplayPriority", QV_SAVE_OFFSET(BuildData, m_nDisplayPriority), 4, 1, SDF_Determ),
    SaveRow::Plain("m_TypeToBuild", QV_SAVE_OFFSET(BuildData, m_TypeToBuild), 4, 1, SDF_Determ),
    SaveRow::Kind("m_ThingToBuild", QV_SAVE_OFFSET(BuildData, m_ThingToBuild), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("m_SubSystemType", QV_SAVE_OFFSET(BuildData, m_SubSystemType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_displayFamilyIndex", QV_SAVE_OFFSET(BuildData, m_displayFamilyIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_buildFamilyIndex", QV_SAVE_OFFSET(BuildData, m_buildFamilyIndex), 4, 1, SDF_Determ),
    SaveRow::Kind("m_DisplayedName", QV_SAVE_OFFSET(BuildData, m_DisplayedName), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
    SaveRow::Kind("m_Description", QV_SAVE_OFFSET(BuildData, m_Description), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
};

constexpr SaveData kBuildJobRows[] = {
    SaveRow::Plain("originalCost", QV_SAVE_OFFSET(BuildJobType, originalCost), 4, 1, SDF_Determ),
    SaveRow::Plain("costPerSecond", QV_SAVE_OFFSET(BuildJobType, costPerSecond), 4, 1, SDF_Determ),
    SaveRow::Plain("numShipsInBatch", QV_SAVE_OFFSET(BuildJobType, numShipsInBatch), 4, 1, SDF_Determ),
    SaveRow::Plain("numShipsRemaining", QV_SAVE_OFFSET(BuildJobType, numShipsRemaining), 4, 1, SDF_Determ),
    SaveRow::Pointer<BuildData>("buildData", QV_SAVE_OFFSET(BuildJobType, buildData), 1, SDF_Determ),
    SaveRow::Plain("useUnitCaps", QV_SAVE_OFFSET(BuildJobType, useUnitCaps), 1, 1, SDF_Determ),
};

}  // namespace

bool Term::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kTermRows>(data, "Term", this, type);
}

bool Term::restore(SaveGameData* data) { return data->readChunks("Term", this, kTermRows); }

bool DependencyData::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kDependencyRows>(data, "DependencyData", this, type);
}

bool DependencyData::restore(SaveGameData* data)
{
    return data->readChunks("DependencyData", this, kDependencyRows);
}

bool ResearchData::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kResearchRows>(data, "ResearchData", this, type) &&
           DependencyData::save(data, type);
}

bool ResearchData::restore(SaveGameData* data)
{
    return data->readChunks("ResearchData", this, kResearchRows) && DependencyData::restore(data);
}

void ResearchData::postRestore(SaveGameData* data)
{
    DependencyData::postRestore(data);
    m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(m_Name));
}

bool BuildData::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kBuildRows>(data, "BuildData", this, type) && DependencyData::save(data, type);
}

bool BuildData::restore(SaveGameData* data)
{
    return data->readChunks("BuildData", this, kBuildRows) && DependencyData::restore(data);
}

void BuildData::postRestore(SaveGameData* data)
{
    DependencyData::postRestore(data);
    m_thingId = Qv2Identify::GetEntStaticId(m_ThingToBuild);
    const EntType kind = m_TypeToBuild == BuildSubSystem ? EntType::SubSystem : EntType::Ship;
    m_static = m_ThingToBuild.empty() ? nullptr : staticGet(kind, m_ThingToBuild, false);
    const auto* subsystem = dynamic_cast<const SubSystemStatic*>(m_static);
    m_genericSubSystemType = subsystem != nullptr ? subsystem->typeStringId : 0;
}

bool BuildJobType::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kBuildJobRows>(data, "BuildJobType", this, type);
}

bool BuildJobType::restore(SaveGameData* data)
{
    return data->readChunks("BuildJobType", this, kBuildJobRows);
}
