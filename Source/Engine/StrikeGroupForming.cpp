// Forming strike groups from squadrons, dividing what a formation's limits do not admit into
// several groups, splitting part of a group off before an order acts on it, leaving, and the
// history that lets leaving squadrons get their old groups back.
//
// Every operation marks squadrons and batches with a token drawn from the universe, so that what
// one operation marked is never mistaken for another's; the marks are scratch and never saved.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "Source/Engine/AutoFormation/DestinationFormation.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupHistory.h"
#include "Source/Engine/Universe.h"

namespace {

// Gives 0 when there is no universe; callers that can run without one test for it separately.
uint32_t Token() { return universe != nullptr ? universe->getUniqueToken(true) : 0u; }

// A negative index means no formation and gives null without asking the manager. Any other index
// is passed on unchecked, so the manager's answer for it is the answer here.
StrikeGroupFormation* FormationAt(int32_t index)
{
    return index >= 0 ? StrikeGroupFormationManager::getInstance()->getSGFormation(static_cast<uint32_t>(index)) : nullptr;
}

// Null for a squadron whose ship is gone, which the supply helpers below treat as drawing on
// nothing.
const ShipStatic* TypeOf(const Squadron* squadron)
{
    return squadron != nullptr && squadron->m_ship != nullptr ? squadron->m_ship->getShipStatic() : nullptr;
}

Squadron* SquadronOfShip(Ship* ship) { return ship != nullptr ? ship->getSquadron() : nullptr; }

// Every ship of the batch with a squadron, in batch order.
template <typename Fn>
void ForEachMate(const ShipBatch* batch, Fn fn)
{
    // The null test sits in the loop condition, so a null batch calls nothing. The count is also
    // held to the fixed size of the ship array.
    for (uint32_t i = 0; batch != nullptr && i < batch->m_count && i < ShipBatch::kMaxShips; ++i) {
        if (Squadron* mate = SquadronOfShip(batch->m_ships[i]))
            fn(*mate);
    }
}

// The units a squadron counts against a unit limit: 1 alone, a batch's capacity once per token
// (whichever of its squadrons is met first), nothing for a squadron whose batch was lost.
int32_t UnitsOf(const Squadron* squadron, uint32_t token)
{
    // The token is written to the batch, so the answer depends on the calls before it: a batch of
    // expected size 6 with 4 ships left counts 6 for the first of its squadrons and 0 for the
    // other three. Each count needs a fresh token.
    if (ShipBatch* batch = squadron->m_batch) {
        if (batch->m_scratchToken == token)
            return 0;
        batch->m_scratchToken = token;
        return static_cast<int32_t>(batch->m_expectedSize);
    }
    return squadron->m_batchLost ? 0 : 1;
}

// The supply limits a formation sets, one per unit-caps family: -1 unlimited.
std::vector<float> SupplyLimits(const StrikeGroupFormation& formation)
{
    // The formation keeps a sparse list, which is spread here into one slot per family so that a
    // family index can be used directly. With 5 families, supply families {2} and limits {4}, the
    // result is {-1, -1, 4, -1, -1}. Indices outside the table are dropped.
    const int32_t families = std::max(0, FamilyListMgr::instance()->unitcapsFamily.size());
    std::vector<float> limits(static_cast<size_t>(families), -1.0f);
    for (size_t i = 0; i < formation.m_supplyFamilies.size() && i < formation.m_supplyLimits.size(); ++i) {
        const int32_t family = formation.m_supplyFamilies[i];
        if (family >= 0 && family < families)
            limits[static_cast<size_t>(family)] = formation.m_supplyLimits[i];
    }
    return limits;
}

// Calls fn(family, value) for each positive supply value of the type in a limited family.
template <typename Fn>
void ForEachLimitedSupply(const EntStatic* type, const std::vector<float>& limits, Fn fn)
{
    // The type's arrays are read up to 8 entries at most, whatever its count says. A limit of
    // exactly 0 still counts as limited and is passed on; only -1 and below is skipped.
    for (int32_t i = 0; type != nullptr && i < type->supplyCount && i < 8; ++i) {
        const int32_t family = type->supplyFamilies[i];
        const float value = type->supplyValues[i];
        if (value > 0.0f && family >= 0 && static_cast<size_t>(family) < limits.size() &&
            limits[static_cast<size_t>(family)] > -1.0f)
            fn(static_cast<size_t>(family), value);
    }
}

bool Allowed(const EntStatic* type, const std::vector<float>& limits)
{
    // The type's families index the limits directly: a family past their end is unknown and
    // counts as unlimited. Only a zero limit on a family the type draws on keeps it out; a type
    // without supply, or a formation without limits, joins freely.
    if (type == nullptr)
        return false;
    for (int32_t i = 0; i < type->supplyCount && i < 8; ++i) {
        const int32_t family = type->supplyFamilies[i];
        if (type->supplyValues[i] <= 0.0f || family < 0 || static_cast<size_t>(family) >= limits.size())
            continue;
        // A positive limit never keeps a type out, even one below the type's own supply: with
        // limit 2 a ship of supply 5 is admitted here, and the excess only matters when the groups
        // are divided.
        const float limit = limits[static_cast<size_t>(family)];
        if (limit <= -1.0f)
            continue;
        if (limit == 0.0f)
            return false;
    }
    return true;
}

// One bucket while dividing squadrons among several groups.
struct SGSplit {
    // What `remaining` holds is the supply left per family. It starts as a copy of the limits and
    // may fall below 0, since a squadron is placed while anything is left. `total` may likewise
    // pass the unit limit.
    SquadronList squadrons{SquadronList::SL_Transient};
    int32_t total = 0;
    std::vector<float> remaining;
};

// Places a squadron (with `units` units) in the bucket that fits it best, or a new one.
void BestFitUnits(std::vector<SGSplit>& buckets, Squadron* squadron, int32_t units, int32_t unitLimit,
                  const std::vector<float>& limits)
{
    // A squadron whose batch was lost goes into no bucket, so no group is formed for it.
    if (squadron->m_batch == nullptr && squadron->m_batchLost)
        return;
    const EntStatic* type = TypeOf(squadron);
    // Kept at 1 or more because it divides the score below.
    const float limit = static_cast<float>(std::max(1, unitLimit));
    int32_t best = -1;
    float bestScore = 0.0f;
    for (size_t b = 0; b < buckets.size(); ++b) {
        const SGSplit& bucket = buckets[b];
        // Only a bucket already at the limit is refused. One with any room may be overfilled: at
        // limit 32, a bucket of 30 can still take a batch of 6 and end at 36.
        if (bucket.total >= unitLimit)
            continue;
        // The unit score grows with the distance between the bucket's total and the newcomer's
        // units, at half weight when the bucket holds less. With limit 32 and 4 units, a bucket of
        // 16 scores 0.25 * 12/32 = 0.094, an empty one 0.125 * 4/32 = 0.016, and one of 4 scores
        // 0.
        const float s = static_cast<float>(bucket.total - units) / limit;
        float score = s >= 0.0f ? 0.25f * s : -0.125f * s;
        bool usable = true;
        ForEachLimitedSupply(type, limits, [&](size_t family, float value) {
            // One used-up family rules the bucket out. The return leaves only the callback, so the
            // remaining families still run, but nothing sets `usable` back.
            const float r = bucket.remaining[family];
            if (r <= 0.0f) {
                usable = false;
                return;
            }
            if (limits[family] > 0.0f) {
                // Supply left after placing raises the score in full, an overshoot at half weight.
                // With limit 10 and value 2, 6 remaining adds 0.4; with value 4, 2 remaining
                // overshoots by 0.2 and adds 0.1.
                const float l = (r - value) / limits[family];
                score += l >= 0.0f ? l : -0.5f * l;
            }
        });
        // The first usable bucket is taken whatever its score; after that only a strictly higher
        // score wins, so a tie goes to the earlier bucket and the result depends on list order
        // alone.
        if (usable && (best < 0 || score > bestScore)) {
            best = static_cast<int32_t>(b);
            bestScore = score;
        }
    }
    // A new bucket takes the squadron without any test of the limits, so a squadron too big for
    // every bucket is still placed.
    if (best < 0) {
        buckets.push_back(SGSplit{});
        buckets.back().remaining = limits;
        best = static_cast<int32_t>(buckets.size()) - 1;
    }
    // The reference is taken only now, because adding a bucket above may move the whole vector.
    SGSplit& chosen = buckets[static_cast<size_t>(best)];
    chosen.total += units;
    // A batch goes in whole, including mates that were not in the list being divided.
    if (squadron->m_batch != nullptr)
        ForEachMate(squadron->m_batch, [&](Squadron& mate) { chosen.squadrons.push_back(&mate); });
    else
        chosen.squadrons.push_back(squadron);
    ForEachLimitedSupply(type, limits, [&](size_t family, float value) { chosen.remaining[family] -= value; });
}

// Divides the squadrons into as many groups as the formation's limits need.
StrikeGroup* SplitForSGs(const SquadronList& squadrons, int32_t index, const StrikeGroupFormation& formation,
                         const std::vector<float>& limits)
{
    // The first pass only estimates how many buckets to start with; the placing below adds more
    // when none of them is usable.
    const int32_t unitLimit = formation.m_unitLimit;
    // How many groups the limits ask for.
    const uint32_t countToken = Token();
    int32_t units = 0;
    int32_t restarts = 0;
    std::vector<float> accumulated(limits.size(), 0.0f);
    std::vector<int32_t> overflows(limits.size(), 0);
    for (Squadron* squadron : squadrons) {
        // The limit is tested before the next squadron is added, so a run may end one step over
        // it. At limit 32, 70 single squadrons make runs of 33, 33 and 4: two restarts and a
        // remainder, so 3 groups.
        if (units > unitLimit) {
            ++restarts;
            units = 0;
        }
        units += UnitsOf(squadron, countToken);
        ForEachLimitedSupply(TypeOf(squadron), limits, [&](size_t family, float value) {
            // Supply is counted the same way. With limit 4 and three ships of supply 3, the sum
            // goes 3, 6, then overflows once and starts again at 3, which asks for 2 groups.
            if (accumulated[family] >= limits[family]) {
                ++overflows[family];
                accumulated[family] = 0.0f;
            }
            accumulated[family] += value;
        });
    }
    // The largest demand wins, whether from units or from one supply family; the demands are not
    // added together.
    int32_t count = restarts + (units > 0 ? 1 : 0);
    for (size_t f = 0; f < limits.size(); ++f) {
        if (limits[f] > -1.0f)
            count = std::max(count, overflows[f] + (accumulated[f] > 0.0f ? 1 : 0));
    }
    std::vector<SGSplit> buckets(static_cast<size_t>(std::max(0, count)));
    for (SGSplit& bucket : buckets)
        bucket.remaining = limits;

    // Marks: -1 a squadron placed alone, -2 one placed with its batch, -3 placed (or placed
    // nowhere: a squadron whose batch was lost).
    std::vector<StrikeGroup*> sources;
    // This call also overwrites the layout marks of the squadrons, so it has to come before the
    // marks used for placing are set below.
    StrikeGroup::convertSquadronListIntoStrikeGroups(squadrons, sources);
    // One token is drawn per source group and not kept; nothing here compares against them.
    for (size_t i = 0; i < sources.size(); ++i)
        Token();
    for (Squadron* squadron : squadrons)
        squadron->m_strikeGroupLayout = squadron->m_batch != nullptr ? -2 : (squadron->m_batchLost ? -3 : -1);
    // The counting pass left its own token on the batches. A new one makes every batch unplaced
    // again.
    const uint32_t placeToken = Token();
    // Single squadrons are placed before any batch, each pass in list order. The mark changes
    // before the placing, so a squadron listed twice is placed once.
    for (Squadron* squadron : squadrons) {
        if (squadron->m_strikeGroupLayout != -1)
            continue;
        squadron->m_strikeGroupLayout = -3;
        BestFitUnits(buckets, squadron, 1, unitLimit, limits);
    }
    // A batch is placed through the first of its squadrons met here; the token on the batch makes
    // the others pass.
    for (Squadron* squadron : squadrons) {
        ShipBatch* batch = squadron->m_batch;
        if (squadron->m_strikeGroupLayout != -2 || batch == nullptr || batch->m_scratchToken == placeToken)
            continue;
        batch->m_scratchToken = placeToken;
        squadron->m_strikeGroupLayout = -3;
        BestFitUnits(buckets, squadron, static_cast<int32_t>(batch->m_expectedSize), unitLimit, limits);
    }

    StrikeGroup* first = nullptr;
    for (SGSplit& bucket : buckets) {
        if (bucket.squadrons.empty())
            continue;
        // Each bucket gets its own token, so that the mark left on the batches by placing does not
        // hide them. Every batch in the bucket becomes one former group in the new group's
        // history; a bucket without batches gets no history.
        const uint32_t token = Token();
        std::unique_ptr<SG_History> history;
        for (Squadron* squadron : bucket.squadrons) {
            ShipBatch* batch = squadron->m_batch;
            if (batch == nullptr || batch->m_scratchToken == token)
                continue;
            batch->m_scratchToken = token;
            if (history == nullptr)
                history = std::make_unique<SG_History>();
            history->subs.push_back(std::make_unique<SG_SubHistory>(*batch));
        }
        StrikeGroup* made = StrikeGroup::formWithHistory(bucket.squadrons, index, 3, std::move(history));
        if (first == nullptr)
            first = made;
    }
    // The caller hears only of the first group formed; the others are reached through their
    // squadrons or the universe.
    return first;
}

// The squadron is handed out even when the answer is false because its ship is gone. Identifier 0
// marks an empty place and is never looked up.
bool Live(uint32_t squadID, Squadron** out = nullptr)
{
    Squadron* squadron = squadID != 0 && universe != nullptr ? universe->findSquadron(squadID) : nullptr;
    if (out != nullptr)
        *out = squadron;
    return squadron != nullptr && squadron->m_ship != nullptr;
}

// Applies the list marks to the sub-histories of a history: former groups leaving whole are
// formed again (with `dissolve` split further, or formed only when batch-restricted), partly
// leaving ones drop their leavers. True when anything changed. Empty sub-histories go.
bool SplitHistory(SG_History& history, std::vector<StrikeGroup*>& outGroups, std::vector<Squadron*>& outSquadrons,
                  bool dissolve)
{
    // Recurses with SG_SubHistory::SplitAsMarked, which calls back here for its nested history.
    // Entries that leave are set to null rather than erased, so the others keep their positions
    // and the caller can work out their new numbers before compacting.
    bool changed = false;
    for (std::unique_ptr<SG_SubHistory>& entry : history.subs) {
        if (entry == nullptr)
            continue;
        // The answers are 0 for nothing leaving, 1 for everything and 2 for a part. With 0 the
        // entry stays as it is.
        const int32_t answer = entry->MarkForRemoval();
        if (answer == 1) {
            // Moving the record out empties its slot. From here it is either handed on to form a
            // group or destroyed at the end of this branch.
            std::unique_ptr<SG_SubHistory> sub = std::move(entry);
            changed = true;
            if (!dissolve) {
                if (StrikeGroup* made = StrikeGroup::formFromSubHistory(std::move(sub)))
                    outGroups.push_back(made);
            } else if (sub->nested != nullptr) {
                // The record itself is about to go, so this call matters for the groups below it,
                // which are formed again on their own.
                sub->SplitAsMarked(outGroups, outSquadrons, true);
            } else {
                // A former group that is not batch-restricted is simply forgotten. Its squadrons
                // keep their marks, and StrikeGroup::splitAsMarked then takes them out one by one.
                const StrikeGroupFormation* formation = FormationAt(sub->formation);
                if (formation != nullptr && formation->m_batchRestrict) {
                    if (StrikeGroup* made = StrikeGroup::formFromSubHistory(std::move(sub)))
                        outGroups.push_back(made);
                }
            }
        } else if (answer == 2) {
            if (entry->SplitAsMarked(outGroups, outSquadrons, dissolve))
                changed = true;
            // Tested after the split, which may have left the record without a single entry.
            if (entry->memberCount <= 0)
                entry.reset();
        }
    }
    return changed;
}

Player* PlayerAt(int32_t index) { return index >= 0 && universe != nullptr ? universe->getPlayer(index) : nullptr; }

void HandOver(Squadron* squadron, Player* to)
{
    // Does nothing when either player is missing or the squadron is already the receiver's, so
    // callers may pass a null receiver.
    Player* from = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
    if (from != nullptr && to != nullptr && from != to)
        from->transferOneOfOurSquadronsTo(squadron, to);
}

// The fallback is returned for a missing ship or a ship without an owner.
int32_t OwnerIndex(const Ship* ship, int32_t otherwise)
{
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : otherwise;
}

}  // namespace

