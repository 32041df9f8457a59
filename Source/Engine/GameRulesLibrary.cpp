/*
 * Builds and answers queries on a catalogue of Lua rules files. Startup replaces the single
 * instance and has it scan the rules folder; each accepted file is run, turned into a description
 * and stored in a map under a hash of its path. Lookups then search that map by hash, file name or
 * display name, and the default choice is built on top of them. Returned pointers point into the
 * map, so they last only until the next scan, Startup or Shutdown.
 */
#include "Source/Engine/GameRulesLibrary.h"

#include <strings.h>
#include <wctype.h>

#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/TagManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Null before Startup and again after Shutdown, and Instance() hands it out as it is.
GameRulesLibrary* GameRulesLibrary::s_instance = nullptr;

namespace {

const char kRulesFolder[] = "data:Scripts\\Rules\\";

std::string Upper(std::string text)
{
    // The cast matters because toupper is undefined for negative char values, which bytes above
    // 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool SameWide(const std::wstring& a, const wchar_t* b)
{
    // A null name compares as an empty one, so it matches a set whose display name is empty.
    const std::wstring other = b != nullptr ? b : L"";
    if (a.size() != other.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (towupper(static_cast<wint_t>(a[i])) != towupper(static_cast<wint_t>(other[i])))
            return false;
    }
    return true;
}

// Turns off dofilepath and doscanpath for the scan and turns them back on after it.
class NoFilePath {
public:
    NoFilePath() { allow_doFilePath = false; }
    ~NoFilePath() { allow_doFilePath = true; }
    NoFilePath(const NoFilePath&) = delete;
    NoFilePath& operator=(const NoFilePath&) = delete;
};

std::wstring Localised(const char* text, uint32_t capacity)
{
    std::vector<wchar_t> out(capacity + 1, L'\0');
    // An empty text, or a '$' with no digit after it ("$abc"), is converted directly; "$12" and
    // text without a leading '$' go through the ID lookup.
    if (text[0] == '\0' || (text[0] == '$' && !std::isdigit(static_cast<unsigned char>(text[1]))))
        return Localizer::String2LocString(text);
    Localizer::ConvertLocIDToLocalized(text, out.data(), capacity + 1);
    return out.data();
}

}  // namespace

int GameRulesLibrary::Startup()
{
    // Deleting null is harmless, so this serves the first start as well as a restart, which drops
    // the old catalogue.
    delete s_instance;
    s_instance = new GameRulesLibrary();
    s_instance->ReadAllGameRules();
    return 1;
}

int GameRulesLibrary::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return 1;
}

GameRulesLibrary* GameRulesLibrary::Instance() { return s_instance; }

int GameRulesLibrary::ReadAllGameRules()
{
    NoFilePath noFilePath;
    m_rules.clear();
    FilePath::FindState state;
    char found[kPathMax + 1];
    // Appended in place: GCC 12 takes the moved temporary of a concatenation for an overrun.
    std::string pattern(kRulesFolder);
    pattern += "*.lua";
    for (bool more = FilePath::FindFirst(pattern.c_str(), found, &state); more; more = FilePath::FindNext(found, &state)) {
        char drive[kPathMax + 1] = {};
        char folder[kPathMax + 1] = {};
        char name[kPathMax + 1] = {};
        char extension[kPathMax + 1] = {};
        FilePath::SplitPath(found, drive, folder, name, extension);
        const std::string upper = Upper(found);
        GameRulesDescription description;
        description.fileName = name;
        // The upper-casing makes the key independent of the case on disk: "Deathmatch.lua" keeps
        // "Deathmatch" as its file name but is hashed as "data:Scripts\Rules\DEATHMATCH.LUA".
        description.path = kRulesFolder + upper;

        LuaConfig config("GameRules");
        if (!config.LoadFile(description.path.c_str()))
            dbFatalfAux("Error parsing '%s'", upper.c_str());
        // The filter works on the loaded config, so it has to follow LoadFile; a file it turns
        // down never enters the map.
        if (!TagManager::TagSetFilterExternal(config))
            continue;
        ParseGameRulesInfo(description, config);
        MD5Hash hash;
        hash.Update(description.path.data(), static_cast<uint32_t>(description.path.size()));
        hash.Finish();
        // Names differing only in case give the same hash, and the one found later replaces the
        // earlier.
        m_rules[hash] = description;
    }
    return 1;
}

