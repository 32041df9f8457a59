// The numbers of the game events the simulation publishes: a seam, since each edition numbers
// them its own way.
#pragma once

#include <cstdint>

// The event kinds, with the number each class carries.
struct GameEventKind {
    // The enum is unnamed and unscoped, so its values convert implicitly to the int32_t that Event
    // stores and still need the GameEventKind:: prefix.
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
        // The numbering jumps from 11 to 13; 12 names no kind here.
        ShipCaptured = 13,
        ShipCaptureFailed = 14,
        // First and last are the inclusive bounds of a range, 15 to 23, whose inner values have no
        // names: 19 belongs to it, 24 is already ShipRepairs. GameEvent_SalCapEvent takes its kind
        // as a constructor argument, not as a template constant.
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
        // 42 is likewise left out.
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
