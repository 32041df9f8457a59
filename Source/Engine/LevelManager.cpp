/*
 * Builds the lists of playable levels, finds levels by index, name or hash, and runs their Lua
 * scripts. Scanned, campaign and received levels are owned in separate vectors, while callers
 * browse plain pointer lists chosen by the current mode. Scanning records only what the level
 * lists say; HELP_ParseLevel later reads the level's own script, and m_stamp decides whether an
 * earlier parse still counts. Both the parse and LoadLevel go through LoadScript, which takes a
 * received level from memory under limits and other levels from their path.
 */
#include "Source/Engine/LevelManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/TagManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/GL/gfxIdent.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Foreign/Lua/luadebug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

LevelManager* LevelManager::s_instance = nullptr;

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Cuts a text to the room of its field, with a trace naming what was cut.
std::string Capped(const std::string& text, uint32_t room, const char* what)
{
    if (text.size() <= room)
        return text;
    dbTracefAux("Level catalogue: %s longer than %u characters cut: %s", what, room, text.c_str());
    return text.substr(0, room);
}

std::wstring Localised(const std::string& text, uint32_t room)
{
    std::vector<wchar_t> out(room + 1, L'\0');
    Localizer::ConvertLocIDToLocalized(text.c_str(), out.data(), room + 1);
    return out.data();
}

void SetName(LevelDesc& level, const std::string& name)
{
    level.name = Capped(Lower(name), LevelDesc::kNameMax, "level name");
    level.nameId = GFX_identGenStr(level.name.c_str(), true);
}

// dofilepath and doscanpath do nothing while a received level runs.
class NoFilePath {
public:
    // The destructor sets the flag to true instead of putting back an earlier value, so guards
    // must follow one another and not nest: the end of an inner one would switch file paths on for
    // the rest of the outer one.
    explicit NoFilePath(bool active) : m_active(active)
    {
        if (m_active)
            allow_doFilePath = false;
    }
    ~NoFilePath()
    {
        if (m_active)
            allow_doFilePath = true;
    }
    NoFilePath(const NoFilePath&) = delete;
    NoFilePath& operator=(const NoFilePath&) = delete;

private:
    bool m_active;
};

// A received level is a peer's code: while it runs it may step through so many lines (a loop's
// turn counts as one) and hold so much memory, then it stops with an error. The Lua library
// refuses precompiled chunks of its own accord.
class ReceivedLevelBounds {
public:
    static constexpr uint32_t kLineBudget = 20000000;
    static constexpr size_t kMemoryLimit = 64u << 20;

    // An inactive guard keeps a null state, which turns the destructor into a no-op too. The
    // config must outlive an active guard, because the destructor uses its Lua state to put the
    // former hook and limit back.
    ReceivedLevelBounds(LuaConfig& config, bool active) : m_state(active ? config.GetState() : nullptr)
    {
        if (m_state == nullptr)
            return;
        // Each active guard starts a fresh count, so a script's load and its later chunks are
        // budgeted separately, while the two chunks of one LoadLevel share a budget.
        s_lines = 0;
        m_hook = lua_setlinehook(m_state, CountLine);
        m_limit = lua_setmemlimit(m_state, kMemoryLimit);
    }
    ~ReceivedLevelBounds()
    {
        if (m_state == nullptr)
            return;
        lua_setlinehook(m_state, m_hook);
        lua_setmemlimit(m_state, m_limit);
    }
    ReceivedLevelBounds(const ReceivedLevelBounds&) = delete;
    ReceivedLevelBounds& operator=(const ReceivedLevelBounds&) = delete;

private:
    static void CountLine(lua_State* L, lua_Debug*)
    {
        if (++s_lines > kLineBudget)
            lua_error(L, "a received level ran past its budget of lines");
    }

    // Game thread only.
    static inline uint32_t s_lines = 0;
    lua_State* m_state;
    lua_Hook m_hook = nullptr;
    size_t m_limit = 0;
};

