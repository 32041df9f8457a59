/*
 * Tracks which squads make up a strike group as a tree, and writes that tree to a save stream or
 * rebuilds it. A history owns sub-histories, and a sub-history may own a nested history whose
 * slots are picked by an entry's subIndex. Removing a squad blanks its entry, counts the gap and
 * follows subIndex downward; restoring fills such a gap using a surviving entry as the pattern.
 * Saving and loading walk the tree in the same order (head, entries, nested history), so a change
 * to one must be mirrored in the other.
 */
#include "Source/Engine/StrikeGroupHistory.h"

#include <cstddef>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/savestream.h"

// ---- Bookkeeping ---------------------------------------------------------------------------

bool SG_History::RemoveMember(uint32_t squadID, int32_t holes)
{
    for (std::unique_ptr<SG_SubHistory>& sub : subs) {
        if (sub == nullptr || !sub->RemoveMember(squadID, holes))
            continue;
        // Once holes cover the full count the sub is freed, but its slot stays as null so that
        // positions in subs do not shift.
        if (sub->memberHoles >= sub->memberCount)
            sub.reset();
        return true;
    }
    return false;
}

// The slot number goes down as the up value, so a restored entry at this level records its sub's
// position in upMember.
bool SG_History::RestoreMember(uint32_t newID, uint32_t oldID)
{
    for (size_t i = 0; i < subs.size(); ++i) {
        if (subs[i] != nullptr && subs[i]->RestoreMember(newID, oldID, static_cast<int32_t>(i)))
            return true;
    }
    return false;
}

// Closes the null gaps while keeping order, and returns true when nothing is left. Later subs move
// down, so an index into subs taken earlier no longer holds.
bool SG_History::compact()
{
    size_t kept = 0;
    for (size_t i = 0; i < subs.size(); ++i) {
        if (subs[i] != nullptr)
            subs[kept++] = std::move(subs[i]);
    }
    subs.resize(kept);
    return subs.empty();
}

// Returns the entry's position, or -2 when the squad is absent. A non-negative up also overwrites
// the entry's upMember, so this is not a pure query; pass a negative value to just look.
int32_t SG_SubHistory::HasMember(uint32_t squadID, int32_t up)
{
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].squadID != squadID)
            continue;
        if (up >= 0)
            members[i].upMember = static_cast<int16_t>(up);
        return static_cast<int32_t>(i);
    }
    return -2;
}

bool SG_SubHistory::RemoveMember(uint32_t squadID, int32_t holes)
{
    // Zero marks a vacated entry, so it can't be accepted as a squad to remove.
    if (squadID == 0)
        return false;
    for (SG_SubMember& entry : members) {
        if (entry.squadID != squadID)
            continue;
        entry.squadID = 0;
        if (holes == -1) {
            ++memberHoles;
        } else {
            // holes is how many vacated entries become holes now, this one included. With
            // memberBatches 2 and memberHoles 0, holes 3 gives batches 2 + 1 - 3 = 0 and holes 3,
            // while holes 0 just adds one batch.
            memberBatches = static_cast<int16_t>(memberBatches + 1 - holes);
            memberHoles = static_cast<int16_t>(memberHoles + holes);
        }
        if (nested != nullptr && entry.subIndex >= 0 && static_cast<size_t>(entry.subIndex) < nested->subs.size()) {
            std::unique_ptr<SG_SubHistory>& below = nested->subs[static_cast<size_t>(entry.subIndex)];
            if (below != nullptr && below->RemoveMember(squadID, holes) && below->memberHoles >= below->memberCount)
                below.reset();
        }
        // Cleared last, because the descent above needs the old link.
        entry.subIndex = -2;
        return true;
    }
    return false;
}