// ---- The history's share of splitting ------------------------------------------------------

SG_SubHistory::SG_SubHistory(const ShipBatch& batch)
{
    // The type of the first ship stands for the whole batch. Without one the formation is -1, and
    // no group can be formed from this record.
    const Squadron* first = batch.m_count > 0 ? SquadronOfShip(batch.m_ships[0]) : nullptr;
    const ShipStatic* type = TypeOf(first);
    formation = type != nullptr ? type->batchFormation : -1;
    stance = 3;
    const uint32_t ships = std::min<uint32_t>(batch.m_count, ShipBatch::kMaxShips);
    // Lost ships keep their places. A batch of expected size 6 with 4 ships gives 4 member entries
    // and 2 empty ones with identifier 0, so `memberCount` is 6 and `memberBatches` is 2.
    const uint32_t empty = batch.m_expectedSize > ships ? batch.m_expectedSize - ships : 0;
    for (uint32_t i = 0; i < ships; ++i) {
        const Squadron* squadron = SquadronOfShip(batch.m_ships[i]);
        members.push_back(SG_SubMember{squadron != nullptr ? squadron->m_id : 0u, 255, -1, -1, 0});
    }
    for (uint32_t i = 0; i < empty; ++i)
        members.push_back(SG_SubMember{0, 254, -1, -1, 0});
    memberCount = static_cast<int16_t>(members.size());
    // Despite its name this field counts empty places; MarkForRemoval depends on it matching the
    // entries with identifier 0.
    memberBatches = static_cast<int16_t>(empty);
}

