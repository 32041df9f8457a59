// Scenario files: a game's rules, level, seed, options and player slots kept as the Lua table
// `Scenario` in "bin:\SCENARIOS\<name>.lua", written when a local game starts with the option
// "saveScenario" and read back by the command line's "loadScenario". They live with the game
// session: a slot's badge path needs the badge folders of the network floor.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Engine/Badge.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/gameSettings.h"
#include "VRK3/Private/Emu/Win/VRK.WinPort.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Indexed by PlayerSlotType, so the order must follow the enum: 0 is "Human", 1 (computer) is
// "AI". The words are also the file form: saveScenario writes them and ReadSlot matches them, so a
// changed word no longer matches scenarios already written.
const char* const kSlotTypes[4] = {"Human", "AI", "Missing", "Closed"};

// A scenario is named, never located: the name reaches a path, so it holds no folder, no parent
// step and no alias.
bool PlainName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    // Two dots in a row are refused anywhere, so "a..b" fails too, while a single dot passes:
    // "duel.v2" becomes "duel.v2.lua".
    if (name.find("..") != std::string::npos)
        return false;
    for (const char c : name) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there,
        // count as below 0x20 and refuse names with accented letters.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

// Does no checking of its own; both callers run PlainName first and must keep doing so.
std::string ScenarioPath(const std::string& name) { return "bin:\\SCENARIOS\\" + name + ".lua"; }

// "r,g,b" into three bytes (each number's low byte); false when it does not parse.
bool ParseColour(const std::string& text, uint8_t* out)
{
    int r = 0;
    int g = 0;
    int b = 0;
    char rest = 0;
    // The fourth conversion exists to catch trailing text: "10,20,30" converts three items and
    // passes, "10,20,30x" converts four and "10,20" two, and both are refused. `out` is written
    // only after success, so a caller's colour survives a refusal.
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &rest) != 3)
        return false;
    // No range check: 300 is stored as 44 and -1 as 255.
    out[0] = static_cast<uint8_t>(r);
    out[1] = static_cast<uint8_t>(g);
    out[2] = static_cast<uint8_t>(b);
    return true;
}

std::string ColourText(const uint8_t* rgb)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d", rgb[0], rgb[1], rgb[2]);
    return text;
}

// Indexes count from 0 in the code and from 1 in the file, so slot 0 is key "1". Loading and
// saving both go through here, which keeps the two numberings in step.
std::string Key(uint32_t index) { return std::to_string(index + 1); }

// The level of that name in the level lists; `parse` reads its file, which names its slots' races:
// only once the scenario's rules have been entered (and the races filtered), or the file's races
// stay unknown.
LevelDesc* FindLevel(const std::string& name, bool parse)
{
    LevelManager* levels = LevelManager::instance();
    const uint32_t index = levels->FindLevel(name.c_str());
    // An index at or beyond the level count means the name was not found, and gives null.
    return index < levels->GetLevelCount() ? levels->GetLevel(index, parse) : nullptr;
}

// Reads from the table the caller has just pushed; `path` serves only the trace. The slot is
// changed in place, so whatever is not read keeps its earlier value, including the type when the
// word matches none of the four.
void ReadSlot(LuaConfig& config, GamePlayerInfo& slot, const std::string& path)
{
    std::string type;
    config.GetString("Type", type);
    for (int32_t t = 0; t < 4; ++t) {
        if (strcasecmp(type.c_str(), kSlotTypes[t]) == 0)
            slot.slotType = t;
    }
    // Only human and computer slots carry further keys; saveScenario writes nothing but the type
    // for the other two.
    if (slot.slotType != GameSettings::PST_Human && slot.slotType != GameSettings::PST_Computer)
        return;
    std::string race;
    config.GetString("Race", race);
    // The slot stores the id that comes out of ResolveRaceIfRandom, not the one looked up from the
    // file's name.
    slot.race = static_cast<uint32_t>(Race::ResolveRaceIfRandom(static_cast<unsigned long>(Race::GetIdFromName(race))));
    int team = 0;
    config.GetInt("Team", team, 0);
    slot.team = team;
    int difficulty = 0;
    if (slot.slotType == GameSettings::PST_Computer)
        config.GetInt("Difficulty", difficulty, 0);
    // A human slot gets 0 here, so no difficulty from an earlier computer player stays behind.
    slot.difficulty = difficulty;
    wchar_t name[GamePlayerInfo::kNameUnits] = {};
    config.GetWString("Name", name, GamePlayerInfo::kNameUnits);
    // Guarantees an end for SetName whatever the read left in the last unit; the 31 units before
    // it are as many as SetName keeps.
    name[GamePlayerInfo::kNameUnits - 1] = L'\0';
    slot.SetName(name);
    std::string colour;
    config.GetString("TeamRGB", colour);
    if (!ParseColour(colour, slot.teamColour)) {
        dbTracefAux("%s: TeamRGB '%s' is not 'r,g,b': 128,128,128 used", path.c_str(), colour.c_str());
        std::memset(slot.teamColour, 128, sizeof slot.teamColour);
    }
    colour.clear();
    config.GetString("StripeRGB", colour);
    // Must follow the team colour, which is the fallback: with a team colour of 10,20,30 and no
    // usable stripe, the stripe is 10,20,30 as well.
    if (!ParseColour(colour, slot.stripeColour))
        std::memcpy(slot.stripeColour, slot.teamColour, sizeof slot.stripeColour);
    std::string badge;
    config.GetString("Badge", badge);
    Badge parsed;
    parsed.SetFromPath(badge.c_str());
    slot.badgeLocation = parsed.m_location;
    // Copies the whole fixed field, not a string, because a name of 32 characters has no NUL.
    std::memcpy(slot.badgeName, parsed.m_name, sizeof slot.badgeName);
}

}  // namespace

