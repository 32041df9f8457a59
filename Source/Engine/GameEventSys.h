// The synchronous game event bus: publishers (the simulation, commands, managers) tell every
// registered listener, in registration order, before PublishEvent returns.
//
// Events are stack objects of their publisher; a listener that needs data later copies it.
// Listeners are not owned. A listener may register or unregister listeners (itself included)
// from inside OnEvent: the walk covers the listeners registered when publishing began that are
// still registered when their turn comes. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/GameEventKinds.h"

class Player;

class GameEventSys {
public:
    class Event {
    public:
        Event(Player* player, int32_t kind) : m_player(player), m_kind(kind) {}
        virtual ~Event() = default;
        // A localised text for the events screen; false (nothing written) for most kinds.
        virtual bool GetString(wchar_t* out, unsigned long size) const;

        Player* m_player;
        int32_t m_kind;
    };

    class Listener {
    public:
        virtual void OnEvent(const Event& event) = 0;
        virtual ~Listener() = default;
    };

    // The "GameEventSys" entry of the game start-up list.
    static bool Initialize();
    static bool Shutdown();
    static GameEventSys* Instance() { return s_instance; }

    // Appends the listener (GameEventSys_register.cpp): unless it is registered already.
    void RegisterClient(Listener* listener);
    // Removes it, keeping the order of the others; an absent listener is ignored.
    void UnregisterClient(Listener* listener);
    bool IsClientRegistered(const Listener* listener) const;
    void PublishEvent(const Event& event);
    uint32_t clientCount() const { return static_cast<uint32_t>(m_listeners.size()); }

private:
    static GameEventSys* s_instance;
    std::vector<Listener*> m_listeners;
    // Publications in progress (events published from inside OnEvent nest).
    uint32_t m_publishing = 0;
    // Set when a listener leaves during a publication; the list is compacted afterwards.
    bool m_removedDuringPublish = false;
};

