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

    // Appends the listener unless it is registered already.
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

// The event kinds, with the number each class carries.
struct GameEventKind {
    enum : int32_t {
        BuildUnitStart = 1,
        BuildUnitComplete = 2,
        BuildSubSystemComplete = 3,
        BuildUnitCancel = 4,
        BuildUnitPaused = 5,
        BuildAvailable = 6,
        Research = 7,
        PlayerKilled = 8,
        ShipRemoved = 9,
        AddSquadronToPlayer = 10,
        RemoveSquadronFromPlayer = 11,
        ShipCaptured = 13,
        ShipCaptureFailed = 14,
        SalCapEventFirst = 15,
        SalCapEventLast = 23,
        ShipRepairs = 24,
        ResourceCollection = 25,
        PlayerAlliance = 26,
        ShipDocked = 27,
        ShipLaunched = 28,
        CloakingStatusChange = 29,
        CommandGiven = 30,
        CommandCouldNotBeIssued = 31,
        TacticsSet = 32,
        EngagementRangeSet = 33,
        EngagementRangeForceSet = 34,
        StrikeGroupFormed = 35,
        Combat = 36,
        DefenseFieldStatusChange = 37,
        CommandCancelled = 38,
        HyperspaceStatus = 39,
        SpecialSpeech = 40,
        SubSystemEvent = 41,
        CloudEvent = 43,
        CommandCompelete = 44,
        SquadronSpotted = 45,
        NDHotkeyGroupSelected = 46,
        NDShipsSelected = 47,
        NDSubSystemSelected = 48,
        NDBattleStatus = 49,
        NDObjectives = 50,
        NDRenderModel = 51,
        NDBuildingUnit = 52,
        NDPlayerNameChanged = 53,
        BuildUnitNoRUS = 54,
        MagneticFieldStatusChange = 55,
    };
};
