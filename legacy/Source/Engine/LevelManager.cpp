#include "Source/Engine/LevelManager.h"
#include "Source/Engine/gameSettings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <sstream>
#include <strings.h>
#include <vector>

#include "Source/Engine/InitList.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/FileIO/FilePath.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

LevelManager* LevelManager::s_instance = nullptr;

const bool LevelManager::s_compatibleSources[4][4] = {
    {false, false, false, false},
    {false, true, false, false},
    {false, false, true, true},
    {false, false, true, true},
};

const char* const LevelManager::kLevelLibraries[5] = {"lualoadlevel", "lualight", "luafog", "luasound", "luashadow"};

namespace {

// The room of a file name the listing hands back.
constexpr size_t kFoundName = 1024;
// A peer's level name: what the digest folder's file may be called.
constexpr size_t kPeerNameMax = 63;

void CopyCut(char* out, size_t size, const std::string& text)
{
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

void Localised(const std::string& text, wchar_t* out, uint32_t size)
{
    out[0] = L'\0';
    // A text that is no string id is copied as it is; a missing id leaves its reference.
    Localizer::ConvertLocIDToLocalized(text.c_str(), out, size);
    out[size - 1] = L'\0';
}

void Widened(const char* text, wchar_t* out, uint32_t size)
{
    const std::wstring wide = Localizer::String2LocString(text);
    const size_t length = wide.size() < size - 1 ? wide.size() : size - 1;
    std::wmemcpy(out, wide.data(), length);
    out[length] = L'\0';
}

// The file's contents through the virtual paths; false when it does not open or reads short.
bool ReadWhole(const std::string& path, std::vector<char>& out)
{
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path.c_str(), SM_Read));
    if (stream == nullptr)
        return false;
    out.resize(stream->GetLen());
    return out.empty() || stream->Read(out.data(), static_cast<uint32_t>(out.size())) == out.size();
}

// Names bytewise over their common length, the shorter first, then ids.
bool PairLess(const std::pair<std::string, int32_t>& a, const std::pair<std::string, int32_t>& b)
{
    const size_t common = a.first.size() < b.first.size() ? a.first.size() : b.first.size();
    const int order = std::memcmp(a.first.data(), b.first.data(), common);
    if (order != 0)
        return order < 0;
    if (a.first.size() != b.first.size())
        return a.first.size() < b.first.size();
    return a.second < b.second;
}

// The level's player count and player tables, from a level state that has run the file.
bool ReadPlayers(LuaConfig& config, const std::string& fullPath, LevelDesc& desc)
{
    int maxPlayers = 0;
    if (!config.GetInt("maxPlayers", maxPlayers)) {
        dbFatalfAux("Error: Could not find maxPlayer value in level (%s)", fullPath.c_str());
        return false;
    }
    desc.maxPlayers = maxPlayers;

    if (config.GetType("player") == LuaConfig::LT_Table) {
        config.PushTable("player");
        int next = 0;
        int beyond = 0;
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            if (it.type != LuaConfig::LT_Table)
                continue;
            // The record has room for six; the rest are reported and left out.
            if (next >= LevelDesc::kPlayers) {
                ++beyond;
                continue;
            }
            LevelDesc::PlayerEntry& player = desc.players[next++];
            player = LevelDesc::PlayerEntry();
            config.PushTable(it.name.c_str());
            int value = 0;
            if (config.GetInt("id", value))
                player.id = value;
            if (config.GetInt("raceID", value))
                player.raceID = value;
            char name[LevelDesc::kTextSize];
            if (config.GetString("name", name, sizeof name))
                Localised(name, player.name, LevelDesc::kTextSize);
            float resources = 0.0f;
            if (config.GetFloat("resources", resources))
                player.resources = resources;
            config.PopTable();
        }
        config.PopTable();
        if (beyond > 0)
            dbTracefAux("LoadDescriptionExact: level (%s) has %d player tables beyond the first %d; they are left out",
                        fullPath.c_str(), beyond, LevelDesc::kPlayers);
    }
    return true;
}

}  // namespace

