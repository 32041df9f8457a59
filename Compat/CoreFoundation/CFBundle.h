// Application bundles: the stand-in for the Core Foundation bundle calls. A bundle is a folder
// "<name>.app" with "Contents/Info.plist" (information keys), "Contents/MacOS" (executables) and
// "Contents/Resources" (string tables in "<language>.lproj/<table>.strings").
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Compat/CoreFoundation/CFPropertyList.h"

namespace CF {

class Bundle {
public:
    // The bundle that holds the running executable: "<x>.app" when the executable lies in its
    // Contents/MacOS folder, else the executable's own folder (a bundle without information keys).
    static const Bundle& Main();

    // Opens the bundle rooted at `path` and reads its information keys. A missing Info.plist is
    // not an error for a plain folder; inside a ".app" folder, and for a malformed file, the
    // problem is kept in LoadError() (naming the file) and the keys read as missing.
    explicit Bundle(const std::string& path);

    const std::string& Path() const { return mPath; }
    const Dictionary& Info() const { return mInfo; }
    const std::string& LoadError() const { return mLoadError; }
    // "Contents/Resources" of the bundle, or empty when it has none.
    std::string ResourcesPath() const;

    // The localised string `key` of `table` in the bundle's current localisation, or `missing`.
    // Each table is read once, on its first look-up.
    std::string LocalizedString(const std::string& key, const std::string& missing, const std::string& table) const;
    // The string table `table` of the localisation `language` (".lproj" folder) read as a
    // property list. False when there is none (`error` names the file when it is malformed).
    bool ReadLocalizedTable(const std::string& table, const std::string& language, Dictionary& out,
                            std::string& error) const;

private:
    // A table's dictionaries in look-up order (current localisation, development language,
    // unlocalised).
    typedef std::vector<Dictionary> TableChain;
    std::shared_ptr<const TableChain> Table(const std::string& table) const;

    std::string mPath;
    Dictionary mInfo;
    std::string mLoadError;
    mutable std::mutex mTablesMutex;
    mutable std::map<std::string, std::shared_ptr<const TableChain>> mTables;
};

// The executable's absolute path without links (empty when it cannot be found).
std::string ExecutablePath();

// The user's preferred interface language as a localisation folder name ("en", "fr", ...),
// taken from LANGUAGE, LC_ALL, LC_MESSAGES or LANG; "en" when none names one.
std::string PreferredLanguage();

// Special folders over the XDG locations (no trailing slash), created by nobody here.
enum class Folder {
    ApplicationSupport,  // $XDG_DATA_HOME, else ~/.local/share
    Caches,              // $XDG_CACHE_HOME, else ~/.cache
    Documents,           // XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
    Preferences,         // $XDG_CONFIG_HOME, else ~/.config
    Logs,                // $XDG_STATE_HOME, else ~/.local/state
};
std::string FolderPath(Folder folder);

// The temporary folder with a trailing slash: $TMPDIR, else /tmp/.
std::string TemporaryDirectory();

}  // namespace CF