// Reads the layout marks that convertSquadronListIntoStrikeGroups sets, where 0 and above means
// listed, so that call must come first. It leaves -1 in an entry that is empty or dead, 1 in one
// that leaves and 0 in one that stays, for SplitAsMarked to use.
int32_t SG_SubHistory::MarkForRemoval()
{
    int32_t marked = 0;
    for (SG_SubMember& entry : members) {
        Squadron* squadron = nullptr;
        if (!Live(entry.squadID, &squadron)) {
            entry.miscFlags = -1;
            ++marked;
        } else if (squadron->m_strikeGroupLayout >= 0) {
            entry.miscFlags = 1;
            ++marked;
        } else {
            entry.miscFlags = 0;
        }
    }
    // Empty places are always among the marked, so they are compared out first. With 6 entries, 2
    // of them empty, a count of 2 means nobody leaves, 6 means all leave and 3 means a part does.
    // A record of nothing but empty places answers 0.
    if (marked == memberBatches)
        return 0;
    if (marked == memberCount)
        return 1;
    return 2;
}

bool SG_SubHistory::SplitAsMarked(std::vector<StrikeGroup*>& outGroups, std::vector<Squadron*>& outSquadrons,
                                  bool dissolve)
{
    bool nestedChanged = false;
    int16_t holes = 0;
    std::vector<int32_t> renumber;
    // The nested groups are split first, because their remaining empty places decide how many this
    // level gets.
    if (nested != nullptr) {
        nestedChanged = SplitHistory(*nested, outGroups, outSquadrons, dissolve);
        // The new numbers are worked out while null slots still hold their positions. Former
        // groups {A, null, C} give {0, -1, 1}, so an entry that pointed at 2 points at 1
        // afterwards.
        renumber.assign(nested->subs.size(), -1);
        int32_t next = 0;
        for (size_t i = 0; i < nested->subs.size(); ++i) {
            if (nested->subs[i] == nullptr)
                continue;
            renumber[i] = next++;
            holes = static_cast<int16_t>(holes + nested->subs[i]->memberBatches);
        }
        nested->compact();
    }
    std::vector<SG_SubMember> kept;
    // Maps each old member position to its new one, -1 for an entry that went; the nested records
    // need it further down.
    std::vector<int32_t> moved(members.size(), -1);
    for (size_t i = 0; i < members.size(); ++i) {
        SG_SubMember entry = members[i];
        // This drops the empty places along with the leavers, since both carry a mark. Only those
        // that the nested groups still account for are added again below.
        if (entry.miscFlags != 0)
            continue;
        if (entry.subIndex >= 0 && static_cast<size_t>(entry.subIndex) < renumber.size())
            entry.subIndex = static_cast<int16_t>(renumber[static_cast<size_t>(entry.subIndex)]);
        moved[i] = static_cast<int32_t>(kept.size());
        kept.push_back(entry);
    }
    // For example, 6 entries of which 2 leave and 1 is empty keep 3; with one empty place left in
    // the nested groups the new total is 4, and the record is rebuilt.
    const auto total = static_cast<int32_t>(kept.size()) + holes;
    bool changed = nestedChanged;
    if (nestedChanged || total != memberCount) {
        changed = true;
        if (kept.empty()) {
            members.clear();
            memberCount = 0;
            memberHoles = 0;
            memberBatches = 0;
        } else {
            // The empty places go to the end, behind every live entry, and `memberBatches` is set
            // to their number so that the next MarkForRemoval counts correctly.
            members = std::move(kept);
            for (int16_t i = 0; i < holes; ++i)
                members.push_back(SG_SubMember{0, -2, -1, -1, 0});
            memberHoles = 0;
            memberBatches = holes;
            memberCount = static_cast<int16_t>(members.size());
        }
        if (nested != nullptr) {
            for (std::unique_ptr<SG_SubHistory>& below : nested->subs) {
                if (below == nullptr)
                    continue;
                // Nested entries refer to members of this record by position, so they must follow
                // the rebuild. If the second of three members went, a reference to position 2
                // becomes 1, and a reference to the removed one becomes -1.
                for (SG_SubMember& entry : below->members) {
                    if (entry.upMember >= 0 && static_cast<size_t>(entry.upMember) < moved.size())
                        entry.upMember = static_cast<int16_t>(moved[static_cast<size_t>(entry.upMember)]);
                }
            }
        }
    }
    // This must come before the test below, which reads the first nested group.
    if (nested != nullptr && nested->subs.empty())
        nested.reset();
    // A single former group that is all of this one: this one is that group again.
    if (nested != nullptr && nested->subs.size() == 1 && nested->subs[0]->memberCount == memberCount) {
        // The formation is copied before the nested history that holds it is destroyed.
        formation = nested->subs[0]->formation;
        nested.reset();
        // With the nested history gone, no entry may go on pointing into it.
        for (SG_SubMember& entry : members) {
            if (entry.subIndex >= 0 && entry.subIndex < 254) {
                entry.subIndex = -1;
                entry.subMember = -1;
            }
        }
        changed = true;
    }
    return changed;
}

