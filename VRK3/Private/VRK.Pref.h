// The application's boolean preferences (keys such as "VRKUseCoreProfile" and
// "DisplayFullScreen"), kept in the application domain's preference store.
#pragma once

namespace VRK {

// The stored value when the preference exists and is a boolean, else `defaultValue`.
bool GetPrefAsBool(const char* key, bool defaultValue);
// Stores the boolean; it reaches the disk with FlushPreferencesToDisk.
void SetPrefAsBool(const char* key, bool value);
// Writes pending changes out; false (with a line on standard error naming the file) on failure.
bool FlushPreferencesToDisk();

}  // namespace VRK
