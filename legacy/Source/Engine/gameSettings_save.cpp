// The legacy settings' setup of a new game, their player slots and their chunk of every saved
// game: fifteen rows under "GameSettings", the six slot records written field by field (5 words,
// 32 UTF-16 name units, 6 colour bytes, the badge's folder byte and 32 name bytes, a flag byte).
#include "Source/Engine/gameSettings.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <strings.h>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5HashImage.h"
#include "Source/Engine/GameSeed.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/GameSettingsRows.h"
#include "Source/Engine/SimHooks/HeldSession.h"
#include "Source/Engine/SaveHashRow.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// PutBadge writes this path for a slot without a badge, and the constructor gives it to every
// slot.
constexpr const char* kDefaultBadge = GameSettings::kDefaultBadge;
// The badge folders by the number a record keeps (the staging area's numbering).
constexpr const char* kBadgeFolders[3] = {"data:badges\\", "profiles:badges\\", "builtin:badges\\"};
// A name takes 32 units of two bytes, 64 bytes of the record. PutSlot, GetSlot and the player
// setters all hold to this limit, so a name set through those setters is saved whole.
constexpr uint32_t kNameUnits = 32;
constexpr uint32_t kBadgeNameBytes = 32;

// Compares the sixteen digest bytes alone; anything else the two hashes hold does not count.
bool SameHash(const MD5Hash& a, const MD5Hash& b)
{
    unsigned char left[16], right[16];
    a.GetValue(left);
    b.GetValue(right);
    return std::memcmp(left, right, sizeof left) == 0;
}

// The record's words, least significant byte first.
void PutWord(uint8_t* out, uint32_t value)
{
    // Shifts rather than a copy of the integer keep the byte order the same on every processor:
    // 0x1234 is written as 34 12 00 00.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    std::memcpy(out, bytes, sizeof bytes);
}

// The reverse of PutWord. It starts at the highest byte and shifts each lower one in, so 34 12 00
// 00 gives 0x1234 again.
uint32_t GetWord(const uint8_t* in)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | in[i];
    return value;
}

// A badge path as the record's folder number and file name; a path outside the three folders is
// the default badge.
void PutBadge(uint8_t* out, const std::string& path)
{
    std::string chosen = path.empty() ? kDefaultBadge : path;
    // These two stand when no folder matches below: number 2 is the builtin folder, so the record
    // then names default.tga there.
    uint8_t folder = 2;
    std::string name = "default.tga";
    for (uint8_t i = 0; i < 3; ++i) {
        const size_t length = std::strlen(kBadgeFolders[i]);
        // The prefix is compared without regard to case, and something must follow it: a path that
        // is only a folder does not match. "Profiles:badges\Foo.tga" gives folder 1 and the name
        // "Foo.tga", its own case kept.
        if (chosen.size() > length && strncasecmp(chosen.c_str(), kBadgeFolders[i], length) == 0) {
            folder = i;
            name = chosen.substr(length);
            break;
        }
    }
    out[0] = folder;
    // The zeros end a short name and keep stack leftovers out of the record. A name of 32 bytes or
    // more fills the field and has no terminator, which is why GetBadge measures it with a bound.
    std::memset(out + 1, 0, kBadgeNameBytes);
    std::memcpy(out + 1, name.data(), name.size() < kBadgeNameBytes ? name.size() : kBadgeNameBytes);
}

// False for a folder number outside the three.
bool GetBadge(const uint8_t* in, std::string& path)
{
    if (in[0] > 2)
        return false;
    const char* name = reinterpret_cast<const char*>(in + 1);
    path = std::string(kBadgeFolders[in[0]]) + std::string(name, strnlen(name, kBadgeNameBytes));
    return true;
}

// Writes one record of 124 bytes: five words at 0 to 19, the name at 20 to 83, the two colours at
// 84 to 89, the badge at 90 to 122 and the flag byte at 123. GetSlot reads by the same offsets, so
// a change here must be made there too, and it alters both the saved games and the recorded image.
void PutSlot(uint8_t* out, const GameSettings::PlayerSlot& slot)
{
    PutWord(out, static_cast<uint32_t>(slot.type));
    PutWord(out + 4, static_cast<uint32_t>(slot.race));
    PutWord(out + 8, static_cast<uint32_t>(slot.team));
    PutWord(out + 12, static_cast<uint32_t>(slot.level));
    PutWord(out + 16, slot.hostId);
    for (uint32_t i = 0; i < kNameUnits; ++i) {
        // Units past the end of the name are written as zero, and units past the 32nd are dropped.
        // A name of exactly 32 units has no zero after it.
        const uint32_t unit = i < slot.name.size() ? static_cast<uint32_t>(slot.name[i]) & 0xFFFFu : 0;
        out[20 + 2 * i] = static_cast<uint8_t>(unit);
        out[21 + 2 * i] = static_cast<uint8_t>(unit >> 8);
    }
    std::memcpy(out + 84, slot.teamColour, 3);
    std::memcpy(out + 87, slot.stripeColour, 3);
    PutBadge(out + 90, slot.badge);
    out[123] = 0;
}

