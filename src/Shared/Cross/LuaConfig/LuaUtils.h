// Readers of fields of a LuaConfig's current table with defaults, bounds and a sink for the
// messages about missing or out-of-range values. Every reader goes through LuaConfig::GetDouble
// (a number, or a string that converts to one) or LuaConfig::GetString.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Where the readers report.
class __LCMsg {
public:
    virtual ~__LCMsg() = default;
    virtual void Write(const char* text) const = 0;
};

// Traces each message verbatim.
class __LCMsgTrace : public __LCMsg {
public:
    void Write(const char* text) const override;
};

// Whether the script at the alias path holds nothing but blanks and comments (an empty file
// included): it runs, and defines nothing. False when it cannot be read.
bool LuaScriptDefinesNothing(const char* path);

bool __LCGetVal(LuaConfig& config, const char* name, float& out);
bool __LCGetVal(LuaConfig& config, const char* name, bool& out);
// False (output untouched) outside -2147483648 .. 2147483647; truncated toward zero.
bool __LCGetVal(LuaConfig& config, const char* name, int32_t& out);
// False (output untouched) outside 0 .. 4294967295; truncated.
bool __LCGetVal(LuaConfig& config, const char* name, uint32_t& out);

void __LCGetString(LuaConfig& config, const char* context, const char* name, const char* def, std::string& out,
                   const __LCMsg& msg);

namespace LuaUtilsDetail {
// Formats `format` (two %s: the context and the name) into at most 511 characters and writes it.
void Report(const __LCMsg& msg, const char* format, const char* context, const char* name);
}  // namespace LuaUtilsDetail

// The value, or `def` with the message "... is missing, setting to default".
template <class T>
void __LCGetVal(LuaConfig& config, const char* context, const char* name, const T& def, T& out, const __LCMsg& msg)
{
    if (!__LCGetVal(config, name, out)) {
        LuaUtilsDetail::Report(msg, "%s field '%s' is missing, setting to default", context, name);
        out = def;
    }
}

// The value clipped to [min, max] (with a message when it had to be), or `min` with a message
// when it is missing.
template <class T>
void __LCGetVal(LuaConfig& config, const char* context, const char* name, const T& min, const T& max, T& out,
                const __LCMsg& msg)
{
    if (!__LCGetVal(config, name, out)) {
        LuaUtilsDetail::Report(msg, "%s field '%s' is missing, setting to min", context, name);
        out = min;
        return;
    }
    if (out < min || max < out) {
        LuaUtilsDetail::Report(msg, "%s field '%s' is out of bounds, clipping to valid range", context, name);
        if (out < min)
            out = min;
        else
            out = max;
    }
}
