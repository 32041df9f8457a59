/*
 * Flies a set of squadrons as one body on the group's own copy of a formation tree. Forming a
 * group sorts the squadrons by distance from their common centre and hands them over one at a
 * time; the tree picks a node for each, and the squadron on its root is the centre that stations
 * and combat state refer to. The tick refreshes m_groupInCombat, which switches stations off, and
 * turns a pending m_squadronsRemoved into a rebuild of the tree. On a load, restore fills the
 * fields first, and postRestore then links the members and the universe to the group.
 */
#include "Source/Engine/StrikeGroup.h"

#include <algorithm>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace sgroup {

// A vector of length zero has no direction, so +z stands in and no division by zero reaches the
// dot product in newDestination.
vector3 UnitOr001(const vector3& v)
{
    const float length = v.length();
    return length > 0.0f ? v / length : vector3(0.0f, 0.0f, 1.0f);
}

// The cosine of the mirror angle (the tuning keeps the cosine).
float MirrorCosine() { return ITweak::i() != nullptr ? ITweak::i()->StrikeGroupInfo.mirrorAngle : 0.93969262f; }

bool CentreInCombat(const Squadron* centre)
{
    // front() below needs a non-empty list, so a squadron without formations counts as out of
    // combat.
    if (centre == nullptr || centre->getFormations().empty())
        return false;
    return centre->getFormations().front()->getFormationCommandType() == FormationCommand::Attack &&
           centre->isAttacking();
}

uint32_t OwnerIndex(const Squadron* squadron)
{
    const Player* owner = squadron->getPlayerOwner();
    return owner != nullptr ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0u;
}

// Whether the squadron may fly with a group: it moves, has ships and its type's moves are not
// restricted.
bool CanJoin(const Squadron* squadron)
{
    if (!squadron->canExecuteOrder(OrderType::Move) || squadron->count() == 0)
        return false;
    const Ship* lead = squadron->getLeadShip();
    // Without a lead ship there is no move command to look up; move stays null and the squadron is
    // turned away.
    const BaseCommandStaticInfo* move = lead != nullptr ? lead->getCommandDataStatic(COMMAND_Move) : nullptr;
    return move != nullptr && !MoveCommandStaticInfo::exclusive(move);
}

}  // namespace sgroup

// The tree is copied with a null parent, so the copy is a root of its own and placing squadrons
// leaves the formation's tree untouched. Ids are tried from 1 upward, because 0 means "no id" and
// restore refuses it: with 1, 2 and 4 taken, the new group gets 3.
StrikeGroup::StrikeGroup(const StrikeGroupFormationNode& tree, const std::string& name)
    : SaveObject(true), m_formation(new StrikeGroupFormationNode(tree, nullptr)), m_strikeGroupName(name)
{
    m_allSquadrons.Register_Observer(this);
    if (universe != nullptr) {
        uint32_t id = 1;
        while (universe->findStrikeGroup(id) != nullptr)
            ++id;
        m_id = id;
        universe->addStrikeGroup(this);
    }
}

// Leaves the tree null and the id 0 until restore has read them; filing in the universe waits for
// postRestore, when the id is known.
StrikeGroup::StrikeGroup(SaveGameData*) : SaveObject(true) { m_allSquadrons.Register_Observer(this); }

StrikeGroup::~StrikeGroup()
{
    // The observer goes first, so that clearing the list below does not call back into a group
    // that is being destroyed. The members must drop their pointers before the list is emptied,
    // since the list is the way to reach them.
    m_allSquadrons.Remove_Observer(this);
    for (Squadron* squadron : m_allSquadrons)
        squadron->unsetStrikeGroupPointer(this);
    m_allSquadrons.clear();
    delete m_formation;
}

void StrikeGroup::addSquadron(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    // A squadron already listed is not placed a second time, which would give it two nodes; it
    // only has its pointer to the group set again.
    if (!m_allSquadrons.has(squadron)) {
        m_allSquadrons.push_back(squadron);
        if (m_formation != nullptr) {
            m_formation->addSquadron(squadron);
            // Asked for after the placing, since a slower newcomer may have taken the root from
            // the former centre. The destination is set one axis row ahead of the lead ship, so
            // newDestination measures the next turn from the way the ship faces now.
            const Squadron* centre = getCentreSquadron();
            if (const Ship* lead = centre != nullptr ? centre->getLeadShip() : nullptr)
                m_destination = lead->getPosition() + lead->getCoordSys().GetRow(2);
        }
    }
    squadron->addToStrikeGroup(this);
}