// Reads a record made by PutSlot. The type and the badge folder are checked before anything is
// stored, so a refused record leaves the slot as it was. Race, team, level and host are taken as
// they come, and the flag byte at 123 is not read.
bool GetSlot(const uint8_t* in, GameSettings::PlayerSlot& slot)
{
    const uint32_t type = GetWord(in);
    std::string badge;
    if (type > GameSettings::PST_Closed || !GetBadge(in + 90, badge))
        return false;
    slot.type = static_cast<GameSettings::PlayerSlotType>(type);
    slot.race = static_cast<int32_t>(GetWord(in + 4));
    slot.team = static_cast<int32_t>(GetWord(in + 8));
    slot.level = static_cast<int32_t>(GetWord(in + 12));
    slot.hostId = GetWord(in + 16);
    slot.name.clear();
    for (uint32_t i = 0; i < kNameUnits; ++i) {
        const wchar_t unit = static_cast<wchar_t>(in[20 + 2 * i] | in[21 + 2 * i] << 8);
        // The first zero unit ends the name; a full field ends with the loop after 32 units.
        if (unit == 0)
            break;
        slot.name += unit;
    }
    std::memcpy(slot.teamColour, in + 84, 3);
    std::memcpy(slot.stripeColour, in + 87, 3);
    slot.badge = badge;
    return true;
}

}  // namespace

// The table of what a saved game keeps of the settings, with the functions for members that are
// not plain words. Each function gets its member as an untyped pointer and casts it back, so the
// cast must agree with the member its row names.
struct GameSettingsRows {
    static bool SaveScript(void* member, SaveGameData* data, SaveType)
    {
        data->getStream()->Write(static_cast<const std::string*>(member)->c_str());
        return true;
    }
    static bool LoadScript(void* member, SaveGameData* data)
    {
        // A failed read fails the row. A longer text than the fixed script field can hold is cut
        // to one byte less than that field, the same limit writeImage uses.
        std::string* script = static_cast<std::string*>(member);
        if (!data->getStream()->Read(script))
            return false;
        if (script->size() > kScriptBound)
            script->resize(kScriptBound);
        return true;
    }
    // Writes all the saved slots, used or not, so the row's size does not depend on the player
    // count.
    static bool SaveSlots(void* member, SaveGameData* data, SaveType)
    {
        const GameSettings::PlayerSlot* slots = static_cast<const GameSettings::PlayerSlot*>(member);
        for (uint32_t i = 0; i < GameSettings::kSavedSlots; ++i) {
            uint8_t record[GameSettings::kSlotRecordSize];
            PutSlot(record, slots[i]);
            data->getStream()->writeEntry(record, sizeof record);
        }
        return true;
    }
    static bool LoadSlots(void* member, SaveGameData* data)
    {
        // Slots are filled one after another: when the third record is bad, the first two already
        // hold the saved values and the load still fails. Callers must not go on with the settings
        // after false.
        GameSettings::PlayerSlot* slots = static_cast<GameSettings::PlayerSlot*>(member);
        for (uint32_t i = 0; i < GameSettings::kSavedSlots; ++i) {
            uint8_t record[GameSettings::kSlotRecordSize];
            if (!data->getStream()->readEntry(record, sizeof record))
                return false;
            if (!GetSlot(record, slots[i])) {
                // The raw record is quoted, since the slot was not changed: the type is its first
                // word and the folder its byte 90.
                dbFatalfAux("GameSettings: player slot %u has an unknown type %u or badge folder %u", i,
                            GetWord(record), record[90]);
                return false;
            }
        }
        return true;
    }