LevelDesc::LevelDesc() : source(None), maxPlayers(0)
{
    name[0] = '\0';
    path[0] = '\0';
    for (PlayerEntry& player : players) {
        player.name[0] = L'\0';
        player.raceID = 0;
        player.id = 0;
        player.resources = 0.0f;
    }
    description[0] = L'\0';
}

LevelManager* LevelManager::instance() { return s_instance; }

namespace {

// A folder's path as the file layer compares paths: either separator, any case, with or without a
// closing separator.
std::string LevelFolderKey(const std::string& folder)
{
    std::string key;
    for (char c : folder)
        key += c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!key.empty() && key.back() == '\\')
        key.pop_back();
    return key;
}

bool SameLevelFolder(const std::string& a, const std::string& b) { return !a.empty() && LevelFolderKey(a) == LevelFolderKey(b); }

}  // namespace

int LevelManager::Restart(const char* levelsDir, const char* profileLevelsDir)
{
    // The game settings name their level by digest: from now on they find it here.
    GameSettings::s_findLevel = [](const MD5Hash& level) -> LevelDesc* {
        return s_instance != nullptr ? s_instance->GetLevel(level) : nullptr;
    };
    delete s_instance;
    s_instance = new LevelManager();
    s_instance->m_multiplayerDir = levelsDir != nullptr ? levelsDir : "";
    s_instance->m_profileDir = profileLevelsDir != nullptr ? profileLevelsDir : "";
    s_instance->FindMultiplayerLevels(s_instance->m_multiplayerDir.c_str(), LevelDesc::GameData);
    // Rules whose two folders are one would list every level of it twice (the menu's level list
    // showing each name twice): the folder is listed once, as the game data's.
    if (!SameLevelFolder(s_instance->m_multiplayerDir, s_instance->m_profileDir))
        s_instance->FindMultiplayerLevels(s_instance->m_profileDir.c_str(), LevelDesc::Profile);
    return 1;
}

bool LevelManager::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

LevelDesc* LevelManager::Add(const LevelDesc& desc)
{
    ++m_count;
    LevelDesc& stored = m_levels[m_count];
    stored = desc;
    return &stored;
}

void LevelManager::FindMultiplayerLevels(const char* dir, LevelDesc::Source source)
{
    const std::string directory = dir != nullptr ? dir : "";
    const std::string pattern = directory + "*.level";
    FilePath::FindState state;
    char found[kFoundName];
    for (bool more = FilePath::FindFirst(pattern.c_str(), found, &state); more; more = FilePath::FindNext(found, &state)) {
        LevelDesc desc;
        const uint32_t fatalBefore = dbFatalReportCount();
        if (LoadDescriptionExact(directory, source, found, desc))
            Add(desc);
        else
            // A level whose description does not read was reported by name and is left out of the
            // list; the folder's other levels, and the start-up entry that lists them, go on.
            initExcuseFatalReports(dbFatalReportCount() - fatalBefore);
    }
}

bool LevelManager::FindCampaignlevels()
{
    if (s_instance == nullptr)
        return false;
    std::string directory;
    s_instance->GetDirectory(LevelDesc::Campaign, directory);
    s_instance->FindMultiplayerLevels(directory.c_str(), LevelDesc::Campaign);
    return true;
}

void LevelManager::GetDirectory(LevelDesc::Source source, std::string& out) const
{
    switch (source) {
    case LevelDesc::Campaign:
        out = (SimHooks::session().campaignDirectory != nullptr ? SimHooks::session().campaignDirectory()
                                                                 : std::string()) +
              "\\";
        break;
    case LevelDesc::GameData:
        out = m_multiplayerDir;
        break;
    case LevelDesc::Profile:
        out = m_profileDir;
        break;
    default:
        break;
    }
}

bool LevelManager::LoadDescription(LevelDesc::Source source, const char* fileName, LevelDesc& desc) const
{
    std::string directory;
    GetDirectory(source, directory);
    return LoadDescriptionExact(directory, source, fileName, desc);
}

