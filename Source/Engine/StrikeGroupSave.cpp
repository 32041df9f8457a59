// Strike groups: saving and restoring. The group's fields, then its member and combat-group blocks
// and its history, each block tagged and versioned; a restore checks that slot and group numbers
// stay inside what was read, and the post-restore ties the batches together again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupHistory.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/savestream.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Most slots a saved block may ask for: far above any group a formation admits, low enough that a
// damaged length cannot ask for gigabytes.
constexpr uint32_t kMostSavedSlots = 4096;

}  // namespace

// ---- Saving --------------------------------------------------------------------------------

struct StrikeGroupSaveRows {
    // The row counts are fixed here and must match the initializers below: an extra row does not
    // compile, while a missing one leaves a zero-filled row at the table's end.
    static const SaveData group[32];
    static const SaveData member[18];
    static const SaveData combat[15];
};

#define SG_OFF(field) QV_SAVE_OFFSET(StrikeGroup, field)
// Reaches a field inside an AltInfo by adding the field's own offset to that of the struct in
// StrikeGroup, since the rows describe flat runs of values and not nested structs.
#define SG_INFO(field, part) (SG_OFF(field) + offsetof(StrikeGroup::AltInfo, part))
// In a Plain row the two numbers are element size and element count, so a position is 4, 3 and a
// rotation 4, 9. m_memberLast and m_groupLast travel here, ahead of the blocks, because the block
// readers need them to know how many records follow.
constexpr SaveData StrikeGroupSaveRows::group[32] = {
    // Restored with a post-restore at the load's end, which enters the list in each squadron's
    // lists: a member destroyed then leaves it.
    SaveRow::Embedded<SquadronList>("m_allSquadrons", SG_OFF(m_allSquadrons), 1, SDF_Determ, true),
    SaveRow::Plain("m_combatType", SG_OFF(m_combatType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_strikeGroupName", SG_OFF(m_strikeGroupName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_id", SG_OFF(m_id), 4, 1, SDF_Determ),
    SaveRow::Plain("m_memberLast", SG_OFF(m_memberLast), 4, 1, SDF_Determ),
    SaveRow::Plain("m_groupLast", SG_OFF(m_groupLast), 4, 1, SDF_Determ),
    SaveRow::Plain("m_batchHolds", SG_OFF(m_batchHolds), 4, 1, SDF_Determ),
    SaveRow::Plain("m_uniqueToken", SG_OFF(m_uniqueToken), 4, 1, SDF_Determ),
    SaveRow::Plain("m_statusFlags", SG_OFF(m_statusFlags), 2, 1, SDF_Determ),
    SaveRow::Plain("m_altCenterType", SG_OFF(m_altCenterType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_altCenter", SG_OFF(m_altCenter), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_altCenterInfo.position", SG_INFO(m_altCenterInfo, position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterInfo.rotation", SG_INFO(m_altCenterInfo, rotation), 4, 9, SDF_Determ),
    SaveRow::Plain("m_altCenterInfo.bound", SG_INFO(m_altCenterInfo, bound), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterInfo.velocity", SG_INFO(m_altCenterInfo, velocity), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterCen", SG_OFF(m_altCenterCen), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterBound", SG_OFF(m_altCenterBound), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterAxis", SG_OFF(m_altCenterAxis), 4, 9, SDF_Determ),
    SaveRow::Plain("m_altWantType", SG_OFF(m_altWantType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_altWantCenter", SG_OFF(m_altWantCenter), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_altWantInfo.position", SG_INFO(m_altWantInfo, position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altWantInfo.rotation", SG_INFO(m_altWantInfo, rotation), 4, 9, SDF_Determ),
    SaveRow::Plain("m_altWantInfo.bound", SG_INFO(m_altWantInfo, bound), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altWantInfo.velocity", SG_INFO(m_altWantInfo, velocity), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altOpenState", SG_OFF(m_altOpenState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_altOpenOrient", SG_OFF(m_altOpenOrient), 4, 1, SDF_Determ),
    SaveRow::Plain("m_altOpenTween", SG_OFF(m_altOpenTween), 4, 1, SDF_Determ),
    SaveRow::Pointer<NULLPoint>("m_altProxyA", SG_OFF(m_altProxyA), 1, SDF_Determ),
    SaveRow::Pointer<NULLPoint>("m_altProxyS", SG_OFF(m_altProxyS), 1, SDF_Determ),
    SaveRow::Kind("m_altCenter", SG_OFF(m_altCenter), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_altExtLayout", SG_OFF(m_altExtLayout), 1, 1, SDF_Determ),
    SaveRow::Plain("m_stance", SG_OFF(m_stance), 4, 1, SDF_Determ),
};
#undef SG_INFO
#undef SG_OFF

#define SGM_OFF(field) QV_SAVE_OFFSET(StrikeGroupMember, field)
// One row set per used slot. The node pointer has no row, so readMemberBlock clears it after each
// record; a field added to StrikeGroupMember is lost over a save unless it gets a row here.
const SaveData StrikeGroupSaveRows::member[18] = {
    SaveRow::Plain("parent", SGM_OFF(parent), 2, 1, SDF_Determ),
    SaveRow::Plain("depth", SGM_OFF(depth), 2, 1, SDF_Determ),
    SaveRow::Plain("follow", SGM_OFF(follow), 2, 1, SDF_Determ),
    SaveRow::Plain("group", SGM_OFF(group), 2, 1, SDF_Determ),
    SaveRow::Plain("flags", SGM_OFF(m_flags), 4, 1, SDF_Determ),
    SaveRow::Plain("squadID", SGM_OFF(squadID), 4, 1, SDF_Determ),
    SaveRow::Pointer<Ship>("shipPtr", SGM_OFF(shipPtr), 1, SDF_Determ),
    SaveRow::Plain("leadPos", SGM_OFF(leadPos), 4, 3, SDF_Determ),
    SaveRow::Plain("leadRot", SGM_OFF(leadRot), 4, 9, SDF_Determ),
    SaveRow::Plain("leadVel", SGM_OFF(leadVel), 4, 3, SDF_Determ),
    SaveRow::Plain("leadAng", SGM_OFF(leadAng), 4, 3, SDF_Determ),
    SaveRow::Plain("boundBase", SGM_OFF(boundBase), 4, 3, SDF_Determ),
    SaveRow::Plain("boundCen", SGM_OFF(boundCen), 4, 3, SDF_Determ),
    SaveRow::Plain("boundSize", SGM_OFF(boundSize), 4, 1, SDF_Determ),
    SaveRow::Plain("boundStance", SGM_OFF(boundStance), 4, 3, SDF_Determ),
    SaveRow::Plain("squadSpeed", SGM_OFF(squadSpeed), 4, 1, SDF_Determ),
    SaveRow::Plain("vectorFromParent", SGM_OFF(vectorFromParent), 4, 3, SDF_Determ),
    SaveRow::Plain("vectorFromRoot", SGM_OFF(vectorFromRoot), 4, 3, SDF_Determ),
};
#undef SGM_OFF

#define SGG_OFF(field) QV_SAVE_OFFSET(StrikeGroupGroup, field)
// The formation pointer has no row: only its formCRC is stored, and postRestore sets the pointer
// to null. The 2-byte rows are the counters and slot numbers that the grouping code casts to 16
// bits.
const SaveData StrikeGroupSaveRows::combat[15] = {
    SaveRow::Plain("leader", SGG_OFF(leader), 2, 1, SDF_Determ),
    SaveRow::Plain("curPop", SGG_OFF(curPop), 2, 1, SDF_Determ),
    SaveRow::Plain("vacancies", SGG_OFF(vacancies), 2, 1, SDF_Determ),
    SaveRow::Plain("flags", SGG_OFF(flags), 2, 1, SDF_Determ),
    SaveRow::Plain("reformPop", SGG_OFF(reformPop), 2, 1, SDF_Determ),
    SaveRow::Plain("popNow", SGG_OFF(popNow), 4, 1, SDF_Determ),
    SaveRow::Plain("popSqrt", SGG_OFF(popSqrt), 4, 1, SDF_Determ),
    SaveRow::Plain("popDecay", SGG_OFF(popDecay), 4, 1, SDF_Determ),
    SaveRow::Plain("uniqueToken", SGG_OFF(uniqueToken), 4, 1, SDF_Determ),
    SaveRow::Plain("autoToken", SGG_OFF(autoToken), 4, 1, SDF_Determ),
    SaveRow::Plain("leadPos", SGG_OFF(leadPos), 4, 3, SDF_Determ),
    SaveRow::Plain("leadRot", SGG_OFF(leadRot), 4, 9, SDF_Determ),
    SaveRow::Plain("leadVel", SGG_OFF(leadVel), 4, 3, SDF_Determ),
    SaveRow::Plain("leadAng", SGG_OFF(leadAng), 4, 3, SDF_Determ),
    SaveRow::Plain("formCRC", SGG_OFF(formCRC), 4, 1, SDF_Determ),
};
#undef SGG_OFF

namespace {

// Shared by the MEMS, GRPS and HIST blocks. The restore accepts only an equal number, so raising
// it makes every save that holds one of these blocks under the old number fail to load.
constexpr uint32_t kBlockVersion = 1;

// Layout is tag, version, length. NextBlockIs takes the first two back off the stream and the
// block reader takes the length, so the three must stay in step. The length is the size of the
// array, not the number of records that follow it.
void WriteBlockHeader(SaveGameData* data, const char* tag, uint32_t length)
{
    SaveStream* stream = data->getStream();
    stream->write(tag, 4, true);
    stream->Write(kBlockVersion);
    stream->Write(length);
}

// Whether the next four bytes are the block's tag (then read, with the version); false leaves the
// stream where it was.
bool NextBlockIs(SaveGameData* data, const char* tag, uint32_t& version)
{
    SaveStream* stream = data->getStream();
    char peeked[4];
    stream->Peek(peeked, 4);
    // Compared as four raw bytes without a terminator, so a tag must be exactly four characters
    // long.
    if (std::memcmp(peeked, tag, 4) != 0)
        return false;
    // The position moves only now that the tag has matched; after a mismatch the same bytes are
    // still there to be tested against the next tag or read by whoever comes next.
    stream->read(peeked, 4);
    version = 0;
    stream->Read(version);
    return true;
}

}  // namespace

// Writes the group's own fields first, then up to three optional blocks in the fixed order MEMS,
// GRPS, HIST, which restore expects. An empty array or absent history writes nothing at all. A
// false return leaves what was already written in the stream.
bool StrikeGroup::save(SaveGameData* data, SaveType type)
{
    if (!SaveTable::save<StrikeGroupSaveRows::group>(data, "SG", this, type))
        return false;
    if (!m_members.empty()) {
        WriteBlockHeader(data, "MEMS", static_cast<uint32_t>(m_members.size()));
        // Only the used slots are written. With an array of 8 and m_memberLast at 5 the header
        // says 8 and five SGM records follow; the three spare slots come back blank.
        for (int32_t i = 0; i < m_memberLast; ++i) {
            if (!data->saveChunks("SGM", &m_members[static_cast<size_t>(i)], StrikeGroupSaveRows::member, type))
                return false;
        }
    }
    if (!m_combatGroups.empty()) {
        WriteBlockHeader(data, "GRPS", static_cast<uint32_t>(m_combatGroups.size()));
        for (int32_t i = 0; i < m_groupLast; ++i) {
            if (!data->saveChunks("SGG", &m_combatGroups[static_cast<size_t>(i)], StrikeGroupSaveRows::combat, type))
                return false;
        }
    }
    // The history block has a tag and version but no length, so its header is written by hand and
    // not through WriteBlockHeader.
    if (m_history != nullptr) {
        SaveStream* stream = data->getStream();
        stream->write("HIST", 4, true);
        stream->Write(kBlockVersion);
        if (!StrikeGroupHistory::Save(data, m_history.get(), type))
            return false;
    }
    return true;
}

// Expects the SG fields to be in place and the tag and version to be consumed: m_memberLast
// decides how many records are read, the stored length how large the array becomes.
bool StrikeGroup::readMemberBlock(SaveGameData* data)
{
    uint32_t length = 0;
    data->getStream()->Read(length);
    // All checks come before the array is sized. A length of 8 with m_memberLast at 5 passes;
    // m_memberLast at 9 would index past the array and fails. The sign is tested before the cast
    // to unsigned.
    if (data->getStream()->overran() || length > kMostSavedSlots || m_memberLast < 0 ||
        static_cast<uint32_t>(m_memberLast) > length)
        return false;
    // Sized to the full stored length, so the spare slots behind m_memberLast exist again and
    // getEmptyMember can hand them out without moving the array.
    m_members.assign(length, StrikeGroupMember{});
    for (int32_t i = 0; i < m_memberLast; ++i) {
        if (!data->readChunks("SGM", &m_members[static_cast<size_t>(i)], StrikeGroupSaveRows::member))
            return false;
        // No row restores this pointer, so it must not be taken for a link that is still valid.
        m_members[static_cast<size_t>(i)].node = nullptr;
    }
    return true;
}

// The counterpart of readMemberBlock for combat groups, with m_groupLast as the record count and
// the same limits on the length.
bool StrikeGroup::readGroupBlock(SaveGameData* data)
{
    uint32_t length = 0;
    data->getStream()->Read(length);
    if (data->getStream()->overran() || length > kMostSavedSlots || m_groupLast < 0 ||
        static_cast<uint32_t>(m_groupLast) > length)
        return false;
    m_combatGroups.assign(length, StrikeGroupGroup{});
    for (int32_t i = 0; i < m_groupLast; ++i) {
        if (!data->readChunks("SGG", &m_combatGroups[static_cast<size_t>(i)], StrikeGroupSaveRows::combat))
            return false;
    }
    return true;
}

// Reads in the order save wrote. Once a step fails, ok keeps the later ones from touching the
// stream. A block that is absent sets its count to zero, because the count read with the SG fields
// would otherwise point at slots nobody filled.
bool StrikeGroup::restore(SaveGameData* data)
{
    bool ok = data->readChunks("SG", this, StrikeGroupSaveRows::group);
    uint32_t version = 0;
    if (ok && NextBlockIs(data, "MEMS", version))
        ok = version == kBlockVersion && readMemberBlock(data);
    else if (ok)
        m_memberLast = 0;
    if (ok && NextBlockIs(data, "GRPS", version))
        ok = version == kBlockVersion && readGroupBlock(data);
    else if (ok)
        m_groupLast = 0;
    // Dropped before looking for the block, so a save without history does not leave the group
    // holding the one it had.
    m_history.reset();
    if (ok && NextBlockIs(data, "HIST", version))
        ok = version == kBlockVersion && StrikeGroupHistory::Load(data, m_history);
    // Slot and group numbers must stay inside the arrays that were read: a damaged file fails here
    // rather than in the next layout.
    for (int32_t g = 0; ok && g < m_groupLast; ++g) {
        const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        // Negative counts fail first, so that 2 and -2 cannot pass as an empty group. An empty
        // group's leader is not checked, as the number may be left from earlier use. Otherwise the
        // whole run must fit: leader 3 with a run of 4 needs m_memberLast to be at least 7.
        ok = group.curPop < 0 || group.vacancies < 0
                 ? false
                 : group.curPop + group.vacancies == 0 ||
                       (group.leader >= 0 && group.leader + group.runLength() <= m_memberLast);
    }
    for (int32_t i = 0; ok && i < m_memberLast; ++i) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(i)];
        // Only the upper end is tested, since -1 is a legal group number meaning none, which
        // getCombatGroup answers with null.
        ok = member.group < m_groupLast && member.parent < m_memberLast && member.follow < m_memberLast;
    }
    // The overrun test comes last so that it also covers the history block and any record that was
    // cut short without reporting failure.
    if (!ok || data->getStream()->overran()) {
        dbTracefAux("Loading %s: a strike group's saved data is damaged or cut short", data->getPath().c_str());
        // Zero counts make the half-read slots unreachable through the index lookups, whatever the
        // arrays still contain.
        m_memberLast = 0;
        m_groupLast = 0;
        m_history.reset();
        return false;
    }
    return true;
}

// Works from the restored name, as formation pointers are not saved. The groups' own pointers are
// cleared too; makeCombatGroup takes m_formation where a group has none.
void StrikeGroup::postRestore(SaveGameData*)
{
    setFormationName(m_strikeGroupName);
    for (int32_t g = 0; g < m_groupLast; ++g)
        m_combatGroups[static_cast<size_t>(g)].formation = nullptr;
    rebuildBatches();
}

// Squadrons must already be findable by ID in the universe. With tokens 7, 9, 7 and -1 in slots 0
// to 3, slot 0 makes batch 7, slot 1 makes batch 9, slot 2 joins batch 7 and slot 3 is passed
// over.
void StrikeGroup::rebuildBatches()
{
    if (universe == nullptr)
        return;
    // Batches are not saved: the squadrons' saved batch tokens tie them together again, the first
    // member of a token (in slot order) making the batch.
    std::vector<ShipBatch*> made;
    for (int32_t i = 0; i < m_memberLast; ++i) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(i)];
        if (member.squadID == 0 || member.squadID == StrikeGroupMember::Vacancy || member.shipPtr == nullptr)
            continue;
        Squadron* squadron = universe->findSquadron(member.squadID);
        // A negative token means the squadron had no batch, and one that already holds a batch is
        // left alone.
        if (squadron == nullptr || squadron->m_batchToken < 0 || squadron->m_batch != nullptr)
            continue;
        const int32_t token = squadron->m_batchToken;
        ShipBatch* batch = nullptr;
        for (ShipBatch* known : made) {
            if (known->m_token == token)
                batch = known;
        }
        if (batch != nullptr) {
            // A squadron that finds its batch full gets none, and no second batch is started under
            // the same token.
            if (batch->m_count < ShipBatch::kMaxShips)
                squadron->assignBatch(batch, true);
            continue;
        }
        const EntStatic* type = member.shipPtr->getStatic();
        if (type == nullptr)
            type = staticGet(EntType::Ship, member.shipPtr->getEntName(), false);
        if (type == nullptr) {
            // The batch cannot be rebuilt without its ship type: the load stops here.
            dbFatalfAux("Static info not found for ship type %s when restoring strike group batch information.",
                        member.shipPtr->getEntName().c_str());
            return;
        }
        const auto* shipType = static_cast<const ShipStatic*>(type);
        // The lower limit of 1 matters because of the cast: a negative build size would turn into
        // a huge unsigned one.
        batch = ShipBatch::createBatch(static_cast<unsigned long>(std::max(1, shipType->buildBatch)), member.shipPtr);
        // The saved token has to be on the batch before the next member is looked at, because the
        // search above compares m_token.
        batch->m_token = token;
        squadron->m_batch = nullptr;
        squadron->assignBatch(batch, false);
        made.push_back(batch);
    }
}

// Points a squadron back at its slot by index. The ID must agree as well, so an index that now
// belongs to another squadron, or lies outside the used slots, ties nothing.
void StrikeGroup::postRestoreMember(StrikeGroup* group, Squadron* squadron, int32_t index)
{
    if (group == nullptr || squadron == nullptr)
        return;
    if (StrikeGroupMember* member = group->getMemberWithIndex(index)) {
        if (member->squadID == squadron->m_id)
            squadron->setStrikeGroupMember(member, index);
    }
}
