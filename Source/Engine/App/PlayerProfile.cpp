/*
 * Keeps a player's profile as Lua tables in m_fields and stores it in kProfileFile, with the chat
 * lists in kListFile. Load runs the default profile first and the stored one over it, then fills
 * m_options from the Options table; Save puts m_options back into that table before writing. A
 * setter changes m_fields in memory, and the change reaches the disk at the next Save. Tables are
 * entered by pushing and left by popping, and the two must balance, because a name is looked up in
 * the table that is open at that moment.
 */
#include "Source/Engine/App/PlayerProfile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The longest chat name: 127 characters (a longer one is cut, on writing and on reading).
constexpr size_t kLongestChatName = 127;

// The lengths are compared first, so the loop can index both texts with one counter. Each byte
// passes through unsigned char because tolower is undefined for negative values other than EOF,
// which a plain char above 127 could give.
bool SameIgnoringCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsTable(LuaConfig& config, const char* name) { return config.GetType(name) == LuaConfig::LT_Table; }

// Three numbers (red, green, blue) as a colour of full alpha; false unless all three are there.
bool ReadColourOf(LuaConfig& config, const char* name, Color_4b& out)
{
    if (!IsTable(config, name))
        return false;
    int rgb[3] = {0, 0, 0};
    if (config.GetIntArray(name, rgb, 3) != 3)
        return false;
    // Only the low eight bits of each number are kept, with no clamping: 255 stays 255, 256
    // becomes 0 and -1 becomes 255. The alpha is not read from the table.
    out.r = static_cast<uint8_t>(rgb[0] & 0xFF);
    out.g = static_cast<uint8_t>(rgb[1] & 0xFF);
    out.b = static_cast<uint8_t>(rgb[2] & 0xFF);
    out.a = 255;
    return true;
}

// The alpha is not stored; ReadColourOf gives 255 to each colour it reads back.
void WriteColourOf(LuaConfig& config, const char* name, const Color_4b& colour)
{
    const int rgb[3] = {colour.r, colour.g, colour.b};
    config.SetIntArray(name, rgb, 3);
}

// A computer slot's key is its number unshifted, so slot 0 is stored under "0". The colour
// swatches differ: their keys count from 1.
std::string SlotKey(unsigned int slot) { return std::to_string(slot); }

// Copies a profile file that does not read to "<file>.bad" beside it (a copy made before stays
// unless this one is whole); true when the copy holds every byte.
bool KeepDamagedFile(const char* file)
{
    ByteStream* in = FilePath::OpenStream(file, SM_Read);
    if (in == nullptr)
        return false;
    const std::string bad = std::string(file) + ".bad";
    ByteStream* out = FilePath::OpenStream(bad.c_str(), SM_Write);
    bool whole = out != nullptr;
    if (out != nullptr) {
        char block[4096];
        for (;;) {
            const uint32_t got = in->Read(block, sizeof(block));
            if (got == 0)
                break;
            // A write that takes fewer bytes than were read ends the copy and makes the result
            // false. The callers then leave the .bad file out of their message.
            if (out->Write(block, got) != got) {
                whole = false;
                break;
            }
        }
        delete out;
    }
    delete in;
    if (!whole)
        dbTracefAux("GAME -- cannot keep a copy of %s as %s", file, bad.c_str());
    return whole;
}

}  // namespace

// Must be called on a config before its LoadFile, because a profile file is run as Lua and these
// two functions have to be gone by then. A new LuaConfig that reads a profile or list file needs
// this call too.
void PlayerProfileSandbox(LuaConfig& config)
{
    config.ClearFunction("dofilepath");
    config.ClearFunction("doscanpath");
}

// A null name leaves m_name empty, and a name longer than kMaxNameLength is cut to it.
PlayerProfile::PlayerProfile(const wchar_t* name) : m_fields("PlayerProfile")
{
    if (name != nullptr)
        m_name.assign(name, std::min(std::wcslen(name), kMaxNameLength));
    PlayerProfileSandbox(m_fields);
}

// Clears the two functions itself, so a caller can pass a config it has just made.
bool PlayerProfile::LoadDefaults(LuaConfig& config)
{
    PlayerProfileSandbox(config);
    return config.LoadFile(kDefaultProfileFile);
}

