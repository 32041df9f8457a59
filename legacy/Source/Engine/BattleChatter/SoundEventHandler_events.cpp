// The chatter an event of the local player gives in this edition: its chatter id among the 81, the
// texts and numbers handed to the chatter script, and where it happened; and the hot-key group a
// ship or a selection is spoken of by.
#include "Source/Engine/SoundEventHandler.h"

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
#include "Source/Engine/ShipDamageReports.h"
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

namespace {

// The leader's name as the chatter speaks of it: "STRIKE" for a squadron of a strike group where
// the caller asks for it.
std::string ChatterLeaderName(const Squadron* squadron, const Ship* leader, bool strike)
{
    if (strike && squadron != nullptr && squadron->m_strikeGroup != nullptr)
        return "STRIKE";
    return ChatterTypeName(leader);
}

// The command a ship's squadron is carrying out. The result is null for an object that is no ship,
// for a ship without a squadron and for a squadron without an active command. The entity type is
// tested before the static_cast, which would otherwise be invalid.
const Command* ChatterCommandOf(const Ent* object)
{
    const Ship* ship = object != nullptr && object->getEntType() == EntType::Ship ? static_cast<const Ship*>(object) : nullptr;
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    return squadron != nullptr ? squadron->getActiveCommand() : nullptr;
}

// A squadron that is null or has no active command matches no type, so callers need not test for
// either.
bool ChatterCommandIs(const Squadron* squadron, int type)
{
    const Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    return command != nullptr && command->getCommandType() == type;
}

Player* ChatterOwner(const Ent* object)
{
    // A null object is treated as a Volume and so falls to the default, which gives no owner.
    // Types outside the three listed get null too, even where such an entity might be owned.
    switch (object != nullptr ? object->getEntType() : EntType::Volume) {
    case EntType::Ship:
    case EntType::SubSystem:
    case EntType::Missile:
        return static_cast<const EntWithMesh*>(object)->getPlayerOwner();
    default:
        return nullptr;
    }
}

// A build job's news as the build queue publishes it when the unit caps stop a job: the item and
// the builder.
using GameEvent_BuildUnitUnitCaps = GameEventBuildJob<GameEventKind::BuildUnitUnitCaps>;

// The number chatter knows an event kind by, 1 to 43: the kind's own number, but for the engagement
// range's two kinds, which the simulation numbers past its own and chatter knows as 24 and 25. 0 for
// a kind chatter does not know.
int32_t ChatterKind(int32_t kind)
{
    switch (kind) {
    case GameEventKind::EngagementRangeSet: return 24;
    case GameEventKind::EngagementRangeForceSet: return 25;
    default: return kind >= 1 && kind <= 43 ? kind : 0;
    }
}

// The ship a squadron is spoken of by and placed at: its lead ship, none when it has no members
// (its formations may still name a ship that left it).
Ship* ChatterLeadMember(const Squadron* squadron)
{
    return squadron != nullptr && !squadron->getShipSelection().empty() ? squadron->getLeadShip() : nullptr;
}

// The name of a selection as chatter speaks of it: its first member's, empty when it has none.
std::string ChatterSelectionName(const Selection* selection)
{
    return selection != nullptr && !selection->empty() ? ChatterTypeName((*selection)[0]) : std::string();
}

}  // namespace

// The attack family of a type named by a script, among the records made so far (nothing is read):
// looked up in capitals first, then as written, among the kinds chatter speaks of.
std::string ChatterFamily(const char* name)
{
    const std::string written = name != nullptr ? name : "";
    if (written.empty())
        return std::string();
    std::vector<const EntStatic*> records;
    staticLoadedRecords(records);
    // A linear search in which the first record of a matching name wins. Records of other entity
    // types are passed over even if their name fits, so they can't hide a ship or subsystem of the
    // same name.
    const auto find = [&](const std::string& wanted) -> const EntStatic* {
        for (const EntStatic* record : records) {
            switch (record->getEntType()) {
            case EntType::Ship:
            case EntType::Asteroid:
            case EntType::Salvage:
            case EntType::DustCloud:
            case EntType::Missile:
            case EntType::SubSystem:
                if (record->getName() == wanted)
                    return record;
                break;
            default: break;
            }
        }
        return nullptr;
    };
    const EntStatic* type = find(staticUpperCased(written));
    if (type == nullptr)
        type = find(written);
    // A type that has no display family gives an empty name, although the name returned further
    // down is that of its attack family.
    if (type == nullptr || type->GetDisplayFamilyIndex() < 0)
        return std::string();
    const Family* attack = FamilyListMgr::instance()->attackFamily.GetFamily(type->GetAttackFamilyIndex());
    return attack != nullptr ? attack->name : std::string();
}

