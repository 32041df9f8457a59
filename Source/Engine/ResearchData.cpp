/*
 * Parses conditions written with &, |, ! and brackets into trees of Term, and tests them against a
 * player's finished research and the subsystems on ships. Term::LoadTerm builds a tree and
 * Term::Test evaluates it. DependencyData owns three such trees, for research, one ship's
 * subsystems and the fleet's subsystems, and allDependenciesMet needs all that apply to pass. Both
 * types save themselves through row tables, a tree being stored by way of its pointers to
 * operands.
 */
#include "Source/Engine/ResearchData.h"

#include <cctype>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

bool IsOperator(char c) { return c == '&' || c == '|' || c == '(' || c == ')'; }

// The identifier of the type of one of the ship's subsystems, 0 when it has no static data.
uint32_t SubSystemTypeId(const SubSystem* subsystem)
{
    // The 0 given for a missing record is the value Term::Test treats as "no condition", so it is
    // not looked up as a type there.
    const EntStatic* record = subsystem != nullptr ? subsystem->getStatic() : nullptr;
    return record != nullptr ? Qv2Identify::GetEntStaticId(record->name) : 0;
}

// The ship must not be null; both callers check first.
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
    // Only ships in the player's awake selection are searched.
    const Selection& ships = player->getAwakeShips();
    for (uint32_t i = 0; i < ships.count(); ++i) {
        const Ship* ship = ships[i] != nullptr ? ships[i]->getShipPtr() : nullptr;
        if (ship != nullptr && ShipCarries(ship, typeId))
            return true;
    }
    return false;
}

}  // namespace

// Term ----------------------------------------------------------------------------------------

Term::~Term()
{
    // A term owns its operands and deletes the whole tree below it, so a term may sit under one
    // parent only.
    for (Term* operand : m_SubTerms)
        delete operand;
}

// The caller owns the returned root, a group that is never null. "A & !(B | C)" becomes a root
// holding A, joined by AND to a negated group that holds B, joined by OR to C. Null or empty text
// gives a root without operands, which Test lets pass.
Term* Term::LoadTerm(const char* text, TestType leafType)
{
    std::string stripped;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        // White space goes from inside names too, so "Foo Bar" is looked up as "FooBar".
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
            // The operator is stored on the operand to its left and says how the next one is
            // joined. With no operand before it in the group, it is ignored.
            if (!group->m_SubTerms.empty())
                group->m_SubTerms.back()->m_JoinType = c == '&' ? AND : OR;
            ++at;
        } else if (c == '(') {
            auto* inner = new Term;
            // The pending negation passes to the whole group and is then cleared, so it does not
            // reach the first name inside.
            inner->m_bNegated = negate;
            negate = false;
            open.push_back(inner);
            ++at;
        } else if (c == ')') {
            // Nothing to close at the root.
            if (open.size() > 1) {
                // A group joins its parent only when its bracket closes; until then only the open
                // list refers to it.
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
        // No parent owns an unclosed group yet, so it would leak unless deleted here.
        delete open.back();
        open.pop_back();
    }
    return open.front();
}

// Operands are taken from left to right with no precedence between AND and OR. "A | B & C" is read
// as (A | B) & C, so it fails when C fails, even if A holds; brackets are needed for the other
// reading.
bool Term::Test(Player* player, Ship* ship) const
{
    if (m_Type == Group) {
        if (m_SubTerms.empty())
            return true;
        // Starting from true and AND makes the first operand's result the starting value. The join
        // stored on the last operand is never used.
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
    // Comes before negation is applied, so a leaf without an ID passes whether or not it is
    // negated.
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

// Can be called again, since the old trees are deleted first. Afterwards all three trees exist,
// and one made from empty text sets no condition.
void DependencyData::SetDependencies(const char* research, const char* shipSubSystems, const char* fleetSubSystems)
{
    delete m_pResearchDependency;
    delete m_pShipSubSystemDependency;
    delete m_pFleetSubSystemDependency;
    m_pResearchDependency = Term::LoadTerm(research, Term::ResearchDone);
    m_pShipSubSystemDependency = Term::LoadTerm(shipSubSystems, Term::SubSystemPresent);
    m_pFleetSubSystemDependency = Term::LoadTerm(fleetSubSystems, Term::SubSystemPresent);
}

// Without a player nothing is met. Without a ship the ship condition is skipped rather than
// failed, so research and fleet alone decide.
bool DependencyData::allDependenciesMet(Ship* ship)
{
    if (m_pPlayer == nullptr)
        return false;
    if (m_pResearchDependency != nullptr && !m_pResearchDependency->Test(m_pPlayer, ship))
        return false;
    if (ship != nullptr && m_pShipSubSystemDependency != nullptr && !m_pShipSubSystemDependency->Test(m_pPlayer, ship))
        return false;
    // Null is passed instead of the ship on purpose: it makes the leaves search the player's whole
    // fleet and not just this ship.
    return m_pFleetSubSystemDependency == nullptr || m_pFleetSubSystemDependency->Test(m_pPlayer, nullptr);
}

// Saving ------------------------------------------------------------------------------------------

namespace {

// The join and the type are written as plain numbers, so the values of those enums are tied to
// existing saves.
constexpr SaveData kTermRows[] = {
    SaveRow::Pointers<std::vector<Term*>>("m_SubTerms", QV_SAVE_OFFSET(Term, m_SubTerms), SDT_VectorPtrs, SDF_Determ),
    SaveRow::Plain("m_JoinType", QV_SAVE_OFFSET(Term, m_JoinType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_ValueID", QV_SAVE_OFFSET(Term, m_ValueID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Type", QV_SAVE_OFFSET(Term, m_Type), 4, 1, SDF_Determ),
    SaveRow::Plain("m_bNegated", QV_SAVE_OFFSET(Term, m_bNegated), 1, 1, SDF_Determ),
};

// The player is stored as a pointer like the three trees, but is not owned: the destructor deletes
// only the trees.
constexpr SaveData kDependencyRows[] = {
    SaveRow::Pointer<Term>("m_pResearchDependency", QV_SAVE_OFFSET(DependencyData, m_pResearchDependency), 1, SDF_Determ),
    SaveRow::Pointer<Term>("m_pShipSubSystemDependency", QV_SAVE_OFFSET(DependencyData, m_pShipSubSystemDependency), 1,
                           SDF_Determ),
    SaveRow::Pointer<Term>("m_pFleetSubSystemDependency", QV_SAVE_OFFSET(DependencyData, m_pFleetSubSystemDependency), 1,
                           SDF_Determ),
    SaveRow::Kind("m_Name", QV_SAVE_OFFSET(DependencyData, m_Name), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Pointer<Player>("m_pPlayer", QV_SAVE_OFFSET(DependencyData, m_pPlayer), 1, SDF_Determ),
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
