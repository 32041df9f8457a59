// The numbers of the game events the legacy simulation publishes, as its listeners and scripts
// know them.
#pragma once

#include <cstdint>

struct GameEventKind {
    enum : int32_t {
        BuildUnitComplete = 2, BuildSubSystemComplete = 3, BuildUnitUnitCaps = 5, PlayerKilled = 8,
        ShipRemoved = 9, AddSquadronToPlayer = 10, RemoveSquadronFromPlayer = 11, AddShipToSquadron = 12, ShipCaptured = 13,
        ResourceCollection = 16, ShipDocked = 18, CloakingStatusChange = 20, CommandGiven = 21,
        TacticsSet = 23, Combat = 27, DefenseFieldStatusChange = 28, HyperspaceStatus = 30,
        SpecialSpeech = 31, SubSystemEvent = 32, SquadronSpotted = 36, NDHotkeyGroupSelected = 37,
        NDBattleStatus = 40, NDObjectives = 41,
        NDRenderModel = 42, NDBuildingUnit = 43,

        // Kinds the shared event classes name that the legacy simulation does not publish under a
        // number of its own: numbered past its own, so that no listener takes one for a legacy event.
        BuildUnitStart = 101, BuildUnitCancel, BuildUnitPaused, BuildAvailable, Research,
        ShipCaptureFailed,
        SalCapEventFirst, SalCapEventLast = SalCapEventFirst + 8, ShipRepairs,
        // One number past the repairs stays unused, so that the kinds after it keep their numbers.
        PlayerAlliance = ShipRepairs + 2, ShipLaunched, CommandCouldNotBeIssued, EngagementRangeSet,
        EngagementRangeForceSet, StrikeGroupFormed, CommandCancelled, CloudEvent,
        // The hot-key group's selection has its own number above; its old place here stays unused.
        CommandCompelete, UnusedHotkeyGroupSelected, NDShipsSelected, NDSubSystemSelected,
        // The sensors view's battles have their own number above; their old place here stays
        // unused, so that the kinds after it keep their numbers.
        // The render models' events have their own number above; their old place here stays unused.
        UnusedAfterSubSystemSelected, UnusedRenderModel, NDPlayerNameChanged, BuildUnitNoRUS,
        MagneticFieldStatusChange,
    };
};
