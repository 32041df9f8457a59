// The game events, one class per kind: the player concerned, the kind number and, for the kinds
// that have one, the status number the publisher sets. The things each event concerns (squadrons,
// ships, build jobs, research records, objectives) are added by the subsystems that publish it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/GameEventSys.h"

class Ent;
class Ship;

// An event without a status of its own.
template <int32_t Kind>
class GameEventOfKind : public GameEventSys::Event {
public:
    explicit GameEventOfKind(Player* player) : Event(player, Kind) {}
};

// An event with the status number the publisher sets.
template <int32_t Kind>
class GameEventWithStatus : public GameEventSys::Event {
public:
    GameEventWithStatus(Player* player, int32_t status) : Event(player, Kind), m_status(status) {}
    int32_t m_status;
};

// Writes the localised text of a string id; true.
bool GameEventLocalisedText(wchar_t* out, unsigned long size, int32_t stringId);

// An event with a text of its own.
template <int32_t Kind, int32_t StringId>
class GameEventWithText : public GameEventSys::Event {
public:
    explicit GameEventWithText(Player* player) : Event(player, Kind) {}
    bool GetString(wchar_t* out, unsigned long size) const override { return GameEventLocalisedText(out, size, StringId); }
};

// An event whose status number selects a text: the string id for status TextStatus, none else.
template <int32_t Kind, int32_t TextStatus, int32_t StringId>
class GameEventWithStatusText : public GameEventWithStatus<Kind> {
public:
    GameEventWithStatusText(Player* player, int32_t status) : GameEventWithStatus<Kind>(player, status) {}
    bool GetString(wchar_t* out, unsigned long size) const override
    {
        return this->m_status == TextStatus && GameEventLocalisedText(out, size, StringId);
    }
};

class BuildData;
class ResearchData;
class Squadron;
class SubSystem;

// A build job's news: the item it builds and the builder ship.
template <int32_t Kind>
class GameEventBuildJob : public GameEventSys::Event {
public:
    explicit GameEventBuildJob(Player* player, BuildData* item = nullptr, Ship* builder = nullptr)
        : Event(player, Kind), m_item(item), m_builder(builder)
    {
    }
    BuildData* m_item;
    Ship* m_builder;
};

using GameEvent_BuildUnitStart = GameEventBuildJob<GameEventKind::BuildUnitStart>;
using GameEvent_BuildUnitCancel = GameEventBuildJob<GameEventKind::BuildUnitCancel>;
// A build job was paused: the builder and the object whose building stopped.
class GameEvent_BuildUnitPaused : public GameEventOfKind<GameEventKind::BuildUnitPaused> {
public:
    GameEvent_BuildUnitPaused(Player* player, const Ent* builder, const Ent* built)
        : GameEventOfKind(player), m_builder(builder), m_built(built)
    {
    }
    const Ent* m_builder;
    const Ent* m_built;
};
// New items a builder offers: the value 1, their thing ids in the order they were offered and the
// builder.
class GameEvent_BuildAvailable : public GameEventOfKind<GameEventKind::BuildAvailable> {
public:
    GameEvent_BuildAvailable(Player* player, int32_t value = 1, std::vector<uint32_t> thingIds = {},
                             Ship* builder = nullptr)
        : GameEventOfKind(player), m_value(value), m_thingIds(std::move(thingIds)), m_builder(builder)
    {
    }
    int32_t m_value;
    std::vector<uint32_t> m_thingIds;
    Ship* m_builder;
};
// A capture's news: the capturing ship and the ship it took (or failed to take).
template <int32_t Kind>
class GameEventCapture : public GameEventSys::Event {
public:
    explicit GameEventCapture(Player* player, const Ship* capturer = nullptr, const Ent* target = nullptr)
        : Event(player, Kind), m_capturer(capturer), m_target(target)
    {
    }
    const Ship* m_capturer;
    const Ent* m_target;
};
using GameEvent_ShipCaptured = GameEventCapture<GameEventKind::ShipCaptured>;
using GameEvent_ShipCaptureFailed = GameEventCapture<GameEventKind::ShipCaptureFailed>;
// A ship entered a carrier's hold.
class GameEvent_ShipDocked : public GameEventOfKind<GameEventKind::ShipDocked> {
public:
    explicit GameEvent_ShipDocked(Player* player, const EntID& dockingShip = EntID(), const EntID& carrier = EntID())
        : GameEventOfKind(player), m_dockingShip(dockingShip), m_carrier(carrier)
    {
    }
    EntID m_dockingShip;
    EntID m_carrier;
};
// A ship left a carrier (the carrier null when unknown).
class GameEvent_ShipLaunched : public GameEventOfKind<GameEventKind::ShipLaunched> {
public:
    explicit GameEvent_ShipLaunched(Player* player, const Ship* ship = nullptr, const Ent* carrier = nullptr)
        : GameEventOfKind(player), m_ship(ship), m_carrier(carrier)
    {
    }
    const Ship* m_ship;
    const Ent* m_carrier;
};