// ---- Lists ---------------------------------------------------------------------------------

int32_t StrikeGroup::convertSquadronListIntoStrikeGroups(const SquadronList& squadrons, std::vector<StrikeGroup*>& out)
{
    // Sets the marks that the splitting code reads. A listed squadron gets its group's position in
    // `out` and its own place among the listed; unlisted members of the same groups, and squadrons
    // without a group, get -1. With 2 of a group's 5 squadrons listed, `m_listCount` is 2 and
    // three members read -1. The result is the number of squadrons without a group.
    int32_t alone = 0;
    for (Squadron* squadron : squadrons) {
        StrikeGroup* group = squadron->m_strikeGroup;
        if (group == nullptr) {
            squadron->m_strikeGroupLayout = -1;
            ++alone;
            continue;
        }
        // The group's list index may be left over from an earlier call, so it is believed only
        // when it lies within `out` and that slot holds this very group. This spares a clearing
        // pass over all groups.
        const bool met = group->m_listIndex >= 0 && static_cast<size_t>(group->m_listIndex) < out.size() &&
                         out[static_cast<size_t>(group->m_listIndex)] == group;
        if (!met) {
            // Every member is cleared at the first meeting, before any is marked, so that marks
            // from an earlier operation are not read as leavers.
            for (Squadron* member : group->m_allSquadrons) {
                member->m_strikeGroupLayout = -1;
                member->m_strikeGroupListPos = 0;
            }
            group->m_listIndex = static_cast<int32_t>(out.size());
            group->m_listCount = 0;
            out.push_back(group);
        }
        squadron->m_strikeGroupLayout = group->m_listIndex;
        // The count that results is what callers compare with the group's size to tell whether the
        // whole group was listed.
        squadron->m_strikeGroupListPos = group->m_listCount++;
    }
    return alone;
}