// Loads a level's script into the state: from its received bytes or from its path.
bool LoadScript(LuaConfig& config, const LevelDesc& level, const char* fileError)
{
    // The guards here cover the script's top-level run and end when this function returns, so a
    // caller that goes on to run the script's functions has to set up its own.
    if (level.cachedBytes != nullptr) {
        NoFilePath guard(true);
        ReceivedLevelBounds bounds(config, true);
        if (!config.RunBuffer(level.cachedBytes->data(), static_cast<uint32_t>(level.cachedBytes->size()))) {
            dbTracefAux("Error: Cannot load cached level file...");
            return false;
        }
        return true;
    }
    // fileError also chooses the severity: a format with one %s for the path makes a failed load
    // fatal, as in HELP_ParseLevel, and null only traces it, as in LoadLevel.
    if (!config.LoadFile(level.path.c_str())) {
        if (fileError != nullptr)
            dbFatalfAux(fileError, level.path.c_str());
        else
            dbTracefAux("Error: Cannot load level file (%s)", level.path.c_str());
        return false;
    }
    return true;
}

// The message of the last error raised while a chunk runs.
std::string gChunkError;

int KeepChunkError(lua_State* L)
{
    const char* message = lua_tostring(L, 1);
    gChunkError = message != nullptr ? message : "";
    return 0;
}

// Runs one of the level's chunk functions; an error inside it (a level function given arguments of
// the wrong type, say) is reported with the level's name and the chunk stops there.
bool CallChunk(LuaConfig& config, const char* name, const char* levelPath)
{
    lua_State* L = config.GetState();
    const int top = lua_gettop(L);
    lua_getglobal(L, name);
    bool ok = true;
    if (lua_isfunction(L, -1)) {
        // The present error handler is parked in a locked reference and KeepChunkError takes its
        // place, so that the message can be reported together with the level's name. The old
        // handler goes back whether or not the call failed, and lua_unref then frees the slot.
        lua_getglobal(L, LUA_ERRORMESSAGE);
        const int previousHandler = lua_ref(L, 1);
        lua_register(L, LUA_ERRORMESSAGE, KeepChunkError);
        gChunkError.clear();
        ok = lua_call(L, 0, 0) == 0;
        lua_getref(L, previousHandler);
        lua_setglobal(L, LUA_ERRORMESSAGE);
        lua_unref(L, previousHandler);
        if (!ok)
            dbFatalfAux("Level load: %s of level (%s) failed: %s", name, levelPath, gChunkError.c_str());
    } else {
        // A missing chunk is only traced and counts as success, since ok keeps its initial true.
        dbTracefAux("Level load: the level has no %s", name);
    }
    lua_settop(L, top);
    return ok;
}

}  // namespace

LevelDesc::LevelDesc(const LevelDesc& other) { *this = other; }

LevelDesc& LevelDesc::operator=(const LevelDesc& other)
{
    if (this == &other)
        return *this;
    // Each level destroys its own tag set, so the copy needs a separate one; a shared pointer
    // would be destroyed twice.
    TagSet* copy = other.tags != nullptr ? TagManager::TagSetCreate(other.tags) : nullptr;
    if (tags != nullptr)
        TagManager::TagSetDestroy(tags);
    tags = copy;
    source = other.source;
    nameId = other.nameId;
    name = other.name;
    path = other.path;
    thumbnail = other.thumbnail;
    hash = other.hash;
    maxPlayers = other.maxPlayers;
    std::copy(std::begin(other.players), std::end(other.players), std::begin(players));
    description = other.description;
    descriptionText = other.descriptionText;
    // Only the pointer is copied: the copy reads the same bytes and relies on the received record
    // that holds them staying alive.
    cachedBytes = other.cachedBytes;
    parseStamp = other.parseStamp;
    return *this;
}

LevelDesc::~LevelDesc()
{
    if (tags != nullptr)
        TagManager::TagSetDestroy(tags);
}

MD5Hash LevelManager::HashOfPath(const std::string& path)
{
    // Upper-casing makes the hash ignore case: data:\maps\a.level and DATA:\Maps\A.level give the
    // same value.
    const std::string upper = Upper(path);
    MD5Hash hash;
    hash.Update(upper.data(), static_cast<uint32_t>(upper.size()));
    hash.Finish();
    return hash;
}

LevelManager* LevelManager::instance()
{
    // s_instance is set only after the constructor returns, so nothing reached from the scan may
    // call instance(): it would find null and start another catalogue.
    if (s_instance == nullptr)
        s_instance = new LevelManager();
    return s_instance;
}

int LevelManager::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return 1;
}

