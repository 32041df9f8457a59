// The chatter an event of the local player gives: its chatter id, the texts and numbers handed to
// the chatter script, and where it happened; and the hot-key group a ship is spoken of by.
#include "Source/Engine/SoundEventHandler.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BattleChatter/ChatterText.h"
#include "Source/Engine/BattleChatter/ChatterEvent.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// The attack family of a type named by a script: looked up in capitals first, then as written,
// among the kinds that chatter speaks of; "" for an unknown type or one without a display family.
std::string ChatterFamily(const char* name)
{
    // A null name is treated like an empty one, so neither reaches the type lookup.
    const std::string written = name != nullptr ? name : "";
    if (written.empty())
        return std::string();
    // One bit per entity type, at the type's index; the lookup is given this mask so that other
    // kinds do not answer to the name.
    const unsigned kinds = (1u << toIndex(EntType::Ship)) | (1u << toIndex(EntType::Asteroid)) |
                           (1u << toIndex(EntType::Salvage)) | (1u << toIndex(EntType::DustCloud)) |
                           (1u << toIndex(EntType::Missile)) | (1u << toIndex(EntType::SubSystem));
    std::string capitals = written;
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& c : capitals)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const EntStatic* type = staticFind(capitals, kinds);
    if (type == nullptr)
        type = staticFind(written, kinds);
    // The display family is just a gate: a type without one gives "" even if it has an attack
    // family.
    if (type == nullptr || type->GetDisplayFamily() == nullptr)
        return std::string();
    // The name returned is the attack family's, not that of the display family tested above.
    const Family* attack = type->GetAttackFamily();
    return attack != nullptr ? attack->name : std::string();
}

// Searches the hot-key groups upwards from 1 and returns the first that holds this very object, so
// a ship in groups 2 and 5 reports 2. -1 means no group, or no interface to ask.
int SoundEventHandler::getGroupNumber(const Ent* object)
{
    if (object == nullptr || !MainUI::isCreated() || MainUI::i() == nullptr)
        return -1;
    Selector& selector = MainUI::i()->selector();
    for (int group = 1; group <= Selector::kHotKeyGroups; ++group) {
        const Selection* members = selector.getHotKeyGroup(group);
        // A missing group is skipped, not taken as the end: higher numbers may still be in use.
        if (members == nullptr)
            continue;
        for (uint32_t i = 0; i < members->count(); ++i)
            if ((*members)[i] == object)
                return group;
    }
    return -1;
}

namespace {

// The leader's name as the chatter speaks of it: "STRIKE" for a squadron of a strike group where
// the caller asks for it.
std::string ChatterLeaderName(const Squadron* squadron, const Ship* leader, bool strike)
{
    // All three must hold; a squadron outside a strike group is spoken of by its leader even when
    // the caller asks for "STRIKE".
    if (strike && squadron != nullptr && squadron->m_strikeGroup != nullptr)
        return "STRIKE";
    return ChatterTypeName(leader);
}

// The active command of the squadron a ship belongs to. Other kinds of object, ships without a
// squadron and idle squadrons all give null, so callers must test the result.
const Command* ChatterCommandOf(const Ent* object)
{
    const Ship* ship = object != nullptr && object->getEntType() == EntType::Ship ? static_cast<const Ship*>(object) : nullptr;
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    return squadron != nullptr ? squadron->getActiveCommand() : nullptr;
}

// Compares the active command's type; a null squadron or one without a command matches no type.
bool ChatterCommandIs(const Squadron* squadron, int type)
{
    const Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    return command != nullptr && command->getCommandType() == type;
}

Player* ChatterOwner(const Ent* object)
{
    // A null object is given the kind Volume, which falls to the default and so has no owner. Only
    // the three kinds listed are cast to EntWithMesh; another kind must not be added unless it
    // derives from that class.
    switch (object != nullptr ? object->getEntType() : EntType::Volume) {
    case EntType::Ship:
    case EntType::SubSystem:
    case EntType::Missile:
        return static_cast<const EntWithMesh*>(object)->getPlayerOwner();
    default:
        return nullptr;
    }
}

}  // namespace