// False as soon as one group is only partly selected. Loose squadrons do not count against it, so
// several whole groups, or no group at all, also give true.
bool StrikeGroup::isSelectionAllOfAStrikeGroup(const Selection& selection)
{
    SquadronList squadrons(SquadronList::SL_Transient);
    squadrons.convert(selection);
    std::vector<StrikeGroup*> groups;
    convertSquadronListIntoStrikeGroups(squadrons, groups);
    for (const StrikeGroup* group : groups) {
        if (group->m_listCount != static_cast<int32_t>(group->m_allSquadrons.size()))
            return false;
    }
    return true;
}

// ---- Forming -------------------------------------------------------------------------------

StrikeGroup* StrikeGroup::formStrikeGroupFrom(SquadronList& squadrons, const std::string& formationName)
{
    // Tests every squadron against the formation's limits, then takes one of two ways: one group
    // when the limits hold, or SplitForSGs when they do not. An empty list, no universe or an
    // unknown formation name gives null and forms nothing.
    if (squadrons.empty() || universe == nullptr)
        return nullptr;
    const int32_t index = StrikeGroupFormationManager::getInstance()->getSGFormationByName(formationName);
    const StrikeGroupFormation* formation = FormationAt(index);
    if (formation == nullptr)
        return nullptr;
    const std::vector<float> limits = SupplyLimits(*formation);
    std::vector<float> accumulated(limits.size(), 0.0f);
    const uint32_t token = Token();
    SquadronList accepted(SquadronList::SL_Transient);
    bool rejected = false;
    bool exceeded = false;
    int32_t units = 0;
    for (Squadron* squadron : squadrons) {
        if (squadron->m_ship == nullptr)
            continue;
        const EntStatic* type = TypeOf(squadron);
        if (!Allowed(type, limits)) {
            rejected = true;
            continue;
        }
        // Squadrons are still collected after a limit is passed, because the division needs all of
        // them; only the counting stops.
        accepted.push_back_no_find(squadron);
        if (exceeded)
            continue;
        units += UnitsOf(squadron, token);
        // Exactly the limit still fits in one group.
        if (units > formation->m_unitLimit)
            exceeded = true;
        ForEachLimitedSupply(type, limits, [&](size_t family, float value) {
            // The sum is tested before the ship is added, so the ship that passes the limit is
            // still let in and the next one is not. With limit 4, two ships of supply 3 fit in one
            // group and a third calls for a division.
            if (accumulated[family] >= limits[family])
                exceeded = true;
            accumulated[family] += value;
        });
    }
    if (exceeded)
        return SplitForSGs(accepted, index, *formation, limits);
    // The caller's list is cut down to the squadrons that were admitted and have a ship. On the
    // dividing path above it stays as it was.
    if (rejected || accepted.size() != squadrons.size())
        squadrons = accepted;
    if (squadrons.empty())
        return nullptr;
    std::vector<StrikeGroup*> sources;
    // The source groups are recorded here, while the squadrons still belong to them.
    const int32_t alone = convertSquadronListIntoStrikeGroups(squadrons, sources);
    std::unique_ptr<SG_History> history;
    // When all squadrons come from one group, that group's history may pass straight to the new
    // one, so that forming again does not add another level of nesting.
    if (sources.size() == 1 && alone == 0 && sources[0]->canSplit()) {
        history = std::move(sources[0]->m_history);
    } else if (!sources.empty()) {
        // Otherwise each source becomes one former group of the new history, which is what lets
        // its squadrons get it back when they leave together.
        history = std::make_unique<SG_History>();
        for (StrikeGroup* source : sources)
            history->subs.push_back(source->calcSubHistory());
    }
    return formWithHistory(squadrons, index, 3, std::move(history));
}

