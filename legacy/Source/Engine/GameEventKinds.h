// The numbers of the game events the legacy simulation publishes, as its listeners and scripts
// know them.
#pragma once

#include <cstdint>

struct GameEventKind {
    enum : int32_t {
        BuildUnitStart = 1, BuildUnitComplete = 2, BuildSubSystemComplete = 3, BuildUnitCancel = 4,
        BuildUnitUnitCaps = 5, BuildAvailable = 6, Research = 7, PlayerKilled = 8, ShipRemoved = 9,
        AddSquadronToPlayer = 10, RemoveSquadronFromPlayer = 11, AddShipToSquadron = 12, ShipCaptured = 13,
        ShipCaptureFailed = 14, ShipRepairs = 15, ResourceCollection = 16, PlayerAlliance = 17,
        ShipDocked = 18, ShipLaunched = 19, CloakingStatusChange = 20, CommandGiven = 21,
        CommandCouldNotBeIssued = 22, TacticsSet = 23, StrikeGroupFormed = 26, Combat = 27,
        DefenseFieldStatusChange = 28, CommandCancelled = 29, HyperspaceStatus = 30, SpecialSpeech = 31,
        SubSystemEvent = 32, CloudEvent = 34, CommandCompelete = 35, SquadronSpotted = 36,
        NDHotkeyGroupSelected = 37, NDShipsSelected = 38, NDSubSystemSelected = 39, NDBattleStatus = 40,
        NDObjectives = 41, NDRenderModel = 42, NDBuildingUnit = 43, NDPlayerNameChanged = 44,

        // Kinds the shared event classes name that the legacy game has no number for: kept past its
        // own numbers (where they have always been), so that no listener or script takes one for a
        // legacy event. 24 and 25 stay free: nothing in this edition publishes them.
        BuildUnitPaused = 103,
        SalCapEventFirst = 107, SalCapEventLast = 115,
        EngagementRangeSet = 121, EngagementRangeForceSet = 122,
        BuildUnitNoRUS = 133, MagneticFieldStatusChange = 134,
    };
};