    static constexpr size_t kScriptBound = GameSettings::kScriptFileSize - 1;

// Some rows carry a name other than their member's: m_levelHash is saved as "m_level",
// m_maxPlayers as "m_gamePlayerSize" and m_slots as "m_gamePlayerInfoVec". Renaming a member is
// therefore no reason to rename its row.
#define QV_GS_ROW(member) QV_SAVE_OFFSET(GameSettings, member)
    static constexpr SaveData kRows[] = {
        SaveRow::Custom("m_level", QV_GS_ROW(m_levelHash), &SaveHashRow::Save, &SaveHashRow::Load, SDF_Determ),
        SaveRow::Custom("m_scriptFile", QV_GS_ROW(m_scriptFile), &SaveScript, &LoadScript, SDF_Determ),
        SaveRow::Plain("m_optionList", QV_GS_ROW(m_optionList), 4, GameSettings::kMaxOptions, SDF_Determ),
        SaveRow::Plain("m_gameRubric", QV_GS_ROW(m_gameRubric), 4, 1, SDF_Determ),
        SaveRow::Plain("m_multiplayerType", QV_GS_ROW(m_multiplayerType), 4, 1, SDF_Determ),
        SaveRow::Plain("m_gamePlayerSize", QV_GS_ROW(m_maxPlayers), 4, 1, SDF_Determ),
        SaveRow::Custom("m_gamePlayerInfoVec", QV_GS_ROW(m_slots), &SaveSlots, &LoadSlots, SDF_Determ),
        QV_GAME_SETTINGS_SYNC_AND_RULES_ROWS(QV_GS_ROW),
    };
#undef QV_GS_ROW
};

// Puts the settings back to their start values and then applies the command line. The order
// matters: each option is read after the member it sets was cleared, or the clearing would undo
// it. The level hash, the rules and the session are not assigned here.
void GameSettings::reset()
{
    m_syncCheckingBufferSize = 50;
    m_bAllowSyncErrorRecovery = false;
    m_recoveryFramePeriod = 6000;
    m_recoveryNbAllowedPerPeriod = 3;
    m_scriptFile.clear();
    m_multiplayerType = 0;
    m_gameRubric = GR_NONE;
    m_bAlliedVictory = false;
    m_bOverrideColors = false;
    m_randomSeed = NewGameSeed();

    std::string option;
    if (CmdLine::Get("scriptFile", option))
        setScriptFile(option);
    int level = 0;
    // Only levels 0 to 4 are taken. A missing option or one out of range, such as 7, gives level
    // 1.
    m_syncCheckingLevel = CmdLine::Get("syncCheckingLevel", level) && level >= 0 && level < 5 ? level : 1;

    for (uint32_t i = 0; i < kSavedSlots; ++i)
        resetPlayer(i);
    // The count waits for the level (setLevel, setMaxPlayers); the options take their defaults.
    m_maxPlayers = 0;
    // Must come before the unit caps below, which may set one of these option values.
    resetOptionValues();
    m_gameSettings.clear();
    if (CmdLine::Get("unitCapsMode", option)) {
        option = option.substr(0, kScriptFileSize - 1);
        // With rules, the caps are their "unitcaps" choice (an unknown choice or value is fatal).
        if (GameOptions::i() != nullptr)
            setSetting("unitcaps", option.c_str());
        else
            m_gameSettings["unitcaps"] = option;
    }
}

// Looks a setting up by name, first among the rules' options and then among the free texts; null
// when neither has it. The text of an option is held in m_chosenText, which the next such call
// overwrites, so copy the result if it is needed for longer.
const std::string* GameSettings::getGameSetting(const std::string& name) const
{
    if (GameOptions::i() != nullptr && GameOptions::i()->find(name.c_str()) != nullptr) {
        m_chosenText = getSetting(name.c_str(), "");
        return &m_chosenText;
    }
    const auto found = m_gameSettings.find(name);
    return found != m_gameSettings.end() ? &found->second : nullptr;
}

// Makes the same choice between rules and free texts as getGameSetting, so a value is read back
// from where it was put as long as the rules stay the same.
void GameSettings::setGameSetting(const std::string& name, const std::string& value)
{
    if (GameOptions::i() != nullptr && GameOptions::i()->find(name.c_str()) != nullptr)
        setSetting(name.c_str(), value.c_str());
    else
        m_gameSettings[name] = value;
}

void GameSettings::setLevel(const MD5Hash& level, unsigned int maxPlayers)
{
    m_levelHash = level;
    // The count is held to the slots that exist: with six slots, asking for 8 gives 6. Loops up to
    // m_maxPlayers rely on this to stay inside m_slots.
    m_maxPlayers = maxPlayers < kSavedSlots ? maxPlayers : kSavedSlots;
}

GameSettings::GameSettings(const MD5Hash& rules) : m_gameRules(rules)
{
    for (PlayerSlot& player : m_slots)
        player.badge = kDefaultBadge;
}