StrikeGroup* StrikeGroup::formWithHistory(const SquadronList& squadrons, int32_t formationIndex, int32_t stance,
                                          std::unique_ptr<SG_History> history)
{
    // Builds the group in order: choose the formation, mark the squadrons that take part, count
    // places, add the members, then fill the first combat group from the result. On every null
    // return the history passed in is destroyed with the argument.
    const uint32_t token = Token();
    StrikeGroupFormation* formation = FormationAt(formationIndex);
    if (formation == nullptr || universe == nullptr)
        return nullptr;
    // A single batch flies its type's batch formation when the one asked for stands for it.
    ShipBatch* only = nullptr;
    // Holds only if every squadron with a ship is in one and the same batch; a single squadron
    // without a batch is enough to clear it.
    bool oneBatch = true;
    for (const Squadron* squadron : squadrons) {
        if (squadron->m_ship == nullptr)
            continue;
        if (squadron->m_batch == nullptr || (only != nullptr && squadron->m_batch != only))
            oneBatch = false;
        only = squadron->m_batch;
    }
    if (oneBatch && only != nullptr) {
        const ShipStatic* type = TypeOf(SquadronOfShip(only->m_ships[0]));
        StrikeGroupFormation* batchFormation = type != nullptr ? FormationAt(type->batchFormation) : nullptr;
        // An alias of 0 means none, so it has to be ruled out before comparing. The batch
        // formation replaces the requested one only when its alias names that one.
        if (batchFormation != nullptr && batchFormation->m_uiAliasId != 0 &&
            batchFormation->m_uiAliasId == formation->m_nameId) {
            formation = batchFormation;
            formationIndex = type->batchFormation;
        }
    }
    // Squadrons without a ship get 0 instead of the token, and every later loop passes over them
    // by that mark.
    for (Squadron* squadron : squadrons)
        squadron->m_strikeGroupToken = squadron->m_ship != nullptr ? token : 0u;
    if (formation->m_batchRestrict) {
        // Squadrons without a batch are put together into one.
        ShipBatch* made = nullptr;
        const uint32_t batchToken = Token();
        for (Squadron* squadron : squadrons) {
            if (squadron->m_strikeGroupToken != token || squadron->m_batch != nullptr)
                continue;
            // The first squadron without a batch creates it, with the build batch size of its type
            // and at least 1. The following ones join until the ship array is full; beyond that
            // they stay without a batch.
            if (made == nullptr) {
                const ShipStatic* type = TypeOf(squadron);
                const int32_t size = type != nullptr ? std::max(1, type->buildBatch) : 1;
                made = ShipBatch::createBatch(static_cast<unsigned long>(size), squadron->m_ship);
                made->m_token = static_cast<int32_t>(batchToken);
                squadron->assignBatch(made, false);
            } else if (made->m_count < ShipBatch::kMaxShips) {
                squadron->assignBatch(made, true);
            }
        }
    }
    // Units count ships present and holes count places that lost ships left. A batch of expected
    // size 6 with 4 ships plus 2 loose squadrons gives 6 units, 2 holes and 6 marked, so 8 places
    // are reserved below.
    int32_t units = 0;
    int32_t holes = 0;
    int32_t marked = 0;
    for (Squadron* squadron : squadrons) {
        if (squadron->m_strikeGroupToken != token)
            continue;
        ++marked;
        ShipBatch* batch = squadron->m_batch;
        if (batch == nullptr) {
            ++units;
        } else if (batch->m_scratchToken != token) {
            // Each batch adds its counts once, through the first of its marked squadrons.
            batch->m_scratchToken = token;
            units += static_cast<int32_t>(batch->m_count);
            if (batch->m_expectedSize > batch->m_count)
                holes += static_cast<int32_t>(batch->m_expectedSize - batch->m_count);
        }
    }
    // Checked before anything is created, so a list without usable squadrons leaves no empty group
    // in the universe.
    if (units <= 0 || marked == 0)
        return nullptr;

    auto* group = new StrikeGroup;
    group->setFormationName(formation->getName());
    universe->addStrikeGroup(group);
    // Units include batch mates missing from the list, while marked squadrons may outnumber the
    // ships counted, so the larger of the two is reserved.
    group->reserveMembers(std::max(units, marked) + holes);
    if (group->m_combatGroups.empty())
        group->m_combatGroups.resize(1);
    group->m_batchHolds = holes;
    group->m_groupLast = 1;
    group->m_combatGroups[0] = StrikeGroupGroup{};
    Token();
    for (Squadron* squadron : squadrons) {
        if (squadron->m_strikeGroupToken != token)
            continue;
        // Slots follow list order. Every member starts in combat group 0, the only one set up
        // here.
        const int32_t slot = group->addMember(squadron, -1, 0);
        StrikeGroupMember& member = group->m_members[static_cast<size_t>(slot)];
        member.parent = -2;
        member.group = 0;
        member.m_flags |= StrikeGroupMember::OutOfHold;
        squadron->m_attackStyleMovementDisabled = false;
    }
    group->setStance(stance);
    // Filled in after all members are added, because the population figures come from the final
    // member count. Slot 0, the first squadron added, is the leader.
    StrikeGroupGroup& first = group->m_combatGroups[0];
    first.leader = 0;
    first.curPop = static_cast<int16_t>(group->m_memberLast);
    first.popNow = static_cast<float>(group->m_memberLast);
    first.vacancies = 0;
    first.popDecay = 0.0f;
    first.popSqrt = -1.0f;
    first.formCRC = formation->m_nameId;
    first.formation = formation;
    first.flags = StrikeGroupGroup::Layout | StrikeGroupGroup::NewLeader | StrikeGroupGroup::Default;
    // The history is attached once the members are in, so adding them cannot alter it.
    group->m_history = std::move(history);
    group->m_statusFlags |= StatusRefresh;
    group->refreshMembers(false);
    group->m_statusFlags |= StatusCommands;
    return group;
}

// Turns the group into a record of itself and gives its own history away as the nested one, so the
// group has none afterwards. Call it only when the group is being absorbed into another.
std::unique_ptr<SG_SubHistory> StrikeGroup::calcSubHistory()
{
    auto sub = std::make_unique<SG_SubHistory>();
    sub->formation = m_formationIndex;
    sub->stance = static_cast<uint8_t>(m_stance);
    if (m_history != nullptr && m_history->compact())
        m_history.reset();
    const auto squadrons = static_cast<int32_t>(m_allSquadrons.size());
    const int32_t holes = std::max(0, m_batchHolds);
    sub->members.assign(static_cast<size_t>(squadrons + holes), SG_SubMember{});
    for (int32_t i = 0; i < squadrons; ++i) {
        SG_SubMember& entry = sub->members[static_cast<size_t>(i)];
        entry.squadID = m_allSquadrons[static_cast<size_t>(i)]->m_id;
        // The search stops at the first former group that knows the squadron; -2 is the answer of
        // one that does not. Without a match the entry keeps its default links.
        for (size_t k = 0; m_history != nullptr && k < m_history->subs.size(); ++k) {
            const int32_t at = m_history->subs[k]->HasMember(entry.squadID, i);
            if (at != -2) {
                entry.subIndex = static_cast<int16_t>(k);
                entry.subMember = static_cast<int16_t>(at);
                break;
            }
        }
    }
    // Empty places follow the squadrons with identifier 0. A group of 5 squadrons with 1 held
    // place gives 6 entries and a `memberBatches` of 1, the layout that MarkForRemoval expects.
    for (int32_t i = squadrons; i < squadrons + holes; ++i) {
        sub->members[static_cast<size_t>(i)].squadID = 0;
        sub->members[static_cast<size_t>(i)].subIndex = -2;
    }
    sub->memberCount = static_cast<int16_t>(sub->members.size());
    sub->memberBatches = static_cast<int16_t>(holes);
    sub->nested = std::move(m_history);
    return sub;
}

// Consumes the record: its squadrons that still live are formed again in its formation and stance,
// with its nested groups as the new history. Null when none lives.
StrikeGroup* StrikeGroup::formFromSubHistory(std::unique_ptr<SG_SubHistory> sub)
{
    if (sub == nullptr)
        return nullptr;
    SquadronList found(SquadronList::SL_Transient);
    for (const SG_SubMember& entry : sub->members) {
        Squadron* squadron = nullptr;
        if (!Live(entry.squadID, &squadron))
            continue;
        // The squadron leaves its present group before the new one is formed. Clearing its mark
        // keeps StrikeGroup::splitAsMarked from treating it as a loose leaver as well.
        if (squadron->m_strikeGroup != nullptr)
            squadron->removeFromStrikeGroup(false);
        squadron->m_strikeGroupLayout = -1;
        found.push_back(squadron);
    }
    std::unique_ptr<SG_History> nested = std::move(sub->nested);
    if (nested != nullptr) {
        for (std::unique_ptr<SG_SubHistory>& below : nested->subs) {
            if (below == nullptr)
                continue;
            // These positions referred to the member list of the record, which ends here, so they
            // are cleared.
            for (SG_SubMember& entry : below->members)
                entry.upMember = -1;
        }
    }
    // Both values are copied out because the record is destroyed before the group is formed.
    const int32_t formation = sub->formation;
    const int32_t stance = sub->stance;
    sub.reset();
    return found.empty() ? nullptr : formWithHistory(found, formation, stance, std::move(nested));
}

