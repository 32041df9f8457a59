// stand-in: qv_formations_prevel
#include "Source/Engine/Ship/FormationPatternManager.h"

FormationPatternManager* FormationPatternManager::s_instance = nullptr;

FormationPatternManager* FormationPatternManager::getInstance()
{
    if (!s_instance)
        s_instance = new FormationPatternManager();
    return s_instance;
}

bool FormationPatternManager::release()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

FormationPatternManager::~FormationPatternManager()
{
    resetPatterns();
}

const FormationPattern* FormationPatternManager::getPattern(const std::string& name)
{
    for (const FormationPattern* pattern : m_patterns)
        if (pattern->getName() == name)
            return pattern;
    return loadPattern(name);
}

const FormationPattern* FormationPatternManager::loadPattern(const std::string&)
{
    return nullptr;
}

void FormationPatternManager::resetPatterns()
{
    for (FormationPattern* pattern : m_patterns)
        delete pattern;
    m_patterns.clear();
}

bool formationPatternManagerStartup()
{
    FormationPatternManager::getInstance();
    return true;
}

bool formationPatternManagerShutdown()
{
    return FormationPatternManager::release();
}