int GameRulesLibrary::ParseGameRulesInfo(GameRulesDescription& description, LuaConfig& config)
{
    char name[350] = {};
    char text[256] = {};
    // A file without GameRulesName keeps an empty display name.
    if (config.GetString("GameRulesName", name, sizeof name))
        description.displayName = Localised(name, sizeof name - 1);
    if (config.GetString("Description", text, sizeof text))
        description.description = Localised(text, sizeof text - 1);
    // A file without these keys gets version 1.0 and counts as multiplayer, so GetAllGameRuleSets
    // lists it.
    float version = 1.0f;
    config.GetFloat("SaveGameVersion", version, 1.0f);
    description.saveGameVersion = version;
    bool singlePlayer = false;
    config.GetBool("SinglePlayer", singlePlayer, false);
    description.singlePlayer = singlePlayer;
    return 1;
}

const GameRulesLibrary::GameRulesDescription* GameRulesLibrary::GetDescription(const MD5Hash& hash) const
{
    const auto it = m_rules.find(hash);
    return it != m_rules.end() ? &it->second : nullptr;
}

const MD5Hash* GameRulesLibrary::GetGuid(const char* fileName) const
{
    for (const auto& entry : m_rules) {
        // A null name matches nothing here, unlike in the wide overload.
        if (fileName != nullptr && strcasecmp(entry.second.fileName.c_str(), fileName) == 0)
            return &entry.first;
    }
    return nullptr;
}

const MD5Hash* GameRulesLibrary::GetGuid(const wchar_t* displayName) const
{
    for (const auto& entry : m_rules) {
        if (SameWide(entry.second.displayName, displayName))
            return &entry.first;
    }
    return nullptr;
}

int GameRulesLibrary::GetAllGameRuleSets(std::vector<const MD5Hash*>& out) const
{
    // The caller's vector may already hold entries; only those from this index on are reordered.
    const size_t first = out.size();
    int count = 0;
    for (const auto& entry : m_rules) {
        if (entry.second.singlePlayer)
            continue;
        out.push_back(&entry.first);
        ++count;
    }
    MD5Hash preferred;
    if (count > 0 && GetDefaultRules(preferred)) {
        // The default trades places with the first entry: A, B, C, D with default C becomes C, B,
        // A, D. A single-player default was not listed, so the order then stays as it is.
        for (size_t i = first + 1; i < out.size(); ++i) {
            if (MD5Compare(*out[i], preferred) == 0) {
                std::swap(out[first], out[i]);
                break;
            }
        }
    }
    return count;
}

bool GameRulesLibrary::GetDefaultRules(MD5Hash& out) const
{
    if (m_rules.empty())
        return false;
    char option[kPathMax + 1] = {};
    if (CmdLine::Get("GameRules", option, sizeof option)) {
        // An option naming no known file falls through to the next choice.
        if (const MD5Hash* hash = GetGuid(option)) {
            out = *hash;
            return true;
        }
    }
    // The current profile's last multiplayer rules (the front end's).
    const auto lastRules = SimHooks::session().lastMultiplayerRules;
    MD5Hash last;
    // The remembered hash counts only if its set is still in the catalogue.
    if (lastRules != nullptr && lastRules(last) && GetDescription(last) != nullptr) {
        out = last;
        return true;
    }
    if (const MD5Hash* hash = GetGuid("Deathmatch")) {
        out = *hash;
        return true;
    }
    // The emptiness test at the top makes begin() valid here.
    out = m_rules.begin()->first;
    return true;
}
