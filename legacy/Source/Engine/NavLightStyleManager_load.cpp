// A legacy blink style's file: the four times of the cycle as plain values (climbTime, topWaitTime,
// decayTime, bottomWaitTime). A key the file leaves out reads 0.
#include "Source/Engine/NavLightStyleManager.h"

#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

NavLightStyle* NavLightStyleManager::loadStyle(const std::string& name)
{
    static const char* const kKeys[] = {"climbTime", "topWaitTime", "decayTime", "bottomWaitTime"};
    char path[kPathMax + 1];
    if (m_config == nullptr || !FilePath::MakePath(path, "data", "scripts\\NavLightStyles", name.c_str(), "navs"))
        return nullptr;
    // The script state is shared by every style: a key this file leaves out must not read the
    // value the previous file set.
    for (const char* key : kKeys)
        m_config->ClearVariable(key);
    if (!m_config->LoadFile(path))
        return nullptr;
    float climb = 0.0f, topWait = 0.0f, decay = 0.0f, bottomWait = 0.0f;
    m_config->GetFloat(kKeys[0], climb);
    m_config->GetFloat(kKeys[1], topWait);
    m_config->GetFloat(kKeys[2], decay);
    m_config->GetFloat(kKeys[3], bottomWait);
    auto* style = new NavLightStyle;
    style->name = name;
    style->setTimes(climb, topWait, decay, bottomWait);
    m_styles[name] = style;
    return style;
}