void StrikeGroup::removeSquadron(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    // The node is emptied but the nodes below it stay where they are; the flag makes update close
    // the gap later by rebuilding the tree.
    m_squadronsRemoved = true;
    squadron->unsetStrikeGroupPointer(this);
    m_allSquadrons.remove(squadron);
    if (m_formation != nullptr)
        m_formation->removeSquadron(squadron);
}

void StrikeGroup::Notify_Insertion(Squadron*) {}

void StrikeGroup::Notify_Removal(Squadron* squadron)
{
    // A squadron that leaves the list with no ships left asks for a re-form as removeSquadron
    // does; one that still has ships does not set the flag here.
    if (squadron != nullptr && squadron->count() == 0)
        m_squadronsRemoved = true;
}

bool StrikeGroup::getSquadronStation(const Squadron* squadron, Squadron*& parent, vector3& offset) const
{
    // In combat the squadrons are not held to their places, so callers get false and parent and
    // offset stay as they were.
    if (m_groupInCombat || m_formation == nullptr)
        return false;
    return m_formation->getSquadronStation(squadron, parent, offset);
}

float StrikeGroup::getMaxSpeedFraction(const Squadron* squadron) const
{
    if (m_formation == nullptr)
        return 0.0f;
    const StrikeGroupFormationNode* node = m_formation->getNodeFor(squadron);
    // A squadron the tree does not hold has no one to wait for.
    return node != nullptr ? node->getMaxSpeedFraction() : 1.0f;
}

Squadron* StrikeGroup::getCentreSquadron() const { return m_formation != nullptr ? m_formation->getSquadron() : nullptr; }

// Both directions are taken from the centre's lead ship, and the old one needs m_destination
// before it is overwritten. With the fallback cosine 0.9397 the tree is mirrored when the dot
// product falls below -0.9397, a turn of more than about 160 degrees: from (0,0,1) to (0,0,-1)
// gives -1 and mirrors, a right angle gives 0 and does not. After turning about, the ship's own x
// axis points the other way, so negated x offsets keep the squadrons on the side where they
// already fly.
void StrikeGroup::newDestination(const vector3& point)
{
    const Squadron* centre = getCentreSquadron();
    if (const Ship* lead = centre != nullptr ? centre->getLeadShip() : nullptr) {
        const vector3 from = lead->getPosition();
        const vector3 before = sgroup::UnitOr001(m_destination - from);
        const vector3 after = sgroup::UnitOr001(point - from);
        if (m_formation != nullptr && dot(before, after) < -sgroup::MirrorCosine())
            m_formation->mirrorSlots();
    }
    m_destination = point;
}

void StrikeGroup::updateGroupInCombat()
{
    if (m_formation == nullptr) {
        m_groupInCombat = false;
        return;
    }
    // Combat begins with the centre alone but lasts while a node of the tree still fights. If the
    // centre stops and a wing squadron goes on attacking, the state holds; a wing squadron that
    // attacks while the state is off does not start it.
    const bool centre = sgroup::CentreInCombat(getCentreSquadron());
    m_groupInCombat = centre || (m_groupInCombat && m_formation->isNodeInCombatOrAreChildrenInCombat());
}

int32_t StrikeGroup::update(float)
{
    if (m_allSquadrons.empty())
        return 0;
    updateGroupInCombat();
    if (m_squadronsRemoved) {
        const Ship* lead = m_allSquadrons[0]->getLeadShip();
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
        // Adding the lead ship's id number spreads the rebuilds of different groups over the
        // frames, and losses in between are handled together. For an id number of 5 the rebuild
        // falls on frames 27, 59 and so on, as 27 + 5 = 32. Without a lead ship the flag stays set
        // and the test is made again next tick.
        if (lead != nullptr && (frame + lead->getEntID().getNumberPartOfID()) % kReformFrames == 0) {
            // Cleared before the rebuild, so that a member lost during the command resets raises
            // it again for a later one.
            m_squadronsRemoved = false;
            reformStrikeGroup();
        }
    }
    return 1;
}