// Puts newID into the first vacated entry of the sub that still lists oldID, copying that entry's
// link. Fails if oldID is absent or no entry is vacant.
bool SG_SubHistory::RestoreMember(uint32_t newID, uint32_t oldID, int32_t up)
{
    if (newID == 0)
        return false;
    for (const SG_SubMember& found : members) {
        if (found.squadID != oldID)
            continue;
        for (SG_SubMember& hole : members) {
            if (hole.squadID != 0)
                continue;
            hole.squadID = newID;
            hole.subIndex = found.subIndex;
            hole.upMember = static_cast<int16_t>(up);
            // The gap being filled is taken from the batches; memberHoles stays as it was.
            memberBatches = static_cast<int16_t>(memberBatches - 1);
            if (nested != nullptr && found.subIndex >= 0 && static_cast<size_t>(found.subIndex) < nested->subs.size()) {
                // One level down, up is the position of the entry just filled, found by pointer
                // distance from the start of members.
                if (SG_SubHistory* below = nested->subs[static_cast<size_t>(found.subIndex)].get())
                    below->RestoreMember(newID, oldID, static_cast<int32_t>(&hole - members.data()));
            }
            return true;
        }
        return false;
    }
    return false;
}

// ---- Saving --------------------------------------------------------------------------------

namespace {

// Bounds on what a saved record may ask for: far above any real group (a strike group holds at
// most a few hundred members and is rarely formed from groups nested more than a few deep), low
// enough that a damaged file cannot ask for gigabytes or recurse without end.
constexpr uint32_t kMostEntries = 4096;
// The outermost history is depth 0, so 32 is the last depth accepted.
constexpr int kDeepestNesting = 32;

// The sub-history's head as it is written: the formation as its name identifier.
struct SubHead {
    uint8_t stance = 3;
    uint8_t flags = 0;
    int16_t memberCount = 0;
    int16_t memberHoles = 0;
    int16_t memberBatches = 0;
    uint32_t formation = 0;
};

#define SHS_OFF(field) offsetof(SubHead, field)
// Offset and byte width must match the SubHead field; changing a field's type means changing its
// row too.
const SaveData kHeadRows[6] = {
    SaveRow::Plain("stance", SHS_OFF(stance), 1, 1, SDF_Determ),
    SaveRow::Plain("flags", SHS_OFF(flags), 1, 1, SDF_Determ),
    SaveRow::Plain("memberCount", SHS_OFF(memberCount), 2, 1, SDF_Determ),
    SaveRow::Plain("memberHoles", SHS_OFF(memberHoles), 2, 1, SDF_Determ),
    SaveRow::Plain("memberBatches", SHS_OFF(memberBatches), 2, 1, SDF_Determ),
    SaveRow::Plain("formation", SHS_OFF(formation), 4, 1, SDF_Determ),
};
#undef SHS_OFF

#define SHM_OFF(field) offsetof(SG_SubMember, field)
const SaveData kEntryRows[5] = {
    SaveRow::Plain("squadID", SHM_OFF(squadID), 4, 1, SDF_Determ),
    SaveRow::Plain("subIndex", SHM_OFF(subIndex), 2, 1, SDF_Determ),
    SaveRow::Plain("subMember", SHM_OFF(subMember), 2, 1, SDF_Determ),
    SaveRow::Plain("upMember", SHM_OFF(upMember), 2, 1, SDF_Determ),
    SaveRow::Plain("miscFlags", SHM_OFF(miscFlags), 2, 1, SDF_Determ),
};
#undef SHM_OFF

// A negative or unknown index becomes 0, which FormationIndexOf turns back into -1, so "no
// formation" survives a save and load.
uint32_t FormationIdOf(int32_t index)
{
    if (index < 0)
        return 0;
    const SGFormation* formation = StrikeGroupFormationManager::getInstance()->getSGFormation(static_cast<uint32_t>(index));
    return formation != nullptr ? formation->m_nameId : 0;
}

int32_t FormationIndexOf(uint32_t nameId)
{
    return nameId != 0 ? StrikeGroupFormationManager::getInstance()->getSGFormationByCRC(nameId) : -1;
}

bool SaveSub(SaveGameData* data, const SG_SubHistory* sub, SaveType type);

bool SaveHistory(SaveGameData* data, const SG_History* history, SaveType type)
{
    SaveStream* stream = data->getStream();
    stream->Write(history != nullptr ? 1u : 0u);
    if (history == nullptr)
        return true;
    // The reader loads exactly this many subs, null ones included, which keeps the saved subIndex
    // values pointing at the same slots.
    stream->Write(history->count());
    for (const std::unique_ptr<SG_SubHistory>& sub : history->subs) {
        if (!SaveSub(data, sub.get(), type))
            return false;
    }
    return true;
}

bool SaveSub(SaveGameData* data, const SG_SubHistory* sub, SaveType type)
{
    data->getStream()->Write(sub != nullptr ? 1u : 0u);
    if (sub == nullptr)
        return true;
    SubHead head{sub->stance, sub->flags, sub->memberCount, sub->memberHoles, sub->memberBatches,
                 FormationIdOf(sub->formation)};
    if (!data->saveChunks("SHS", &head, kHeadRows, type))
        return false;
    // The entries written are exactly memberCount, whatever the array holds: the reader sizes the
    // array by the count.
    for (int16_t i = 0; i < sub->memberCount; ++i) {
        // Where members is shorter than memberCount, default entries fill the difference.
        SG_SubMember entry = static_cast<size_t>(i) < sub->members.size() ? sub->members[static_cast<size_t>(i)] : SG_SubMember{};
        if (!data->saveChunks("SHM", &entry, kEntryRows, type))
            return false;
    }
    return SaveHistory(data, sub->nested.get(), type);
}

bool LoadHistory(SaveGameData* data, std::unique_ptr<SG_History>& out, int depth);

bool LoadSub(SaveGameData* data, std::unique_ptr<SG_SubHistory>& out, int depth)
{
    SaveStream* stream = data->getStream();
    uint32_t present = 0;
    if (!stream->Read(present) || stream->overran() || present > 1)
        return false;
    out.reset();
    if (present == 0)
        return true;
    SubHead head;
    if (!data->readChunks("SHS", &head, kHeadRows))
        return false;
    // Checked before the resize below, since a negative count cast to size_t would become
    // enormous.
    if (head.memberCount < 0 || static_cast<uint32_t>(head.memberCount) > kMostEntries || head.memberHoles < 0 ||
        head.memberBatches < 0)
        return false;
    auto sub = std::make_unique<SG_SubHistory>();
    sub->stance = head.stance;
    sub->flags = head.flags;
    sub->memberCount = head.memberCount;
    sub->memberHoles = head.memberHoles;
    sub->memberBatches = head.memberBatches;
    sub->formation = FormationIndexOf(head.formation);
    sub->members.resize(static_cast<size_t>(head.memberCount));
    for (SG_SubMember& entry : sub->members) {
        if (!data->readChunks("SHM", &entry, kEntryRows))
            return false;
    }
    if (!LoadHistory(data, sub->nested, depth + 1))
        return false;
    out = std::move(sub);
    return true;
}

bool LoadHistory(SaveGameData* data, std::unique_ptr<SG_History>& out, int depth)
{
    SaveStream* stream = data->getStream();
    out.reset();
    uint32_t present = 0;
    // Depth is tested before the presence word is read, so a non-null sub at depth 32 fails even
    // if it has no nested history.
    if (depth > kDeepestNesting || !stream->Read(present) || stream->overran() || present > 1)
        return false;
    if (present == 0)
        return true;
    uint32_t count = 0;
    if (!stream->Read(count) || stream->overran() || count > kMostEntries)
        return false;
    auto history = std::make_unique<SG_History>();
    history->subs.resize(count);
    for (std::unique_ptr<SG_SubHistory>& sub : history->subs) {
        if (!LoadSub(data, sub, depth))
            return false;
    }
    // Handed over once every sub has loaded; an earlier return leaves out null and frees the
    // partial tree.
    out = std::move(history);
    return true;
}

}  // namespace

namespace StrikeGroupHistory {

bool Save(SaveGameData* data, const SG_History* history, SaveType type) { return SaveHistory(data, history, type); }

// Null in out can mean a failed load or a saved absence of history, so the return value is what
// tells them apart.
bool Load(SaveGameData* data, std::unique_ptr<SG_History>& out)
{
    if (LoadHistory(data, out, 0) && !data->getStream()->overran())
        return true;
    out.reset();
    return false;
}

}  // namespace StrikeGroupHistory