bool GameSettings::loadScenario(std::string name)
{
    if (!PlainName(name)) {
        dbTracefAux("GameSettings: '%s' is not a scenario name (a plain name without folders, '..' or ':')",
                    name.c_str());
        return false;
    }
    const std::string path = ScenarioPath(name);
    LuaConfig config("");
    if (!config.LoadFile(path.c_str()) || config.GetType("Scenario") != LuaConfig::LT_Table) {
        dbTracefAux("%s: the scenario does not load", path.c_str());
        return false;
    }
    // Keys are looked up inside the pushed table from here on, so every return below has to pop it
    // first.
    config.PushTable("Scenario");
    std::string rules;
    config.GetString("GameRule", rules);
    int seed = 0;
    config.GetInt("RandomSeed", seed, 0);
    std::string levelName;
    config.GetString("LevelName", levelName);
    // An unknown level is refused before the settings are touched.
    if (FindLevel(levelName, false) == nullptr) {
        dbTracefAux("%s: the scenario's level '%s' is not in the level lists", path.c_str(), levelName.c_str());
        config.PopTable();
        return false;
    }
    const GameRulesLibrary* library = GameRulesLibrary::Instance();
    const MD5Hash* digest = library != nullptr ? library->GetGuid(rules.c_str()) : nullptr;
    // Restart may replace the instance, so the pointer is fetched only afterwards. The true
    // argument keeps replaced settings from asking for a network game.
    Restart(digest != nullptr ? *digest : MD5Hash(), true);
    // Races are named, and numbered among those the rules allow: entering the rules filtered them.
    GameSettings* settings = Instance();
    LevelDesc* level = settings != nullptr ? FindLevel(levelName, true) : nullptr;
    if (level == nullptr) {
        dbTracefAux("%s: the scenario's rules '%s' do not offer its level '%s'", path.c_str(), rules.c_str(),
                    levelName.c_str());
        config.PopTable();
        return false;
    }
    settings->setLevel(level->hash.IsValid() ? level->hash : LevelManager::HashOfPath(level->path),
                       static_cast<unsigned int>(level->maxPlayers));
    // Set after Restart, since new settings draw a seed of their own.
    settings->m_randomSeed = static_cast<uint32_t>(seed);

    if (config.GetType("RuleOptions") == LuaConfig::LT_Table) {
        config.PushTable("RuleOptions");
        // Stops at the first missing key: with keys 1, 2 and 4 only two options are read, and the
        // others keep the values they had after Restart.
        for (uint32_t i = 0; config.DoesExist(Key(i).c_str()); ++i) {
            if (i >= kMaxOptions) {
                dbTracefAux("%s: more than %u rule options: the rest are ignored", path.c_str(), kMaxOptions);
                break;
            }
            int value = 0;
            if (!config.GetInt(Key(i).c_str(), value))
                value = 0;
            settings->m_optionList[i] = static_cast<uint32_t>(value);
        }
        config.PopTable();
    }

    // The count is rebuilt from the file's entries, replacing the one that came with the level;
    // without a "Players" table it stays 0.
    settings->m_gamePlayerSize = 0;
    settings->m_bOverrideColors = true;
    if (config.GetType("Players") == LuaConfig::LT_Table) {
        config.PushTable("Players");
        for (uint32_t i = 0; config.DoesExist(Key(i).c_str()); ++i) {
            if (i >= kMaxPlayers) {
                dbTracefAux("%s: more than %u players: the rest are ignored", path.c_str(), kMaxPlayers);
                break;
            }
            if (config.GetType(Key(i).c_str()) == LuaConfig::LT_Table) {
                config.PushTable(Key(i).c_str());
                ReadSlot(config, settings->m_gamePlayerInfoVec[i], path);
                config.PopTable();
            }
            // Counted even when the entry is not a table, so later entries keep their slot
            // numbers.
            settings->m_gamePlayerSubFlags[i] = 0;
            ++settings->m_gamePlayerSize;
        }
        config.PopTable();
    }
    config.PopTable();
    return true;
}

