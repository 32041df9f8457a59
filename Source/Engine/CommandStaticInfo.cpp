#include "Source/Engine/CommandStaticInfo.h"

#include <cctype>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string>& SpecialAttacks()
{
    static std::vector<std::string> attacks;
    return attacks;
}

}  // namespace

namespace SpecialAttackManager {

int32_t lookUpAttack(const std::string& name)
{
    const std::string key = Lower(name);
    for (size_t i = 0; i < SpecialAttacks().size(); ++i) {
        if (SpecialAttacks()[i] == key)
            return static_cast<int32_t>(i);
    }
    SpecialAttacks().push_back(key);
    return static_cast<int32_t>(SpecialAttacks().size() - 1);
}

void clear() { SpecialAttacks().clear(); }

}  // namespace SpecialAttackManager
