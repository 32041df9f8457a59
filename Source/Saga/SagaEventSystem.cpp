/*
 * Keeps the script's events in m_events and lists the ones in play, by plain pointer, in
 * m_playList. StartEvent lists an event and rewinds it, Update steps the listed ones and drops
 * those found finished, and StopEvent takes one off at once. The script functions lead to these
 * same methods, so the list can change while Update is running a statement.
 */
#include "Source/Saga/SagaEventSystem.h"

#include <cstring>

#include "Source/Saga/SagaHooks.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {
constexpr uint32_t kEventKeyBuffer = 1024;
}  // namespace

SagaEventSystem::~SagaEventSystem() { Shutdown(); }

void SagaEventSystem::Load(LuaConfig* state)
{
    if (state == nullptr || state->GetType("Events") != LuaConfig::LT_Table)
        return;
    state->PushTable("Events");
    char key[kEventKeyBuffer] = "";
    LuaConfig::LuaType type = LuaConfig::LT_Nil;
    while (state->NextEntry(key, kEventKeyBuffer, &type)) {
        if (type != LuaConfig::LT_Table)
            continue;
        state->PushTable(key);
        auto event = std::make_unique<SagaEvent>();
        event->Load(state, key);
        state->PopTable();
        // The event itself lives on the heap, so pointers in the play list stay valid while this
        // vector grows.
        m_events.push_back(std::move(event));
    }
    state->PopTable();
}

void SagaEventSystem::Shutdown()
{
    // The bindings were made with this object and the state, so they go first. With m_state null,
    // Update does nothing; the events and the play list stay.
    m_bindings.clear();
    m_state = nullptr;
}

SagaEvent* SagaEventSystem::FindEvent(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& event : m_events)
        if (event->getName() == name)
            return event.get();
    return nullptr;
}

int SagaEventSystem::Listed(const SagaEvent* event) const
{
    for (size_t i = 0; i < m_playList.size(); ++i)
        if (m_playList[i] == event)
            return static_cast<int>(i);
    return -1;
}

void SagaEventSystem::Unlist(size_t index)
{
    // Order is not kept: taking index 0 from A, B, C leaves C, B. The index must be in range.
    m_playList[index] = m_playList.back();
    m_playList.pop_back();
}

void SagaEventSystem::StartEvent(const char* name)
{
    SagaEvent* event = FindEvent(name);
    // An event that is still playing is not rewound by a second start.
    if (event == nullptr || !event->IsDone())
        return;
    // Started again between its last block and the update that would unlist it: the old entry
    // goes, so the event is never listed twice.
    const int old = Listed(event);
    if (old >= 0)
        Unlist(static_cast<size_t>(old));
    m_playList.push_back(event);
    event->Play();
}

void SagaEventSystem::StopEvent(const char* name)
{
    SagaEvent* event = FindEvent(name);
    const int at = event != nullptr ? Listed(event) : -1;
    if (at < 0)
        return;
    // Moves the event to its end; otherwise StartEvent would take it for still playing and refuse
    // it.
    event->Stop();
    Unlist(static_cast<size_t>(at));
}

bool SagaEventSystem::IsEventDone(const char* name) const
{
    SagaEvent* event = FindEvent(name);
    if (event == nullptr || Listed(event) < 0)
        return true;
    if (!event->IsDone())
        return false;
    // Asking can act: fadeBack may start the fade and answer false, so a script that polls waits
    // for the screen too.
    const SagaHooks::Table& hooks = SagaHooks::get();
    return hooks.fadeBack != nullptr ? hooks.fadeBack() : true;
}

bool SagaEventSystem::IsEventRunning(const char* name) const
{
    SagaEvent* event = FindEvent(name);
    return event != nullptr && Listed(event) >= 0;
}

void SagaEventSystem::Update()
{
    if (m_state == nullptr)
        return;
    size_t i = 0;
    // The size is read afresh on each pass, so an event started by a statement gets its first step
    // in this same update.
    while (i < m_playList.size()) {
        SagaEvent* event = m_playList[i];
        if (event == nullptr) {
            dbTracefAux("Error: NULL event in m_playList");
            Unlist(i);
            continue;
        }
        // A finished event runs no script: it is still at `i` when it leaves.
        if (!event->Update(*m_state)) {
            Unlist(i);
            continue;
        }
        ++i;
    }
}