// ---- Splitting -----------------------------------------------------------------------------

bool StrikeGroup::splitAsMarked(std::vector<StrikeGroup*>& outGroups, std::vector<Squadron*>& outSquadrons, bool dissolve)
{
    // Needs the marks of convertSquadronListIntoStrikeGroups. Former groups that leave whole come
    // out in `outGroups`, other leavers in `outSquadrons`. Both lists are emptied first, so a
    // caller looping over groups must use them before the next call.
    outGroups.clear();
    outSquadrons.clear();
    // A batch-restricted group is never split. Asked to dissolve, it reports itself whole, which
    // is why a caller may find this very group in `outGroups`.
    if (m_formation != nullptr && m_formation->m_batchRestrict) {
        if (!dissolve)
            return false;
        outGroups.push_back(this);
        return true;
    }
    // The history is held apart while squadrons leave, so that their leaving does not punch holes
    // in the records being split.
    std::unique_ptr<SG_History> history = std::move(m_history);
    bool changed = false;
    if (history != nullptr) {
        changed = SplitHistory(*history, outGroups, outSquadrons, dissolve);
        if (history->compact())
            history.reset();
    }
    // A copy, because each removal changes the group's own list.
    const std::vector<Squadron*> members(m_allSquadrons.begin(), m_allSquadrons.end());
    for (Squadron* squadron : members) {
        // Skips squadrons that already moved to a group formed from the history, and those that
        // stay, whose mark is -1.
        if (squadron->m_strikeGroup != this || squadron->m_strikeGroupLayout == -1)
            continue;
        squadron->removeFromStrikeGroup(false);
        const Command* command = squadron->getActiveCommand();
        // A squadron keeps its command only when that command says leaving does not interrupt it.
        if (command == nullptr || command->strikeGroupLeaveInterrupts())
            squadron->resetCommand();
        outSquadrons.push_back(squadron);
    }
    m_history = std::move(history);
    return changed || !outSquadrons.empty();
}

void StrikeGroup::splitFromParentStrikeGroups(const SquadronList& squadrons)
{
    // The other overload may add batch mates to its list; working on a copy keeps the caller's
    // list as it was.
    SquadronList copy(SquadronList::SL_Transient);
    for (Squadron* squadron : squadrons)
        copy.push_back_no_find(squadron);
    splitFromParentStrikeGroups(copy);
}

void StrikeGroup::splitFromParentStrikeGroups(SquadronList& squadrons)
{
    // Takes the listed squadrons out of groups that are only partly listed and leaves whole ones
    // together. The list grows by the batch mates that come along, so the caller's order then
    // reaches them too.
    std::vector<StrikeGroup*> groups;
    convertSquadronListIntoStrikeGroups(squadrons, groups);
    std::vector<StrikeGroup*> outGroups;
    std::vector<Squadron*> outSquadrons;
    for (size_t g = 0; g < groups.size(); ++g) {
        StrikeGroup* group = groups[g];
        if (group->m_listCount == static_cast<int32_t>(group->m_allSquadrons.size()))
            continue;
        // Two tokens, since one marks squadrons and the other marks batches already gone through.
        const uint32_t listed = Token();
        const uint32_t batches = Token();
        for (Squadron* squadron : squadrons) {
            if (squadron->m_strikeGroup == group && squadron->m_strikeGroupLayout == static_cast<int32_t>(g))
                squadron->m_strikeGroupToken = listed;
        }
        // Batches stay whole: the unlisted mates of a listed squadron come along.
        for (size_t i = 0; i < squadrons.size(); ++i) {
            Squadron* squadron = squadrons[i];
            ShipBatch* batch = squadron->m_batch;
            if (squadron->m_strikeGroup != group || squadron->m_strikeGroupToken != listed || batch == nullptr ||
                batch->m_scratchToken == batches)
                continue;
            batch->m_scratchToken = batches;
            ForEachMate(batch, [&](Squadron& mate) {
                if (mate.m_strikeGroup != group || mate.m_strikeGroupToken == listed)
                    return;
                mate.m_strikeGroupToken = listed;
                // This mark is what splitAsMarked goes by; the token only stops a mate from being
                // added twice.
                mate.m_strikeGroupLayout = static_cast<int32_t>(g);
                mate.m_strikeGroupListPos = group->m_listCount++;
                squadrons.push_back_no_find(&mate);
            });
        }
        // Tested again because the mates may have completed the group. In a group of 6 made of two
        // batches of 3, listing one squadron of each brings in the other four, and the group stays
        // whole.
        if (group->m_listCount == static_cast<int32_t>(group->m_allSquadrons.size()))
            continue;
        group->splitAsMarked(outGroups, outSquadrons, false);
    }
}

// ---- Leaving -------------------------------------------------------------------------------