// Finds the lowest-numbered hot-key group that holds at least one member of the selection. If one
// ship is in group 5 and another in group 2, the result is 2. Without a match, or before the
// interface exists, it is -1, which callers tell apart by its sign because groups count from 1.
int SoundEventHandler::getGroupNumber(const Selection& selection)
{
    if (selection.empty() || !MainUI::isCreated() || MainUI::i() == nullptr)
        return -1;
    Selector& selector = MainUI::i()->selector();
    for (int group = 1; group <= Selector::kHotKeyGroups; ++group) {
        const Selection* members = selector.getHotKeyGroup(group);
        if (members == nullptr)
            continue;
        for (uint32_t i = 0; i < selection.count(); ++i)
            if (members->has(selection[i]))
                return group;
    }
    return -1;
}

// The same search for a single object, comparing pointers, so the object may be of any entity type
// and isn't dereferenced.
int SoundEventHandler::getGroupNumber(const Ent* object)
{
    if (object == nullptr || !MainUI::isCreated() || MainUI::i() == nullptr)
        return -1;
    Selector& selector = MainUI::i()->selector();
    for (int group = 1; group <= Selector::kHotKeyGroups; ++group) {
        const Selection* members = selector.getHotKeyGroup(group);
        if (members == nullptr)
            continue;
        for (uint32_t i = 0; i < members->count(); ++i)
            if ((*members)[i] == object)
                return group;
    }
    return -1;
}

