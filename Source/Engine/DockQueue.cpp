/*
 * Keeps the waiting places of a path's queue in step with its squadrons. Adding, removing and
 * restoring all end in recalcQueuePositions, which rebuilds the whole position map from the queue
 * order and the family registry; a swap only hands one offset over. The registry is static and
 * shared by all queues, and dockQueueStartup fills it by running a script that calls back into
 * addDockQueueFamily. It has to be filled before places are worked out, because changing it moves
 * no squadron already placed.
 */
#include "Source/Engine/DockQueue.h"

#include <set>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Squadron.h"
#include "Source/FileIO/FilePath.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// The order of the records matters: a family's row starts after the depths of the present families
// registered before it.
std::vector<DockQueue::QueueFamilies> DockQueue::m_queueFamilies;

namespace {

const char* const kDockQueueScript = "data:scripts/formations/dockqueue.lua";

constexpr SaveData kDockQueueRows[1] = {SaveRow::End()};

vector3 TweakDirection(const float* tweak, const vector3& fallback)
{
    return tweak != nullptr ? vector3(tweak[0], tweak[1], tweak[2]) : fallback;
}

vector3 SpacingDirection()
{
    const ITweak* tweak = ITweak::i();
    // The fallback has length 1 (0.5 + 0.5 under the root), so a family's spacing is the real
    // distance between neighbours.
    return TweakDirection(tweak != nullptr ? tweak->Docking.QueueSpacingDirection : nullptr,
                          vector3(0.0f, 0.70710677f, -0.70710677f));
}

vector3 HeightDirection()
{
    const ITweak* tweak = ITweak::i();
    return TweakDirection(tweak != nullptr ? tweak->Docking.QueueHeightDirection : nullptr, vector3(-1.0f, 0.0f, 0.0f));
}

int AddDockQueueFamilyFromScript(lua_State* state)
{
    // A missing or wrongly typed argument does not stop the script: the name becomes empty and the
    // numbers 0.
    const char* name = lua_isstring(state, 1) ? lua_tostring(state, 1) : "";
    const float depth = lua_isnumber(state, 2) ? static_cast<float>(lua_tonumber(state, 2)) : 0.0f;
    const float spacing = lua_isnumber(state, 3) ? static_cast<float>(lua_tonumber(state, 3)) : 0.0f;
    addDockQueueFamily(name, depth, spacing);
    return 0;
}

}  // namespace

void DockQueue::addToQueue(Squadron* squadron)
{
    SquadronQueue::addToQueue(squadron);
    if (squadron != nullptr)
        m_positions[squadron->m_id] = vector3::zero;
    // All places are made again because a newly present family can push the rows behind it further
    // out.
    recalcQueuePositions();
}

void DockQueue::removeFromQueue(Squadron* squadron)
{
    SquadronQueue::removeFromQueue(squadron);
    recalcQueuePositions();
}

void DockQueue::getQueuePosition(Squadron* squadron, vector3& out)
{
    if (squadron == nullptr) {
        out = vector3::zero;
        return;
    }
    auto found = m_positions.find(squadron->m_id);
    // The zero entry made for an unknown squadron lasts until the next recalculation clears the
    // map.
    if (found == m_positions.end())
        found = m_positions.emplace(squadron->m_id, vector3::zero).first;
    out = found->second;
}

void DockQueue::swapQueueSquadron(Squadron* from, Squadron* to)
{
    if (from == nullptr || to == nullptr)
        return;
    replaceSquadInQueue(from, to);
    auto found = m_positions.find(from->m_id);
    // The offset is copied out before the erase ends the iterator's validity. Erasing before
    // writing also keeps the entry when both arguments are the same squadron.
    const vector3 offset = found != m_positions.end() ? found->second : vector3::zero;
    if (found != m_positions.end())
        m_positions.erase(found);
    m_positions[to->m_id] = offset;
}

void DockQueue::recalcQueuePositions()
{
    m_positions.clear();
    // Squadrons without a lead ship leave the queue itself, not just the placing, so they do not
    // come back by gaining one later.
    m_queue.remove_if([](const Squadron* squadron) { return squadron == nullptr || squadron->getLeadShip() == nullptr; });

    std::set<int32_t> present;
    for (const Squadron* squadron : m_queue)
        present.insert(squadron->getDockFamilyID());

    struct Row {
        float base = 0.0f;
        float spacing = 0.0f;
        uint32_t placed = 0;
    };
    std::map<int32_t, Row> rows;
    for (int32_t family : present) {
        Row row;
        bool registered = false;
        // With A (depth 100), B (200) and C (50) registered in that order, and only A and C
        // waiting, A starts at 0 and C at 100; B adds nothing. The first record of a family
        // decides its spacing.
        for (const QueueFamilies& record : m_queueFamilies) {
            if (record.family == family) {
                registered = true;
                row.spacing = record.spacing;
                break;
            }
            if (present.count(record.family) != 0)
                row.base += record.rowDepth;
        }
        if (!registered) {
            // Unregistered families stand on top of every present registered row, all at one place.
            row.base = 0.0f;
            row.spacing = 0.0f;
            for (const QueueFamilies& record : m_queueFamilies)
                if (present.count(record.family) != 0)
                    row.base += record.rowDepth;
        }
        rows[family] = row;
    }

    const vector3 height = HeightDirection();
    const vector3 spacing = SpacingDirection();
    for (const Squadron* squadron : m_queue) {
        Row& row = rows[squadron->getDockFamilyID()];
        // Queue order sets the place in the row: with a spacing of 80 the first three squadrons of
        // a family stand at 0, 80 and 160.
        const float along = static_cast<float>(row.placed) * row.spacing;
        m_positions[squadron->m_id] = height * row.base + spacing * along;
        ++row.placed;
    }
}

bool DockQueue::save(SaveGameData* data, SaveType type)
{
    // The own chunk goes before the base queue's, and restore reads them in the same order. If the
    // first fails, the second is not tried.
    return SaveTable::save<kDockQueueRows>(data, "DockQueue", this, type) && SquadronQueue::save(data, type);
}

bool DockQueue::restore(SaveGameData* data)
{
    return data->readChunks("DockQueue", this, kDockQueueRows) && SquadronQueue::restore(data);
}

// The queue's own post-restore has nothing to do; the waiting places are not saved, so they are
// made again from the restored squadrons.
void DockQueue::postRestore(PostRestoreArg) { recalcQueuePositions(); }

void addDockQueueFamily(const char* familyName, float rowDepth, float spacing)
{
    DockQueue::addQueueFamily(familyName != nullptr ? familyName : "", rowDepth, spacing);
}

bool dockQueueStartup()
{
    // Cleared first, so that a second start-up does not append every family again.
    DockQueue::clearQueueFamilies();
    if (!FilePath::FileExists(kDockQueueScript)) {
        dbFatalfAux("dockQueueStartup:  Cannot find dock queue script %s!", kDockQueueScript);
        return false;
    }
    LuaConfig config("DockQueue");
    // The function is registered before the file is loaded, so the script finds it when it calls
    // it.
    lua_register(config.GetState(), "addDockQueueFamily", AddDockQueueFamilyFromScript);
    if (!config.LoadFile(kDockQueueScript)) {
        dbFatalfAux("dockQueueStartup: Cannot load dock queue script %s", kDockQueueScript);
        return false;
    }
    return true;
}

bool dockQueueShutdown()
{
    DockQueue::clearQueueFamilies();
    return true;
}
