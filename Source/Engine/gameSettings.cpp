/*
 * Holds the choices a game is started with (level, rules, player slots, options, sync checking and
 * random seed) in one replaceable instance. Create and Restart delete the old instance and build a
 * new one, whose reset reads the loaded GameOptions and the command line. From there the state
 * travels two ways: through the saved-member table, finished by postRestore, or as a byte image
 * with fixed offsets. The rules format and symbol are derived from the multiplayer type, the
 * single-player flag and the rules name, so those inputs must be set before setMultiplayerType
 * runs. The instance also owns the network session it holds.
 */
#include "Source/Engine/gameSettings.h"

#include <algorithm>
#include <cstring>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/GameSeed.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/MD5HashImage.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/GameSettingsRows.h"
#include "Source/Engine/SaveHashRow.h"
#include "Source/Engine/SimHooks/HeldSession.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/recorder.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxIdent.h"
#include "VRK3/Private/Emu/Win/VRK.WinPort.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"

GameSettings* GameSettings::s_instance = nullptr;

// Retired rules sets and their replacements. The project's rules sets have not been retired yet:
// every pair is empty (an all-zero digest never matches a restored one, which postRestore checks
// first).
const GameSettings::RulesSubstitution GameSettings::kRulesSubstitutions[4] = {};

// GamePlayerInfo -----------------------------------------------------------------------------------

