/*
 * Forwards each boolean preference call to the current application's CFPreferences domain and
 * keeps no cached copy of its own.
 */
#include "VRK3/Private/VRK.Pref.h"

#include <cstdio>
#include <string>

#include "Compat/CoreFoundation/CFPreferences.h"

namespace VRK {

bool GetPrefAsBool(const char* key, bool defaultValue)
{
    bool value = defaultValue;
    // On a failed lookup the caller's default is returned, whatever GetBoolean may have left in
    // value.
    if (!CF::Preferences::CurrentApplication().GetBoolean(key, value))
        return defaultValue;
    return value;
}

void SetPrefAsBool(const char* key, bool value) { CF::Preferences::CurrentApplication().SetBoolean(key, value); }

bool FlushPreferencesToDisk()
{
    std::string error;
    if (CF::Preferences::CurrentApplication().Synchronize(error))
        return true;
    std::fprintf(stderr, "preferences: %s\n", error.c_str());
    return false;
}

}  // namespace VRK
