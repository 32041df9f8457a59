#include "src/Shared/Cross/LuaConfig/LuaUtils.h"

#include "src/Shared/Cross/Debug/Debug.h"

void __LCMsgTrace::Write(const char* text) const { dbTracefAux("%s", text); }

bool __LCGetVal(LuaConfig& config, const char* name, float& out)
{
    double value;
    if (!config.GetDouble(name, value))
        return false;
    out = static_cast<float>(value);
    return true;
}

bool __LCGetVal(LuaConfig& config, const char* name, bool& out)
{
    double value;
    if (!config.GetDouble(name, value))
        return false;
    out = value != 0;
    return true;
}

bool __LCGetVal(LuaConfig& config, const char* name, int32_t& out)
{
    double value;
    if (!config.GetDouble(name, value) || !(value >= -2147483648.0 && value <= 2147483647.0))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool __LCGetVal(LuaConfig& config, const char* name, uint32_t& out)
{
    double value;
    if (!config.GetDouble(name, value) || !(value >= 0.0 && value <= 4294967295.0))
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

void __LCGetString(LuaConfig& config, const char* context, const char* name, const char* def, std::string& out,
                   const __LCMsg& msg)
{
    if (config.GetString(name, out))
        return;
    LuaUtilsDetail::Report(msg, "%s field '%s' is missing, setting to default", context, name);
    out = def != nullptr ? def : "";
}

namespace LuaUtilsDetail {

void Report(const __LCMsg& msg, const char* format, const char* context, const char* name)
{
    char text[512];
    std::snprintf(text, sizeof text, format, context != nullptr ? context : "", name != nullptr ? name : "");
    msg.Write(text);
}

}  // namespace LuaUtilsDetail