void StrikeGroup::reformStrikeGroup()
{
    if (m_formation == nullptr)
        return;
    // Empties the nodes but keeps them, so nodes added earlier to lengthen a line are there to be
    // filled again. The members are then placed in list order, which therefore bears on who ends
    // up where.
    m_formation->removeAllSquadrons();
    // A member's command resets may change the list; the walk goes over the members as they were.
    const std::vector<Squadron*> members(m_allSquadrons.begin(), m_allSquadrons.end());
    for (Squadron* squadron : members) {
        m_formation->addSquadron(squadron);
        // Comes after the placing, so the squadron has its node by the time its command starts
        // anew.
        squadron->resetCommand();
    }
}

float StrikeGroup::getCurrentFormationSlotRadius() const
{
    if (m_groupInCombat || m_formation == nullptr)
        return 0.0f;
    // The centre's own offset is zero and a member without a node is passed over, so offsets of
    // length 0, 300 and 450 give 450.
    float radius = 0.0f;
    for (const Squadron* squadron : m_allSquadrons) {
        Squadron* parent = nullptr;
        vector3 offset;
        if (m_formation->getSquadronStation(squadron, parent, offset))
            radius = std::max(radius, offset.length());
    }
    return radius;
}

// ----- forming and splitting -----

void StrikeGroup::addSquadronToStrikeGroup(Squadron* squadron, const Selection& toRepair)
{
    // The repair test comes first: a squadron that can repair is sent to work even if it could
    // also fly with the group. formStrikeGroupFrom makes the same choice when it looks for
    // members, and the two must agree.
    if (squadron->canExecuteOrder(OrderType::Repair)) {
        squadron->orderRepairCommand(toRepair, sgroup::OwnerIndex(squadron), Command::CommandOrigin(1));
        return;
    }
    if (!sgroup::CanJoin(squadron))
        return;
    const Command* active = squadron->getActiveCommand();
    // A parading squadron is made idle before it joins, so the reset below does not find the
    // parade command still active.
    if (active != nullptr && active->getCommandType() == COMMAND_Parade)
        squadron->orderIdleCommand(sgroup::OwnerIndex(squadron), Command::CommandOrigin(1));
    addSquadron(squadron);
    squadron->resetCommand();
}

bool SquadronSort::operator()(const Squadron* a, const Squadron* b) const
{
    // Squared distances order the same way as distances and spare the root. The strict comparison
    // gives false both ways for equal distances, as the sort requires.
    return (b->getPositionDtrm() - reference).lengthSquared() > (a->getPositionDtrm() - reference).lengthSquared();
}

StrikeGroup* StrikeGroup::formStrikeGroupFrom(std::list<Squadron*>& squadrons, const std::string& name)
{
    // Nulls and repeats are dropped first, since a squadron listed twice would weigh double in the
    // centroid.
    std::vector<Squadron*> given;
    for (Squadron* squadron : squadrons) {
        if (squadron != nullptr && std::find(given.begin(), given.end(), squadron) == given.end())
            given.push_back(squadron);
    }
    if (given.empty())
        return nullptr;
    // The ships a repairer of the list is sent to: those of every squadron after the first.
    Selection toRepair;
    // "First" refers to the order given, before the sort by distance, so the caller's order
    // decides whose ships are left out.
    for (size_t i = 1; i < given.size(); ++i) {
        for (Ship* ship : given[i]->getShips())
            toRepair.push_back(ship);
    }
    vector3 centroid;
    for (const Squadron* squadron : given)
        centroid += squadron->getPositionDtrm();
    // The mean of the squadron positions, whatever their ship counts: squadrons at x = 0, 0 and
    // 300 give 100. given is not empty here, so the divisor is at least 1.
    centroid = centroid / static_cast<float>(given.size());
    std::vector<Squadron*> sorted(given.begin(), given.end());
    // Equal distances keep the order given: every peer sorts alike.
    std::stable_sort(sorted.begin(), sorted.end(), SquadronSort{centroid});

    const StrikeGroupFormation* formation = StrikeGroupFormationManager::getInstance()->getFormation(name);
    // Tested before the first order goes out, so a name without a usable tree leaves the squadrons
    // as they were.
    if (formation == nullptr || formation->getRootNode() == nullptr || universe == nullptr)
        return nullptr;
    // Repairers repair and the rest who cannot fly with a group stay out; no group without members.
    bool anyJoins = false;
    for (const auto& entry : sorted)
        anyJoins = anyJoins || (!entry->canExecuteOrder(OrderType::Repair) && sgroup::CanJoin(entry));
    if (!anyJoins) {
        for (const auto& entry : sorted) {
            if (entry->canExecuteOrder(OrderType::Repair))
                entry->orderRepairCommand(toRepair, sgroup::OwnerIndex(entry), Command::CommandOrigin(1));
        }
        return nullptr;
    }
    // The constructor files the group in the universe, which owns it from here on; the caller gets
    // a pointer it must not delete.
    auto* group = new StrikeGroup(*formation->getRootNode(), name);
    for (const auto& entry : sorted)
        group->addSquadronToStrikeGroup(entry, toRepair);
    return group;
}