namespace {

constexpr uint8_t kDefaultBadgeLocation = 2;
constexpr const char* kDefaultBadgeName = "default.tga";

// Writes the lowest byte first whatever the machine's own order, so the image is the same
// everywhere: 0x01020304 becomes 04 03 02 01.
void PutU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* in)
{
    uint32_t value = 0;
    // The cast comes before the shift because a plain byte promotes to a signed int, and a top
    // byte of 0x80 or more shifted by 24 would not fit in it.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

void PutU64(uint8_t* out, uint64_t value)
{
    PutU32(out, static_cast<uint32_t>(value));
    PutU32(out + 4, static_cast<uint32_t>(value >> 32));
}

// The high half is widened before the shift; shifting a 32-bit value by 32 is undefined.
uint64_t GetU64(const uint8_t* in) { return GetU32(in) | (static_cast<uint64_t>(GetU32(in + 4)) << 32); }

void PutF32(uint8_t* out, float value)
{
    uint32_t bits = 0;
    // Copying the bits keeps the exact value, with no rounding or text conversion: 1.0f is stored
    // as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

float GetF32(const uint8_t* in)
{
    const uint32_t bits = GetU32(in);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An all-zero digest stands for "none" throughout the settings: no rules chosen in Restart and
// postRestore, no level in getLevelDesc.
bool IsZeroDigest(const MD5Hash& hash)
{
    unsigned char bytes[16];
    hash.GetValue(bytes);
    for (const unsigned char b : bytes) {
        if (b != 0)
            return false;
    }
    return true;
}

using MD5HashImage::GetDigest;
using MD5HashImage::PutDigest;

}  // namespace

GamePlayerInfo::GamePlayerInfo()
    : slotType(GameSettings::PST_Open), race(0), team(-1), difficulty(0), networkID(0), name{}, teamColour{},
      stripeColour{}, badgeLocation(0), badgeName{}, reserved(0)
{
    SetDefaultBadge();
}

std::u16string GamePlayerInfo::GetName() const
{
    std::u16string out;
    // The bound ends the loop even when all units are filled, which can happen after fromBytes,
    // since that copies the units without adding a terminator.
    for (uint32_t i = 0; i < kNameUnits && name[i] != 0; ++i)
        out.push_back(name[i]);
    return out;
}

void GamePlayerInfo::SetName(const wchar_t* text)
{
    std::memset(name, 0, sizeof name);
    if (text != nullptr)
        VRK_NativeWToWinWStrNullTerm(name, static_cast<int>(kNameUnits), text);
    // The last unit is forced to zero after the conversion, so a text that fills the whole buffer
    // still ends inside it.
    name[kNameUnits - 1] = 0;
}

void GamePlayerInfo::SetName(const std::u16string& text)
{
    std::memset(name, 0, sizeof name);
    // Stops one unit short of the buffer, leaving the zero from the memset as terminator. The
    // field holds 32 units, so a text of 40 keeps its first 31.
    for (size_t i = 0; i < text.size() && i + 1 < kNameUnits; ++i)
        name[i] = text[i];
}

// A badge name of full length has no terminating NUL, so the length is bounded here and badgeName
// must not be used as a plain C string.
std::string GamePlayerInfo::GetBadgeName() const { return std::string(badgeName, strnlen(badgeName, kBadgeNameMax)); }

void GamePlayerInfo::SetBadge(uint8_t location, const std::string& fileName)
{
    badgeLocation = location;
    // Clearing first removes the tail of a longer earlier name, which would otherwise remain
    // behind a shorter one and be read as part of it.
    std::memset(badgeName, 0, sizeof badgeName);
    std::memcpy(badgeName, fileName.data(), std::min<size_t>(fileName.size(), kBadgeNameMax));
}

void GamePlayerInfo::SetDefaultBadge() { SetBadge(kDefaultBadgeLocation, kDefaultBadgeName); }

// Packs the slot into 128 bytes: 24 bytes of numbers, 32 name units up to byte 88, two three-byte
// colours, the badge from 94 to 126 and the reserved byte at 127. fromBytes must mirror every
// offset.
void GamePlayerInfo::toBytes(uint8_t* out) const
{
    PutU32(out + 0, static_cast<uint32_t>(slotType));
    PutU32(out + 4, race);
    PutU32(out + 8, static_cast<uint32_t>(team));
    PutU32(out + 12, static_cast<uint32_t>(difficulty));
    PutU64(out + 16, networkID);
    for (uint32_t i = 0; i < kNameUnits; ++i) {
        // Each name unit is split low byte first, like the integers; unit 1 lands in bytes 26 and
        // 27.
        out[24 + 2 * i] = static_cast<uint8_t>(name[i]);
        out[25 + 2 * i] = static_cast<uint8_t>(name[i] >> 8);
    }
    std::memcpy(out + 88, teamColour, 3);
    std::memcpy(out + 91, stripeColour, 3);
    out[94] = badgeLocation;
    std::memcpy(out + 95, badgeName, kBadgeNameMax);
    out[127] = reserved;
}

void GamePlayerInfo::fromBytes(const uint8_t* in)
{
    // Signed fields travel as their unsigned bit pattern, so a team of -1 is stored as FF FF FF FF
    // and comes back as -1.
    slotType = static_cast<int32_t>(GetU32(in + 0));
    race = GetU32(in + 4);
    team = static_cast<int32_t>(GetU32(in + 8));
    difficulty = static_cast<int32_t>(GetU32(in + 12));
    networkID = GetU64(in + 16);
    for (uint32_t i = 0; i < kNameUnits; ++i)
        name[i] = static_cast<char16_t>(in[24 + 2 * i] | (in[25 + 2 * i] << 8));
    std::memcpy(teamColour, in + 88, 3);
    std::memcpy(stripeColour, in + 91, 3);
    badgeLocation = in[94];
    std::memcpy(badgeName, in + 95, kBadgeNameMax);
    reserved = in[127];
}

// The saved-member table ---------------------------------------------------------------------------

struct GameSettingsAccess {
#define QV_GS_ROW(member) QV_SAVE_OFFSET(GameSettings, member)
    // Both save and restore walk this one table, so a row's element size and count must match its
    // member. A changed row changes what is written as well as what is expected back.
    static constexpr SaveData kRows[] = {
        SaveRow::Custom("m_level", QV_GS_ROW(m_level), &SaveHashRow::Save, &SaveHashRow::Load, SDF_Determ),
        // The whole text buffer bounds the string (a one-byte bound would keep only its NUL).
        SaveRow::Kind("m_scriptFile", QV_GS_ROW(m_scriptFile), SDT_CharArray, 1, GameSettings::kScriptFileSize, SDF_Determ),
        SaveRow::Plain("m_optionList", QV_GS_ROW(m_optionList), 4, GameSettings::kMaxOptions, SDF_Determ),
        SaveRow::Plain("m_gameRubric", QV_GS_ROW(m_gameRubric), 4, 1, SDF_Determ),
        SaveRow::Plain("m_multiplayerType", QV_GS_ROW(m_multiplayerType), 4, 1, SDF_Determ),
        SaveRow::Plain("m_gamePlayerSize", QV_GS_ROW(m_gamePlayerSize), 4, 1, SDF_Determ),
        SaveRow::Plain("m_gamePlayerInfoVec", QV_GS_ROW(m_gamePlayerInfoVec), GamePlayerInfo::kSize,
                       GameSettings::kMaxPlayers, SDF_Determ),
        QV_GAME_SETTINGS_SYNC_AND_RULES_ROWS(QV_GS_ROW),
        SaveRow::Plain("m_gamePlayerSubFlags", QV_GS_ROW(m_gamePlayerSubFlags), 4, GameSettings::kMaxPlayers, SDF_Determ),
        SaveRow::Plain("m_rulesVersion", QV_GS_ROW(m_rulesVersion), 4, 1, SDF_Determ),
    };
#undef QV_GS_ROW
};

// Lifetime -----------------------------------------------------------------------------------------

namespace {

bool IsNetworkGame()
{
    // Started is tested first because the hooks can be called when no settings exist; that counts
    // as no network game.
    return GameSettings::Started() && GameSettings::Instance()->getRulesFormat() == GameSettings::RF_MULTIPLAYER;
}

// Pausing is refused in a network game, except while a recorded game plays back.
bool PauseRefused() { return IsNetworkGame() && Recorder::i()->getMode() != Recorder::Mode_Playback; }

// The init lists and the scheduler stand below the settings: they ask through these.
void InstallHooks()
{
    // The installed functions look up the current instance at each call and keep no pointer to it,
    // so they stay valid when Create or Restart replaces the settings.
    initSetNetworkGameHook(IsNetworkGame);
    taskSetPauseRefusedHook(PauseRefused);
}

// Indexed by the rules format; SetRulesSymbol puts the prefix before the rules name, so the same
// rules give a different symbol in each format.
const char* const kFormatPrefix[3] = {"CMP_", "LMP_", "NMP_"};

}  // namespace

// The rules digest is stored before reset runs, and reset leaves it alone. Everything reset takes
// from GameOptions must therefore already belong to these rules.
GameSettings::GameSettings(const MD5Hash& rules) : m_gameRules(rules) { reset(); }

// A session still held is deleted with the settings; takeSession is the way to keep it alive
// beyond them.
GameSettings::~GameSettings() { SimHooks::deleteHeldSession(m_session); }

// Makes settings with no rules digest for the given format. The caller gets a pointer to the
// shared instance, which Shutdown or the next Create or replacing Restart deletes, so it must not
// be deleted or kept past those.
GameSettings* GameSettings::Create(int32_t rulesFormat)
{
    delete s_instance;
    s_instance = nullptr;
    GameSettings* settings = new GameSettings(MD5Hash());
    // The flag has to be set before setMultiplayerType, which reads it to tell campaign from
    // skirmish when the type is MT_None.
    settings->m_singlePlayerRules = rulesFormat == RF_CAMPAIGN;
    settings->setMultiplayerType(rulesFormat == RF_MULTIPLAYER ? MT_Network : MT_None);
    // The constructor left all eight slots counted. Shrinking to none resets them, so addPlayer
    // with a whole record starts filling at slot 0.
    settings->setMaxPlayers(0);
    // Tools and tests make their settings here: the clock's seed would make two runs of one test
    // save different bytes, so theirs is fixed (a game's own comes from Restart and reset).
    settings->m_randomSeed = 0;
    s_instance = settings;
    InstallHooks();
    return s_instance;
}

// Replaces the settings when the rules change. A zero digest means "keep the current rules", so it
// compares equal below and leaves the instance untouched.
bool GameSettings::Restart(const MD5Hash& rules, bool keepLocal)
{
    const MD5Hash current = s_instance != nullptr ? s_instance->m_gameRules : MD5Hash();
    const MD5Hash chosen = IsZeroDigest(rules) ? current : rules;
    // The same rules keep every choice made; so does a restart without rules and without settings,
    // which has nothing to make.
    if (MD5Compare(chosen, current) == 0)
        return true;
    delete s_instance;
    s_instance = nullptr;
    // The options must be reloaded before the constructor runs, because reset takes the rules'
    // name, paths and single-player flag from them.
    GameOptions::Reload(chosen, -1.0f);
    s_instance = new GameSettings(chosen);
    InstallHooks();
    const GameOptions* options = GameOptions::i();
    if (options->IsLocalPlayer()) {
        options->ApplyContentFilters(false);
        // Although reset already left the type at MT_None, this call is needed: it also builds the
        // rules symbol, which reset does not.
        s_instance->setMultiplayerType(MT_None);
    } else {
        options->ApplyContentFilters(true);
        // For rules that are not single-player, keepLocal gives a skirmish format; otherwise the
        // new settings, which start as MT_None, become a network game.
        if (keepLocal)
            s_instance->setMultiplayerType(MT_None);
        else if (s_instance->m_multiplayerType == MT_None)
            s_instance->setMultiplayerType(MT_Network);
    }
    return true;
}

bool GameSettings::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

void GameSettings::reset()
{
    m_syncCheckingBufferSize = 50;
    m_bAllowSyncErrorRecovery = false;
    m_recoveryFramePeriod = 6000;
    m_recoveryNbAllowedPerPeriod = 3;
    std::memset(m_scriptFile, 0, sizeof m_scriptFile);
    m_multiplayerType = MT_None;
    m_gameRubric = 0;
    m_bAlliedVictory = false;
    m_bOverrideColors = false;

    m_randomSeed = NewGameSeed();

    std::string scriptFile;
    // strncpy adds no NUL when the text is cut, so one byte is held back and the memset above
    // supplies it.
    if (CmdLine::Get("scriptFile", scriptFile))
        std::strncpy(m_scriptFile, scriptFile.c_str(), kScriptFileSize - 1);

    // The sync checker's levels are 0 to 4.
    int level = 0;
    // A missing or out-of-range level falls back to 1: an argument of 4 is kept, while 7 or -1
    // gives 1.
    m_syncCheckingLevel = CmdLine::Get("syncCheckingLevel", level) && level >= 0 && level < 5 ? level : 1;

    m_gamePlayerSize = kMaxPlayers;
    for (uint32_t i = 0; i < kMaxPlayers; ++i)
        ResetSlot(i);
    // The defaults go in before the command line's unit caps below, or they would overwrite that
    // choice.
    resetOptionValues();
    const GameOptions* options = GameOptions::i();

    std::string unitCaps;
    if (CmdLine::Get("unitCapsMode", unitCaps))
        setSetting("unitcaps", unitCaps.c_str());

    // The options may not be loaded yet; then the name and paths stay empty and the format is
    // skirmish.
    m_rulesName = options != nullptr ? options->GetRulesName() : std::string();
    m_rulesPaths = options != nullptr ? options->GetRacePaths() : std::string();
    m_singlePlayerRules = options != nullptr && options->IsLocalPlayer();
    // Reset yields only the two local formats. RF_MULTIPLAYER comes from setMultiplayerType, which
    // callers run afterwards.
    m_rulesFormat = m_singlePlayerRules ? RF_CAMPAIGN : RF_SKIRMISH;
}

// Saving -------------------------------------------------------------------------------------------

bool GameSettings::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "GameSettings", this, GameSettingsAccess::kRows, type);
}

