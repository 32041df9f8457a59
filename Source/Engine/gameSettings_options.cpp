// The settings' option values by the choices of the current rules, as both editions keep them: one
// value index per choice, in the rules' order, set and read by the choice's name and value text.
#include "Source/Engine/gameSettings.h"

#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/GameOptions.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The choices of the current rules, in the order of the option list; none before any rules.
const std::vector<GameOptions::Choice>& CurrentChoices()
{
    static const std::vector<GameOptions::Choice> none;
    return GameOptions::i() != nullptr ? GameOptions::i()->choices() : none;
}

}  // namespace

void GameSettings::resetOptionValues()
{
    std::memset(m_optionList, 0, sizeof m_optionList);
    const GameOptions* options = GameOptions::i();
    if (options != nullptr) {
        const std::vector<GameOptions::Choice>& choices = options->choices();
        for (uint32_t i = 0; i < choices.size() && i < kMaxOptions; ++i)
            m_optionList[i] = static_cast<uint32_t>(choices[i].GetDefault());
    }
}

void GameSettings::setSetting(const char* option, const char* value)
{
    if (option == nullptr || value == nullptr)
        return;
    const std::vector<GameOptions::Choice>& choices = CurrentChoices();
    for (uint32_t i = 0; i < choices.size() && i < kMaxOptions; ++i) {
        if (choices[i].GetName() != option)
            continue;
        for (uint32_t v = 0; v < choices[i].GetNumOptions(); ++v) {
            if (choices[i].GetOptionValue(v) == value) {
                m_optionList[i] = v;
                return;
            }
        }
        dbFatalfAux("Unknown option '%s' for choice '%s'", value, option);
        return;
    }
    dbFatalfAux("Unknown choice '%s'", option);
}

void GameSettings::setSetting(unsigned int option, unsigned int value)
{
    if (option >= kMaxOptions) {
        dbTracefAux("GameSettings: option index %u ignored: the settings hold %u options", option, kMaxOptions);
        return;
    }
    m_optionList[option] = value;
}

std::string GameSettings::getSetting(const char* option, const char* fallback) const
{
    const std::string fallbackText = fallback != nullptr ? fallback : "";
    if (option == nullptr)
        return fallbackText;
    const std::vector<GameOptions::Choice>& choices = CurrentChoices();
    for (uint32_t i = 0; i < choices.size() && i < kMaxOptions; ++i) {
        if (choices[i].GetName() == option)
            return choices[i].GetOptionValue(m_optionList[i]);
    }
    return fallbackText;
}
