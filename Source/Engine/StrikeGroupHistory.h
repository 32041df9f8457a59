// What a strike group remembers of the groups it was formed from, so that squadrons leaving it can
// get their old groups back: a list of sub-histories, one per former group, each with that group's
// formation, stance and member entries, and the history that group was itself formed from. The
// strike group owns its history; a history owns its sub-histories and their nested histories.
//
// Saved inside the strike group's "HIST" block as a tree: each history as a presence word, its
// count and its sub-histories; each sub-history as a presence word, an "SHS" chunk, one "SHM" chunk
// per entry and its nested history. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class SaveGameData;
enum SaveType : int32_t;

// One entry of a former group: its squadron (0 a hole), where it sits in the nested history
// (`subIndex`: -1 none, -2 removed; 255 a ship and 254 an empty place of a batch record), its
// position there, the position of the entry one level up, and a scratch mark of splitting.
struct SG_SubMember {
    uint32_t squadID = 0;
    int16_t subIndex = -1;
    int16_t subMember = -1;
    int16_t upMember = -1;
    int16_t miscFlags = 0;
};
static_assert(sizeof(SG_SubMember) == 12, "an entry is twelve bytes");

struct SG_SubHistory;

struct SG_History {
    // Entries may be none (removed sub-histories not yet compacted).
    std::vector<std::unique_ptr<SG_SubHistory>> subs;

    uint32_t count() const { return static_cast<uint32_t>(subs.size()); }
    // The squadron is lost: the first sub-history that has it forgets it; a sub-history whose
    // holes reach its entry count goes. `holes` is -1 for a squadron without a batch, else the
    // batch places that stop counting with it. True when some sub-history had it.
    bool RemoveMember(uint32_t squadID, int32_t holes);
    // A new squadron takes a hole beside the entry of `oldID` (a refilled batch place).
    bool RestoreMember(uint32_t newID, uint32_t oldID);
    // Removes empty entries; true when nothing is left.
    bool compact();
};

class ShipBatch;
class Squadron;
class StrikeGroup;

struct SG_SubHistory {
    SG_SubHistory() = default;
    // A batch as a former group: its type's batch formation, stance 3, one entry per place (the
    // ships' squadrons, subIndex 255, then the empty places, subIndex 254).
    explicit SG_SubHistory(const ShipBatch& batch);

    // Index of the former group's formation (-1 none; saved as its name identifier).
    int32_t formation = -1;
    uint8_t stance = 3;
    uint8_t flags = 0;
    std::unique_ptr<SG_History> nested;
    std::vector<SG_SubMember> members;
    int16_t memberCount = 0;
    int16_t memberHoles = 0;
    int16_t memberBatches = 0;

    // The position of the entry of that squadron, whose `upMember` becomes `up` (kept when `up`
    // is negative); -2 when none.
    int32_t HasMember(uint32_t squadID, int32_t up);
    bool RemoveMember(uint32_t squadID, int32_t holes);
    bool RestoreMember(uint32_t newID, uint32_t oldID, int32_t up);
    // Marks each entry by the squadrons' list marks (-1 gone or a hole, 1 leaving, 0 staying):
    // 0 when nothing but holes and gone squadrons are marked, 1 when every entry is, else 2.
    int32_t MarkForRemoval();
    // Applies the marks: nested former groups leaving whole are formed again (or, with
    // `dissolve`, split further), marked entries dropped, the rest renumbered. True when
    // anything changed.
    bool SplitAsMarked(std::vector<StrikeGroup*>& outGroups, std::vector<Squadron*>& outSquadrons, bool dissolve);
};

namespace StrikeGroupHistory {

// Writes a history (none: the presence word 0 alone).
bool Save(SaveGameData* data, const SG_History* history, SaveType type);
// Reads one; false for a damaged or cut-short record (nothing is read beyond the stream, counts
// and nesting are bounded). `out` is none when the record says there is no history.
bool Load(SaveGameData* data, std::unique_ptr<SG_History>& out);

}  // namespace StrikeGroupHistory
