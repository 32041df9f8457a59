// Preferences: the stand-in for the Core Foundation preference calls of one application domain.
// The values live in a property list "<domain>.plist" under the XDG config folder; changes are
// kept in memory until Synchronize writes them out (atomically, merged over what the file holds
// then, so another process's keys are kept).
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "Compat/CoreFoundation/CFPropertyList.h"

namespace CF {

class Preferences {
public:
    // The running application's domain: the main bundle's identifier (CFBundleIdentifier), else
    // the executable's name.
    static Preferences& CurrentApplication();
    // The file that holds a domain's preferences.
    static std::string FileForDomain(const std::string& domain);

    explicit Preferences(std::string filePath);

    const std::string& FilePath() const { return mFilePath; }
    // The stored boolean; false when the key is missing or not a boolean.
    bool GetBoolean(const char* key, bool& out);
    void SetBoolean(const char* key, bool value);
    // Writes pending changes and re-reads the file. False with `error` naming the file when it
    // cannot be written (the changes stay pending).
    bool Synchronize(std::string& error);

private:
    void LoadLocked();

    std::mutex mMutex;
    std::string mFilePath;
    bool mLoaded = false;
    Dictionary mStored;
    std::map<std::string, bool> mPending;
};

}  // namespace CF
