// One step of the effects' update, both editions': every effect shown in view, or asked to, is
// advanced; the others wait until a second has gathered and go a few at a time (live / 8 + 1 per
// step); effects spawned while updating are updated in the same step by their time offset; a
// finished effect is destroyed once its children have gone.
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXManagerData.h"

namespace {

constexpr float kLazyWait = 1.0f;

using Cache = FXManager::FXCache;

}  // namespace

void FXManager::UpdateStep(float dt)
{
    // Collect.
    const unsigned backgroundLimit = m->live / 8 + 1;
    unsigned backgroundTaken = 0;
    for (Cache& entry : m->table) {
        if ((entry.flags & Cache::kFinished) != 0) {
            m->deadList.push_back(entry.handle);
            continue;
        }
        const float t = entry.accumulated + dt;
        entry.accumulated = t;
        const bool shown = (entry.flags & (Cache::kVisible | Cache::kInView)) == (Cache::kVisible | Cache::kInView);
        if ((entry.flags & Cache::kForceUpdate) == 0 && !shown) {
            if (t < kLazyWait || backgroundTaken >= backgroundLimit)
                continue;
            ++backgroundTaken;
        }
        m->updateList.push_back({entry.handle, entry.dynamics.get(), t});
        entry.flags &= ~Cache::kForceUpdate;
        entry.accumulated = 0.0f;
    }
    m->stepUpdated = static_cast<unsigned>(m->updateList.size());
    m->stepDestroyed = static_cast<unsigned>(m->deadList.size());
    RunUpdateList();
    // Finished objects go once their children have.
    for (const Handle& handle : m->deadList) {
        if (m->memory.HandleInUse(handle) && FXMemory::HeaderOf(handle)->children.empty())
            ObjectDestroy(handle);
    }
    m->deadList.clear();
}

void FXManager::RunUpdateList()
{
    while (!m->updateList.empty()) {
        const size_t before = m->table.size();
        for (const Data::UpdateRecord& record : m->updateList) {
            Object* object = Live(record.handle);
            if (object == nullptr)
                continue;
            if (record.dynamics != nullptr && record.dynamics->MoveObject(object, record.time))
                object->SetStop();
            const bool finished = object->Update(record.time);
            Cache* entry = Entry(record.handle);
            if (entry == nullptr)
                continue;
            if (!finished) {
                entry->cullingCentre = object->GetCullingCenter();
                entry->cullingRadius = object->GetCullingRadius();
            } else {
                entry->flags |= Cache::kFinished;
                m->deadList.push_back(record.handle);
            }
        }
        m->updateList.clear();
        // Children made by this run get their first update in the same frame, by their time
        // offset; their forced update and age stay for the next frame's collection.
        for (size_t i = before; i < m->table.size(); ++i) {
            Cache& entry = m->table[i];
            m->updateList.push_back({entry.handle, entry.dynamics.get(), entry.accumulated});
        }
    }
}