// The settings own their session, which ends with them.
GameSettings::~GameSettings() { SimHooks::deleteHeldSession(m_session); }

// Takes over the session and deletes the one held before. Passing the held session again changes
// nothing; without that test it would be deleted and then kept.
void GameSettings::setSession(Net::Session* session)
{
    if (session != m_session)
        SimHooks::deleteHeldSession(m_session);
    m_session = session;
}

const LevelDesc* GameSettings::getLevelDesc() const
{
    unsigned char digest[16] = {};
    m_levelHash.GetValue(digest);
    // A hash of all zero bytes counts as no level chosen, even when it is marked valid, and so the
    // finder is not asked for it.
    const bool chosen = m_levelHash.IsValid() && std::any_of(std::begin(digest), std::end(digest), [](unsigned char b) { return b != 0; });
    return chosen && s_findLevel != nullptr ? s_findLevel(m_levelHash) : nullptr;
}

// Gives 0 when no level is found or the slot is outside the level's players, so callers need no
// check of their own.
float GameSettings::getLevelStartResources(int32_t slot) const
{
    const LevelDesc* level = getLevelDesc();
    return level != nullptr && slot >= 0 && slot < LevelDesc::kPlayers ? level->players[slot].resources : 0.0f;
}

int32_t GameSettings::findUnusedTeam() const { return SmallestUnusedTeam(m_slots, m_maxPlayers); }

// Fills a slot with a player on a free team. Race, level, colours and badge keep what the slot
// had. A bad index or type is ignored without a report.
void GameSettings::addPlayer(uint32_t index, uint32_t networkId, PlayerSlotType type, const wchar_t* name)
{
    if (index >= kSavedSlots || type < PST_Human || type > PST_Closed)
        return;
    // The team is searched before the slot is written, so the search sees the slot's earlier
    // contents.
    const int32_t team = findUnusedTeam();
    PlayerSlot& slot = m_slots[index];
    slot.hostId = networkId;
    slot.type = type;
    slot.team = team;
    slot.name = name != nullptr ? std::wstring(name).substr(0, kNameUnits) : std::wstring();
}

// Sets a human player with a given team, where addPlayer picks one. The slot's level is left
// alone, and a null name becomes an empty one.
void GameSettings::SetHumanPlayer(int index, int race, int team, const wchar_t* name, uint32_t networkId)
{
    if (index < 0 || static_cast<uint32_t>(index) >= kSavedSlots)
        return;
    PlayerSlot& slot = m_slots[index];
    slot.type = PST_Human;
    slot.race = race;
    slot.team = team;
    slot.hostId = networkId;
    slot.name = name != nullptr ? std::wstring(name).substr(0, kNameUnits) : std::wstring();
}

void GameSettings::SetCPUPlayer(int index, int race, int team, const wchar_t* name, uint32_t networkId, int level)
{
    // This check cannot be left to SetHumanPlayer: it returns silently on a bad index, and the two
    // lines after the call would still write to the slot.
    if (index < 0 || static_cast<uint32_t>(index) >= kSavedSlots)
        return;
    SetHumanPlayer(index, race, team, name, networkId);
    // Must follow the call above, which has just marked the slot as human.
    m_slots[index].type = PST_Computer;
    m_slots[index].level = level;
}

bool GameSettings::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, saveToken(), this, GameSettingsRows::kRows, type);
}

// Reads the chunk back, then checks and completes it. The caller learns of damage by false;
// postRestore is a separate step.
bool GameSettings::restore(SaveGameData* data)
{
    if (!data->readChunksOf(*this, saveToken(), this, GameSettingsRows::kRows))
        return false;
    // Every reader of the slots trusts the count: one past the saved slots is damage.
    if (m_maxPlayers > kSavedSlots) {
        dbFatalfAux("GameSettings: %u player slots saved, at most %u exist", m_maxPlayers, kSavedSlots);
        // Zero leaves no slot to be walked by the count, even if a caller looks at the settings
        // after the failure.
        m_maxPlayers = 0;
        return false;
    }
    // The slot records have no place for this mark, so it is set again for every slot from the one
    // game-wide switch.
    for (uint32_t i = 0; i < kSavedSlots; ++i)
        m_slots[i].teamColoursChosen = m_bOverrideColors;
    return true;
}

void GameSettings::postRestore()
{
    // The game's choices and folders are its own rules' (the index values just read name them).
    static const MD5Hash none;
    // Rules equal to a default-made hash mean none were named, and the options in use stay loaded.
    if (!SameHash(m_gameRules, none))
        GameOptions::Reload(m_gameRules);
    // Nobody else plays a saved network game on: it goes on as a skirmish.
    if (m_gameRubric == GR_MULTIPLAYER)
        m_gameRubric = GR_SKIRMISH;
}

