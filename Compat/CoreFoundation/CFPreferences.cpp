#include "Compat/CoreFoundation/CFPreferences.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Compat/CoreFoundation/CFBundle.h"

namespace CF {

namespace {

// A domain becomes one file name: no separators, no leading dot.
std::string SafeFileName(std::string domain)
{
    for (char& c : domain) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    }
    while (!domain.empty() && domain[0] == '.')
        domain.erase(0, 1);
    return domain.empty() ? std::string("unnamed") : domain;
}

bool MakeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        if (mkdir(path.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

}  // namespace

std::string Preferences::FileForDomain(const std::string& domain)
{
    return FolderPath(Folder::Preferences) + "/" + SafeFileName(domain) + ".plist";
}

Preferences& Preferences::CurrentApplication()
{
    static Preferences sPreferences([] {
        std::string domain = Bundle::Main().Info().String("CFBundleIdentifier");
        if (domain.empty()) {
            const std::string exe = ExecutablePath();
            domain = exe.substr(exe.rfind('/') + 1);
        }
        return FileForDomain(domain);
    }());
    return sPreferences;
}

Preferences::Preferences(std::string filePath) : mFilePath(std::move(filePath)) {}

void Preferences::LoadLocked()
{
    if (mLoaded)
        return;
    mLoaded = true;
    struct stat st;
    if (stat(mFilePath.c_str(), &st) != 0)
        return;  // nothing stored yet
    std::string error;
    if (!Dictionary::ReadFile(mFilePath, mStored, error))
        std::fprintf(stderr, "preferences: %s; the stored values are ignored\n", error.c_str());
}

bool Preferences::GetBoolean(const char* key, bool& out)
{
    if (key == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(mMutex);
    const auto pending = mPending.find(key);
    if (pending != mPending.end()) {
        out = pending->second;
        return true;
    }
    LoadLocked();
    return mStored.Boolean(key, out);
}

void Preferences::SetBoolean(const char* key, bool value)
{
    if (key == nullptr)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    mPending[key] = value;
}

bool Preferences::Synchronize(std::string& error)
{
    std::lock_guard<std::mutex> lock(mMutex);
    error.clear();
    Dictionary current;
    struct stat st;
    if (stat(mFilePath.c_str(), &st) == 0) {
        std::string readError;
        if (!Dictionary::ReadFile(mFilePath, current, readError) && !mPending.empty())
            std::fprintf(stderr, "preferences: %s; it is replaced by the current values\n", readError.c_str());
    }
    if (!mPending.empty()) {
        for (const auto& [key, value] : mPending)
            current.SetBoolean(key.c_str(), value);
        const size_t slash = mFilePath.rfind('/');
        if (slash != std::string::npos && slash > 0 && !MakeFolders(mFilePath.substr(0, slash))) {
            error = mFilePath + ": cannot create its folder (" + std::strerror(errno) + ")";
            return false;
        }
        if (!current.WriteFile(mFilePath, error))
            return false;
        mPending.clear();
    }
    mStored = std::move(current);
    mLoaded = true;
    return true;
}

}  // namespace CF