// The defaults are run into m_fields first, so a top-level value that the stored profile does not
// set keeps its default. A step that fails is logged and the load goes on with what it has; the
// caller is told nothing.
void PlayerProfile::Load()
{
    // 1 and 2. The defaults and their version.
    if (!LoadDefaults(m_fields))
        dbTracefAux("GAME -- Failed to load default player profile");
    // The -1 stands for a version that is not there. The stored file's version starts from the
    // same value below, but a file without one is refused because GetInt must also succeed.
    int defaultVersion = -1;
    m_fields.GetInt("version", defaultVersion);
    // The text is not used. The call is made for its side effect: when PlayerSetup has no chat
    // name, GetChatName stores the profile's own name there. It runs before the stored profile is
    // laid over, so a chat name saved earlier still wins.
    std::wstring chat;
    GetChatName(chat);

    // 3. The stored profile over the defaults, when it is of the same version. One that is not
    // taken is kept beside itself first: the next save writes the defaults over it, and a player
    // whose file lost one byte would lose every option and key binding with it.
    if (FilePath::FileExists(kProfileFile)) {
        // The stored file is first run in a config of its own, so that one that breaks halfway or
        // has another version leaves the defaults in m_fields untouched. Only a file that passes
        // is run a second time, into m_fields.
        LuaConfig stored("playercfg");
        PlayerProfileSandbox(stored);
        if (stored.LoadFile(kProfileFile)) {
            int version = -1;
            // With defaults of version 4, a stored file of version 4 is taken, while one of
            // version 3 or 5 is set aside: the versions must be equal, not just recent enough.
            if (stored.GetInt("version", version) && version == defaultVersion) {
                m_fields.LoadFile(kProfileFile);
            } else {
                const bool kept = KeepDamagedFile(kProfileFile);
                dbWarningfAux(0, "Profile version does not match.  Overwriting profile with default profile (%s%s).",
                              kProfileFile, kept ? "; the old file is kept as playercfg.lua.bad" : "");
            }
        } else {
            const bool kept = KeepDamagedFile(kProfileFile);
            dbTracefAux("GAME -- %s does not run: the default profile stands, and the next save writes it anew%s",
                        kProfileFile, kept ? " (the old file is kept as playercfg.lua.bad)" : "");
        }
    }

    // 4 and 5. The options: the defaults without video, then the profile's own.
    PreloadDefaultGameOptions();
    bool videoReset = false;
    if (IsTable(m_fields, "Options")) {
        m_fields.PushTable("Options");
        // The last argument is false here, so the video options are taken as well;
        // PreloadDefaultGameOptions passes true to leave them out.
        const bool loaded = m_options.Load(m_fields, videoReset, false);
        m_fields.PopTable();
        if (!loaded) {
            RestoreDefaultGameOptions(true);
            dbTracefAux("Error loading options from player profile, restoring defaults");
        }
    } else {
        dbWarningfAux(0, "Could not load options for player profile");
    }

    // 6. The chat lists; entries that are not text are skipped.
    if (FilePath::FileExists(kListFile)) {
        LuaConfig lists("playerlist");
        PlayerProfileSandbox(lists);
        if (lists.LoadFile(kListFile)) {
            // Both lists go through one loop. The table names must match those in Save, or a saved
            // list would not be found again.
            const struct {
                const char* table;
                std::vector<std::wstring>* list;
            } tables[] = {{"IgnoreList", &m_ignoreList}, {"WhisperList", &m_whisperList}};
            for (const auto& table : tables) {
                if (!IsTable(lists, table.table))
                    continue;
                lists.PushTable(table.table);
                LuaConfig::Iterator it;
                while (lists.NextEntry(it)) {
                    if (it.type != LuaConfig::LT_String)
                        continue;
                    wchar_t text[350];
                    // Entries are added behind whatever the list already holds, since nothing
                    // clears it first. Load therefore expects a profile whose chat lists are still
                    // empty.
                    if (lists.GetWString(it.name.c_str(), text, 350))
                        table.list->push_back(text);
                }
                lists.PopTable();
            }
        } else {
            const bool kept = KeepDamagedFile(kListFile);
            dbTracefAux("GAME -- %s does not run: the chat lists start empty%s", kListFile,
                        kept ? " (the old file is kept as playerlist.lua.bad)" : "");
        }
    }

    // 7 and 8.
    UnlockAnimatic("data:Animatics/CorvaskIntro.lua");
    // This save comes last because Save writes the chat lists too: made before step 6, it would
    // put empty lists over the stored ones.
    if (videoReset)
        Save();
}