StrikeGroup* StrikeGroup::formStrikeGroupFrom(const SquadronList& squadrons, const std::string& name)
{
    std::list<Squadron*> list(squadrons.begin(), squadrons.end());
    return formStrikeGroupFrom(list, name);
}

void StrikeGroup::convertSquadronListIntoStrikeGroups(const SquadronList& squadrons, std::list<StrikeGroup*>& groups)
{
    for (const Squadron* squadron : squadrons) {
        StrikeGroup* group = squadron != nullptr ? squadron->getStrikeGroup() : nullptr;
        // Groups already in the list passed in are kept and not added twice.
        if (group != nullptr && std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
}

void StrikeGroup::splitFromParentStrikeGroups(const SquadronList& squadrons)
{
    std::list<StrikeGroup*> groups;
    // The groups are gathered before the first one is split, because splitting changes which group
    // a squadron points to.
    convertSquadronListIntoStrikeGroups(squadrons, groups);
    for (StrikeGroup* group : groups) {
        if (group->m_formation != nullptr && group->m_groupInCombat)
            continue;
        std::list<Squadron*> listed;
        std::list<Squadron*> rest;
        for (Squadron* member : group->m_allSquadrons)
            (squadrons.has(member) ? listed : rest).push_back(member);
        // When the whole group is listed nobody is left behind, so it stays together. With members
        // A, B, C, D and B listed, B leaves and A, C, D form a new group.
        if (rest.empty())
            continue;
        // Copied while the group still has its members, so forming the new one does not depend on
        // the old group's state.
        const std::string name = group->m_strikeGroupName;
        Squadron::removeAllFromTheirStrikeGroup(listed);
        formStrikeGroupFrom(rest, name);
    }
}

bool StrikeGroup::isSelectionAllOfAStrikeGroup(const Selection& selection)
{
    // One selected ship is enough to count its squadron as selected. Squadrons without a group add
    // nothing to check, so an empty selection or one of ungrouped squadrons gives true.
    SquadronList selected;
    for (uint32_t i = 0; i < selection.count(); ++i) {
        const Ship* ship = selection[i] != nullptr ? selection[i]->getShipPtr() : nullptr;
        if (ship != nullptr && ship->getSquadron() != nullptr)
            selected.push_back(ship->getSquadron());
    }
    std::list<StrikeGroup*> groups;
    convertSquadronListIntoStrikeGroups(selected, groups);
    for (const StrikeGroup* group : groups) {
        for (const Squadron* member : group->m_allSquadrons) {
            if (!selected.has(member))
                return false;
        }
    }
    return true;
}

// ----- save -----

struct StrikeGroupSaveRows {
    // The members by reference, in order; one the save does not hold refuses the load.
    static bool SaveMembers(void* member, SaveGameData* data, SaveType)
    {
        const auto& list = *static_cast<const SquadronList*>(member);
        // The count goes ahead of the references because LoadMembers has to know how many to read.
        // Order matters: update times the rebuild by the first member and reformStrikeGroup places
        // them in this sequence.
        data->getStream()->Write(list.count());
        for (Squadron* squadron : list) {
            if (!data->writeSaveObjPtr("m_allSquadrons", squadron))
                return false;
        }
        return true;
    }
    static bool LoadMembers(void* member, SaveGameData* data)
    {
        auto& list = *static_cast<SquadronList*>(member);
        uint32_t count = 0;
        data->getStream()->Read(count);
        // The count comes from the file, so it is checked before the loop runs on it.
        if (data->getStream()->overran() || !data->countFits("m_allSquadrons", count, 4))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            SaveObject* object = nullptr;
            if (!data->readSaveObjPtr("m_allSquadrons", object))
                return false;
            // The cast gives null both for a missing object and for one of another type, and
            // either refuses the load.
            auto* squadron = dynamic_cast<Squadron*>(object);
            if (squadron == nullptr) {
                data->refuse("a strike group names a member squadron the save does not hold");
                return false;
            }
            list.push_back(squadron);
        }
        return true;
    }
    static bool SaveTree(void* member, SaveGameData* data, SaveType)
    {
        return data->writeSaveObjPtr("m_formation", *static_cast<StrikeGroupFormationNode* const*>(member));
    }
    static bool LoadTree(void* member, SaveGameData* data)
    {
        SaveObject* object = nullptr;
        if (!data->readSaveObjPtr("m_formation", object))
            return false;
        auto* tree = dynamic_cast<StrikeGroupFormationNode*>(object);
        // A node with a parent is refused: the group deletes its tree, and the parent would delete
        // the same node again.
        if (tree == nullptr || tree->getParent() != nullptr) {
            data->refuse("a strike group names no formation tree of the save");
            return false;
        }
        *static_cast<StrikeGroupFormationNode**>(member) = tree;
        return true;
    }

    // The list and the tree need their own functions; the other rows copy the field itself, so
    // their sizes must follow its type, such as 12 bytes for a vector of three floats. A new field
    // that has to survive a load needs a row and a larger array.
    static constexpr SaveData rows[7] = {
        SaveRow::Custom("m_allSquadrons", QV_SAVE_OFFSET(StrikeGroup, m_allSquadrons), &SaveMembers, &LoadMembers,
                        SDF_Determ),
        SaveRow::Custom("m_formation", QV_SAVE_OFFSET(StrikeGroup, m_formation), &SaveTree, &LoadTree, SDF_Determ),
        SaveRow::Plain("m_squadronsRemoved", QV_SAVE_OFFSET(StrikeGroup, m_squadronsRemoved), 1, 1, SDF_Determ),
        SaveRow::Plain("m_groupInCombat", QV_SAVE_OFFSET(StrikeGroup, m_groupInCombat), 1, 1, SDF_Determ),
        SaveRow::Plain("m_destination", QV_SAVE_OFFSET(StrikeGroup, m_destination), 12, 1, SDF_Determ),
        SaveRow::Kind("m_strikeGroupName", QV_SAVE_OFFSET(StrikeGroup, m_strikeGroupName), SDT_String, 1,
                      sizeof(std::string), SDF_Determ),
        SaveRow::Plain("m_id", QV_SAVE_OFFSET(StrikeGroup, m_id), 4, 1, SDF_Determ),
    };
};

bool StrikeGroup::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<StrikeGroupSaveRows::rows>(data, "StrikeGroup", this, type);
}

bool StrikeGroup::restore(SaveGameData* data)
{
    if (!data->readChunks("StrikeGroup", this, StrikeGroupSaveRows::rows))
        return false;
    // The constructor numbers groups from 1, so 0 shows that the field was not filled.
    if (m_id == 0) {
        data->refuse("a strike group without an id");
        return false;
    }
    return true;
}

// Uses addToStrikeGroup rather than addSquadron, because the list and the tree already hold the
// members and placing them again would move them.
void StrikeGroup::postRestore()
{
    // The members point back at the group and the universe files it under its id again.
    for (Squadron* squadron : m_allSquadrons)
        squadron->addToStrikeGroup(this);
    // A load's universe is new; a group running under the id already keeps it.
    if (universe != nullptr && universe->findStrikeGroup(m_id) == nullptr)
        universe->addStrikeGroup(this);
}
