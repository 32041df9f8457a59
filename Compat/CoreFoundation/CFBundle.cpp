#include "Compat/CoreFoundation/CFBundle.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CF {

namespace {

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    const passwd* pw = getpwuid(getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "/";
}

std::string EnvFolder(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    return HomeFolder() + "/" + fallbackBelowHome;
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a line XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string DocumentsFolder()
{
    std::ifstream in(EnvFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line;
    const std::string home = HomeFolder();
    while (std::getline(in, line)) {
        const std::string prefix = "XDG_DOCUMENTS_DIR=\"";
        if (line.compare(0, prefix.size(), prefix) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/' && value != home && value != home + "/")
            return value;
    }
    return home + "/Documents";
}

}  // namespace

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return std::string();
    buffer[n] = '\0';
    char resolved[PATH_MAX];
    if (realpath(buffer, resolved) == nullptr)
        return buffer;
    return resolved;
}

const Bundle& Bundle::Main()
{
    static const Bundle sMain([] {
        std::string path = ExecutablePath();
        std::string folder = path.substr(0, path.rfind('/'));
        const std::string macos = "/Contents/MacOS";
        if (folder.ends_with(macos)) {
            const std::string app = folder.substr(0, folder.size() - macos.size());
            if (app.ends_with(".app"))
                return app;
        }
        return folder;
    }());
    return sMain;
}

Bundle::Bundle(const std::string& path) : mPath(path)
{
    const std::string info = path + "/Contents/Info.plist";
    if (!IsFile(info)) {
        if (path.ends_with(".app"))
            mLoadError = info + ": missing; the bundle's information keys read as empty";
        return;
    }
    std::string error;
    if (!Dictionary::ReadFile(info, mInfo, error))
        mLoadError = error + "; the bundle's information keys read as empty";
}

std::string Bundle::ResourcesPath() const
{
    const std::string resources = mPath + "/Contents/Resources";
    return IsFolder(resources) ? resources : std::string();
}

bool Bundle::ReadLocalizedTable(const std::string& table, const std::string& language, Dictionary& out,
                                std::string& error) const
{
    error.clear();
    const std::string resources = ResourcesPath();
    if (resources.empty())
        return false;
    const std::string file = language.empty() ? resources + "/" + table + ".strings"
                                              : resources + "/" + language + ".lproj/" + table + ".strings";
    if (!IsFile(file))
        return false;
    return Dictionary::ReadFile(file, out, error);
}

std::shared_ptr<const Bundle::TableChain> Bundle::Table(const std::string& table) const
{
    std::lock_guard<std::mutex> lock(mTablesMutex);
    const auto found = mTables.find(table);
    if (found != mTables.end())
        return found->second;
    // The current localisation first, then the development language (under its older folder name
    // "English" too), then the unlocalised table.
    const std::string preferred = PreferredLanguage();
    const std::string order[] = {preferred, preferred == "en" ? std::string("Base") : std::string("en"), "English", ""};
    auto chain = std::make_shared<TableChain>();
    for (const std::string& language : order) {
        Dictionary strings;
        std::string error;
        if (ReadLocalizedTable(table, language, strings, error))
            chain->push_back(std::move(strings));
        else if (!error.empty())
            std::fprintf(stderr, "string table: %s\n", error.c_str());
    }
    mTables[table] = chain;
    return chain;
}

std::string Bundle::LocalizedString(const std::string& key, const std::string& missing,
                                    const std::string& table) const
{
    const std::shared_ptr<const TableChain> chain = Table(table);
    for (const Dictionary& strings : *chain) {
        if (strings.TypeOf(key.c_str()) == PlistType::String)
            return strings.String(key.c_str());
    }
    return missing;
}

std::string PreferredLanguage()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0')
            continue;
        std::string language(value);
        language = language.substr(0, language.find_first_of(":_.@"));
        if (language == "C" || language == "POSIX" || language.empty())
            continue;
        return language;
    }
    return "en";
}

std::string FolderPath(Folder folder)
{
    switch (folder) {
    case Folder::ApplicationSupport: return EnvFolder("XDG_DATA_HOME", ".local/share");
    case Folder::Caches: return EnvFolder("XDG_CACHE_HOME", ".cache");
    case Folder::Documents: return DocumentsFolder();
    case Folder::Preferences: return EnvFolder("XDG_CONFIG_HOME", ".config");
    case Folder::Logs: return EnvFolder("XDG_STATE_HOME", ".local/state");
    }
    return HomeFolder();
}

std::string TemporaryDirectory()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    if (path.back() != '/')
        path += '/';
    return path;
}

}  // namespace CF