// False when the profile file cannot be opened for saving, and the chat lists are then not written
// either. A failure to open the list file is only logged, and the result is still true.
bool PlayerProfile::Save()
{
    // Called again for its side effect, so that the file written below carries a chat name even if
    // none was ever set.
    std::wstring chat;
    GetChatName(chat);
    // The live options are held in m_options, not in m_fields. They have to be copied into the
    // table before SaveAll, or the file would get the options of the last load or save.
    m_fields.PushTableEx("Options");
    m_options.Save(m_fields);
    m_fields.PopTable();

    if (!m_fields.StartSave(kProfileFile)) {
        dbTracefAux("GAME -- Failed to save player profile %ls", m_name.c_str());
        return false;
    }
    m_fields.SaveAll(true, false);
    m_fields.EndSave();

    // The lists are built from the members in a fresh config, so a name removed from a list
    // disappears from the file as well.
    LuaConfig lists("playerlist");
    PlayerProfileSandbox(lists);
    const struct {
        const char* table;
        const std::vector<std::wstring>* list;
    } tables[] = {{"IgnoreList", &m_ignoreList}, {"WhisperList", &m_whisperList}};
    for (const auto& table : tables) {
        lists.PushTableEx(table.table);
        // Lua arrays count from 1, so the list's item 0 is stored under "1" and item 2 under "3".
        for (size_t i = 0; i < table.list->size(); ++i)
            lists.SetWString(std::to_string(i + 1).c_str(), (*table.list)[i].c_str());
        lists.PopTable();
    }
    if (lists.StartSave(kListFile)) {
        lists.SaveVar("IgnoreList", 0, true, true);
        lists.SaveVar("WhisperList", 0, true, true);
        lists.EndSave();
    } else {
        dbTracefAux("GAME -- Failed to save the chat lists of player profile %ls", m_name.c_str());
    }
    return true;
}

// Gives m_options a base before the profile's own options are loaded over it. When the default
// profile does not load or has no Options table, m_options stays as it was.
void PlayerProfile::PreloadDefaultGameOptions()
{
    LuaConfig defaults("DefProfile");
    if (!LoadDefaults(defaults) || !IsTable(defaults, "Options"))
        return;
    bool videoReset = false;
    defaults.PushTable("Options");
    m_options.Load(defaults, videoReset, true);
    defaults.PopTable();
}

// Changes m_options only; the Options table in m_fields follows when Save runs, here or later. A
// caller that passes false must save for itself if the change is to last.
void PlayerProfile::RestoreDefaultGameOptions(bool save)
{
    LuaConfig defaults("DefProfile");
    if (LoadDefaults(defaults) && IsTable(defaults, "Options")) {
        bool videoReset = false;
        defaults.PushTable("Options");
        m_options.Load(defaults, videoReset, false);
        defaults.PopTable();
    }
    // Runs even when the default profile could not be read, and after it, so what it sets stands
    // over the values from the file.
    m_options.DefaultFXOptions();
    if (save)
        Save();
}

// Copies the emblem, the two team colours, the record and the swatches from the default profile. A
// value the defaults lack stays as the player has it, and so do the chat name and the taskbar
// phase, which are not copied at all.
void PlayerProfile::RestorePlayerSetup()
{
    LuaConfig defaults("DefProfile");
    if (!LoadDefaults(defaults)) {
        dbFatalfAux("GAME -- Error loading %s", kDefaultProfileFile);
        return;
    }
    if (IsTable(defaults, "PlayerSetup")) {
        // The defaults and m_fields are two configs, each with its own open table. They step into
        // tables of the same name together and must step out together, so that each value is read
        // and written at the same place.
        defaults.PushTable("PlayerSetup");
        m_fields.PushTableEx("PlayerSetup");
        std::string emblem;
        if (defaults.GetString("emblem", emblem))
            m_fields.SetString("emblem", emblem.c_str());
        Color_4b colour;
        for (const char* name : {"teamcolour", "stripecolour"}) {
            if (ReadColourOf(defaults, name, colour))
                WriteColourOf(m_fields, name, colour);
        }
        int record = 0;
        if (defaults.GetInt("record", record))
            m_fields.SetNumber("record", record);
        if (IsTable(defaults, "colorswatches")) {
            defaults.PushTable("colorswatches");
            m_fields.PushTableEx("colorswatches");
            LuaConfig::Iterator it;
            // The loop walks the defaults and writes to m_fields, so the table under the iterator
            // does not change. Swatches that exist only in the player's table are kept.
            while (defaults.NextEntry(it)) {
                if (it.type == LuaConfig::LT_Table && ReadColourOf(defaults, it.name.c_str(), colour))
                    WriteColourOf(m_fields, it.name.c_str(), colour);
            }
            m_fields.PopTable();
            defaults.PopTable();
        }
        m_fields.PopTable();
        defaults.PopTable();
    }
    Save();
}