bool GameSettings::restore(SaveGameData* data)
{
    // The damage checks below run only on a complete read. The derived rules data is still stale
    // at this point and is brought up to date in postRestore.
    if (!data->readChunksOf(*this, "GameSettings", this, GameSettingsAccess::kRows))
        return false;
    // A slot count past the slots is damage: every reader of the slots trusts it.
    if (m_gamePlayerSize > kMaxPlayers) {
        dbFatalfAux("GameSettings: %u player slots saved, at most %u exist", m_gamePlayerSize, kMaxPlayers);
        m_gamePlayerSize = kMaxPlayers;
        return false;
    }
    // The text comes from a file, so its end is forced before anything reads it as a C string.
    m_scriptFile[kScriptFileSize - 1] = '\0';
    return true;
}

// Brings everything that depends on the rules back in line after a load: first retired rules are
// swapped, then the options reloaded, then name, paths and kind fetched, and last the format and
// symbol derived. Each step uses the result of the one before.
void GameSettings::postRestore(SaveGameData*)
{
    if (!IsZeroDigest(m_gameRules)) {
        unsigned char restored[16];
        m_gameRules.GetValue(restored);
        for (const RulesSubstitution& substitution : kRulesSubstitutions) {
            bool emptyPair = true;
            for (const unsigned char b : substitution.older)
                emptyPair = emptyPair && b == 0;
            // The comparison uses the digest as it was loaded and stops at the first hit, so
            // replacements do not chain: if A led to B and B to C, a save with A would end at B.
            if (!emptyPair && std::memcmp(substitution.older, restored, sizeof restored) == 0) {
                m_gameRules = MD5Hash(substitution.replacement);
                m_rulesVersion = 1.0f;
                break;
            }
        }
        GameOptions::Reload(m_gameRules, m_rulesVersion);
        // The loaded game's rules may not be the ones these settings were made for: their name,
        // paths and kind come with them, or the format and symbol would be the old rules'.
        const GameOptions* options = GameOptions::i();
        m_rulesName = options->GetRulesName();
        m_rulesPaths = options->GetRacePaths();
        m_singlePlayerRules = options->IsLocalPlayer();
    }
    // Runs even without a rules digest, since the format and symbol must follow the restored type
    // in that case too.
    setMultiplayerType(m_multiplayerType);
}