Ship* StrikeGroup::leave(SquadronList& squadrons, int32_t kind, int32_t player)
{
    // Takes squadrons out of their groups, hands them to `player` when there is one, and sends
    // those that leave a group to its edge. The answer is the first ship met, loose squadrons
    // before leavers, or null.
    std::vector<StrikeGroup*> groups;
    convertSquadronListIntoStrikeGroups(squadrons, groups);
    Player* receiver = PlayerAt(player);
    Ship* answer = nullptr;
    int32_t movePlayer = player;
    // Collected before any group is split, since squadrons that leave a group would otherwise look
    // loose as well.
    std::vector<Squadron*> loose;
    for (Squadron* squadron : squadrons) {
        if (squadron->m_strikeGroup == nullptr)
            loose.push_back(squadron);
    }
    for (Squadron* squadron : loose) {
        squadron->resetCommand();
        if (answer == nullptr && squadron->m_ship != nullptr) {
            answer = squadron->m_ship;
            movePlayer = OwnerIndex(answer, movePlayer);
        }
        if (receiver != nullptr)
            HandOver(squadron, receiver);
    }
    std::vector<StrikeGroup*> outGroups;
    std::vector<Squadron*> outSquadrons;
    for (StrikeGroup* group : groups) {
        // Such a group is not split: it changes hands with all its members, listed or not, or
        // stays untouched without a receiver.
        if (group->m_formation == nullptr || group->m_formation->m_batchRestrict) {
            if (receiver != nullptr) {
                const std::vector<Squadron*> members(group->m_allSquadrons.begin(), group->m_allSquadrons.end());
                for (Squadron* squadron : members)
                    HandOver(squadron, receiver);
            }
            continue;
        }
        const Squadron* centre = group->getCentreSquadron();
        const Ship* centreShip = centre != nullptr ? centre->m_ship : nullptr;
        // The owner is read before any squadron is handed over, so the move is requested for the
        // player who owned the group.
        movePlayer = OwnerIndex(centreShip, movePlayer);
        vector3 low;
        vector3 high;
        vector3 middle;
        vector3 facing(0.0f, 0.0f, 1.0f);
        float radius = 0.0f;
        // The extents are measured while the group is still whole, and only with a combat type of
        // 0 and a living centre ship. Otherwise the leavers get no move.
        const bool known = group->m_combatType == 0 && centreShip != nullptr && group->getIdealExtents(low, high);
        if (known) {
            const matrix3 orientation = centreShip->getCoordSys();
            // The extents are relative to the centre ship and are turned into world space here.
            // With low (-200, 0, -100) and high (200, 0, 300) the middle lies 100 along the ship's
            // third axis and the radius is about 283.
            middle = centreShip->getPosition() + ((low + high) * 0.5f) * orientation;
            radius = (high - low).length() * 0.5f;
            facing = orientation.GetRow(2);
        }
        // Kind 1 lets former groups leave together; any other kind breaks them up further.
        const bool split = group->splitAsMarked(outGroups, outSquadrons, kind != 1);
        std::vector<Squadron*> leavers(outSquadrons);
        for (StrikeGroup* made : outGroups) {
            if (made == group)
                continue;
            for (Squadron* squadron : made->m_allSquadrons)
                leavers.push_back(squadron);
        }
        vector3 destination = middle;
        if (split && known && !group->m_allSquadrons.empty()) {
            vector3 sum;
            int32_t count = 0;
            // Averages where the leavers are. A group formed again counts once, by its centre
            // ship, however many members it has.
            for (Squadron* squadron : outSquadrons) {
                if (squadron->m_ship != nullptr) {
                    sum = sum + squadron->m_ship->getPosition();
                    ++count;
                }
            }
            for (StrikeGroup* made : outGroups) {
                const Squadron* head = made != group ? made->getCentreSquadron() : nullptr;
                if (head != nullptr && head->m_ship != nullptr) {
                    sum = sum + head->m_ship->getPosition();
                    ++count;
                }
            }
            // The group's facing serves when there is nothing to average or the average falls
            // exactly on the middle, where no direction could be computed.
            vector3 direction = facing;
            if (count > 0) {
                const vector3 away = sum * (1.0f / static_cast<float>(count)) - middle;
                const float length = away.length();
                if (length > 0.0f)
                    direction = away * (1.0f / length);
            }
            // Puts the leavers on the group's edge, on the side they are already on. With the
            // middle at the origin, an average of (300, 0, 400) and a radius of 250, the
            // destination is (150, 0, 200).
            destination = middle + direction * radius;
        }
        for (Squadron* squadron : leavers) {
            if (answer == nullptr && squadron->m_ship != nullptr)
                answer = squadron->m_ship;
        }
        SquadronList moving(SquadronList::SL_Transient);
        for (Squadron* squadron : leavers) {
            // The command is looked at before the squadron changes hands. A squadron whose command
            // is not interrupted gets no move but is still handed over.
            const Command* command = squadron->getActiveCommand();
            if (command == nullptr || command->strikeGroupLeaveInterrupts())
                moving.push_back_no_find(squadron);
            if (receiver != nullptr)
                HandOver(squadron, receiver);
        }
        // When nobody stays behind there is no formation to move clear of, so no move is
        // requested.
        if (split && known && !group->m_allSquadrons.empty() && !moving.empty()) {
            DestinationFormation::DestinationInfo request;
            // The field is unsigned, so a player of -1 is raised to 0.
            request.player = static_cast<uint8_t>(std::max(0, movePlayer));
            request.kind = DestinationFormation::DestinationInfo::Kind_Move;
            // The request points at locals of this loop pass and must be resolved before the pass
            // ends.
            request.squadrons = &moving;
            request.destination = &destination;
            request.explicitHeading = true;
            request.heading = facing;
            DestinationFormation::ResolvePositions(&request);
        }
    }
    return answer;
}

void StrikeGroup::transferSquadronListToPlayer(SquadronList& squadrons, int32_t player)
{
    Player* receiver = PlayerAt(player);
    std::vector<StrikeGroup*> groups;
    convertSquadronListIntoStrikeGroups(squadrons, groups);
    // Sorted out before any transfer, while the counts still describe the list: squadrons of
    // wholly listed groups stay together, and the rest must leave their groups first.
    SquadronList rest(SquadronList::SL_Transient);
    for (Squadron* squadron : squadrons) {
        const StrikeGroup* group = squadron->m_strikeGroup;
        if (group == nullptr || group->m_listCount != static_cast<int32_t>(group->m_allSquadrons.size()))
            rest.push_back_no_find(squadron);
    }
    for (StrikeGroup* group : groups) {
        if (group->m_listCount != static_cast<int32_t>(group->m_allSquadrons.size()))
            continue;
        // A copy, so that a transfer that changes the group's list does not disturb the loop.
        const std::vector<Squadron*> members(group->m_allSquadrons.begin(), group->m_allSquadrons.end());
        for (Squadron* squadron : members)
            HandOver(squadron, receiver);
    }
    // `leave` marks this shorter list afresh and hands its squadrons over itself. Without a valid
    // player they still leave their groups but keep their owner.
    if (!rest.empty())
        leave(rest, 1, player);
}

// 0 when the group does not amount to one batch, else 1, or 2 when the member slots also match its
// places. It goes by the batch of the first squadron and by counts.
int32_t StrikeGroup::isBatch() const
{
    const Squadron* first = m_allSquadrons.empty() ? nullptr : m_allSquadrons[0];
    const ShipBatch* batch = first != nullptr ? first->m_batch : nullptr;
    if (batch == nullptr)
        return 0;
    // Held places count as occupied: 4 squadrons and 2 held places match a batch of expected size
    // 6. The answer is then 2 if `m_memberLast` is 6 as well.
    const auto places = static_cast<int32_t>(m_allSquadrons.size()) + m_batchHolds;
    if (places != static_cast<int32_t>(batch->m_expectedSize))
        return 0;
    return places == m_memberLast ? 2 : 1;
}
