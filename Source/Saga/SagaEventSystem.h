// The scripted events of the mission script: read from its global table "Events" once the script
// has loaded, started and stopped by the script functions "Event_Start", "Event_Stop",
// "Event_IsDone" and "Event_IsRunning", advanced once per mission-script step, and saved with the
// game (chunk "SagaEventSystem": the play list).
//
// An event is idle (not on the play list), playing (on it, before its end) or finished (on it, at
// its end) until the next update takes it off. The events live from the script's load to the
// host's end; the play list does not own them. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Saga/SagaEvent.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class LuaConfig;
class SaveStream;

class SagaEventSystem : public Saveable {
public:
    SagaEventSystem() = default;
    ~SagaEventSystem() override;
    SagaEventSystem(const SagaEventSystem&) = delete;
    SagaEventSystem& operator=(const SagaEventSystem&) = delete;

    // Remembers the state, reads the events and binds the four script functions.
    void Initialize(LuaConfig* state);
    // Reads "Events" (nothing when it is not a table).
    void Load(LuaConfig* state);
    // Releases the script functions.
    void Shutdown();

    // Starts the event unless it is playing; a finished event still listed leaves the play list
    // first, so it is listed once.
    void StartEvent(const char* name);
    void StopEvent(const char* name);
    // 1 when not on the play list; 0 while playing; when finished and still listed, whether the
    // screen has no fade to take back (the interface's fadeBack).
    bool IsEventDone(const char* name) const;
    bool IsEventRunning(const char* name) const;
    // One step of every listed event; a finished one leaves the list, the last entry taking its
    // place (and being updated next).
    void Update();

    bool isInitialized() const { return m_state != nullptr; }
    const std::vector<std::unique_ptr<SagaEvent>>& events() const { return m_events; }
    const std::vector<SagaEvent*>& playList() const { return m_playList; }
    SagaEvent* FindEvent(const char* name) const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "SagaEventSystem"; }
    bool isDeterministic() const override { return true; }

    // The play list, for the save's reader.
    std::vector<SagaEvent*>& playListForRestore() { return m_playList; }

    // A saved entry's event name: written, read (false when cut short), and the least bytes it
    // takes.
    static void SaveName(SaveStream& stream, const std::string& name);
    static bool RestoreName(SaveGameData* data, std::string& name);
    static const uint32_t kLeastSavedNameBytes;

private:
    // The play-list position of the event, or -1.
    int Listed(const SagaEvent* event) const;
    void Unlist(size_t index);

    // Script functions.
    void Event_Start(const char* name) { StartEvent(name); }
    void Event_Stop(const char* name) { StopEvent(name); }
    bool Event_IsDone(const char* name) { return IsEventDone(name); }
    bool Event_IsRunning(const char* name) { return IsEventRunning(name); }

    std::vector<std::unique_ptr<SagaEvent>> m_events;
    std::vector<SagaEvent*> m_playList;
    std::vector<LuaBinding::Obj> m_bindings;
    LuaConfig* m_state = nullptr;
};
