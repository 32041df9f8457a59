#include "Source/Engine/Ship/FormationPatternManager.h"

#include <cstdio>
#include <cstring>

#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char kPatternFolder[] = "data:scripts\\formations\\";
const char kPatternExtension[] = ".lua";
// Room for the folder, the longest name allowed, the extension and the terminator.
constexpr size_t kPathSize = sizeof kPatternFolder - 1 + FormationPatternManager::kMaxPatternNameLength +
                             sizeof kPatternExtension;

// The pattern the running script adds its slots to; set only while loadPattern runs a script.
FormationPattern* currentFormationPattern = nullptr;

vector3 UnitOr001(const vector3& v)
{
    const float length = v.length();
    return length > 0.0f ? v / length : vector3(0.0f, 0.0f, 1.0f);
}

// The pattern scripts' native function: one slot, its directions made unit length ((0, 0, 1)
// for a zero one), its position as given.
void formationSlot(vector3 position, vector3 forward, vector3 up)
{
    // A script that kept the function and calls it outside a load adds to no pattern.
    if (currentFormationPattern == nullptr)
        return;
    currentFormationPattern->addSlot({position, UnitOr001(forward), UnitOr001(up)});
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (n == name)
            return true;
    return false;
}

}  // namespace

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

FormationPatternManager::~FormationPatternManager() { resetPatterns(); }

const FormationPattern* FormationPatternManager::getPattern(const std::string& name)
{
    for (const FormationPattern* pattern : m_patterns)
        if (pattern->getName() == name)
            return pattern;
    if (Has(m_failed, name))
        return nullptr;
    return loadPattern(name);
}

const FormationPattern* FormationPatternManager::loadPattern(const std::string& name)
{
    // A name that would not fit the path, or that a path would cut at an embedded terminator,
    // names no file of its own.
    if (name.size() > kMaxPatternNameLength || std::memchr(name.data(), '\0', name.size()) != nullptr) {
        dbWarningfAux(0, "FormationPatternManager::loadPattern : pattern name of %u characters refused (at most %u, "
                         "no terminator): %.40s...",
                      static_cast<unsigned>(name.size()), kMaxPatternNameLength, name.c_str());
        m_failed.push_back(name);
        return nullptr;
    }
    char path[kPathSize];
    std::snprintf(path, sizeof path, "%s%s%s", kPatternFolder, name.c_str(), kPatternExtension);
    if (!FilePath::FileExists(path)) {
        dbWarningfAux(0, "FormationPatternManager::loadPattern : Cannot find formation script %s.lua (%s)",
                      name.c_str(), path);
        m_failed.push_back(name);
        return nullptr;
    }

    auto* pattern = new FormationPattern(name);
    bool ran = false;
    {
        LuaConfig config("");
        // Released before the state it is bound into.
        LuaBinding::Obj binding =
            LuaBinding::Bind(&config, "formationSlot", "formationSlot(position, forward, up)", &formationSlot);
        currentFormationPattern = pattern;
        ran = config.LoadFile(path);
        currentFormationPattern = nullptr;
    }
    if (!ran) {
        dbWarningfAux(0, "FormationPatternManager::loadPattern : Cannot load formation script %s.lua! (%s)",
                      name.c_str(), path);
    }
    else if (pattern->getNumberOfSlots() == 0) {
        dbWarningfAux(0, "FormationPatternManager::loadPattern : No formations in script file %s.lua! (%s)",
                      name.c_str(), path);
    }
    else {
        m_patterns.push_back(pattern);
        return pattern;
    }
    delete pattern;
    m_failed.push_back(name);
    return nullptr;
}

void FormationPatternManager::resetPatterns()
{
    for (FormationPattern* pattern : m_patterns)
        delete pattern;
    m_patterns.clear();
    m_failed.clear();
}

bool formationPatternManagerStartup()
{
    FormationPatternManager::getInstance();
    // Every split-off formation flies "delta": say at start whether the data has it.
    char path[kPathSize];
    std::snprintf(path, sizeof path, "%sdelta%s", kPatternFolder, kPatternExtension);
    if (FilePath::FileExists(path))
        dbTracefAux("formationPatternManager: up, patterns from %s (%s found)", kPatternFolder, path);
    else
        dbWarningfAux(0, "formationPatternManager: up, but %s is missing: split-off formations keep their pattern",
                      path);
    return true;
}

bool formationPatternManagerShutdown()
{
    const FormationPatternManager* manager = FormationPatternManager::getInstance();
    dbTracefAux("formationPatternManager: down, %u patterns released",
                static_cast<unsigned>(manager->getPatterns().size()));
    return FormationPatternManager::release();
}