// True once the two colours are restored; a default slot without an emblem leaves the player's
// emblem in place. Unlike RestorePlayerSetup this does not save, so the caller has to.
bool PlayerProfile::RestoreCPUPlayer(int slot)
{
    Color_4b team, stripe;
    std::string emblem;
    if (!GetCPUColours(static_cast<unsigned int>(slot), team, stripe, true))
        return false;
    SetCPUColours(static_cast<unsigned int>(slot), team, stripe);
    if (GetCPUEmblem(static_cast<unsigned int>(slot), emblem, true))
        SetCPUEmblem(static_cast<unsigned int>(slot), emblem.c_str());
    return true;
}

// ---- player setup ----

bool PlayerProfile::GetChatName(std::wstring& out)
{
    // Without a PlayerSetup table no name is made up: `out` keeps its value and nothing is stored.
    if (!IsTable(m_fields, "PlayerSetup"))
        return false;
    m_fields.PushTable("PlayerSetup");
    // A name with characters outside the plain set is stored as a table of character codes, not as
    // text: both forms are the player's own name. The buffer takes the longest table the store
    // reads, and the name is cut to its longest length afterwards.
    wchar_t text[513];
    if (m_fields.GetWString("chatname", text, 513)) {
        out.assign(text, std::min(std::wcslen(text), kLongestChatName));
    } else {
        // A getter that also writes: with no stored chat name it returns the profile's name and
        // stores it, so later reads and the next save find it.
        out = m_name;
        m_fields.SetWString("chatname", m_name.c_str());
    }
    m_fields.PopTable();
    return true;
}

void PlayerProfile::SetChatName(const wchar_t* name)
{
    if (name == nullptr)
        return;
    const std::wstring text(name, std::min(std::wcslen(name), kLongestChatName));
    m_fields.PushTableEx("PlayerSetup");
    m_fields.SetWString("chatname", text.c_str());
    m_fields.PopTable();
}

bool PlayerProfile::GetTeamColours(Color_4b& team, Color_4b& stripe)
{
    if (!IsTable(m_fields, "PlayerSetup"))
        return false;
    m_fields.PushTable("PlayerSetup");
    // Both colours are read into locals and handed over together, so `team` and `stripe` keep
    // their values when either one is missing.
    Color_4b t, s;
    const bool found = ReadColourOf(m_fields, "teamcolour", t) && ReadColourOf(m_fields, "stripecolour", s);
    m_fields.PopTable();
    if (found) {
        team = t;
        stripe = s;
    }
    return found;
}

void PlayerProfile::SetTeamColours(const Color_4b& team, const Color_4b& stripe)
{
    m_fields.PushTableEx("PlayerSetup");
    WriteColourOf(m_fields, "teamcolour", team);
    WriteColourOf(m_fields, "stripecolour", stripe);
    m_fields.PopTable();
}

bool PlayerProfile::GetEmblem(std::string& out)
{
    if (!IsTable(m_fields, "PlayerSetup"))
        return false;
    m_fields.PushTable("PlayerSetup");
    const bool found = m_fields.GetString("emblem", out);
    m_fields.PopTable();
    return found;
}

void PlayerProfile::SetEmblem(const char* emblem)
{
    if (emblem == nullptr)
        return;
    m_fields.PushTableEx("PlayerSetup");
    m_fields.SetString("emblem", emblem);
    m_fields.PopTable();
}

