/*
 * Keeps one process-wide set of rules data and answers lookups from it. Tags, numbers, texts and
 * options are keyed by lower-cased name, and lookups lower-case their argument the same way.
 * setRulesData replaces tags, numbers and texts, setRulesOptions and setRulesChoices replace the
 * options, and Reload changes only the rules name, race paths and single-player flag. Nothing here
 * locks the data.
 */
#include "Source/Engine/FrontEnd/GameOptions.h"

#include <cctype>
#include <utility>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/StandIn.h"

namespace {

std::string Folded(const char* text)
{
    std::string out = text != nullptr ? text : "";
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct RulesData {
    std::set<std::string> tags;
    std::map<std::string, float> nums;
    std::map<std::string, std::string> strs;
    std::map<std::string, GameOption> options;
    std::vector<GameOption> choices;
    std::string rulesName;
    std::string racePaths;
    bool localPlayer = false;
};

RulesData& Data()
{
    static RulesData data;
    return data;
}

}  // namespace

bool GameOptions::doRulesHaveTag(const char* tag)
{
    return tag != nullptr && tag[0] != '\0' && Data().tags.count(Folded(tag)) != 0;
}

bool GameOptions::doRulesHaveNum(const char* name, float& out)
{
    const auto it = Data().nums.find(Folded(name));
    if (it == Data().nums.end())
        return false;
    out = it->second;
    return true;
}

bool GameOptions::doRulesHaveStr(const char* name, std::string& out)
{
    const auto it = Data().strs.find(Folded(name));
    if (it == Data().strs.end())
        return false;
    out = it->second;
    return true;
}

void GameOptions::setRulesData(const std::set<std::string>& tags, const std::map<std::string, float>& nums,
                               const std::map<std::string, std::string>& strs)
{
    RulesData& data = Data();
    // Everything setRulesData does not replace is moved out, the whole record reset, then moved
    // back. A field added to RulesData is lost here unless it is carried over too.
    std::map<std::string, GameOption> options = std::move(data.options);
    std::vector<GameOption> choices = std::move(data.choices);
    std::string rulesName = std::move(data.rulesName);
    std::string racePaths = std::move(data.racePaths);
    const bool localPlayer = data.localPlayer;
    data = RulesData();
    data.options = std::move(options);
    data.choices = std::move(choices);
    data.rulesName = std::move(rulesName);
    data.racePaths = std::move(racePaths);
    data.localPlayer = localPlayer;
    for (const std::string& tag : tags)
        data.tags.insert(Folded(tag.c_str()));
    // Names differing only in case share one entry and the last wins: "Speed" sorts before
    // "speed", so the value of "speed" stays.
    for (const auto& entry : nums)
        data.nums[Folded(entry.first.c_str())] = entry.second;
    for (const auto& entry : strs)
        data.strs[Folded(entry.first.c_str())] = entry.second;
}

const GameOption* GameOptions::find(const char* name)
{
    const auto it = Data().options.find(Folded(name));
    // The pointer refers into the stored map, so it dangles once setRulesOptions or
    // setRulesChoices clears the options.
    return it != Data().options.end() ? &it->second : nullptr;
}

void GameOptions::setRulesOptions(const std::set<std::string>& names)
{
    Data().options.clear();
    // The key is folded but the option keeps its given spelling. It has no values, and choices()
    // is left as it was.
    for (const std::string& name : names)
        Data().options[Folded(name.c_str())] = GameOption{name, {}, 0};
}

const std::vector<GameOption>& GameOptions::choices() { return Data().choices; }

void GameOptions::setRulesChoices(const std::vector<GameOption>& choices)
{
    Data().choices = choices;
    Data().options.clear();
    // emplace keeps the first of two choices whose names differ only in case, while choices()
    // still lists both.
    for (const GameOption& choice : choices)
        Data().options.emplace(Folded(choice.name.c_str()), choice);
}

const std::string& GameOptions::rulesName() { return Data().rulesName; }

const std::string& GameOptions::racePaths() { return Data().racePaths; }

bool GameOptions::IsLocalPlayer() { return Data().localPlayer; }

bool GameOptions::Reload(const MD5Hash& rules, float)
{
    StandIn::record("GameOptions::Reload");
    RulesData& data = Data();
    const GameRulesLibrary* library = GameRulesLibrary::Instance();
    const GameRulesLibrary::GameRulesDescription* description = library != nullptr ? library->GetDescription(rules) : nullptr;
    // Rules without a description, or no library at all, give an empty name, empty race paths and
    // a false flag; the result is still true.
    data.rulesName = description != nullptr ? description->fileName : std::string();
    data.racePaths = data.rulesName;
    data.localPlayer = description != nullptr && description->singlePlayer;
    return true;
}

void GameOptions::ApplyContentFilters(bool levels) { StandIn::record("GameOptions::ApplyContentFilters", levels ? 1 : 0); }
