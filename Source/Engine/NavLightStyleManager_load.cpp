// A blink style's file: its table NAVS with the four times of the cycle, the point light's
// brightness waves, its self-lighting and thrust link and the shader channels it follows.
#include <cmath>

#include "Source/Engine/NavLightStyleManager.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// A channel of 32 or more means none; otherwise truncated (negative values stay none).
int Channel(float value) { return value >= 32.0f ? -1 : static_cast<int>(value); }

}  // namespace

NavLightStyle* NavLightStyleManager::loadStyle(const std::string& name)
{
    char path[kPathMax + 1];
    if (m_config == nullptr || !FilePath::MakePath(path, "data", "scripts\\NavLightStyles", name.c_str(), "navs") ||
        !m_config->LoadFile(path))
        return nullptr;
    auto* style = new NavLightStyle;
    float climb = 0.0f, topWait = 0.0f, decay = 0.0f, bottomWait = 0.0f;
    float colourChannel = -1.0f, scaleChannel = -1.0f;
    // The state is shared: a file without its own NAVS reads the table the previous file left.
    if (m_config->DoesExist("NAVS")) {
        m_config->PushTable("NAVS");
        m_config->GetFloat("climbTime", climb);
        m_config->GetFloat("topWaitTime", topWait);
        m_config->GetFloat("decayTime", decay);
        m_config->GetFloat("bottomWaitTime", bottomWait);
        m_config->GetBool("noSelfLight", style->noSelfLight);
        m_config->GetBool("linkThrust", style->linkThrust);
        m_config->GetFloat("illumSawHz", style->illumSawHz);
        m_config->GetFloat("illumSawMin", style->illumSawMin);
        m_config->GetFloat("illumSawMax", style->illumSawMax);
        m_config->GetFloat("illumSawOfs", style->illumSawOfs);
        m_config->GetFloat("illumSinHz", style->illumSinHz);
        m_config->GetFloat("illumSinMin", style->illumSinMin);
        m_config->GetFloat("illumSinMax", style->illumSinMax);
        m_config->GetFloat("illumSinOfs", style->illumSinOfs);
        m_config->GetFloat("colorChannel", colourChannel);
        m_config->GetFloat("scaleChannel", scaleChannel);
        m_config->PopTable();
    }
    style->name = name;
    style->setTimes(climb, topWait, decay, bottomWait);
    style->colorChannel = Channel(colourChannel);
    style->scaleChannel = Channel(scaleChannel);
    m_styles[name] = style;
    return style;
}
