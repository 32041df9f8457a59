// Running an event line of a cinematic's script, as both editions do: the follower and its object
// current, an error to the alert output naming the cinematic and the line.
#include "Source/Engine/NIS/NISScript.h"

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISNodes.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace nis_script {

// The script whose event line runs (the alert output names its cinematic and line).
NISScript* g_running = nullptr;
const char* g_runningLine = nullptr;

void Alert(const char* message)
{
    const NIS* nis = g_running != nullptr ? g_running->cinematic() : nullptr;
    dbWarningfAux(0, "NIS %s: error in the event line \"%s\": %s", nis != nullptr ? nis->getName().c_str() : "?",
                  g_runningLine != nullptr ? g_runningLine : "", message != nullptr ? message : "");
}

}  // namespace nis_script

bool NISScript::runCode(NISFollower* follower, Ent* object, const char* code)
{
    m_follower = follower;
    m_object = object;
    if (code == nullptr || code[0] == '\0')
        return false;
    NISScript* outerScript = nis_script::g_running;
    const char* outerLine = nis_script::g_runningLine;
    nis_script::g_running = this;
    nis_script::g_runningLine = code;
    m_state->SetAlertCallback(&nis_script::Alert);
    const bool ran = m_state->RunString(code, false);
    nis_script::g_running = outerScript;
    nis_script::g_runningLine = outerLine;
    return ran;
}