class Selection;
class Squadron;

// A squadron's command news: the command type and the squadron; a given command also its target
// selection (held by the publisher for the call, null for none).
template <int32_t Kind>
class GameEventSquadronCommand : public GameEventSys::Event {
public:
    GameEventSquadronCommand(Player* player, int32_t commandType, Squadron* squadron, const Selection* targets = nullptr)
        : Event(player, Kind), m_commandType(commandType), m_squadron(squadron), m_targets(targets)
    {
    }
    int32_t m_commandType;
    Squadron* m_squadron;
    const Selection* m_targets;
};

// A squadron's news with a status number (the cancelled command's type, the hyperspace status,
// the tactics set).
template <int32_t Kind>
class GameEventSquadronStatus : public GameEventWithStatus<Kind> {
public:
    GameEventSquadronStatus(Player* player, int32_t status, Squadron* squadron)
        : GameEventWithStatus<Kind>(player, status), m_squadron(squadron)
    {
    }
    Squadron* m_squadron;
};

using GameEvent_CommandGiven = GameEventSquadronCommand<GameEventKind::CommandGiven>;
using GameEvent_CommandCouldNotBeIssued = GameEventSquadronCommand<GameEventKind::CommandCouldNotBeIssued>;
using GameEvent_TacticsSet = GameEventSquadronStatus<GameEventKind::TacticsSet>;
// The engagement range set (the status the range value) and its forcing switched (1 on, 0 off).
using GameEvent_EngagementRangeSet = GameEventSquadronStatus<GameEventKind::EngagementRangeSet>;
using GameEvent_EngagementRangeForceSet = GameEventSquadronStatus<GameEventKind::EngagementRangeForceSet>;
class StrikeGroup;
// A strike group was formed by an order: the group (null when the order named no formation).
class GameEvent_StrikeGroupFormed : public GameEventOfKind<GameEventKind::StrikeGroupFormed> {
public:
    GameEvent_StrikeGroupFormed(Player* player, StrikeGroup* strikeGroup) : GameEventOfKind(player), m_strikeGroup(strikeGroup) {}
    StrikeGroup* m_strikeGroup;
};
using GameEvent_CommandCompelete = GameEventSquadronCommand<GameEventKind::CommandCompelete>;
// The spotting player (the event's player) saw the squadron fully for the first time.
class GameEvent_SquadronSpotted : public GameEventOfKind<GameEventKind::SquadronSpotted> {
public:
    GameEvent_SquadronSpotted(Player* player, Squadron* squadron) : GameEventOfKind(player), m_squadron(squadron) {}
    Squadron* m_squadron;
};
// A hot-key group was selected: its number, the publisher's second value and its members (held by
// the publisher for the call; null for none).
class NDGameEvent_HotkeyGroupSelected : public GameEventOfKind<GameEventKind::NDHotkeyGroupSelected> {
public:
    explicit NDGameEvent_HotkeyGroupSelected(Player* player, int32_t group = 0, int32_t value = 0,
                                             const Selection* members = nullptr)
        : GameEventOfKind(player), m_group(group), m_value(value), m_members(members)
    {
    }
    int32_t m_group;
    int32_t m_value;
    const Selection* m_members;
};
// The interface's selection changed to ships, or to subsystems: the selection (held by the
// publisher for the call; null for none).
template <int32_t Kind>
class NDGameEventSelection : public GameEventOfKind<Kind> {
public:
    explicit NDGameEventSelection(Player* player, const Selection* selection = nullptr)
        : GameEventOfKind<Kind>(player), m_selection(selection)
    {
    }
    const Selection* m_selection;
};
using NDGameEvent_ShipsSelected = NDGameEventSelection<GameEventKind::NDShipsSelected>;
using NDGameEvent_SubSystemSelected = NDGameEventSelection<GameEventKind::NDSubSystemSelected>;
class SensorsBlob;
// A fight seen in the sensors view: its value (positive when the local player's side does better),
// the battle blob, and whether fewer of the allied attackers were counted before than are new.
class NDGameEvent_BattleStatus : public GameEventOfKind<GameEventKind::NDBattleStatus> {
public:
    explicit NDGameEvent_BattleStatus(Player* player, float value = 0.0f, const SensorsBlob* blob = nullptr,
                                      bool fewerOldThanNew = false)
        : GameEventOfKind(player), m_value(value), m_blob(blob), m_fewerOldThanNew(fewerOldThanNew)
    {
    }
    float m_value;
    const SensorsBlob* m_blob;
    bool m_fewerOldThanNew;
};
// A render model's animation event with its "gameEv" text (for example "playBgLightAnim,name").
class NDGameEvent_RenderModel : public GameEventOfKind<GameEventKind::NDRenderModel> {
public:
    explicit NDGameEvent_RenderModel(Player* player, std::string text = std::string())
        : GameEventOfKind(player), m_text(std::move(text))
    {
    }
    std::string m_text;
};
// A builder near the camera made progress on a job (display only).
class NDGameEvent_BuildingUnit : public GameEventOfKind<GameEventKind::NDBuildingUnit> {
public:
    explicit NDGameEvent_BuildingUnit(Player* player, Ship* builder = nullptr) : GameEventOfKind(player), m_builder(builder) {}
    Ship* m_builder;
};
using NDGameEvent_PlayerNameChanged = GameEventOfKind<GameEventKind::NDPlayerNameChanged>;
// The owner could not pay a job's full share of a tick.
using GameEvent_BuildUnitNoRUS = GameEventBuildJob<GameEventKind::BuildUnitNoRUS>;