LevelManager::LevelManager()
{
    // The scan order fixes the index order: multiplayer lists first, then BIN, then PROFILES.
    // Until the first ReFilter the filtered list holds every scanned level.
    ScanForLevels("DATA:\\LevelData\\Multiplayer\\", LevelDesc::Multiplayer);
    ScanForLevels("BIN:\\LevelData\\", LevelDesc::Custom);
    ScanForLevels("PROFILES:\\LevelData\\", LevelDesc::Custom);
    for (const auto& level : m_scanned)
        m_filtered.push_back(level.get());
}

// Adds to m_scanned only, so levels scanned after construction show up in the browsing list once
// ReFilter has rebuilt it.
void LevelManager::ScanForLevels(const char* folder, LevelDesc::Source source)
{
    FilePath::FindState state;
    char found[kPathMax + 1];
    const std::string pattern = std::string(folder) + "*.levels";
    for (bool more = FilePath::FindFirst(pattern.c_str(), found, &state); more; more = FilePath::FindNext(found, &state)) {
        LuaConfig config("levels");
        const std::string listPath = std::string(folder) + found;
        if (!config.LoadFile(listPath.c_str()) || !TagManager::TagSetFilterExternal(config))
            continue;
        std::string root;
        std::string tags;
        std::string tagSets;
        config.GetString("Root", root);
        config.GetString("Tags", tags);
        config.GetString("TagSets", tagSets);
        // Tags given for the whole list. Each level starts from this set and adds its own tags to
        // a separate one, so this set can be destroyed when the list is done; it stays null when
        // the list names no tags.
        TagSet* listTags = nullptr;
        if (!tags.empty() || !tagSets.empty()) {
            listTags = TagManager::TagSetCreate(nullptr);
            TagManager::TagSetAddTags(listTags, tags.c_str());
            TagManager::TagSetAddNamedTags(listTags, tagSets.c_str());
        }
        if (config.GetType("LevelList") == LuaConfig::LT_Table) {
            config.PushTable("LevelList");
            // Entries are read under the keys 1, 2, 3 and so on until a key holds no table, so a
            // gap ends the list: with 1, 2 and 4 present, two levels are taken.
            for (int index = 1; config.GetType(std::to_string(index).c_str()) == LuaConfig::LT_Table; ++index) {
                config.PushTable(std::to_string(index).c_str());
                std::unique_ptr<LevelDesc> level(new LevelDesc());
                level->tags = TagManager::TagSetCreate(listTags);
                std::string entryTags;
                std::string entryTagSets;
                config.GetString("Tags", entryTags);
                config.GetString("TagSets", entryTagSets);
                TagManager::TagSetAddTags(level->tags, entryTags.c_str());
                TagManager::TagSetAddNamedTags(level->tags, entryTagSets.c_str());
                level->source = source;
                std::string name;
                config.GetString("Name", name);
                SetName(*level, name);
                // The path uses the name as written, neither lower-cased nor cut to the name's
                // room: Root DATA:\Maps and Name Oasis give DATA:\Maps\Oasis.level, while the
                // level's name is oasis. The hash follows the cut so that it matches the stored
                // path.
                level->path = Capped(root + "\\" + name + ".level", LevelDesc::kPathMax, "level path");
                level->hash = HashOfPath(level->path);
                std::string desc;
                if (config.GetString("Desc", desc) && !desc.empty())
                    level->description = Localised(desc, LevelDesc::kTextMax);
                else
                    level->description = Localizer::String2LocString(level->name.c_str());
                // A provisional count, 2 when the list gives none; a successful HELP_ParseLevel
                // replaces it with the script's own.
                int maxPlayers = 2;
                config.GetInt("MaxPlayers", maxPlayers, 2);
                level->maxPlayers = maxPlayers;
                for (const char* suffix : {"_thumb.dds", "_thumb.tga"}) {
                    const std::string thumbnail = root + "\\" + name + suffix;
                    if (FilePath::FileExists(thumbnail.c_str())) {
                        level->thumbnail = Capped(thumbnail, LevelDesc::kPathMax, "thumbnail path");
                        break;
                    }
                }
                m_scanned.push_back(std::move(level));
                config.PopTable();
            }
            config.PopTable();
        }
        if (listTags != nullptr)
            TagManager::TagSetDestroy(listTags);
    }
}

LevelDesc::Source LevelManager::SetMode(LevelDesc::Source mode)
{
    m_mode = mode;
    return m_mode;
}

// Only Campaign mode picks the campaign list; the other modes, Received included, browse the
// filtered scan results.
std::vector<LevelDesc*>& LevelManager::selected() { return m_mode == LevelDesc::Campaign ? m_campaignView : m_filtered; }