bool PlayerProfile::GetSwatchColour(int index, Color_4b& out)
{
    if (!IsTable(m_fields, "PlayerSetup"))
        return false;
    m_fields.PushTable("PlayerSetup");
    bool found = false;
    if (IsTable(m_fields, "colorswatches")) {
        m_fields.PushTable("colorswatches");
        // The index counts from 0 and the keys from 1: index 0 reads "1" and index 4 reads "5".
        // SetSwatchColour makes the same shift, and the two must stay alike.
        found = ReadColourOf(m_fields, std::to_string(index + 1).c_str(), out);
        m_fields.PopTable();
    }
    m_fields.PopTable();
    return found;
}

void PlayerProfile::SetSwatchColour(int index, Color_4b& colour)
{
    m_fields.PushTableEx("PlayerSetup");
    m_fields.PushTableEx("colorswatches");
    WriteColourOf(m_fields, std::to_string(index + 1).c_str(), colour);
    m_fields.PopTable();
    m_fields.PopTable();
}

int32_t PlayerProfile::GetTaskbarPhase()
{
    // Zero is also the answer when no phase was ever stored.
    int phase = 0;
    if (IsTable(m_fields, "PlayerSetup")) {
        m_fields.PushTable("PlayerSetup");
        m_fields.GetInt("taskbar", phase);
        m_fields.PopTable();
    }
    return phase;
}

void PlayerProfile::SetTaskbarPhase(int32_t phase)
{
    m_fields.PushTableEx("PlayerSetup");
    m_fields.SetNumber("taskbar", phase);
    m_fields.PopTable();
}

// ---- computer-player slots ----

// Reads a computer slot's table ("CPUSettings" / slot key) of the profile or of the default
// profile; false when either table is missing or `read` finds nothing.
template <typename Read>
bool PlayerProfile::ReadCPUSlot(unsigned int slot, bool fromDefaults, Read read)
{
    LuaConfig defaults("DefProfile");
    // The pointer lets one walk serve both sources. The default profile is loaded anew on each
    // call that asks for it and lives only until the return, so `read` must copy out what it wants
    // to keep.
    LuaConfig* config = &m_fields;
    if (fromDefaults) {
        if (!LoadDefaults(defaults)) {
            dbFatalfAux("GAME -- Error loading %s", kDefaultProfileFile);
            return false;
        }
        config = &defaults;
    }
    const std::string key = SlotKey(slot);
    if (!IsTable(*config, "CPUSettings"))
        return false;
    config->PushTable("CPUSettings");
    bool found = false;
    if (IsTable(*config, key.c_str())) {
        config->PushTable(key.c_str());
        // `read` runs with the slot's table open and must leave it open. Its result is kept rather
        // than returned at once, so that both tables are closed whether or not it found anything.
        found = read(*config);
        config->PopTable();
    }
    config->PopTable();
    return found;
}

bool PlayerProfile::GetCPUColours(unsigned int slot, Color_4b& team, Color_4b& stripe, bool fromDefaults)
{
    return ReadCPUSlot(slot, fromDefaults, [&](LuaConfig& config) {
        // As in GetTeamColours, the outputs change only when both colours are there.
        Color_4b t, s;
        if (!ReadColourOf(config, "teamcolour", t) || !ReadColourOf(config, "stripecolour", s))
            return false;
        team = t;
        stripe = s;
        return true;
    });
}

void PlayerProfile::SetCPUColours(unsigned int slot, const Color_4b& team, const Color_4b& stripe)
{
    m_fields.PushTableEx("CPUSettings");
    m_fields.PushTableEx(SlotKey(slot).c_str());
    WriteColourOf(m_fields, "teamcolour", team);
    WriteColourOf(m_fields, "stripecolour", stripe);
    // Each pop closes the innermost table, first the slot and then CPUSettings. With one pop too
    // few, the next call would look its names up inside CPUSettings.
    m_fields.PopTable();
    m_fields.PopTable();
}

bool PlayerProfile::GetCPUEmblem(unsigned int slot, std::string& out, bool fromDefaults)
{
    return ReadCPUSlot(slot, fromDefaults, [&](LuaConfig& config) { return config.GetString("emblem", out); });
}

void PlayerProfile::SetCPUEmblem(unsigned int slot, const char* emblem)
{
    if (emblem == nullptr)
        return;
    m_fields.PushTableEx("CPUSettings");
    m_fields.PushTableEx(SlotKey(slot).c_str());
    m_fields.SetString("emblem", emblem);
    m_fields.PopTable();
    m_fields.PopTable();
}