// A squadron joins a player: made for it, or handed over by another player (transferred).
class GameEvent_AddSquadronToPlayer : public GameEventSys::Event {
public:
    GameEvent_AddSquadronToPlayer(Player* player, Squadron* squadron, bool transferred)
        : Event(player, GameEventKind::AddSquadronToPlayer), m_squadron(squadron), m_transferred(transferred)
    {
    }
    Squadron* m_squadron;
    bool m_transferred;
};

// A squadron leaves a player (removed from the game, or handed to another player).
class GameEvent_RemoveSquadronFromPlayer : public GameEventSys::Event {
public:
    GameEvent_RemoveSquadronFromPlayer(Player* player, Squadron* squadron)
        : Event(player, GameEventKind::RemoveSquadronFromPlayer), m_squadron(squadron)
    {
    }
    Squadron* m_squadron;
};
// A repair's news: the status is the count the publisher gives; the ship repairing and the other
// ship concerned (null when unknown).
class GameEvent_ShipRepairs : public GameEventWithStatus<GameEventKind::ShipRepairs> {
public:
    GameEvent_ShipRepairs(Player* player, int32_t count, const Ent* object = nullptr, const Ent* other = nullptr)
        : GameEventWithStatus(player, count), m_object(object), m_other(other)
    {
    }
    const Ent* m_object;
    const Ent* m_other;
};
// A ship's ability changed state (the status), with the ship.
template <int32_t Kind>
class GameEventShipStatus : public GameEventWithStatus<Kind> {
public:
    GameEventShipStatus(Player* player, int32_t status, Ship* ship = nullptr)
        : GameEventWithStatus<Kind>(player, status), m_ship(ship)
    {
    }
    Ship* m_ship;
};
// A ship's cloak: 0 on, 1 off by order, 2 ran out, 3 about to run out.
using GameEvent_CloakingStatusChange = GameEventShipStatus<GameEventKind::CloakingStatusChange>;
// A ship's defense field: 0 raised, 1 lowered by order, 2 collapsed, 3 about to collapse.
using GameEvent_DefenseFieldStatusChange = GameEventShipStatus<GameEventKind::DefenseFieldStatusChange>;
using GameEvent_CommandCancelled = GameEventSquadronStatus<GameEventKind::CommandCancelled>;
using GameEvent_HyperspaceStatus = GameEventSquadronStatus<GameEventKind::HyperspaceStatus>;
// A ship speaks (the status is the speech code: 6 left its strike group, 7 its group re-formed,
// and the others' codes); the speaker and, for some codes, the other object concerned.
class GameEvent_SpecialSpeech : public GameEventWithStatus<GameEventKind::SpecialSpeech> {
public:
    GameEvent_SpecialSpeech(Player* player, int32_t speech, const Ship* speaker, const Ent* other = nullptr)
        : GameEventWithStatus(player, speech), m_speaker(speaker), m_other(other)
    {
    }
    const Ship* m_speaker;
    const Ent* m_other;
};
// A subsystem's news (the status): 0 first damage from full health, 1 fell below the damaged
// fraction, 2 destroyed, 3 active again.
class Ship;
class SubSystem;
class GameEvent_SubSystemEvent : public GameEventWithStatus<GameEventKind::SubSystemEvent> {
public:
    GameEvent_SubSystemEvent(Player* player, SubSystem* subSystem, Ship* ship, int32_t value)
        : GameEventWithStatus(player, value), m_subSystem(subSystem), m_ship(ship)
    {
    }
    SubSystem* m_subSystem;
    Ship* m_ship;
};
// A ship met a cloud: the status is the cloud's code; the ship (null when unknown).
class GameEvent_CloudEvent : public GameEventWithStatus<GameEventKind::CloudEvent> {
public:
    GameEvent_CloudEvent(Player* player, int32_t code, Ship* ship = nullptr) : GameEventWithStatus(player, code), m_ship(ship) {}
    Ship* m_ship;
};
// A ship's magnetic field came up (status 0) or went down (status 1).
using GameEvent_MagneticFieldStatusChange = GameEventShipStatus<GameEventKind::MagneticFieldStatusChange>;