bool LevelManager::LoadDescriptionExact(const std::string& directory, LevelDesc::Source source, const char* fileName,
                                        LevelDesc& desc)
{
    desc.source = source;
    desc.name[0] = '\0';
    desc.path[0] = '\0';
    const char* file = fileName != nullptr ? fileName : "";
    const char* dot = std::strchr(file, '.');
    if (dot == nullptr) {
        dbFatalfAux("LoadDescriptionExact: badly named level file with no dot (%s)", file);
        return false;
    }
    const std::string base(file, dot);
    if (base.size() >= static_cast<size_t>(LevelDesc::kNameSize))
        return false;
    CopyCut(desc.name, sizeof desc.name, base);
    for (char* c = desc.name; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));

    // The record keeps a cut path; the digest and the script read the whole one.
    const std::string fullPath = directory + file;
    CopyCut(desc.path, sizeof desc.path, fullPath);
    // One read gives both the digest and the script, so they are of the same contents.
    std::vector<char> bytes;
    const bool read = ReadWhole(fullPath, bytes);
    MD5Hash digest;
    digest.Update(bytes.data(), static_cast<unsigned>(bytes.size()));
    digest.Finish();
    desc.hash = digest;

    LuaConfig config("level");
    config.SetNumber("Race_Aldessan", 1);
    config.SetNumber("Race_Morth", 2);
    if (!read || !config.RunBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        dbFatalfAux("LoadDescriptionExact: Could not load level description (%s), Check the syntax of the LUA file.",
                    fullPath.c_str());
        return false;
    }
    if (!ReadPlayers(config, fullPath, desc))
        return false;
    std::string text;
    if (config.GetString("levelDesc", text) && !text.empty())
        Localised(text, desc.description, LevelDesc::kTextSize);
    else
        Widened(base.c_str(), desc.description, LevelDesc::kTextSize);
    return true;
}

LevelDesc* LevelManager::GetLevel(int32_t id)
{
    const auto found = m_levels.find(id);
    return found != m_levels.end() ? &found->second : nullptr;
}

LevelDesc* LevelManager::GetLevel(LevelDesc::Source source, const char* name)
{
    const char* wanted = name != nullptr ? name : "";
    const int asked = static_cast<int>(source);
    for (auto& entry : m_levels) {
        const int from = static_cast<int>(entry.second.source);
        if (asked < 0 || asked > 3 || from < 0 || from > 3 || !s_compatibleSources[from][asked])
            continue;
        if (strcasecmp(entry.second.name, wanted) == 0)
            return &entry.second;
    }
    LevelDesc desc;
    if (!LoadDescription(source, wanted, desc))
        return nullptr;
    return Add(desc);
}

LevelDesc* LevelManager::GetLevel(const MD5Hash& hash)
{
    unsigned char wanted[16];
    hash.GetValue(wanted);
    for (auto& entry : m_levels) {
        unsigned char digest[16];
        entry.second.hash.GetValue(digest);
        if (std::memcmp(digest, wanted, 16) == 0)
            return &entry.second;
    }
    return LoadProfileLevel(hash);
}

std::string LevelManager::DigestFolder(const MD5Hash& hash)
{
    std::ostringstream out;
    out << "profiles:levels\\";
    hash.Print(out);
    out << "\\";
    return out.str();
}

LevelDesc* LevelManager::LoadProfileLevel(const MD5Hash& hash)
{
    const std::string folder = DigestFolder(hash);
    const std::string pattern = folder + "*.level";
    FilePath::FindState state;
    char found[kFoundName];
    if (!FilePath::FindFirst(pattern.c_str(), found, &state))
        return nullptr;
    const std::string only = found;
    char next[kFoundName];
    if (FilePath::FindNext(next, &state))
        return nullptr;
    LevelDesc desc;
    if (!LoadDescriptionExact(folder, LevelDesc::Profile, only.c_str(), desc))
        return nullptr;
    return Add(desc);
}