// The recorded game's image ----------------------------------------------------------------------

void GameSettings::writeImage(uint8_t* out) const
{
    // Clearing first gives the gaps between fields and the unused ends of texts a fixed value, and
    // it also ends the script name, of which at most kScriptFileSize - 1 bytes are copied.
    std::memset(out, 0, kImageSize);
    PutWord(out + 8, static_cast<uint32_t>(m_gameRubric));
    PutWord(out + 12, static_cast<uint32_t>(m_multiplayerType));
    out[16] = m_bAlliedVictory ? 1 : 0;
    out[17] = m_bOverrideColors ? 1 : 0;
    for (uint32_t i = 0; i < kMaxOptions; ++i)
        PutWord(out + 20 + 4 * i, m_optionList[i]);
    PutWord(out + 148, m_maxPlayers);
    // The slots start at 152 and six records of 124 bytes end at 896, just where the level's
    // digest begins. The options fit the same way: 32 words from 20 end at 148. A changed count or
    // record size would run into the next field.
    for (uint32_t i = 0; i < kSavedSlots; ++i)
        PutSlot(out + 152 + kSlotRecordSize * i, m_slots[i]);
    MD5HashImage::PutDigest(out + 896, m_levelHash);
    std::memcpy(out + 1004, m_scriptFile.data(), std::min<size_t>(m_scriptFile.size(), kScriptFileSize - 1));
    const size_t suffix = std::min<size_t>(m_fleetText.size(), kImageFleetSuffix);
    // The length is stored doubled, and readImage halves it: five characters are kept as 10.
    out[1356] = static_cast<uint8_t>(2 * suffix);
    std::memcpy(out + 1357, m_fleetText.data(), suffix);
    PutWord(out + 1368, m_randomSeed);
    out[1373] = m_bAllowSyncErrorRecovery ? 1 : 0;
    PutWord(out + 1376, static_cast<uint32_t>(m_syncCheckingLevel));
    PutWord(out + 1380, static_cast<uint32_t>(m_syncCheckingBufferSize));
    PutWord(out + 1384, static_cast<uint32_t>(m_recoveryFramePeriod));
    PutWord(out + 1388, static_cast<uint32_t>(m_recoveryNbAllowedPerPeriod));
    MD5HashImage::PutDigest(out + 1392, m_gameRules);
}

// Takes the settings from an image laid out by writeImage; the buffer must hold the whole image.
// Bytes 0 to 7 and the gaps are not looked at, and the free texts in m_gameSettings are not part
// of it.
void GameSettings::readImage(const uint8_t* in)
{
    m_gameRubric = static_cast<GameRubric>(GetWord(in + 8));
    m_multiplayerType = static_cast<int32_t>(GetWord(in + 12));
    m_bAlliedVictory = in[16] != 0;
    m_bOverrideColors = in[17] != 0;
    for (uint32_t i = 0; i < kMaxOptions; ++i)
        m_optionList[i] = GetWord(in + 20 + 4 * i);
    // An image is not refused for its count as a saved game is: a count of 9 becomes 6, which
    // keeps later walks inside the slots.
    m_maxPlayers = std::min(GetWord(in + 148), kSavedSlots);
    for (uint32_t i = 0; i < kSavedSlots; ++i)
        GetSlot(in + 152 + kSlotRecordSize * i, m_slots[i]);
    m_levelHash = MD5HashImage::GetDigest(in + 896);
    const char* script = reinterpret_cast<const char*>(in + 1004);
    m_scriptFile.assign(script, strnlen(script, kScriptFileSize));
    // The cap keeps the copy inside the text field whatever the length byte says.
    const size_t suffix = std::min<size_t>(in[1356] / 2, kImageFleetSuffix);
    m_fleetText.assign(reinterpret_cast<const char*>(in + 1357), suffix);
    m_randomSeed = GetWord(in + 1368);
    m_bAllowSyncErrorRecovery = in[1373] != 0;
    m_syncCheckingLevel = static_cast<int32_t>(GetWord(in + 1376));
    m_syncCheckingBufferSize = static_cast<int32_t>(GetWord(in + 1380));
    m_recoveryFramePeriod = static_cast<int32_t>(GetWord(in + 1384));
    m_recoveryNbAllowedPerPeriod = static_cast<int32_t>(GetWord(in + 1388));
    m_gameRules = MD5HashImage::GetDigest(in + 1392);
}