// Salvage and capture progress: nine kinds, 15 to 23 (and 19 and 22 from the captured ship's
// side); the capturing craft and its target.
class GameEvent_SalCapEvent : public GameEventSys::Event {
public:
    GameEvent_SalCapEvent(Player* player, int32_t kind, const Ship* craft = nullptr, const Ent* target = nullptr)
        : Event(player, kind), m_craft(craft), m_target(target)
    {
    }
    const Ship* m_craft;
    const Ent* m_target;
};

// A ship job completed: the builder and the first new squadron (null when none was made).
class GameEvent_BuildUnitComplete : public GameEventWithText<GameEventKind::BuildUnitComplete, 5600> {
public:
    explicit GameEvent_BuildUnitComplete(Player* player, Ship* builder = nullptr, Squadron* squadron = nullptr)
        : GameEventWithText(player), m_builder(builder), m_squadron(squadron)
    {
    }
    Ship* m_builder;
    Squadron* m_squadron;
};
// A subsystem job completed: the builder and the new subsystem (null when none could be fitted).
class GameEvent_BuildSubSystemComplete : public GameEventWithText<GameEventKind::BuildSubSystemComplete, 5601> {
public:
    explicit GameEvent_BuildSubSystemComplete(Player* player, Ship* builder = nullptr, SubSystem* subSystem = nullptr)
        : GameEventWithText(player), m_builder(builder), m_subSystem(subSystem)
    {
    }
    Ship* m_builder;
    SubSystem* m_subSystem;
};
using GameEvent_PlayerKilled = GameEventWithText<GameEventKind::PlayerKilled, 5603>;
// Research news (the status): 0 started, 1 cancelled, 2 completed, 3 short of resource units, 4 an
// item became available, 5 completed on becoming available because it costs nothing; the item
// concerned (null for none).
class GameEvent_Research : public GameEventWithStatusText<GameEventKind::Research, 2, 5602> {
public:
    GameEvent_Research(Player* player, int32_t status, ResearchData* item = nullptr)
        : GameEventWithStatusText(player, status), m_item(item)
    {
    }
    ResearchData* m_item;
};
// The removal cause (1 destroyed; 1 and 7 are kills by the player in m_killer), the ship removed
// (null when unknown), the index of the player that killed it (-1 for none) and the ship's
// deterministic flags as they stood when it went (bit 0 dead: a squadron is one ship, so its
// squadron is gone with it; bit 7 a cinematic's ship).
class GameEvent_ShipRemoved : public GameEventWithStatusText<GameEventKind::ShipRemoved, 1, 5604> {
public:
    GameEvent_ShipRemoved(Player* player, int32_t reason, const Ent* ship = nullptr, int32_t killer = -1,
                          uint32_t shipFlags = 0)
        : GameEventWithStatusText(player, reason), m_ship(ship), m_killer(killer), m_shipFlags(shipFlags)
    {
    }
    const Ent* m_ship;
    int32_t m_killer;
    uint32_t m_shipFlags;
};
using GameEvent_Combat = GameEventWithStatusText<GameEventKind::Combat, 5, 5605>;
using GameEvent_ResourceCollection = GameEventWithStatusText<GameEventKind::ResourceCollection, 2, 5606>;