// Writes the settings as a block of kImageSize bytes at fixed offsets, which out must have room
// for. The rules name and paths, the held level and the session are not part of it, so a reader
// has to get those elsewhere.
void GameSettings::writeImage(uint8_t* out) const
{
    // Bytes between the fields are never written below; clearing the block first makes them zero
    // instead of stray memory.
    std::memset(out, 0, kImageSize);
    PutU32(out + 8, m_gameRubric);
    PutU32(out + 12, static_cast<uint32_t>(m_multiplayerType));
    out[16] = m_bAlliedVictory ? 1 : 0;
    out[17] = m_bOverrideColors ? 1 : 0;
    for (uint32_t i = 0; i < kMaxOptions; ++i)
        PutU32(out + 20 + 4 * i, m_optionList[i]);
    PutU32(out + 148, m_gamePlayerSize);
    // Eight slots of 128 bytes run from 152 to 1176, where the level digest begins. All eight are
    // written whatever the count, so the layout never shifts.
    for (uint32_t i = 0; i < kMaxPlayers; ++i)
        m_gamePlayerInfoVec[i].toBytes(out + 152 + GamePlayerInfo::kSize * i);
    PutDigest(out + 1176, m_level);
    std::memcpy(out + 1284, m_scriptFile, kScriptFileSize);
    for (uint32_t i = 0; i < kMaxPlayers; ++i)
        PutU32(out + 1648 + 4 * i, m_gamePlayerSubFlags[i]);
    out[1704] = m_singlePlayerRules ? 1 : 0;
    PutU32(out + 1708, static_cast<uint32_t>(m_rulesFormat));
    PutU32(out + 1712, m_rulesSym);
    PutF32(out + 1716, m_rulesVersion);
    PutU32(out + 1720, m_randomSeed);
    out[1725] = m_bAllowSyncErrorRecovery ? 1 : 0;
    PutU32(out + 1728, static_cast<uint32_t>(m_syncCheckingLevel));
    PutU32(out + 1732, static_cast<uint32_t>(m_syncCheckingBufferSize));
    PutU32(out + 1736, static_cast<uint32_t>(m_recoveryFramePeriod));
    PutU32(out + 1740, static_cast<uint32_t>(m_recoveryNbAllowedPerPeriod));
    PutDigest(out + 1744, m_gameRules);
}

