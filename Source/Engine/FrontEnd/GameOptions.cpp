#include "Source/Engine/FrontEnd/GameOptions.h"

#include <cctype>

namespace {

std::string Folded(const char* text)
{
    std::string out = text != nullptr ? text : "";
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct RulesData {
    std::set<std::string> tags;
    std::map<std::string, float> nums;
    std::map<std::string, std::string> strs;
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
    data = RulesData();
    for (const std::string& tag : tags)
        data.tags.insert(Folded(tag.c_str()));
    for (const auto& entry : nums)
        data.nums[Folded(entry.first.c_str())] = entry.second;
    for (const auto& entry : strs)
        data.strs[Folded(entry.first.c_str())] = entry.second;
}