// ---- game setup memory ----

void PlayerProfile::SetGameSetting(const char* section, const char* key, const char* value)
{
    // A null argument is ignored, so a stored value cannot be removed this way; an empty text is
    // stored like any other.
    if (section == nullptr || key == nullptr || value == nullptr)
        return;
    m_fields.PushTableEx("GameSettings");
    m_fields.PushTableEx(section);
    m_fields.SetString(key, value);
    m_fields.PopTable();
    m_fields.PopTable();
}

bool PlayerProfile::GetGameSetting(const char* section, const char* key, char* out, int size)
{
    // The size is checked before it is cast to unsigned below, where -1 would become 4294967295
    // and pass for a huge buffer. On this return `out` is not written.
    if (section == nullptr || key == nullptr || out == nullptr || size <= 0 || !IsTable(m_fields, "GameSettings"))
        return false;
    m_fields.PushTable("GameSettings");
    bool found = false;
    if (IsTable(m_fields, section)) {
        m_fields.PushTable(section);
        found = m_fields.GetString(key, out, static_cast<uint32_t>(size));
        m_fields.PopTable();
    }
    m_fields.PopTable();
    return found;
}

bool PlayerProfile::GetDigest(const char* name, MD5Hash& out)
{
    if (!IsTable(m_fields, name))
        return false;
    // Room for more than a digest: an array of any other length is not one.
    unsigned char bytes[64];
    // The larger buffer is what shows a wrong length: an array of 20 bytes is counted as 20 and
    // refused, while a buffer of 16 could not tell it from a digest.
    if (m_fields.GetByteArray(name, bytes, sizeof(bytes)) != 16)
        return false;
    out = MD5Hash(bytes);
    return true;
}

void PlayerProfile::SetDigest(const char* name, const MD5Hash& hash)
{
    unsigned char bytes[16];
    hash.GetValue(bytes);
    m_fields.SetByteArray(name, bytes, 16);
}

// The digests lie at the top level of m_fields, each under its own name, so these calls need no
// other table to be open.
bool PlayerProfile::GetLastSPLevel(MD5Hash& out) { return GetDigest("lastsplevel", out); }
void PlayerProfile::SetLastSPLevel(const MD5Hash& hash) { SetDigest("lastsplevel", hash); }
bool PlayerProfile::GetLastMPLevel(MD5Hash& out) { return GetDigest("lastmplevel", out); }
void PlayerProfile::SetLastMPLevel(const MD5Hash& hash) { SetDigest("lastmplevel", hash); }
bool PlayerProfile::GetLastMPGameRules(MD5Hash& out) { return GetDigest("lastmpgamerules", out); }
void PlayerProfile::SetLastMPGameRules(const MD5Hash& hash) { SetDigest("lastmpgamerules", hash); }

// ---- progress ----

void PlayerProfile::SetMissionComplete(const char* campaign, unsigned int mission, bool complete, int difficulty)
{
    if (campaign == nullptr)
        return;
    // The tutorial is treated apart twice below: its missions get no difficulty, and its
    // achievement is for the whole set rather than for one mission.
    const bool tutorial = std::strcmp(campaign, "tutorial") == 0;
    // Large enough for any 32-bit number: "M4294967295" takes 11 characters and the terminator.
    char missionKey[16];
    std::snprintf(missionKey, sizeof(missionKey), "M%u", mission);
    m_fields.PushTableEx(campaign);
    m_fields.PushTableEx(missionKey);
    m_fields.SetNumber("complete", complete ? 1 : 0);
    // Called while the mission's table is open, so it has to stay between the pushes and the pops.
    // A mission marked as not complete passes 0, and so does each tutorial mission.
    StoreMissionDifficulty(complete && !tutorial ? difficulty : 0);
    m_fields.PopTable();
    m_fields.PopTable();
    // The progress is already stored here, so a missing sink costs only the achievement. Taking a
    // completion back reports nothing.
    if (!complete || s_achievementSink == nullptr)
        return;

    if (tutorial) {
        // Reads the missions back from m_fields, including the one just stored, so their order
        // does not matter: finishing 2 after 1 and 3 completes the set. The tables must be popped
        // by now, since GetMissionComplete looks the campaign up from the top.
        if (GetMissionComplete("tutorial", 1) && GetMissionComplete("tutorial", 2) &&
            GetMissionComplete("tutorial", 3))
            s_achievementSink("QV2_TUTORIAL_COMPLETE");
        return;
    }
    char name[32];
    // A mission for which CampaignAchievement gives no name is stored without a report.
    if (CampaignAchievement(campaign, mission, name, sizeof(name)))
        s_achievementSink(name);
}