class GameEvent_PlayerAlliance : public GameEventSys::Event {
public:
    GameEvent_PlayerAlliance(Player* player, int32_t change, Player* other = nullptr, int32_t amount = 0)
        : Event(player, GameEventKind::PlayerAlliance), m_change(change), m_other(other), m_amount(amount)
    {
    }
    // 1 and 2 write their texts; any other change writes nothing and still answers true.
    bool GetString(wchar_t* out, unsigned long size) const override
    {
        if (m_change == 1)
            GameEventLocalisedText(out, size, 5607);
        else if (m_change == 2)
            GameEventLocalisedText(out, size, 5608);
        return true;
    }
    // 0 request, 1 formed, 2 broken or declined, 3 units given (m_amount whole units), 4 ships given.
    int32_t m_change;
    Player* m_other;
    int32_t m_amount;
};

class Objective;

class NDGameEvent_Objectives : public GameEventSys::Event {
public:
    // Change: 0 added, 1 completed, 2 failed.
    NDGameEvent_Objectives(Player* player, int32_t change, Objective* objective = nullptr)
        : Event(player, GameEventKind::NDObjectives), m_status(change), m_objective(objective)
    {
    }
    bool GetString(wchar_t* out, unsigned long size) const override
    {
        return m_status >= 0 && m_status <= 2 && GameEventLocalisedText(out, size, 5609 + m_status);
    }
    int32_t m_status;
    // The objective concerned (owned by the objective list).
    Objective* m_objective;
};