// Each case casts the event to its class, gives up with -1 when the cast fails or a needed object
// is missing, and otherwise passes a line id with its texts and numbers to helpLoad, whose result
// is returned. The place goes out through `position`; cases without a place clear m_positionKnown
// instead. That flag is not set back to true here, so it must be set before the call.
int SoundEventHandler::getChatterEvent(const GameEventSys::Event& event, vector3& position)
{
    // The script's race is refreshed before the kind is examined, so it is up to date even for the
    // paths that call the script directly.
    if (Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr)
        m_state->SetNumber("currentRace", current->m_raceID);
    const int32_t kind = ChatterKind(event.m_kind);
    if (kind < 1 || kind > 43)
        return -1;
    // The object is dereferenced without a test; every case has to rule out null before calling
    // this.
    const auto at = [&](const Ent* object) { position = object->getPosition(); };
    // Reads the `position` written by `at`, so a case has to place the event before it asks for
    // the distance. Without a camera the distance is 0.
    const auto fromCamera = [&]() {
        return g_pCameraCommand != nullptr ? ChatterDistance(g_pCameraCommand->getCamera().getPosition(), position) : 0.0f;
    };
    // The squadron's first ship, where the event is placed; null (no chatter) for a squadron
    // without members, or one whose current command was not the player's when `needOrigin`.
    const auto leaderOf = [&](Squadron* squadron, bool needOrigin) -> Ship* {
        // `position` is written once all the tests have passed, so a null result leaves it
        // untouched. With `needOrigin`, a squadron that has no active command is turned down as
        // well.
        Ship* leader = ChatterLeadMember(squadron);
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
    // A null pointer tells helpLoad that a text or number is absent, which differs from passing an
    // empty text. The strings and numbers are locals of the case and stay alive until the call
    // returns.
    const auto load = [&](int id, const std::string* text1, const std::string* text2, const float* number1,
                          const float* number2 = nullptr) {
        return helpLoad(id, text1 != nullptr ? text1->c_str() : nullptr, text2 != nullptr ? text2->c_str() : nullptr,
                        number1, number2);
    };
    const std::string none;

    switch (kind) {
    case 1: {
        // The kind is just a number, so the cast confirms the class before any member is read; the
        // other cases follow the same pattern.
        const auto* job = dynamic_cast<const GameEvent_BuildUnitStart*>(&event);
        if (job == nullptr || job->m_builder == nullptr)
            return -1;
        at(job->m_builder);
        const std::string builder = ChatterTypeName(job->m_builder);
        const std::string item = job->m_item != nullptr ? job->m_item->m_ThingToBuild : std::string();
        return load(23, &builder, &item, nullptr);
    }
    case 2: {
        const auto* done = dynamic_cast<const GameEvent_BuildUnitComplete*>(&event);
        if (done == nullptr || done->m_builder == nullptr)
            return -1;
        at(done->m_builder);
        const std::string builder = ChatterTypeName(done->m_builder);
        // A squadron is named after its first member. If it is missing or already empty, the line
        // is still loaded, with an empty second text.
        const std::string built =
            done->m_squadron != nullptr ? ChatterSelectionName(&done->m_squadron->getShipSelection()) : std::string();
        const float number = 1.0f;
        return load(22, &builder, &built, &number);
    }
    case 3: {
        const auto* done = dynamic_cast<const GameEvent_BuildSubSystemComplete*>(&event);
        if (done == nullptr || done->m_builder == nullptr)
            return -1;
        at(done->m_builder);
        const std::string builder = ChatterTypeName(done->m_builder);
        const std::string subSystem = ChatterTypeName(done->m_subSystem);
        const float number = 2.0f;
        return load(22, &builder, &subSystem, &number);
    }
    case 5: {
        const auto* capped = dynamic_cast<const GameEvent_BuildUnitUnitCaps*>(&event);
        if (capped == nullptr || capped->m_builder == nullptr)
            return -1;
        at(capped->m_builder);
        const std::string text1 = ChatterTypeName(capped->m_builder);
        return load(64, &text1, nullptr, nullptr);
    }
    case 6:
        // buildAvailable calls the chatter script itself, so there is no line to load and the case
        // ends in -1 even when something was announced.
        if (const auto* available = dynamic_cast<const GameEvent_BuildAvailable*>(&event))
            buildAvailable(*available);
        return -1;
    case 7: {
        const auto* research = dynamic_cast<const GameEvent_Research*>(&event);
        if (research == nullptr)
            return -1;
        m_positionKnown = false;
        // Research items (kind 2, no upgrade) and upgrades have lines of their own.
        const bool plain = research->m_item != nullptr && research->m_item->m_UpgradeType == ResearchData::NoUpgrade;
        switch (research->m_status) {
        case 2: return load(plain ? 62 : 70, nullptr, nullptr, nullptr);
        case 3: return load(plain ? 69 : 72, nullptr, nullptr, nullptr);
        case 4: return load(plain ? 68 : 71, nullptr, nullptr, nullptr);
        default: return -1;
        }
    }
    case 9: {
        const auto* removed = dynamic_cast<const GameEvent_ShipRemoved*>(&event);
        if (removed == nullptr || removed->m_ship == nullptr || removed->m_ship->getEntType() != EntType::Ship ||
            removed->m_status != 1)
            return -1;
        m_positionKnown = false;
        // The group is named only when the ship was all it held.
        float group = static_cast<float>(getGroupNumber(removed->m_ship));
        // A positive number also proves that the interface exists, because getGroupNumber returns
        // -1 without it; that is why MainUI::i() is used below without a test. A ship alone in
        // group 3 keeps the 3, while one that shared the group gives -1.
        if (group > 0.0f) {
            const Selection* members = MainUI::i()->selector().getHotKeyGroup(static_cast<int>(group));
            if (members == nullptr || members->count() != 1)
                group = -1.0f;
        }
        const std::string text1 = ChatterTypeName(removed->m_ship);
        return load(32, &text1, nullptr, &group);
    }
    case 13:
    case 14: {
        // Success and failure share this case, so both casts are tried and the one that holds
        // supplies the target and the capturer. With neither, the target stays null and the event
        // is dropped.
        const auto* captured = dynamic_cast<const GameEvent_ShipCaptured*>(&event);
        const auto* failed = dynamic_cast<const GameEvent_ShipCaptureFailed*>(&event);
        const Ent* target = captured != nullptr ? captured->m_target : failed != nullptr ? failed->m_target : nullptr;
        const Ent* capturer =
            captured != nullptr ? captured->m_capturer : failed != nullptr ? failed->m_capturer : nullptr;
        if (target == nullptr || target->getEntType() != EntType::Ship)
            return -1;
        at(target);
        const std::string text1 = ChatterTypeName(target);
        const std::string other = ChatterTypeName(capturer);
        // A failed capture carries no number; a successful one adds the distance from the camera,
        // which relies on the position set just above.
        if (kind == 14)
            return load(30, &text1, &other, nullptr);
        const float distance = fromCamera();
        return load(29, &text1, &other, &distance);
    }
    case 15: {
        const auto* repairs = dynamic_cast<const GameEvent_ShipRepairs*>(&event);
        if (repairs == nullptr || repairs->m_object == nullptr || repairs->m_object->getEntType() != EntType::Ship)
            return -1;
        at(repairs->m_object);
        const std::string text1 = ChatterTypeName(repairs->m_object);
        const std::string text2 = ChatterTypeName(repairs->m_other);
        const float count = static_cast<float>(repairs->m_status);
        return load(31, &text1, &text2, &count);
    }
    case 16: {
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
        return load(found->second.first, &text1, nullptr, number >= 0.0f ? &number : nullptr);
    }
    case 17: {
        // No alliance news in a campaign.
        const GameSettings* settings = GameSettings::Instance();
        // Missing settings count as not being a campaign, so the news is still spoken then.
        if (settings != nullptr && settings->getGameRubric() == GameSettings::GR_CAMPAIGN)
            return -1;
        const auto* alliance = dynamic_cast<const GameEvent_PlayerAlliance*>(&event);
        if (alliance == nullptr)
            return -1;
        m_positionKnown = false;
        const float value = static_cast<float>(alliance->m_change);
        return load(80, &none, nullptr, &value);
    }
    case 18: {
        const auto* docked = dynamic_cast<const GameEvent_ShipDocked*>(&event);
        if (docked == nullptr)
            return -1;
        // The event refers to both parties by handle, and either may fail to resolve to an entity,
        // in which case nothing is said.
        const Ent* ship = docked->m_dockingShip.getEntPtr();
        const Ent* carrier = docked->m_carrier.getEntPtr();
        if (ship == nullptr || carrier == nullptr)
            return -1;
        // A docking ship is spoken of only while its squadron is under a command of origin 0. An
        // entity that isn't a ship skips this test, since it has no squadron command to ask.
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
    case 19: {
        const auto* launched = dynamic_cast<const GameEvent_ShipLaunched*>(&event);
        if (launched == nullptr || launched->m_ship == nullptr || launched->m_ship->isDead())
            return -1;
        const Squadron* squadron = launched->m_ship->getSquadron();
        // A ship without a squadron is announced without regard to a command; one with a squadron
        // needs an active command of origin 0.
        if (squadron != nullptr) {
            const Command* command = squadron->getActiveCommand();
            if (command == nullptr || command->getCommandOrigin() != 0)
                return -1;
        }
        at(launched->m_ship);
        const std::string text1 = ChatterTypeName(launched->m_ship);
        const std::string text2 = ChatterTypeName(launched->m_carrier);
        return load(7, &text1, &text2, nullptr);
    }
    case 20: {
        const auto* cloak = dynamic_cast<const GameEvent_CloakingStatusChange*>(&event);
        if (cloak == nullptr || cloak->m_ship == nullptr || cloak->m_ship->isDead() || cloak->m_status < 0 ||
            cloak->m_status > 3)
            return -1;
        at(cloak->m_ship);
        const std::string text1 = ChatterTypeName(cloak->m_ship);
        return load(13 + cloak->m_status, &text1, nullptr, nullptr);
    }
    case 21: {
        const auto* given = dynamic_cast<const GameEvent_CommandGiven*>(&event);
        if (given == nullptr)
            return -1;
        Ship* leader = leaderOf(given->m_squadron, true);
        if (leader == nullptr)
            return -1;
        static const std::map<int, int> kByCommand = {{0, 3},  {1, 0},  {2, 6},   {3, 45},  {4, 9},  {5, 4},
                                                      {7, 1},  {8, 10}, {9, 8},   {10, 5},  {12, 2}, {13, 43},
                                                      {14, 42}, {15, 47}, {16, 11}, {18, 46}, {20, 51}};
        const auto found = kByCommand.find(given->m_commandType);
        if (found == kByCommand.end())
            return -1;
        // Docking is not acknowledged while the squadron gathers resources; gathering only then.
        if (given->m_commandType == 4 && ChatterCommandIs(given->m_squadron, 5))
            return -1;
        if (given->m_commandType == 5 && !ChatterCommandIs(given->m_squadron, 5))
            return -1;
        // The first target stands for all of them; an order without targets passes null on to
        // ChatterTypeName.
        const Ent* first =
            given->m_targets != nullptr && given->m_targets->count() > 0 ? (*given->m_targets)[0] : nullptr;
        const std::string text2 = ChatterTypeName(first);
        if (given->m_commandType != 2) {
            // Among the commands other than an attack, only type 1 lets a squadron of a strike
            // group speak as the group.
            const std::string text1 = ChatterLeaderName(given->m_squadron, leader, given->m_commandType == 1);
            return load(found->second, &text1, &text2, nullptr);
        }
        // An attack: on an own ship or subsystem 1, on a rock or cloud 2; else 0, or 3 for a forced
        // attack, and only these two speak of a strike group's squadron as "STRIKE".
        float target = 0.0f;
        const EntType type = first != nullptr ? first->getEntType() : EntType::Volume;
        // The squadron can be dereferenced here because leaderOf returned a leader, which it does
        // not do for a null squadron. An active command of another class leaves `attack` null and
        // so can't count as forced.
        const auto* attack = dynamic_cast<const AttackCommand*>(given->m_squadron->getActiveCommand());
        // The order of the tests matters: a forced attack on an own ship gives 1 and one on an
        // asteroid gives 2, because 3 is reached only when neither earlier test holds.
        if ((type == EntType::Ship || type == EntType::SubSystem) && ChatterOwner(first) == event.m_player)
            target = 1.0f;
        else if (type == EntType::Asteroid || type == EntType::Salvage || type == EntType::DustCloud)
            target = 2.0f;
        else if (attack != nullptr && attack->isForceAttack())
            target = 3.0f;
        const std::string text1 = ChatterLeaderName(given->m_squadron, leader, target == 0.0f || target == 3.0f);
        return load(6, &text1, &text2, &target);
    }
    case 22: {
        const auto* refused = dynamic_cast<const GameEvent_CommandCouldNotBeIssued*>(&event);
        // A refusal is spoken of whatever the squadron is doing, so the origin of its current
        // command isn't asked for.
        Ship* leader = refused != nullptr ? leaderOf(refused->m_squadron, false) : nullptr;
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        return load(12, &text1, nullptr, nullptr);
    }
    case 23:
    case 24:
    case 25: {
        const auto* tactics = dynamic_cast<const GameEvent_TacticsSet*>(&event);
        const auto* range = dynamic_cast<const GameEvent_EngagementRangeSet*>(&event);
        const auto* forced = dynamic_cast<const GameEvent_EngagementRangeForceSet*>(&event);
        if (tactics == nullptr && range == nullptr && forced == nullptr)
            return -1;
        // At least one of the three casts has succeeded by now, which is why the last branch can
        // read `forced` without a test. The squadron is picked in the same order.
        const int32_t status = tactics != nullptr ? tactics->m_status
                               : range != nullptr ? range->m_status
                                                  : forced->m_status;
        Squadron* squadron = tactics != nullptr ? tactics->m_squadron
                             : range != nullptr ? range->m_squadron
                                                : forced->m_squadron;
        Ship* leader = leaderOf(squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        float value = static_cast<float>(status);
        // The forced setting is a switch, so any status other than 0 is reduced to 1; the other
        // two kinds pass their status as it is.
        if (kind == 25)
            value = status != 0 ? 1.0f : 0.0f;
        return load(17 + (kind - 23), &text1, nullptr, &value);
    }
    case 26: {
        const auto* formed = dynamic_cast<const GameEvent_StrikeGroupFormed*>(&event);
        Squadron* centre =
            formed != nullptr && formed->m_strikeGroup != nullptr ? formed->m_strikeGroup->getCentreSquadron() : nullptr;
        // The leader is asked for only to prove that the centre squadron exists and has members;
        // the event is then placed at the squadron's own position, not at that of the ship.
        if (ChatterLeadMember(centre) == nullptr)
            return -1;
        position = centre->getPositionVis();
        const float one = 1.0f;
        return load(25, &none, nullptr, &one);
    }
    case 27:
        return combatEvent(event, position);
    case 28: {
        const auto* defense = dynamic_cast<const GameEvent_DefenseFieldStatusChange*>(&event);
        if (defense == nullptr || defense->m_ship == nullptr)
            return -1;
        at(defense->m_ship);
        const std::string text1 = ChatterTypeName(defense->m_ship);
        const float status = static_cast<float>(defense->m_status);
        return load(54, &text1, nullptr, &status);
    }
    case 29: {
        const auto* cancelled = dynamic_cast<const GameEvent_CommandCancelled*>(&event);
        Ship* leader = cancelled != nullptr ? leaderOf(cancelled->m_squadron, false) : nullptr;
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        if (cancelled->m_status != 1 && cancelled->m_status != 2)
            return load(3, &text1, nullptr, nullptr);
        const float value = cancelled->m_status == 2 ? 1.0f : 0.0f;
        return load(48, &text1, nullptr, &value);
    }
    case 30: {
        const auto* jump = dynamic_cast<const GameEvent_HyperspaceStatus*>(&event);
        if (jump == nullptr || jump->m_status < 0 || jump->m_status > 6)
            return -1;
        Ship* leader = leaderOf(jump->m_squadron, true);
        if (leader == nullptr)
            return -1;
        const int id = jump->m_status == 2 ? 53 : jump->m_status == 4 ? 44 : jump->m_status == 5 ? 55 : 42;
        const float value = id == 55 ? 14.0f : static_cast<float>(jump->m_status);
        const std::string text1 = ChatterTypeName(leader);
        if (id == 53 || id == 44)
            return load(id, &text1, nullptr, nullptr);
        return load(id, &text1, nullptr, &value);
    }
    case 31: {
        const auto* speech = dynamic_cast<const GameEvent_SpecialSpeech*>(&event);
        if (speech == nullptr || speech->m_speaker == nullptr || speech->m_status < 0 || speech->m_status > 7)
            return -1;
        static const int kIds[8] = {55, 55, 79, 79, 79, 79, 25, 25};
        static const float kNumbers[8] = {1, 2, 5, 11, 4, 3, 3, 2};
        at(speech->m_speaker);
        const bool strike = speech->m_status >= 6;
        const std::string text1 = strike ? std::string() : ChatterTypeName(speech->m_speaker);
        const std::string text2 = ChatterTypeName(speech->m_other);
        return load(kIds[speech->m_status], &text1, &text2, &kNumbers[speech->m_status]);
    }
    case 32: {
        const auto* news = dynamic_cast<const GameEvent_SubSystemEvent*>(&event);
        if (news == nullptr || news->m_subSystem == nullptr || news->m_ship == nullptr || news->m_status < 0 ||
            news->m_status > 3)
            return -1;
        at(news->m_subSystem);
        const std::string text1 = ChatterTypeName(news->m_ship);
        const std::string text2 = ChatterTypeName(news->m_subSystem);
        // The script counts from 1, so the statuses 0 to 3 arrive as 1 to 4.
        const float number = static_cast<float>(news->m_status + 1);
        return load(57, &text1, &text2, &number);
    }
    case 34: {
        const auto* cloud = dynamic_cast<const GameEvent_CloudEvent*>(&event);
        // A squadron whose active command is of type 6 says nothing about clouds.
        if (cloud == nullptr || cloud->m_ship == nullptr || ChatterCommandIs(cloud->m_ship->getSquadron(), 6))
            return -1;
        at(cloud->m_ship);
        const std::string text1 = ChatterTypeName(cloud->m_ship);
        const float value = static_cast<float>(cloud->m_status);
        return load(59, &text1, nullptr, &value);
    }
    case 35: {
        const auto* done = dynamic_cast<const GameEvent_CommandCompelete*>(&event);
        if (done == nullptr)
            return -1;
        // Speech is switched on by the first command of its kind to complete, once.
        if (done->m_commandType == 17 && !m_speechOn) {
            m_speechOn = true;
            if (SoundManager* sound = SoundManager::i())
                sound->EnableSpeech(true);
        }
        Ship* leader = leaderOf(done->m_squadron, false);
        // Of all completed commands, only type 1 has a line.
        if (leader == nullptr || done->m_commandType != 1)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        const float value = 8.0f;
        return load(79, &text1, nullptr, &value);
    }
    case 36: {
        const auto* spotted = dynamic_cast<const GameEvent_SquadronSpotted*>(&event);
        Squadron* squadron = spotted != nullptr ? spotted->m_squadron : nullptr;
        // A squadron belonging to the player the event is for is not news to that player.
        if (squadron == nullptr || squadron->getPlayerOwner() == event.m_player)
            return -1;
        Ship* leader = leaderOf(squadron, false);
        if (leader == nullptr)
            return -1;
        const std::string text1 = ChatterTypeName(leader);
        // The second text is a marker here, not a name: "c" tells the script that the spotted
        // leader is cloaked.
        const std::string text2 = leader->getVisibility().isCloaked() ? "c" : "";
        // Spotted on a jump: in hyperspace or under a hyperspace command, and the jump enters it.
        const bool jumping =
            (squadron->isInHyperspace() ||
             dynamic_cast<const HyperSpaceBaseCommand*>(squadron->getActiveCommand()) != nullptr) &&
            squadron->isHyperspaceEntering();
        const float value = jumping ? 10.0f : 9.0f;
        return load(79, &text1, &text2, &value);
    }
    case 37: {
        const auto* selected = dynamic_cast<const NDGameEvent_HotkeyGroupSelected*>(&event);
        if (selected == nullptr || selected->m_members == nullptr || selected->m_members->empty())
            return -1;
        at((*selected->m_members)[0]);
        const std::string text1 = ChatterSelectionName(selected->m_members);
        const float group = static_cast<float>(selected->m_group);
        const float second = static_cast<float>(selected->m_value);
        // The one call here that passes a second number: the group comes first, the event's own
        // value second.
        return load(20, &text1, nullptr, &group, &second);
    }
    case 38: {
        const auto* selected = dynamic_cast<const NDGameEvent_ShipsSelected*>(&event);
        if (selected == nullptr || selected->m_selection == nullptr || selected->m_selection->empty())
            return -1;
        at((*selected->m_selection)[0]);
        const std::string text1 = ChatterSelectionName(selected->m_selection);
        return load(21, &text1, nullptr, nullptr);
    }
    case 39: {
        // No line: the interface's click, the sound the ship tuning names.
        const auto* selected = dynamic_cast<const NDGameEvent_SubSystemSelected*>(&event);
        if (selected == nullptr || selected->m_selection == nullptr || selected->m_selection->empty())
            return -1;
        if (ITweak::i() != nullptr && UI::UISoundManager::Instance() != nullptr)
            UI::UISoundManager::Instance()->PlaySoundA(ITweak::i()->Ship.subSystemMouseClickSound);
        return -1;
    }
    case 40: {
        const auto* battle = dynamic_cast<const NDGameEvent_BattleStatus*>(&event);
        if (battle == nullptr)
            return -1;
        m_positionKnown = false;
        const float value = battle->m_value;
        return load(41, nullptr, nullptr, &value);
    }
    case 43: {
        const auto* building = dynamic_cast<const NDGameEvent_BuildingUnit*>(&event);
        if (building == nullptr || building->m_builder == nullptr)
            return -1;
        at(building->m_builder);
        const std::string text1 = ChatterTypeName(building->m_builder);
        return load(63, &text1, nullptr, nullptr);
    }
    default:
        return -1;
    }
}

// Handles the combat kinds, which differ in m_status within one event class. The position and both
// names are prepared up front for all of them, so a kind that ends in -1 may still have changed
// `position`. The first entry of the event's selection is taken as the attacker, and it may be
// absent.
int SoundEventHandler::combatEvent(const GameEventSys::Event& event, vector3& position)
{
    const auto* combat = dynamic_cast<const GameEvent_ShipCombat*>(&event);
    Squadron* squadron = combat != nullptr ? combat->m_squadron : nullptr;
    Ship* leader = ChatterLeadMember(squadron);
    if (leader == nullptr)
        return -1;
    position = leader->getPosition();
    const int kind = combat->m_status;
    const Ent* attacker = combat->m_selection.empty() ? nullptr : combat->m_selection[0];
    // Kinds 4 and 7 are the ones in which a squadron of a strike group is named as the group.
    const std::string text1 = ChatterLeaderName(squadron, leader, kind == 4 || kind == 7);
    const std::string text2 = ChatterTypeName(attacker);
    const auto load = [&](int id, const float* number) { return helpLoad(id, text1.c_str(), text2.c_str(), number, nullptr); };
    // The hot-key group of any member will do; the result is -1 when none of them is in a group.
    const auto group = [&]() { return static_cast<float>(getGroupNumber(squadron->getShipSelection())); };
    switch (kind) {
    case 0: {
        const float tactics = static_cast<float>(squadron->getTactics());
        return load(26, &tactics);
    }
    case 1: {
        const float number = group();
        return load(27, &number);
    }
    case 2: {
        // A squadron in no hot-key group alternates between -1 and -2 from frame to frame.
        float number = group();
        if (number < 0.0f)
            number = universe != nullptr && (universe->m_frameCount & 1u) != 0 ? -2.0f : -1.0f;
        return load(28, &number);
    }
    case 3: {
        // Health is passed as a fraction, so 450 of 600 gives 0.75. A maximum of 0 gives 0 and
        // avoids the division.
        const float maximum = leader->getMaxHealth();
        const float fraction = maximum > 0.0f ? leader->getCurrentHealth() / maximum : 0.0f;
        return helpLoad(36, text1.c_str(), nullptr, &fraction, nullptr);
    }
    case 4: {
        const float distance = g_pCameraCommand != nullptr
                                   ? ChatterDistance(g_pCameraCommand->getCamera().getPosition(), position)
                                   : 0.0f;
        return load(56, &distance);
    }
    case 5: return load(37, nullptr);
    case 6: return load(38, nullptr);
    case 7: {
        // The selection has to hold at least one missile that doesn't belong to the event's
        // player; other entries and null ones are ignored. The line is then loaded without a
        // second text, since the group number is what it needs.
        bool missile = false;
        for (const Ent* ent : combat->m_selection)
            missile = missile || (ent != nullptr && ent->getEntType() == EntType::Missile && ChatterOwner(ent) != event.m_player);
        if (!missile)
            return -1;
        const float number = group();
        return helpLoad(39, text1.c_str(), nullptr, &number, nullptr);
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

// Walks the items that have become available, remembers which ones are new and makes at most one
// call to the script for the whole event. The name handed over is that of the last new item when
// all new ones belong to one display family.
void SoundEventHandler::buildAvailable(const GameEvent_BuildAvailable& event)
{
    // The place is written straight to the member, as this method has no position parameter;
    // without a builder the event has no place.
    if (event.m_builder != nullptr)
        m_eventPosition = event.m_builder->getPosition();
    else
        m_positionKnown = false;
    // Only identities the registry holds are looked up: asking it for another one is a fatal report,
    // and a type not made yet has no family to speak of.
    std::vector<uint32_t> knownIds;
    Qv2Identify::GetEntStaticIds(knownIds);
    const std::set<uint32_t> known(knownIds.begin(), knownIds.end());
    // The first new item fixes the family; one of another family ends the walk (the items after it
    // stay unannounced) and drops the name.
    bool found = false;
    bool dropped = false;
    bool subSystemFirst = false;
    int32_t family = -1;
    const EntStatic* last = nullptr;
    for (uint32_t thing : event.m_thingIds) {
        // The set lasts beyond this event, so an item already in it is skipped for good. An item
        // is entered before it is examined, and so the one that ends the walk counts as announced
        // too. With families 3, 3, 5, 5, the first three are entered, while the fourth is not and
        // can still be new in a later event.
        if (!m_announced.insert(thing).second)
            continue;
        const EntStatic* type = known.count(thing) != 0 ? Qv2Identify::GetStatic(thing) : nullptr;
        // An item the registry doesn't hold gets family -1, the same as a type without a display
        // family. Several such items in a row therefore don't end the walk, but the test of the
        // family below leaves them unnamed.
        const int32_t itsFamily = type != nullptr ? type->GetDisplayFamilyIndex() : -1;
        if (!found) {
            found = true;
            family = itsFamily;
            subSystemFirst = type != nullptr && type->getEntType() == EntType::SubSystem;
        } else if (itsFamily != family) {
            dropped = true;
            break;
        }
        last = type;
    }
    // If every item had been announced before, the script isn't called at all.
    if (!found)
        return;
    // A name needs a single known family throughout, a first item that isn't a subsystem and a
    // type to take the name from.
    const bool named = !dropped && family >= 0 && !subSystemFirst && last != nullptr;
    // When no name can be given, the script is still called, with an empty text, so the news
    // itself isn't lost.
    const std::string name = named ? last->getName() : std::string();
    LuaBinding::Call<void> call;
    call.Execute(m_state.get(), "StatusBuildAvailable", name.c_str());
}