// The writing counterpart of loadScenario: keys, nesting and numbering must match what is read
// there.
bool GameSettings::saveScenario(std::string name)
{
    GameSettings* settings = Instance();
    if (settings == nullptr || settings->m_rulesFormat != RF_SKIRMISH)
        return false;
    if (!PlainName(name)) {
        dbTracefAux("GameSettings: '%s' is not a scenario name (a plain name without folders, '..' or ':')",
                    name.c_str());
        return false;
    }
    const std::string path = ScenarioPath(name);
    LuaConfig config("");
    config.AddTable("Scenario");
    config.SetString("GameRule", settings->m_rulesName.c_str());
    config.SetNumber("RandomSeed", settings->m_randomSeed);
    const LevelDesc* level = settings->getLevelDesc(false);
    config.SetString("LevelName", level != nullptr ? level->name.c_str() : "");

    config.AddTable("RuleOptions");
    // Without GameOptions the count is 0 and an empty table is written; the cap of 32 keeps the
    // loop inside m_optionList.
    const uint32_t options = static_cast<uint32_t>(std::min<size_t>(GameOptions::i() != nullptr ? GameOptions::i()->choices().size() : 0, kMaxOptions));
    for (uint32_t i = 0; i < options; ++i)
        config.SetNumber(Key(i).c_str(), settings->m_optionList[i]);
    config.PopTable();

    config.AddTable("Players");
    for (uint32_t i = 0; i < settings->m_gamePlayerSize; ++i) {
        const GamePlayerInfo& slot = settings->m_gamePlayerInfoVec[i];
        // Added even when the type is out of range, because a gap in the numbering would end the
        // loader's loop early.
        config.AddTable(Key(i).c_str());
        if (slot.slotType >= 0 && slot.slotType < 4) {
            config.SetString("Type", kSlotTypes[slot.slotType]);
            if (slot.slotType == PST_Human || slot.slotType == PST_Computer) {
                config.SetString("Race", Race::GetRaceName(static_cast<int>(slot.race), ""));
                config.SetNumber("Team", slot.team);
                if (slot.slotType == PST_Computer)
                    config.SetNumber("Difficulty", slot.difficulty);
                // One unit longer than the length passed to the conversion and zeroed beforehand,
                // which leaves room for a terminator after a full name.
                wchar_t wide[GamePlayerInfo::kNameUnits + 1] = {};
                VRK_WinWToNativeWStrNullTerm(wide, static_cast<int>(GamePlayerInfo::kNameUnits), slot.name);
                config.SetWString("Name", wide);
                config.SetString("TeamRGB", ColourText(slot.teamColour).c_str());
                config.SetString("StripeRGB", ColourText(slot.stripeColour).c_str());
                Badge badge;
                badge.m_location = slot.badgeLocation;
                // Location and name go back through Badge to form the path that SetFromPath splits
                // again on loading.
                std::memcpy(badge.m_name, slot.badgeName, sizeof badge.m_name);
                config.SetString("Badge", badge.GetPath().c_str());
            }
        }
        config.PopTable();
    }
    config.PopTable();
    config.PopTable();

    if (!config.StartSave(path.c_str())) {
        dbTracefAux("%s: the scenario cannot be written", path.c_str());
        return false;
    }
    const bool written = config.SaveVar("Scenario", 0, true, true);
    // EndSave comes first so that it runs even when SaveVar failed; with the operands swapped, &&
    // would skip it.
    return config.EndSave() && written;
}
