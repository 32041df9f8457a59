#include "Source/Engine/gameSettings.h"

GameSettings* GameSettings::s_instance = nullptr;

GameSettings* GameSettings::Create(int32_t rulesFormat)
{
    delete s_instance;
    s_instance = new GameSettings(rulesFormat);
    return s_instance;
}

bool GameSettings::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

std::string GameSettings::getSetting(const char* name, const char* fallback) const
{
    const auto it = m_settings.find(name);
    return it != m_settings.end() ? it->second : std::string(fallback);
}

void GameSettings::setRules(const std::string& name, uint32_t symbol, const std::string& paths)
{
    m_rulesName = name;
    m_rulesSym = symbol;
    m_rulesPaths = paths;
}