// A campaign or mission that is not in the profile counts as not complete. The key must be formed
// as in SetMissionComplete, for example "M3" for mission 3.
bool PlayerProfile::GetMissionComplete(const char* campaign, unsigned int mission)
{
    if (campaign == nullptr || !IsTable(m_fields, campaign))
        return false;
    char missionKey[16];
    std::snprintf(missionKey, sizeof(missionKey), "M%u", mission);
    m_fields.PushTable(campaign);
    int complete = 0;
    if (IsTable(m_fields, missionKey)) {
        m_fields.PushTable(missionKey);
        m_fields.GetInt("complete", complete);
        m_fields.PopTable();
    }
    m_fields.PopTable();
    return complete != 0;
}

// Stores the number as given, even when it is lower than the one held; a caller that only wants to
// raise it must compare with GetMaxMission first.
void PlayerProfile::SetMaxMission(const char* campaign, unsigned int mission)
{
    if (campaign == nullptr)
        return;
    m_fields.PushTableEx(campaign);
    m_fields.SetNumber("maxmission", mission);
    m_fields.PopTable();
}

// Missions count from 1, so a campaign that is not in the profile, or has no "maxmission" yet,
// gives 1 rather than 0.
unsigned int PlayerProfile::GetMaxMission(const char* campaign)
{
    if (campaign == nullptr || !IsTable(m_fields, campaign))
        return 1;
    m_fields.PushTable(campaign);
    int mission = 1;
    m_fields.GetInt("maxmission", mission);
    m_fields.PopTable();
    return static_cast<unsigned int>(mission);
}

bool PlayerProfile::CampaignStarted(const char* campaign)
{
    if (campaign == nullptr || !IsTable(m_fields, campaign))
        return false;
    m_fields.PushTable(campaign);
    // The campaign's table alone does not mean it was started, because SetMissionComplete and
    // SetMaxMission open the same table for writing. Only the flag decides.
    int started = 0;
    m_fields.GetInt("started", started);
    m_fields.PopTable();
    return started != 0;
}

void PlayerProfile::SetCampaignStarted(const char* campaign, bool started)
{
    if (campaign == nullptr)
        return;
    m_fields.PushTableEx(campaign);
    m_fields.SetNumber("started", started ? 1 : 0);
    m_fields.PopTable();
}

// Tells whether the name was in the list before the call, without regard to case. With `append` a
// missing name is added, yet the result is still false: the first unlock of a name adds it, and a
// second one finds it and adds nothing.
bool PlayerProfile::TextArrayHolds(const char* table, const char* key, const char* name, bool append)
{
    if (name == nullptr)
        return false;
    std::vector<std::string> names;
    if (IsTable(m_fields, table)) {
        m_fields.PushTable(table);
        if (IsTable(m_fields, key))
            m_fields.GetStringArray(key, names);
        m_fields.PopTable();
    }
    for (const std::string& held : names) {
        if (SameIgnoringCase(held, name))
            return true;
    }
    if (append) {
        names.push_back(name);
        // The whole array is written back, old names first and the new one last. The table may not
        // exist yet, hence PushTableEx here and the IsTable test above, where reading must not
        // create it.
        m_fields.PushTableEx(table);
        m_fields.SetStringArray(key, names);
        m_fields.PopTable();
    }
    return false;
}

void PlayerProfile::UnlockAnimatic(const char* name) { TextArrayHolds("animatics", "unlocked", name, true); }
bool PlayerProfile::IsAnimaticUnlocked(const char* name) { return TextArrayHolds("animatics", "unlocked", name, false); }
void PlayerProfile::DontShowErrorMessageAgain(const char* name) { TextArrayHolds("warnings", "dontshow", name, true); }
bool PlayerProfile::ShouldShowErrorMessageAgain(const char* name)
{
    // The list holds the messages the player has dismissed, so the answer is turned round: a
    // message not in it is shown. A null name is never held and gives true.
    return !TextArrayHolds("warnings", "dontshow", name, false);
}