const std::vector<LevelDesc*>& LevelManager::selected() const
{
    return m_mode == LevelDesc::Campaign ? m_campaignView : m_filtered;
}

uint32_t LevelManager::GetLevelCount() const { return static_cast<uint32_t>(selected().size()); }

LevelDesc* LevelManager::GetLevel(uint32_t index, bool parse)
{
    if (index >= selected().size())
        return nullptr;
    LevelDesc* level = selected()[index];
    if (parse)
        HELP_ParseLevel(level, m_stamp);
    return level;
}

// Searches the selected list first and then, outside Campaign mode, the received levels, which are
// in neither browsing list and so cannot be reached by index. The first match wins, so a listed
// level is preferred to a received one with the same hash.
LevelDesc* LevelManager::GetLevel(const MD5Hash& hash, bool parse)
{
    const auto same = [&hash](const LevelDesc* level) { return MD5Compare(level->hash, hash) == 0; };
    LevelDesc* found = nullptr;
    for (LevelDesc* level : selected()) {
        if (same(level)) {
            found = level;
            break;
        }
    }
    if (found == nullptr && m_mode != LevelDesc::Campaign) {
        for (const auto& received : m_received) {
            if (same(&received->level)) {
                found = &received->level;
                found->cachedBytes = &received->bytes;
                break;
            }
        }
    }
    if (found != nullptr && parse)
        HELP_ParseLevel(found, m_stamp);
    return found;
}

// Compares the generated ids, not the text, and returns the first match. In a list of 5 levels a
// miss returns 5, for which GetLevel gives null.
uint32_t LevelManager::FindLevel(const char* name) const
{
    const uint32_t id = GFX_identGenStr(name != nullptr ? name : "", true);
    const std::vector<LevelDesc*>& list = selected();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->nameId == id)
            return static_cast<uint32_t>(i);
    }
    return static_cast<uint32_t>(list.size());
}

int LevelManager::ReFilter(const char* name, TagSet* pass, TagSet* fail)
{
    // The filter's name becomes the stamp, so levels parsed under a different stamp are parsed
    // again when next asked for; filtering again under the same name keeps their data.
    m_stamp = GFX_identGenStr(name != nullptr ? name : "", true);
    m_filtered.clear();
    for (const auto& level : m_scanned) {
        if (TagManager::TagSetFilter(level->tags, pass, fail))
            m_filtered.push_back(level.get());
    }
    return 1;
}

void LevelManager::PrepCampaignLevels(const char* campaignFolder, LuaConfig& config)
{
    const std::string folder = campaignFolder != nullptr ? campaignFolder : "";
    // A campaign already built is left alone, which keeps its level pointers valid across repeated
    // calls. One that came out empty is tried again.
    if (folder == m_campaignName && !m_campaign.empty())
        return;
    m_campaignName = folder;
    m_stamp = GFX_identGenStr(folder.c_str(), true);
    // This destroys the former campaign's levels and ends any pointer to them, so the view, which
    // holds plain pointers, has to be cleared with it.
    m_campaign.clear();
    m_campaignView.clear();
    if (config.GetType("Mission") != LuaConfig::LT_Table)
        return;
    config.PushTable("Mission");
    const int count = config.CountEntry();
    for (int index = 1; index <= count; ++index) {
        // An index without a table is skipped here, whereas in ScanForLevels it ends the list.
        // Skipping before PushTable keeps pushes and pops paired.
        if (config.GetType(std::to_string(index).c_str()) != LuaConfig::LT_Table)
            continue;
        config.PushTable(std::to_string(index).c_str());
        std::string directory;
        std::string file;
        config.GetString("directory", directory);
        config.GetString("level", file);
        std::unique_ptr<LevelDesc> level(new LevelDesc());
        level->source = LevelDesc::Campaign;
        const size_t dot = file.rfind('.');
        SetName(*level, dot != std::string::npos ? file.substr(0, dot) : file);
        level->path = Capped(folder + directory + "\\" + file, LevelDesc::kPathMax, "campaign level path");
        level->hash = HashOfPath(level->path);
        m_campaignView.push_back(level.get());
        m_campaign.push_back(std::move(level));
        config.PopTable();
    }
    config.PopTable();
}

