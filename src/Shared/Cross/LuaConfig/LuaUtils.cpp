/*
 * Reads typed values from a config's current table and tests whether a script has any content. The
 * numeric readers all fetch a double and convert it, returning false with the output untouched
 * when that fails, which lets the templates in the header put in a default or a bound. Messages
 * are formatted by Report and passed to the caller's sink.
 */
#include "src/Shared/Cross/LuaConfig/LuaUtils.h"

#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

bool LuaScriptDefinesNothing(const char* path)
{
    ByteStream* stream = path != nullptr ? FilePath::OpenStream(path, SM_Read) : nullptr;
    if (stream == nullptr)
        return false;
    std::string text;
    char block[4096];
    for (uint32_t got; (got = stream->Read(block, sizeof block)) != 0;)
        text.append(block, got);
    delete stream;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
            continue;
        // Lua 4.0 comments end with their line. i is left on the line feed and the loop steps past
        // it; a comment without one runs to the end of the text, so nothing is defined.
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            const size_t end = text.find('\n', i);
            if (end == std::string::npos)
                break;
            i = end;
            continue;
        }
        if (c == '#' && i == 0) {  // a first line the interpreter skips
            const size_t end = text.find('\n');
            if (end == std::string::npos)
                break;
            i = end;
            continue;
        }
        // Anything else counts as content, even a single '-'.
        return false;
    }
    return true;
}

// The text goes through "%s" so that a percent sign in a field name is not read as a format.
void __LCMsgTrace::Write(const char* text) const { dbTracefAux("%s", text); }

bool __LCGetVal(LuaConfig& config, const char* name, float& out)
{
    double value;
    if (!config.GetDouble(name, value))
        return false;
    out = static_cast<float>(value);
    return true;
}

// Any value but zero is true, so 0.5 gives true.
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
    // The range is tested before the cast, which is undefined for values that do not fit. Written
    // as a negated "inside", the test also refuses NaN. -1.9 gives -1.
    if (!config.GetDouble(name, value) || !(value >= -2147483648.0 && value <= 2147483647.0))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool __LCGetVal(LuaConfig& config, const char* name, uint32_t& out)
{
    double value;
    // -0.5 is refused rather than truncated to 0, while 3.9 gives 3.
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
    // A null default gives an empty string.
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