// Takes the format and symbol as stored instead of deriving them, and does not reload the options.
// The input must hold a full image; no length is checked here.
void GameSettings::readImage(const uint8_t* in)
{
    m_gameRubric = GetU32(in + 8);
    m_multiplayerType = static_cast<int32_t>(GetU32(in + 12));
    m_bAlliedVictory = in[16] != 0;
    m_bOverrideColors = in[17] != 0;
    for (uint32_t i = 0; i < kMaxOptions; ++i)
        m_optionList[i] = GetU32(in + 20 + 4 * i);
    // A count past the slots would index beyond them: the slots hold eight.
    m_gamePlayerSize = std::min(GetU32(in + 148), kMaxPlayers);
    for (uint32_t i = 0; i < kMaxPlayers; ++i)
        m_gamePlayerInfoVec[i].fromBytes(in + 152 + GamePlayerInfo::kSize * i);
    m_level = GetDigest(in + 1176);
    std::memcpy(m_scriptFile, in + 1284, kScriptFileSize);
    // The image may carry a text without an end, so the last byte is forced to NUL.
    m_scriptFile[kScriptFileSize - 1] = '\0';
    for (uint32_t i = 0; i < kMaxPlayers; ++i)
        m_gamePlayerSubFlags[i] = GetU32(in + 1648 + 4 * i);
    m_singlePlayerRules = in[1704] != 0;
    m_rulesFormat = static_cast<int32_t>(GetU32(in + 1708));
    m_rulesSym = GetU32(in + 1712);
    m_rulesVersion = GetF32(in + 1716);
    m_randomSeed = GetU32(in + 1720);
    m_bAllowSyncErrorRecovery = in[1725] != 0;
    m_syncCheckingLevel = static_cast<int32_t>(GetU32(in + 1728));
    m_syncCheckingBufferSize = static_cast<int32_t>(GetU32(in + 1732));
    m_recoveryFramePeriod = static_cast<int32_t>(GetU32(in + 1736));
    m_recoveryNbAllowedPerPeriod = static_cast<int32_t>(GetU32(in + 1740));
    m_gameRules = GetDigest(in + 1744);
}

