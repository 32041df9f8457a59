/*
 * Looks a key up in a process-wide chain of bundle string tables, newest first, and falls back to
 * the caller's text; the C entry point copies the result as UTF-8 into a fixed buffer.
 */
#include "VRK3/Private/VRK.StringRes.h"

#include <vector>

#include "Compat/CoreFoundation/CFBundle.h"
#include "VRK3/Private/VRK.Util.h"

namespace VRK {

namespace {

std::vector<std::string>& Chain()
{
    static std::vector<std::string> sChain;
    return sChain;
}

// Handed to the bundle as the answer for a missing key.
const char kNotFound[] = "%%**%%";

}  // namespace

void RegisterStringFile(const std::string& table) { Chain().insert(Chain().begin(), table); }

std::string GetResString(const std::string& key, const std::string& defaultText)
{
    for (const std::string& table : Chain()) {
        // A table that answers with the marker lacks the key and the search moves on; an empty
        // translation still counts as found.
        const std::string text = CF::Bundle::Main().LocalizedString(key, kNotFound, table);
        if (text != kNotFound)
            return text;
    }
    return defaultText;
}

}  // namespace VRK

extern "C" char* VRK_GetResStr(char* buffer, int size, const char* key, const char* defaultText)
{
    if (buffer == nullptr || size <= 0)
        return buffer;
    const std::string text = VRK::GetResString(key != nullptr ? key : "", defaultText != nullptr ? defaultText : "");
    return VRK::StrCopy(buffer, static_cast<size_t>(size), text, {VRK::UTF8, VRK::UTF8});
}
