/*
 * Numbers attack styles by order of registration in one process-wide list, kept in lower case so
 * that lookups ignore case. The list has no lock.
 */
#include "Source/Engine/CommandStaticInfo.h"

#include <cctype>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string>& Styles()
{
    static std::vector<std::string> styles;
    return styles;
}

}  // namespace

namespace AttackStyles {

int32_t find(const std::string& name)
{
    const std::string key = Lower(name);
    // Numbers skip kNotRegistered: positions 0 to 7 map to themselves and position 8 becomes 9, so
    // 8 can only mean an unknown name.
    for (size_t i = 0; i < Styles().size(); ++i) {
        if (Styles()[i] == key)
            return static_cast<int32_t>(i < kNotRegistered ? i : i + 1);
    }
    return kNotRegistered;
}

int32_t registerStyle(const std::string& name)
{
    const int32_t known = find(name);
    if (known != kNotRegistered)
        return known;
    Styles().push_back(Lower(name));
    return find(name);
}

// Numbering restarts at 0 afterwards, so numbers handed out earlier may then denote other names.
void clear() { Styles().clear(); }

}  // namespace AttackStyles

int32_t AttackCommandStaticInfo::loadAttackStyle(const std::string& name, int32_t) { return AttackStyles::find(name); }