// Level, rules and type ----------------------------------------------------------------------------

void GameSettings::setLevel(const MD5Hash& level, unsigned int maxPlayers)
{
    // Choosing a level by digest drops any held description, so getLevelDesc asks the level
    // manager from now on.
    m_level = level;
    m_hasHeldLevel = false;
    setMaxPlayers(maxPlayers);
}

void GameSettings::setLevel(const LevelDesc& level)
{
    m_heldLevel = level;
    m_hasHeldLevel = true;
    // A description without a usable digest gets one computed from its path, so m_level identifies
    // the level either way. The player count is left as it is, unlike in the overload that takes a
    // digest.
    m_level = level.hash.IsValid() && !IsZeroDigest(level.hash) ? level.hash : LevelManager::HashOfPath(level.path);
    // The held copy gets the same digest, because getLevelDesc compares the two before it trusts
    // the copy.
    m_heldLevel.hash = m_level;
}

// Returns null when no level is chosen. A held description wins over the level manager, and the
// pointer then refers to a member of these settings, so it lasts no longer than they do.
LevelDesc* GameSettings::getLevelDesc(bool parse)
{
    if (IsZeroDigest(m_level))
        return nullptr;
    // The digests are compared as well because readImage can change m_level while the held
    // description stays behind.
    if (m_hasHeldLevel && MD5Compare(m_heldLevel.hash, m_level) == 0)
        return &m_heldLevel;
    return LevelManager::instance()->GetLevel(m_level, parse);
}

// Changes the number of counted slots, capped at eight, and resets exactly those that enter or
// leave. Going from 8 to 3 resets slots 3 to 7; going back to 5 resets 3 and 4 and keeps the first
// three players.
void GameSettings::setMaxPlayers(unsigned long count)
{
    const uint32_t wanted = static_cast<uint32_t>(std::min<unsigned long>(count, kMaxPlayers));
    const uint32_t old = m_gamePlayerSize;
    if (wanted == old)
        return;
    if (wanted > old) {
        m_gamePlayerSize = wanted;
        // Newly counted slots are reset too, since calls such as addPlayer and setPlayerType can
        // write to a slot beyond the count.
        for (uint32_t i = old; i < wanted; ++i)
            ResetSlot(i);
    } else {
        for (uint32_t i = wanted; i < old; ++i)
            ResetSlot(i);
        m_gamePlayerSize = wanted;
    }
}

void GameSettings::SetRulesSymbol()
{
    // Settings without rules (tools and tests that fill them by hand) have no symbol: no data
    // depends on rules that do not exist.
    if (m_rulesName.empty()) {
        m_rulesSym = 0;
        return;
    }
    // A format outside the three prefixes, which readImage could bring in, falls back to index 1,
    // "LMP_", so the table is never read out of range.
    const std::string text = std::string(kFormatPrefix[m_rulesFormat >= 0 && m_rulesFormat < 3 ? m_rulesFormat : 1]) +
                             m_rulesName;
    m_rulesSym = GFX_identGenStr(text.c_str(), true);
}

// The one place that turns the type into a rules format: any type but MT_None is multiplayer,
// otherwise the single-player flag decides. The symbol is rebuilt last because its prefix depends
// on the new format.
void GameSettings::setMultiplayerType(int32_t type)
{
    m_multiplayerType = type;
    if (type != MT_None)
        m_rulesFormat = RF_MULTIPLAYER;
    else
        m_rulesFormat = m_singlePlayerRules ? RF_CAMPAIGN : RF_SKIRMISH;
    SetRulesSymbol();
}

// Stores the symbol as given; a later setMultiplayerType replaces it with one built from the name.
void GameSettings::setRules(const std::string& name, uint32_t symbol, const std::string& paths)
{
    m_rulesName = name;
    m_rulesSym = symbol;
    m_rulesPaths = paths;
}

void GameSettings::setScriptFile(const char* file)
{
    // Clearing the buffer first ends a cut text with NUL and makes a null file mean "no script of
    // its own", which getScriptFile then answers from the rules library.
    std::memset(m_scriptFile, 0, sizeof m_scriptFile);
    if (file != nullptr)
        std::strncpy(m_scriptFile, file, kScriptFileSize - 1);
}