bool LevelManager::CacheLevelFile(const MD5Hash& hash, const char* name, const std::vector<char>& bytes)
{
    for (const auto& received : m_received) {
        if (MD5Compare(received->level.hash, hash) == 0)
            return false;
    }
    std::unique_ptr<ReceivedLevel> record(new ReceivedLevel());
    record->bytes = bytes;
    record->level.source = LevelDesc::Received;
    record->level.hash = hash;
    SetName(record->level, name != nullptr ? name : "");
    // Must be set before the parse, because LoadScript picks memory over the path by this pointer
    // and a received level is given no path. The record is allocated on its own, so the pointer
    // stays valid when m_received grows.
    record->level.cachedBytes = &record->bytes;
    HELP_ParseLevel(&record->level, m_stamp);
    m_received.push_back(std::move(record));
    return true;
}

void LevelManager::HELP_ParseLevel(LevelDesc* level, uint32_t stamp)
{
    if (level == nullptr || level->parseStamp == stamp)
        return;
    LuaConfig config("level");
    if (!LoadScript(config, *level,
                    "LoadDescriptionExact: Could not load level description (%s), Check the syntax of the LUA file."))
        return;
    int maxPlayers = 0;
    if (!config.GetInt("maxPlayers", maxPlayers)) {
        // A received level is a peer's mistake, not this installation's: traced, not fatal.
        if (level->cachedBytes != nullptr)
            dbTracefAux("Error: Could not find maxPlayer value in the received level (%s)", level->name.c_str());
        else
            dbFatalfAux("Error: Could not find maxPlayer value in level (%s)", level->path.c_str());
        return;
    }
    std::string desc;
    if (config.GetString("levelDesc", desc) && !desc.empty()) {
        level->descriptionText = Capped(desc, LevelDesc::kTextMax, "level description");
        level->description = Localised(desc, LevelDesc::kTextMax);
    } else {
        level->descriptionText = level->name;
        level->description = Localizer::String2LocString(level->name.c_str());
    }
    level->maxPlayers = maxPlayers;
    if (config.GetType("player") == LuaConfig::LT_Table) {
        config.PushTable("player");
        // Counts the players kept, not the table's keys, so entries that are not tables leave no
        // gap in the array. With ten players, the ninth arrives when next is 8, is traced and ends
        // the walk.
        uint32_t next = 0;
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            if (it.type != LuaConfig::LT_Table)
                continue;
            if (next >= LevelDesc::kMaxPlayers) {
                dbTracefAux("Level Load - more than %u players in level (%s); the rest are ignored", LevelDesc::kMaxPlayers,
                            level->path.c_str());
                break;
            }
            LevelDesc::Player& player = level->players[next];
            player = LevelDesc::Player();
            config.PushTable(it.name.c_str());
            int id = 0;
            config.GetInt("id", id, 0);
            player.id = id;
            std::string race;
            config.GetString("raceName", race);
            player.raceId = Race::GetIdFromName(race.c_str());
            if (player.raceId == 0)
                dbTracefAux("Level Load - Player [%d] - Unknown Race [%s]\n", static_cast<int>(next), race.c_str());
            std::string name;
            if (config.GetString("name", name))
                player.name = Localised(name, LevelDesc::kTextMax);
            config.GetFloat("resources", player.resources, 0.0f);
            config.PopTable();
            ++next;
        }
        config.PopTable();
    }
    // Set last, so a level that failed to load or lacks maxPlayers is not marked as parsed and is
    // tried again on the next request.
    level->parseStamp = stamp;
}

bool LevelManager::LoadLevel(LevelDesc* level, bool deterministic)
{
    if (level == nullptr)
        return false;
    LuaConfig config("level");
    // The libraries are registered before the script loads, so its top-level code can already use
    // them. HELP_ParseLevel runs the same script without registering them, so that code has to
    // work either way.
    LuaLoadLevelLib::EnsureRegistered();
    for (const char* library : {"lualoadlevel", "lualight", "luafog", "luasound", "luashadow", "luafx"})
        config.RegisterLibrary(library);
    if (!LoadScript(config, *level, nullptr))
        return false;
    // LoadScript's guards ended with its return, so the chunks need a second pair; for a level
    // from disk both are inactive. Declared after config, they are destroyed before it.
    NoFilePath guard(level->cachedBytes != nullptr);
    ReceivedLevelBounds bounds(config, level->cachedBytes != nullptr);
    CallChunk(config, "NonDetermChunk", level->path.c_str());
    if (deterministic)
        CallChunk(config, "DetermChunk", level->path.c_str());
    return true;
}