bool LevelManager::GetMultiplayerLevels(NameList& list) const
{
    list.clear();
    list.reserve(m_levels.size());
    for (const auto& entry : m_levels)
        list.emplace_back(entry.second.name, entry.first);
    VRK::StdLib::Sort::sort(list.begin(), list.end(), PairLess);
    return !list.empty();
}

bool LevelManager::IsPlainFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    const size_t length = std::strlen(name);
    if (length > kPeerNameMax)
        return false;
    if (std::strstr(name, "..") != nullptr)
        return false;
    for (const char* c = name; *c != '\0'; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (ch == '/' || ch == '\\' || ch == ':' || ch < 0x20)
            return false;
    }
    return true;
}

bool LevelManager::SaveLevelFile(const MD5Hash& hash, const char* name, const char* begin, const char* end,
                                 const char* peer) const
{
    // The name is another player's: it may only name a file of the digest folder.
    if (!IsPlainFileName(name)) {
        dbTracefAux("SaveLevelFile: refused the level name \"%.80s\" sent by %s: not a plain file name",
                    name != nullptr ? name : "", peer != nullptr && peer[0] != '\0' ? peer : "a peer");
        return false;
    }
    if (begin == nullptr || end == nullptr || end < begin)
        return false;
    const std::string path = DigestFolder(hash) + name + ".level";
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path.c_str(), SM_Write));
    if (stream == nullptr)
        return false;
    const uint32_t size = static_cast<uint32_t>(end - begin);
    if (stream->Write(begin, size) != size) {
        stream.reset();
        FilePath::RemoveFile(path.c_str());
        return false;
    }
    return true;
}

namespace {

// The display streams' states, to put back once a restored game's presentation chunk has drawn
// from them.
struct DisplayStreams {
    uint32_t words[GameRandomStreams::kStreamCount][5] = {};

    void keep()
    {
        for (int32_t i = 0; randomStreams != nullptr && i < GameRandomStreams::kStreamCount; ++i) {
            uint32_t* w = words[i];
            randomStreams->stream(i).parametersGet(&w[0], &w[1], &w[2], &w[3], &w[4]);
        }
    }
    void putBack() const
    {
        for (int32_t i = 0; randomStreams != nullptr && i < GameRandomStreams::kStreamCount; ++i) {
            RandomStream& stream = randomStreams->stream(i);
            const uint32_t* w = words[i];
            if (!stream.isDeterministic())
                stream.parametersSet(w[0], w[1], w[2], w[3], w[4]);
        }
    }
};

}  // namespace

bool LevelManager::LoadLevel(const char* path, bool deterministic,
                             const std::function<bool(const LevelDesc&)>& beforeChunks)
{
    const char* file = path != nullptr ? path : "";
    LuaConfig config("level");
    LuaLoadLevelLib::EnsureRegistered();
    // The libraries of the level's functions; a library the program does not have is left out.
    for (const char* library : kLevelLibraries)
        config.RegisterLibrary(library);
    // The races' names a level's player tables use, as its description reads them.
    if (beforeChunks) {
        config.SetNumber("Race_Aldessan", 1);
        config.SetNumber("Race_Morth", 2);
    }
    if (!config.LoadFile(file)) {
        dbTracefAux("Error: Cannot load level file (%s)", file);
        return false;
    }
    if (beforeChunks) {
        LevelDesc players;
        if (!ReadPlayers(config, file, players) || !beforeChunks(players))
            return false;
    }
    // A restored game's presentation chunk makes its pebbles and clouds again, and their looks draw
    // from the display streams; the streams go on from where the saved game left them, so the
    // loaded game saves again what it was loaded from.
    DisplayStreams saved;
    if (!deterministic)
        saved.keep();
    config.RunString("NonDetermChunk", true);
    if (!deterministic)
        saved.putBack();
    if (deterministic)
        config.RunString("DetermChunk", true);
    return true;
}