// An explicitly set file wins; otherwise the path comes from the library's entry for the rules.
// Without a library or an entry the result is empty, so callers must expect that.
std::string GameSettings::getScriptFile() const
{
    if (m_scriptFile[0] != '\0')
        return m_scriptFile;
    const GameRulesLibrary* library = GameRulesLibrary::Instance();
    const GameRulesLibrary::GameRulesDescription* rules = library != nullptr ? library->GetDescription(m_gameRules) : nullptr;
    return rules != nullptr ? rules->path : std::string();
}

// Players ------------------------------------------------------------------------------------------

void GameSettings::ResetSlot(uint32_t index)
{
    GamePlayerInfo& slot = m_gamePlayerInfoVec[index];
    slot.slotType = PST_Open;
    slot.race = 1;
    slot.team = -1;
    slot.networkID = 0;
    // A zero first unit is enough to make GetName return an empty name.
    slot.name[0] = 0;
    slot.SetDefaultBadge();
    m_gamePlayerSubFlags[index] = 0;
}

void GameSettings::resetPlayer(unsigned long index)
{
    if (index < m_gamePlayerSize)
        ResetSlot(static_cast<uint32_t>(index));
}

// Bounded by the eight existing slots and not by the current count, so a slot beyond the count can
// be asked. Past the eight the answer is PST_Open and a trace line.
int32_t GameSettings::getPlayerType(unsigned long index) const
{
    if (index >= kMaxPlayers) {
        dbTracefAux("GameSettings: the type of slot %lu asked: the settings hold %u slots", index, kMaxPlayers);
        return PST_Open;
    }
    return m_gamePlayerInfoVec[index].slotType;
}

void GameSettings::setPlayerType(unsigned long index, int32_t type)
{
    if (index >= kMaxPlayers) {
        dbTracefAux("GameSettings: the type of slot %lu ignored: the settings hold %u slots", index, kMaxPlayers);
        return;
    }
    m_gamePlayerInfoVec[index].slotType = type;
}

// Only counted slots are looked at; a human placed beyond the count is not included.
uint32_t GameSettings::getNumHumanPlayers() const
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_gamePlayerSize; ++i)
        count += m_gamePlayerInfoVec[i].slotType == PST_Human ? 1 : 0;
    return count;
}

// Tries its sources in order: the recording while one plays back, then an index set explicitly,
// then the human slot whose network id is the session's local player. Slot 0 is the answer when
// none fits.
int32_t GameSettings::GetLocalPlayerIndex() const
{
    const Recorder* recorder = Recorder::i();
    if (recorder->getMode() == Recorder::Mode_Playback)
        return static_cast<int32_t>(recorder->getLocalPlayerID());
    if (m_localPlayerIndex >= 0)
        return m_localPlayerIndex;
    const auto localPlayerId = SimHooks::session().localPlayerId;
    // Without the hook the id is 0, which still finds a local human whose id was never set: with a
    // computer in slot 0 and a human with id 0 in slot 1, the result is 1.
    const uint64_t local = localPlayerId != nullptr ? localPlayerId(m_session) : 0;
    for (uint32_t i = 0; i < m_gamePlayerSize; ++i) {
        if (m_gamePlayerInfoVec[i].slotType == PST_Human && m_gamePlayerInfoVec[i].networkID == local)
            return static_cast<int32_t>(i);
    }
    return 0;
}

// Null for a slot beyond the current count, so callers must test the result. The pointer goes
// straight into the settings and dies with them.
GamePlayerInfo* GameSettings::GetGPInfoFromPlayerID(unsigned long index)
{
    return index < m_gamePlayerSize ? &m_gamePlayerInfoVec[index] : nullptr;
}

const GamePlayerInfo* GameSettings::GetGPInfoFromPlayerID(unsigned long index) const
{
    return index < m_gamePlayerSize ? &m_gamePlayerInfoVec[index] : nullptr;
}

uint32_t GameSettings::GetSubFlagsFromPlayerID(unsigned long index) const
{
    return index < m_gamePlayerSize ? m_gamePlayerSubFlags[index] : 0;
}

void GameSettings::SetSubFlagsForPlayerID(unsigned long index, unsigned int flags)
{
    if (index < m_gamePlayerSize)
        m_gamePlayerSubFlags[index] = flags;
}

int32_t GameSettings::findUnusedTeam() const { return SmallestUnusedTeam(m_gamePlayerInfoVec, m_gamePlayerSize); }