// Turns an event into a chatter line: the kind picks the case, the record is cast to its own
// class, the place is stored in `position`, and the names and numbers go to helpLoad, whose result
// is returned. -1 means there is nothing to say. Events without a place clear m_positionKnown
// instead. Since 0 is a line id too, callers must compare with -1 and not test for zero.
int SoundEventHandler::getChatterEvent(const GameEventSys::Event& event, vector3& position)
{
    // Set before the kind is looked at, so the script state has the current player's race even for
    // events handled outside helpLoad, such as BuildAvailable. Without a current player the former
    // value stays.
    if (Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr)
        m_state->SetNumber("currentRace", current->m_raceID);
    // Dereferences its argument, so each case must rule out null before calling it.
    const auto at = [&](const Ent* object) { position = object->getPosition(); };
    // Measures from `position`, so it must be called after `at` has stored the event's place;
    // without a camera the distance is 0.
    const auto fromCamera = [&]() {
        return g_pCameraCommand != nullptr ? ChatterDistance(g_pCameraCommand->getCamera().getPosition(), position) : 0.0f;
    };
    // Finds the ship that speaks for a squadron and, on success, also stores its place in
    // `position`. With needOrigin the squadron must have an active command of origin 0; otherwise
    // the result is null and `position` is untouched.
    const auto leaderOf = [&](Squadron* squadron, bool needOrigin) -> Ship* {
        Ship* leader = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (leader == nullptr)
            return nullptr;
        if (needOrigin) {
            const Command* command = squadron->getActiveCommand();
            if (command == nullptr || command->getCommandOrigin() != 0)
                return nullptr;
        }
        at(leader);
        return leader;
    };
    // Text 1 and, when given, text 2 and the numbers.
    const auto load = [&](int id, const std::string* text1, const std::string* text2, const float* number1,
                          const float* number2 = nullptr) {
        // A null pointer is passed on as null, which keeps an argument left out distinct from a
        // text that is present but empty.
        return helpLoad(id, text1 != nullptr ? text1->c_str() : nullptr, text2 != nullptr ? text2->c_str() : nullptr,
                        number1, number2);
    };
    const std::string none;

    switch (event.m_kind) {
    case GameEventKind::BuildUnitStart: {
        const auto* jobRecord = dynamic_cast<const GameEvent_BuildUnitStart*>(&event);
        if (jobRecord == nullptr)
            return -1;
        const auto& job = *jobRecord;
        if (job.m_builder == nullptr)
            return -1;
        // The line is placed at the builder, since the unit has only been started.
        at(job.m_builder);
        const std::string builder = ChatterTypeName(job.m_builder);
        // A job without an item is still spoken, with an empty second text.
        const std::string item = job.m_item != nullptr ? job.m_item->m_ThingToBuild : std::string();
        return load(23, &builder, &item, nullptr);
    }
    case GameEventKind::BuildUnitComplete: {
        const auto* doneRecord = dynamic_cast<const GameEvent_BuildUnitComplete*>(&event);
        if (doneRecord == nullptr)
            return -1;
        const auto& done = *doneRecord;
        // The finished squadron is represented by its leader; one without a leader gets no line.
        const Ship* built = done.m_squadron != nullptr ? done.m_squadron->getLeadShip() : nullptr;
        if (built == nullptr)
            return -1;
        at(built);
        const Squadron* builderSquadron = done.m_builder != nullptr ? done.m_builder->getSquadron() : nullptr;
        // A builder that belongs to a squadron is named by that squadron's leader, one without a
        // squadron by itself. A missing builder gives an empty name.
        const Ship* builderLeader = builderSquadron != nullptr ? builderSquadron->getLeadShip() : done.m_builder;
        const std::string text1 = ChatterTypeName(built);
        const std::string text2 = ChatterTypeName(builderLeader);
        const float kind = 1.0f;
        return load(22, &text1, &text2, &kind);
    }
    case GameEventKind::BuildSubSystemComplete: {
        const auto* doneRecord = dynamic_cast<const GameEvent_BuildSubSystemComplete*>(&event);
        if (doneRecord == nullptr)
            return -1;
        const auto& done = *doneRecord;
        if (done.m_subSystem == nullptr)
            return -1;
        at(done.m_subSystem);
        const std::string text1 = ChatterTypeName(done.m_subSystem);
        const std::string text2 = ChatterTypeName(done.m_builder);
        const float kind = 2.0f;
        return load(22, &text1, &text2, &kind);
    }
    case GameEventKind::BuildUnitPaused: {
        const auto* pausedRecord = dynamic_cast<const GameEvent_BuildUnitPaused*>(&event);
        if (pausedRecord == nullptr)
            return -1;
        const auto& paused = *pausedRecord;
        // The name is the whole content of this line, so an object without one is not announced.
        if (paused.m_built == nullptr || paused.m_built->getEntName().empty())
            return -1;
        at(paused.m_built);
        const std::string text1 = ChatterTypeName(paused.m_built);
        return load(64, &text1, nullptr, nullptr);
    }
    case GameEventKind::BuildAvailable:
        // buildAvailable calls the script itself, so there is no id to return and the case ends
        // with -1.
        if (const auto* available = dynamic_cast<const GameEvent_BuildAvailable*>(&event))
            buildAvailable(*available);
        return -1;
    case GameEventKind::Research: {
        const auto* researchRecord = dynamic_cast<const GameEvent_Research*>(&event);
        if (researchRecord == nullptr)
            return -1;
        const auto& research = *researchRecord;
        // Research happens at no particular place, so the position must not be used.
        m_positionKnown = false;
        // Research of its own (no upgrade) and upgrades have lines of their own.
        const bool plain = research.m_item != nullptr && research.m_item->m_UpgradeType == ResearchData::NoUpgrade;
        // The status picks the stage and `plain` the wording: status 2 gives 62 for research of
        // its own and 70 for an upgrade. A missing item counts as not plain and takes the upgrade
        // line.
        switch (research.m_status) {
        case 2: return load(plain ? 62 : 70, nullptr, nullptr, nullptr);
        case 3: return load(plain ? 69 : 72, nullptr, nullptr, nullptr);
        case 4: return load(plain ? 68 : 71, nullptr, nullptr, nullptr);
        default: return -1;
        }
    }
    case GameEventKind::ShipRemoved: {
        const auto* removedRecord = dynamic_cast<const GameEvent_ShipRemoved*>(&event);
        if (removedRecord == nullptr)
            return -1;
        const auto& removed = *removedRecord;
        // Of the ways a ship can be removed, just these three statuses are spoken.
        if (removed.m_ship == nullptr || (removed.m_status != 1 && removed.m_status != 2 && removed.m_status != 7))
            return -1;
        m_positionKnown = false;
        // The group is named only when the ship was all it held.
        float group = static_cast<float>(getGroupNumber(removed.m_ship));
        // A positive group proves that the interface exists, because getGroupNumber returns -1
        // without it; MainUI::i() needs no further check here. A ship alone in group 3 passes 3,
        // one that shares the group passes -1.
        if (group > 0.0f) {
            const Selection* members = MainUI::i()->selector().getHotKeyGroup(static_cast<int>(group));
            if (members == nullptr || members->count() != 1)
                group = -1.0f;
        }
        const std::string text1 = ChatterTypeName(removed.m_ship);
        return load(32, &text1, nullptr, &group);
    }
    case GameEventKind::ShipCaptured:
    case GameEventKind::ShipCaptureFailed: {
        // Two record classes share this case, so both casts are tried and the one that succeeds
        // supplies target and capturer.
        const auto* captured = dynamic_cast<const GameEvent_ShipCaptured*>(&event);
        const auto* failed = dynamic_cast<const GameEvent_ShipCaptureFailed*>(&event);
        if (captured == nullptr && failed == nullptr)
            return -1;
        const Ent* target = captured != nullptr ? captured->m_target : failed->m_target;
        const Ent* capturer = captured != nullptr ? captured->m_capturer : failed->m_capturer;
        const struct {
            const Ent* m_target;
            const Ent* m_capturer;
        } capture{target, capturer};
        // Only the target is required, as the line is placed there; a missing capturer gives an
        // empty second text.
        if (capture.m_target == nullptr)
            return -1;
        at(capture.m_target);
        const std::string text1 = ChatterTypeName(capture.m_target);
        const std::string other = ChatterTypeName(capture.m_capturer);
        if (event.m_kind == GameEventKind::ShipCaptureFailed)
            return load(30, &text1, &other, nullptr);
        // Taken after `at`, so this is the distance from the camera to the captured object. The
        // failure line above carries no number.
        const float distance = fromCamera();
        return load(29, &text1, &other, &distance);
    }
    // These six kinds share one record class and differ only in the line they select.
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 23: {
        const auto* salcapRecord = dynamic_cast<const GameEvent_SalCapEvent*>(&event);
        if (salcapRecord == nullptr)
            return -1;
        const auto& salcap = *salcapRecord;
        if (salcap.m_craft == nullptr)
            return -1;
        static const std::map<int, int> kBySalCap = {{15, 81}, {16, 83}, {17, 84}, {18, 85}, {19, 86}, {23, 82}};
        at(salcap.m_craft);
        const std::string text1 = ChatterTypeName(salcap.m_craft);
        const std::string text2 = ChatterTypeName(salcap.m_target);
        return load(kBySalCap.at(event.m_kind), &text1, &text2, nullptr);
    }
    case GameEventKind::ShipRepairs: {
        const auto* repairsRecord = dynamic_cast<const GameEvent_ShipRepairs*>(&event);
        if (repairsRecord == nullptr)
            return -1;
        const auto& repairs = *repairsRecord;
        if (repairs.m_object == nullptr)
            return -1;
        at(repairs.m_object);
        const std::string text1 = ChatterTypeName(repairs.m_object);
        const std::string text2 = ChatterTypeName(repairs.m_other);
        // The status of this record is passed on unchanged as the line's number.
        const float count = static_cast<float>(repairs.m_status);
        return load(31, &text1, &text2, &count);
    }
    case GameEventKind::ResourceCollection: {
        const auto* collection = dynamic_cast<const GameEvent_ShipResourceCollection*>(&event);
        if (collection == nullptr || collection->m_ship == nullptr)
            return -1;
        at(collection->m_ship);
        const std::string text1 = ChatterTypeName(collection->m_ship);
        static const std::map<int, std::pair<int, float>> kByKind = {
            {0, {33, -1.0f}}, {1, {34, -1.0f}}, {2, {76, -1.0f}}, {3, {24, 1.0f}},
            {4, {24, 3.0f}},  {5, {61, 5.0f}},  {6, {24, 6.0f}},  {7, {24, 2.0f}}};
        const auto found = kByKind.find(collection->m_status);
        if (found == kByKind.end())
            return -1;
        const float number = found->second.second;
        // A negative table number becomes a null pointer, so the -1 marker itself does not reach
        // the script.
        return load(found->second.first, &text1, nullptr, number >= 0.0f ? &number : nullptr);
    }
    case GameEventKind::PlayerAlliance: {
        // Changes of alliance are not spoken until the game settings have started.
        if (!GameSettings::Started())
            return -1;
        m_positionKnown = false;
        const auto* alliance = dynamic_cast<const GameEvent_PlayerAlliance*>(&event);
        if (alliance == nullptr)
            return -1;
        const float value = static_cast<float>(alliance->m_change);
        return load(80, &none, nullptr, &value);
    }
    case GameEventKind::ShipDocked: {
        const auto* dockedRecord = dynamic_cast<const GameEvent_ShipDocked*>(&event);
        if (dockedRecord == nullptr)
            return -1;
        const auto& docked = *dockedRecord;
        // Both ends are held by handles and may resolve to nothing; the line names both, so both
        // are required.
        const Ent* ship = docked.m_dockingShip.getEntPtr();
        const Ent* carrier = docked.m_carrier.getEntPtr();
        if (ship == nullptr || carrier == nullptr)
            return -1;
        // A ship is announced only under an active command of origin 0, and one with no squadron
        // or no command stays silent. Objects of other kinds skip this test.
        if (ship->getEntType() == EntType::Ship) {
            const Command* command = ChatterCommandOf(ship);
            if (command == nullptr || command->getCommandOrigin() != 0)
                return -1;
        }
        at(ship);
        const std::string text1 = ChatterTypeName(ship);
        const std::string text2 = ChatterTypeName(carrier);
        return load(35, &text1, &text2, nullptr);
    }
    case GameEventKind::ShipLaunched: {
        const auto* launchedRecord = dynamic_cast<const GameEvent_ShipLaunched*>(&event);
        if (launchedRecord == nullptr)
            return -1;
        const auto& launched = *launchedRecord;
        if (launched.m_ship == nullptr)
            return -1;
        const Squadron* squadron = launched.m_ship->getSquadron();
        // Unlike docking, a ship without a squadron is still announced; the command test applies
        // only where there is a squadron to ask.
        if (squadron != nullptr) {
            const Command* command = squadron->getActiveCommand();
            if (command == nullptr || command->getCommandOrigin() != 0)
                return -1;
        }
        at(launched.m_ship);
        const std::string text1 = ChatterTypeName(launched.m_ship);
        const std::string text2 = ChatterTypeName(launched.m_carrier);
        return load(7, &text1, &text2, nullptr);
    }
    case GameEventKind::CloakingStatusChange: {
        const auto* cloakRecord = dynamic_cast<const GameEvent_CloakingStatusChange*>(&event);
        if (cloakRecord == nullptr)
            return -1;
        const auto& cloak = *cloakRecord;
        // The status is added to a line id below, so values outside 0 to 3 must be stopped here or
        // they would select unrelated lines.
        if (cloak.m_ship == nullptr || cloak.m_ship->isDead() || cloak.m_status < 0 || cloak.m_status > 3)
            return -1;
        at(cloak.m_ship);
        const std::string text1 = ChatterTypeName(cloak.m_ship);
        return load(13 + cloak.m_status, &text1, nullptr, nullptr);
    }
    case GameEventKind::CommandGiven: {
        const auto* givenRecord = dynamic_cast<const GameEvent_CommandGiven*>(&event);
        if (givenRecord == nullptr)
            return -1;
        const auto& given = *givenRecord;
        // Only commands of origin 0 are acknowledged; this also stores the leader's place and
        // proves the squadron non-null for the code below.
        Ship* leader = leaderOf(given.m_squadron, true);
        if (leader == nullptr)
            return -1;
        static const std::map<int, int> kByCommand = {{0, 3},  {1, 0},  {2, 6},   {3, 45},  {4, 9},  {5, 4},
                                                      {7, 1},  {8, 10}, {9, 8},   {10, 5},  {12, 2}, {13, 43},
                                                      {14, 42}, {15, 47}, {16, 11}, {18, 46}, {20, 51}};
        const auto found = kByCommand.find(given.m_commandType);
        if (found == kByCommand.end())
            return -1;
        // Docking is not acknowledged while the squadron gathers resources; gathering only then.
        if (given.m_commandType == 4 && ChatterCommandIs(given.m_squadron, 5))
            return -1;
        if (given.m_commandType == 5 && !ChatterCommandIs(given.m_squadron, 5))
            return -1;
        // Only the first target is named; a command with no targets gives an empty second text.
        const Ent* first = given.m_targets != nullptr && given.m_targets->count() > 0 ? (*given.m_targets)[0] : nullptr;
        const std::string text1 =
            ChatterLeaderName(given.m_squadron, leader, given.m_commandType == 1 || given.m_commandType == 2);
        const std::string text2 = ChatterTypeName(first);
        // Command type 2 alone carries a number, worked out below from what is attacked.
        if (given.m_commandType != 2)
            return load(found->second, &text1, &text2, nullptr);
        // Stays 0 for an ordinary target that fits none of the tests below.
        float target = 0.0f;
        const EntType type = first != nullptr ? first->getEntType() : EntType::Volume;
        const auto* attack = dynamic_cast<const AttackCommand*>(given.m_squadron->getActiveCommand());
        // The order decides when several tests fit: a forced attack on the player's own ship gives
        // 1, not 3, and one on an asteroid gives 2. With no target the kind is Volume, so only the
        // forced test can apply.
        if ((type == EntType::Ship || type == EntType::SubSystem) && ChatterOwner(first) == event.m_player)
            target = 1.0f;
        else if (type == EntType::Asteroid || type == EntType::Salvage || type == EntType::DustCloud)
            target = 2.0f;
        else if (attack != nullptr && attack->isForceAttack())
            target = 3.0f;
        return load(6, &text1, &text2, &target);
    }
    case GameEventKind::CommandCouldNotBeIssued: {
        const auto* refusedRecord = dynamic_cast<const GameEvent_CommandCouldNotBeIssued*>(&event);
        if (refusedRecord == nullptr)
            return -1;
        const auto& refused = *refusedRecord;
        // A refusal has no origin test: the refused command never became the active one, so asking
        // the active command would say nothing about it.
        Ship* leader = leaderOf(refused.m_squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        return load(12, &text1, nullptr, nullptr);
    }
    case GameEventKind::TacticsSet:
    case GameEventKind::EngagementRangeSet:
    case GameEventKind::EngagementRangeForceSet: {
        // Three record classes share this case; whichever cast succeeds fills the common pair of
        // status and squadron.
        const auto* tactics = dynamic_cast<const GameEvent_TacticsSet*>(&event);
        const auto* range = dynamic_cast<const GameEvent_EngagementRangeSet*>(&event);
        const auto* forced = dynamic_cast<const GameEvent_EngagementRangeForceSet*>(&event);
        if (tactics == nullptr && range == nullptr && forced == nullptr)
            return -1;
        const struct {
            int32_t m_status;
            Squadron* m_squadron;
        } set = tactics != nullptr ? decltype(set){tactics->m_status, tactics->m_squadron}
                : range != nullptr ? decltype(set){range->m_status, range->m_squadron}
                                   : decltype(set){forced->m_status, forced->m_squadron};
        Ship* leader = leaderOf(set.m_squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        // For tactics and engagement range the status itself is the number.
        float value = static_cast<float>(set.m_status);
        // The forced setting is a switch, so a non-zero status becomes 1: a status of 4 passes 1.
        if (event.m_kind == GameEventKind::EngagementRangeForceSet)
            value = set.m_status != 0 ? 1.0f : 0.0f;
        // The line id is 17 plus the kind's distance from TacticsSet, so it depends on the order
        // of these kinds in the enumeration; moving one there changes its line.
        return load(17 + (event.m_kind - GameEventKind::TacticsSet), &text1, nullptr, &value);
    }
    case GameEventKind::StrikeGroupFormed: {
        const auto* formedRecord = dynamic_cast<const GameEvent_StrikeGroupFormed*>(&event);
        if (formedRecord == nullptr)
            return -1;
        const auto& formed = *formedRecord;
        // A strike group speaks from its centre squadron; a missing group gives null, which
        // leaderOf turns into no line.
        Squadron* centre = formed.m_strikeGroup != nullptr ? formed.m_strikeGroup->getCentreSquadron() : nullptr;
        if (leaderOf(centre, false) == nullptr)
            return -1;
        const float one = 1.0f;
        return load(25, &none, nullptr, &one);
    }
    case GameEventKind::Combat:
        // Combat has a further switch over its own statuses.
        return combatEvent(event, position);
    case GameEventKind::DefenseFieldStatusChange:
    case GameEventKind::MagneticFieldStatusChange: {
        // Both field kinds carry a status and a ship, so they are brought to one shape and differ
        // only in the line, 54 or 88.
        const auto* defense = dynamic_cast<const GameEvent_DefenseFieldStatusChange*>(&event);
        const auto* magnetic = dynamic_cast<const GameEvent_MagneticFieldStatusChange*>(&event);
        if (defense == nullptr && magnetic == nullptr)
            return -1;
        const struct {
            int32_t m_status;
            const Ship* m_ship;
        } field = defense != nullptr ? decltype(field){defense->m_status, defense->m_ship}
                                     : decltype(field){magnetic->m_status, magnetic->m_ship};
        if (field.m_ship == nullptr)
            return -1;
        at(field.m_ship);
        const std::string text1 = ChatterTypeName(field.m_ship);
        const float status = static_cast<float>(field.m_status);
        return load(event.m_kind == GameEventKind::DefenseFieldStatusChange ? 54 : 88, &text1, nullptr, &status);
    }
    case GameEventKind::CommandCancelled: {
        const auto* cancelledRecord = dynamic_cast<const GameEvent_CommandCancelled*>(&event);
        if (cancelledRecord == nullptr)
            return -1;
        const auto& cancelled = *cancelledRecord;
        Ship* leader = leaderOf(cancelled.m_squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        if (cancelled.m_status != 1 && cancelled.m_status != 2)
            return load(3, &text1, nullptr, nullptr);
        const float value = cancelled.m_status == 2 ? 1.0f : 0.0f;
        return load(48, &text1, nullptr, &value);
    }
    case GameEventKind::HyperspaceStatus: {
        const auto* jumpRecord = dynamic_cast<const GameEvent_HyperspaceStatus*>(&event);
        if (jumpRecord == nullptr)
            return -1;
        const auto& jump = *jumpRecord;
        if (jump.m_status < 0 || jump.m_status > 6)
            return -1;
        Ship* leader = leaderOf(jump.m_squadron, true);
        if (leader == nullptr)
            return -1;
        const int id = jump.m_status == 2 ? 53 : jump.m_status == 4 ? 44 : jump.m_status == 5 ? 55 : 42;
        const float value = id == 55 ? 14.0f : static_cast<float>(jump.m_status);
        const std::string text1 = ChatterTypeName(leader);
        return load(id, &text1, nullptr, &value);
    }
    case GameEventKind::SpecialSpeech: {
        const auto* speechRecord = dynamic_cast<const GameEvent_SpecialSpeech*>(&event);
        if (speechRecord == nullptr)
            return -1;
        const auto& speech = *speechRecord;
        // The status indexes two tables of eight entries below, so the range check must come
        // first.
        if (speech.m_speaker == nullptr || speech.m_status < 0 || speech.m_status > 7)
            return -1;
        const ShipStatic* type = speech.m_speaker->getShipStatic();
        // A ship type can opt out of these lines altogether; a ship without a type record is still
        // allowed to speak.
        if (type != nullptr && type->noChatter)
            return -1;
        static const int kIds[8] = {55, 55, 79, 79, 79, 79, 25, 25};
        static const float kNumbers[8] = {1, 2, 5, 11, 4, 3, 3, 2};
        at(speech.m_speaker);
        const bool strike = speech.m_status >= 6;
        const std::string text1 = strike ? std::string() : ChatterTypeName(speech.m_speaker);
        const std::string text2 = ChatterTypeName(speech.m_other);
        return load(kIds[speech.m_status], &text1, &text2, &kNumbers[speech.m_status]);
    }
    case GameEventKind::SubSystemEvent: {
        const auto* newsRecord = dynamic_cast<const GameEvent_SubSystemEvent*>(&event);
        if (newsRecord == nullptr)
            return -1;
        const auto& news = *newsRecord;
        if (news.m_subSystem == nullptr || news.m_ship == nullptr || news.m_status < 0 || news.m_status > 3)
            return -1;
        // Placed at the subsystem, though text 1 names the ship and text 2 the subsystem.
        at(news.m_subSystem);
        const std::string text1 = ChatterTypeName(news.m_ship);
        const std::string text2 = ChatterTypeName(news.m_subSystem);
        // Statuses count from 0 and the script's numbers from 1: status 0 passes 1, status 3
        // passes 4.
        const float kind = static_cast<float>(news.m_status + 1);
        return load(57, &text1, &text2, &kind);
    }
    case GameEventKind::CloudEvent: {
        const auto* cloudRecord = dynamic_cast<const GameEvent_CloudEvent*>(&event);
        if (cloudRecord == nullptr)
            return -1;
        const auto& cloud = *cloudRecord;
        // A squadron whose active command is of type 6 does not comment on clouds; a ship without
        // a squadron still does.
        if (cloud.m_ship == nullptr || ChatterCommandIs(cloud.m_ship->getSquadron(), 6))
            return -1;
        at(cloud.m_ship);
        const std::string text1 = ChatterTypeName(cloud.m_ship);
        const float value = static_cast<float>(cloud.m_status);
        return load(59, &text1, nullptr, &value);
    }
    case GameEventKind::CommandCompelete: {
        const auto* doneRecord = dynamic_cast<const GameEvent_CommandCompelete*>(&event);
        if (doneRecord == nullptr)
            return -1;
        const auto& done = *doneRecord;
        // Speech is switched on by the first command of its kind to complete, once.
        if (done.m_commandType == 17 && !m_speechOn) {
            // Set even when there is no sound manager, so the attempt is made once. This stands
            // before the leader test because the switch does not depend on a squadron that can
            // speak.
            m_speechOn = true;
            if (SoundManager* sound = SoundManager::i())
                sound->EnableSpeech(true);
        }
        Ship* leader = leaderOf(done.m_squadron, false);
        // Of the completed commands only type 1 is spoken.
        if (leader == nullptr || done.m_commandType != 1)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        const float value = 8.0f;
        return load(79, &text1, nullptr, &value);
    }
    case GameEventKind::SquadronSpotted: {
        const auto* spottedRecord = dynamic_cast<const GameEvent_SquadronSpotted*>(&event);
        if (spottedRecord == nullptr)
            return -1;
        const auto& spotted = *spottedRecord;
        Squadron* squadron = spotted.m_squadron;
        // The player's own squadrons are not reported as spotted, and neither is an event without
        // a squadron.
        if (squadron == nullptr || squadron->getPlayerOwner() == event.m_player)
            return -1;
        Ship* leader = leaderOf(squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        // Text 2 is a flag for the script, not a name: "c" when the leader is cloaked.
        const std::string text2 = leader->getVisibility().isCloaked() ? "c" : "";
        // Spotted in the middle of a jump: in hyperspace, or under a hyperspace command while the
        // leader's jump effects play (its flag drops when it enters hyperspace or the effects end).
        const bool jumping =
            squadron->isInHyperspace() ||
            (dynamic_cast<const HyperSpaceBaseCommand*>(squadron->getActiveCommand()) != nullptr &&
             leader->isLocalFlagSet(Ent::LF_HyperspaceFX));
        // 10 for a squadron seen in a jump, 9 for an ordinary sighting.
        const float value = jumping ? 10.0f : 9.0f;
        return load(79, &text1, &text2, &value);
    }
    case GameEventKind::NDHotkeyGroupSelected: {
        // The interface's own record carries the group's number only: its members are the
        // selector's group of that number.
        int32_t number = 0, value = 0;
        // Stays null when neither record fits or the interface does not exist, which the test
        // below turns into no line.
        const Selection* members = nullptr;
        // Two records can carry this kind: the full one brings its members and a value, the plain
        // one just the group number, with the value left at 0.
        if (const auto* selected = dynamic_cast<const NDGameEvent_HotkeyGroupSelected*>(&event)) {
            number = selected->m_group;
            value = selected->m_value;
            members = selected->m_members;
        } else if (const auto* plain = dynamic_cast<const GameEventWithStatus<GameEventKind::NDHotkeyGroupSelected>*>(&event)) {
            number = plain->m_status;
            if (MainUI::isCreated() && MainUI::i() != nullptr)
                members = MainUI::i()->selector().getHotKeyGroup(number);
        }
        // An empty group has no one to answer; this also guards the access to the first member.
        if (members == nullptr || members->empty())
            return -1;
        const Ent* first = (*members)[0];
        at(first);
        const std::string text1 = ChatterTypeName(first);
        const float group = static_cast<float>(number);
        const float second = static_cast<float>(value);
        // The only line here with two numbers: the group and then the record's value.
        return load(20, &text1, nullptr, &group, &second);
    }
    case GameEventKind::NDShipsSelected: {
        const auto* selectedRecord = dynamic_cast<const NDGameEvent_ShipsSelected*>(&event);
        if (selectedRecord == nullptr)
            return -1;
        const auto& selected = *selectedRecord;
        if (selected.m_selection == nullptr || selected.m_selection->empty())
            return -1;
        // The first selected object answers for the whole selection.
        const Ent* first = (*selected.m_selection)[0];
        at(first);
        const std::string text1 = ChatterTypeName(first);
        return load(21, &text1, nullptr, nullptr);
    }
    case GameEventKind::NDSubSystemSelected: {
        // No line: the interface's click, the sound the ship tuning names.
        const auto* selectedRecord = dynamic_cast<const NDGameEvent_SubSystemSelected*>(&event);
        if (selectedRecord == nullptr || selectedRecord->m_selection == nullptr || selectedRecord->m_selection->empty())
            return -1;
        if (ITweak::i() != nullptr)
            UI::UISoundManager::Instance()->PlaySoundA(ITweak::i()->Ship.subSystemMouseClickSound);
        return -1;
    }
    case GameEventKind::NDBattleStatus: {
        const auto* battleRecord = dynamic_cast<const NDGameEvent_BattleStatus*>(&event);
        if (battleRecord == nullptr)
            return -1;
        const auto& battle = *battleRecord;
        // The battle status concerns the whole fight and has no place.
        m_positionKnown = false;
        const float value = battle.m_value;
        return load(41, nullptr, nullptr, &value);
    }
    case GameEventKind::NDBuildingUnit:
    case GameEventKind::BuildUnitNoRUS: {
        const auto* building = dynamic_cast<const NDGameEvent_BuildingUnit*>(&event);
        const auto* shortOfUnits = dynamic_cast<const GameEvent_BuildUnitNoRUS*>(&event);
        // The builder comes from whichever cast succeeded; if neither did it is null and the event
        // is dropped.
        const Ship* builder = building != nullptr ? building->m_builder : shortOfUnits != nullptr ? shortOfUnits->m_builder : nullptr;
        if (builder == nullptr)
            return -1;
        at(builder);
        const std::string text1 = ChatterTypeName(builder);
        // Same text for both kinds, but its own line: 63 when building, 87 when the event is
        // BuildUnitNoRUS.
        return load(event.m_kind == GameEventKind::NDBuildingUnit ? 63 : 87, &text1, nullptr, nullptr);
    }
    default:
        return -1;
    }
}

// Picks the line for a combat event by its status. The leader's name and the first object of the
// record's selection are prepared once as texts 1 and 2, so a case supplies just its line id and
// number.
int SoundEventHandler::combatEvent(const GameEventSys::Event& event, vector3& position)
{
    const auto* combat = dynamic_cast<const GameEvent_ShipCombat*>(&event);
    Squadron* squadron = combat != nullptr ? combat->m_squadron : nullptr;
    Ship* leader = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    // Covers a wrong record, a missing squadron and a squadron without a leader in one test.
    if (leader == nullptr)
        return -1;
    // Stored before the switch because the distance in status 4 is measured from it.
    position = leader->getPosition();
    const int kind = combat->m_status;
    const Ent* attacker = combat->m_selection.empty() ? nullptr : combat->m_selection[0];
    // Only statuses 4 and 7 may speak for a whole strike group; the others name the leader.
    const std::string text1 = ChatterLeaderName(squadron, leader, kind == 4 || kind == 7);
    const std::string text2 = ChatterTypeName(attacker);
    const auto load = [&](int id, const float* number) { return helpLoad(id, text1.c_str(), text2.c_str(), number, nullptr); };
    switch (kind) {
    case 0: {
        // The squadron's current tactics go along as the number.
        const float tactics = static_cast<float>(squadron->getTactics());
        return load(26, &tactics);
    }
    case 1:
    case 2: {
        // A leader in no hot-key group is reported as group -1.
        const float group = static_cast<float>(getGroupNumber(leader));
        return load(kind == 1 ? 27 : 28, &group);
    }
    case 3: {
        const float maximum = leader->getMaxHealth();
        // Health as a share of the maximum: 300 of 1200 passes 0.25. A maximum of 0 gives 0 and
        // avoids the division.
        const float fraction = maximum > 0.0f ? leader->getCurrentHealth() / maximum : 0.0f;
        return load(36, &fraction);
    }
    case 4: {
        // Distance from the camera to the leader, or 0 without a camera.
        const float distance = g_pCameraCommand != nullptr
                                   ? ChatterDistance(g_pCameraCommand->getCamera().getPosition(), position)
                                   : 0.0f;
        return load(56, &distance);
    }
    case 5: return load(37, nullptr);
    case 6: return load(38, nullptr);
    case 7: {
        bool missile = false;
        // One missile not owned by the event's player is enough. The player's own missiles do not
        // count, so a selection holding only those gives no line.
        for (const Ent* ent : combat->m_selection)
            missile = missile || (ent->getEntType() == EntType::Missile && ChatterOwner(ent) != event.m_player);
        if (!missile)
            return -1;
        const float group = static_cast<float>(getGroupNumber(leader));
        return load(39, &group);
    }
    case 8: return load(40, nullptr);
    case 9: return load(52, nullptr);
    case 10: {
        const float value = 2.0f;
        return load(65, &value);
    }
    case 11: {
        const float value = 1.0f;
        return load(65, &value);
    }
    case 12: {
        const float value = 3.0f;
        return load(65, &value);
    }
    default: return -1;
    }
}

// Announces types that have become available by calling the script directly instead of returning a
// line id. Types already announced are dropped, and the rest are either named by one type or
// spoken of in general.
void SoundEventHandler::buildAvailable(const GameEvent_BuildAvailable& event)
{
    // Writes the handler's own position, since this method has no `position` parameter; without a
    // builder the place is marked unknown.
    if (event.m_builder != nullptr)
        m_eventPosition = event.m_builder->getPosition();
    else
        m_positionKnown = false;
    // Only identities the registry holds are looked up: asking it for another one is a fatal report,
    // and a type not made yet has no family to speak of.
    std::vector<uint32_t> knownIds;
    Qv2Identify::GetEntStaticIds(knownIds);
    const std::set<uint32_t> known(knownIds.begin(), knownIds.end());
    std::vector<const EntStatic*> fresh;
    for (uint32_t thing : event.m_thingIds) {
        // insert reports whether the identity is new, so a type repeated in one event or in a
        // later one is announced once.
        if (!m_announced.insert(thing).second)
            continue;
        // An unregistered type is kept as null instead of being skipped: it still causes an
        // announcement, but makes it a general one.
        fresh.push_back(known.count(thing) != 0 ? Qv2Identify::GetStatic(thing) : nullptr);
    }
    // Everything was announced before, so the script is not called.
    if (fresh.empty())
        return;
    // One type is named; several families, none, or a subsystem type first say it in general.
    std::string name;
    const EntStatic* first = fresh.front();
    const Family* family = first != nullptr ? first->GetDisplayFamily() : nullptr;
    // The first type sets the family that the others must share; it must be known, have a display
    // family and not be a subsystem.
    bool named = first != nullptr && first->type != EntType::SubSystem && family != nullptr;
    // One unknown type or one of another family is enough to lose the name. Two types of the same
    // family keep it.
    for (const EntStatic* type : fresh)
        named = named && type != nullptr && type->GetDisplayFamily() == family;
    // Where several types share the family, the last one gives the name; otherwise the name stays
    // empty.
    if (named && fresh.back() != nullptr)
        name = fresh.back()->name;
    LuaBinding::Call<void> call;
    call.Execute(m_state.get(), "StatusBuildAvailable", name.c_str());
}