void GameSettings::addPlayer(unsigned long index, unsigned long long networkID, int32_t slotType, const wchar_t* name)
{
    // Fills a chosen slot without raising the count; a slot beyond it stays invisible to the
    // counted lookups until the count covers it.
    if (index >= kMaxPlayers)
        return;
    GamePlayerInfo& slot = m_gamePlayerInfoVec[index];
    slot.networkID = networkID;
    slot.slotType = slotType;
    slot.team = findUnusedTeam();
    slot.SetName(name);
}

void GameSettings::addPlayer(const GamePlayerInfo& info)
{
    // This overload appends after the last counted slot and raises the count. When all eight are
    // taken the record is dropped without a report.
    if (m_gamePlayerSize >= kMaxPlayers)
        return;
    m_gamePlayerInfoVec[m_gamePlayerSize] = info;
    m_gamePlayerSubFlags[m_gamePlayerSize] = 0;
    ++m_gamePlayerSize;
}

// Overwrites the slot in place and, like SetCPUPlayer, leaves the count alone; an index outside
// the eight slots is ignored.
void GameSettings::SetHumanPlayer(int index, int race, int team, const wchar_t* name, unsigned long long networkID)
{
    if (index < 0 || static_cast<uint32_t>(index) >= kMaxPlayers)
        return;
    GamePlayerInfo& slot = m_gamePlayerInfoVec[index];
    slot.slotType = PST_Human;
    slot.race = static_cast<uint32_t>(race);
    slot.team = team;
    slot.networkID = networkID;
    slot.SetName(name);
}

void GameSettings::SetCPUPlayer(int index, int race, int team, const wchar_t* name, unsigned long long networkID,
                                int difficulty)
{
    if (index < 0 || static_cast<uint32_t>(index) >= kMaxPlayers)
        return;
    GamePlayerInfo& slot = m_gamePlayerInfoVec[index];
    slot.slotType = PST_Computer;
    slot.race = static_cast<uint32_t>(race);
    slot.team = team;
    slot.networkID = networkID;
    slot.difficulty = difficulty;
    slot.SetName(name);
}

// Returns the first counted slot with the id, or -1. Reset slots carry id 0, so asking for 0 finds
// the first slot without an id and not necessarily a player.
int32_t GameSettings::GetIndexFromNetworkID(unsigned long long id) const
{
    for (uint32_t i = 0; i < m_gamePlayerSize; ++i) {
        if (m_gamePlayerInfoVec[i].networkID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// This and the following setters go through GetGPInfoFromPlayerID, so they silently ignore a slot
// beyond the count. Set the count before filling slots through them.
void GameSettings::setPlayerTeam(unsigned long index, int32_t team)
{
    if (GamePlayerInfo* slot = GetGPInfoFromPlayerID(index))
        slot->team = team;
}

void GameSettings::setPlayerRace(unsigned long index, uint32_t race)
{
    if (GamePlayerInfo* slot = GetGPInfoFromPlayerID(index))
        slot->race = race;
}

void GameSettings::setPlayerName(unsigned long index, const wchar_t* name)
{
    if (GamePlayerInfo* slot = GetGPInfoFromPlayerID(index))
        slot->SetName(name);
}

void GameSettings::setDifficulty(unsigned long index, int32_t difficulty)
{
    if (GamePlayerInfo* slot = GetGPInfoFromPlayerID(index))
        slot->difficulty = difficulty;
}

void GameSettings::setNetworkID(unsigned long index, uint64_t id)
{
    if (GamePlayerInfo* slot = GetGPInfoFromPlayerID(index))
        slot->networkID = id;
}

void GameSettings::setPlayerBadge(unsigned long index, uint8_t location, const std::string& file)
{
    if (GamePlayerInfo* slot = GetGPInfoFromPlayerID(index))
        slot->SetBadge(location, file);
}

// Network ------------------------------------------------------------------------------------------

Net::Session* GameSettings::takeSession()
{
    Net::Session* session = m_session;
    // Clearing the member hands ownership to the caller; the destructor and setSession will no
    // longer delete this session.
    m_session = nullptr;
    return session;
}

void GameSettings::setSession(Net::Session* session)
{
    // Takes ownership of the new session and deletes the old one. Setting the same session again
    // must not delete it, or the member would point at a destroyed object.
    if (session != m_session)
        SimHooks::deleteHeldSession(m_session);
    m_session = session;
}
