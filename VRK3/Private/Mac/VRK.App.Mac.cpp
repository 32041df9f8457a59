/*
 * Gathers what the application object must know before the game starts: names and versions from
 * the bundle, the interface language, and the resource, user-data and temporary folders. The
 * constructor takes its names and versions from ReadBundleInfo and derives the resource folder
 * from GetAppPath; the base class's AfterConstruct then enters that folder and creates the
 * user-data folders. BeforeRun comes later, called by Run once SDL and the displays are
 * initialised and before the game thread exists. LauncherTarget and CleanEditionArguments need no
 * object: main calls them on the argument list before it asks for one.
 */
#include "VRK3/Private/Mac/VRK.App.Mac.h"
#include "VRK3/Private/Mac/VRK.OSX.Mac.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Compat/CoreFoundation/CFBundle.h"
#include "Compat/Miles/mss.h"
#include "VRK3/Private/VRK.Debug.h"
#include "VRK3/Private/OpenGL/VRK.OpenGL.h"
#include "VRK3/Private/VRK.File.h"
#include "VRK3/Private/VRK.StringRes.h"

namespace {

bool AppPathExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// CFStringGetIntValue: an optional sign and decimal digits after leading blanks; 0 otherwise.
int32_t IntValueOfText(const std::string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    errno = 0;
    char* end = nullptr;
    // Text after the digits is ignored, so "12b" gives 12. strtoll saturates at the 64-bit limits,
    // so the clamps below hold for numbers of any length: "3000000000" gives 2147483647.
    const long long value = std::strtoll(p, &end, 10);
    if (end == p)
        return 0;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

std::string GetExePath() { return CF::ExecutablePath(); }

// Strips one folder level per suffix: "/Apps/Game.app/Contents/MacOS/QV2HD_Exe" loses its file
// name, then "MacOS", then "Contents", and "/Apps/Game.app" is left. A level that does not match
// returns the executable path unchanged.
std::string AppPathForExecutable(const std::string& exePath)
{
    size_t slash = exePath.rfind('/');
    if (slash == std::string::npos)
        return exePath;
    std::string path = exePath.substr(0, slash);
    for (const char* suffix : {"MacOS", "Contents", ".app"}) {
        if (!path.ends_with(suffix))
            return exePath;
        if (std::strcmp(suffix, ".app") == 0)
            break;
        slash = path.rfind('/');
        if (slash == std::string::npos)
            return exePath;
        path.resize(slash);
    }
    char resolved[PATH_MAX];
    // Links in the bundle path are resolved here; if realpath fails, the unresolved path is
    // returned.
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string GetAppPath() { return AppPathForExecutable(GetExePath()); }

namespace VRK {

uint64_t PackWindowsVersion(const std::string& text)
{
    int part[4] = {0, 0, 0, 0};
    // Parsing stops at the first part that does not fit and leaves the rest 0: "1.2" packs as 2^48
    // + 2 * 2^32. "%i" also accepts other bases, so a part written "010" counts as 8 and "0x10" as
    // 16.
    std::sscanf(text.c_str(), "%i.%i.%i.%i", &part[0], &part[1], &part[2], &part[3]);
    return (static_cast<uint64_t>(part[0]) << 48) + (static_cast<uint64_t>(part[1]) << 32) +
           (static_cast<uint64_t>(part[2]) << 16) + static_cast<uint64_t>(part[3]);
}

VRK_Language LanguageFromName(const std::string& name)
{
    static const struct {
        const char* name;
        VRK_Language language;
    } kLanguages[] = {
        {"Traditional Chinese", kLanguageTraditionalChinese}, {"Simplified Chinese", kLanguageSimplifiedChinese},
        {"French", kLanguageFrench},   {"German", kLanguageGerman},   {"Italian", kLanguageItalian},
        {"Japanese", kLanguageJapanese}, {"Korean", kLanguageKorean}, {"Russian", kLanguageRussian},
        {"Spanish", kLanguageSpanish}, {"Polish", kLanguagePolish},
    };
    for (const auto& entry : kLanguages) {
        if (strcasecmp(name.c_str(), entry.name) == 0)
            return entry.language;
    }
    // "English" has no table entry; it ends here like an empty or unknown name.
    return kLanguageEnglish;
}

BundleInfo ReadBundleInfo(const CF::Bundle& bundle)
{
    const CF::Dictionary& info = bundle.Info();
    BundleInfo result;
    result.displayName = info.String("CFBundleDisplayName");
    if (result.displayName.empty())
        result.displayName = info.String("CFBundleName");

    result.appPathName = info.String("CorvaskAppPathName");
    // Without an explicit path name, the English strings table is asked before the display name,
    // so that a translated display name does not decide the folder name.
    if (result.appPathName.empty()) {
        CF::Dictionary strings;
        std::string error;
        if (bundle.ReadLocalizedTable("InfoPlist", "en", strings, error)) {
            result.appPathName = strings.String("CFBundleDisplayName");
            if (result.appPathName.empty())
                result.appPathName = strings.String("CFBundleName");
        } else if (!error.empty()) {
            ReportStartupProblem("%s", error.c_str());
        }
    }
    if (result.appPathName.empty())
        result.appPathName = result.displayName;
    // The constructor uses this name as a folder name, so colons are dropped: "Quest: Two" becomes
    // "Quest Two".
    std::erase(result.appPathName, ':');

    result.legalName = info.String("CorvaskAppLegalName");
    if (result.legalName.empty())
        result.legalName = result.displayName;

    // The version may be stored as text or as a number; an absent key or another type counts as 0.
    switch (info.TypeOf("CFBundleVersion")) {
    case CF::PlistType::String: result.bundleVersion = IntValueOfText(info.String("CFBundleVersion")); break;
    case CF::PlistType::Integer:
    case CF::PlistType::Real: {
        int64_t value = 0;
        info.Integer("CFBundleVersion", value);
        result.bundleVersion = static_cast<int32_t>(value);
        break;
    }
    default: result.bundleVersion = 0; break;
    }
    result.shortVersion = info.String("CFBundleShortVersionString");
    result.fileVersion = PackWindowsVersion(info.String("CorvaskWinFileVersion"));
    result.productVersion = PackWindowsVersion(info.String("CorvaskWinProductVersion"));
    result.fileVersionText = info.String("CorvaskWinFileVersionStr");
    result.productVersionText = info.String("CorvaskWinProductVersionStr");
    return result;
}

std::string LauncherTarget(const std::string& appPath, const std::vector<std::string>& args)
{
    std::string edition = "Contents/MacOS/QV2HD_Exe";
    for (const std::string& arg : args) {
        if (arg.starts_with("-CorvaskExe=")) {
            edition = "Contents/MacOS/" + arg.substr(std::strlen("-CorvaskExe="));
            break;
        }
    }
    return appPath + "/" + edition;
}

void CleanEditionArguments(std::vector<std::string>& args)
{
    size_t i = 1;
    while (i < args.size()) {
        // After an erase the next argument slides into position i, so i advances only when an
        // argument is kept. {exe, "-NSDocumentRevisionsDebugMode", "YES", "-CorvaskExe=A", "-x"}
        // becomes {exe, "-x"}.
        if (args[i] == "-NSDocumentRevisionsDebugMode") {
            // As the last argument the option has no value after it, and only one entry may be
            // erased.
            const size_t count = i + 1 < args.size() ? 2 : 1;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i + count));
        } else if (args[i].starts_with("-CorvaskExe=")) {
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

VRK_AppMac::VRK_AppMac(bool) : VRK_AppBase(false)
{
    RegisterStringFile("VRK");

    const CF::Bundle& bundle = CF::Bundle::Main();
    if (!bundle.LoadError().empty())
        ReportStartupProblem("%s", bundle.LoadError().c_str());
    const BundleInfo info = ReadBundleInfo(bundle);
    mDisplayName = info.displayName;
    mAppPathName = info.appPathName;
    mLegalName = info.legalName;
    mBundleVersion = info.bundleVersion;
    mShortVersion = info.shortVersion;
    mFileVersion = info.fileVersion;
    mProductVersion = info.productVersion;
    mFileVersionText = info.fileVersionText;
    mProductVersionText = info.productVersionText;

    mLanguages.push_back(LanguageFromName(GetResString("LANGUAGE", "")));

    mAppPath = GetAppPath();
    // Outside a bundle mAppPath is the executable itself, so parent is the folder that holds it.
    const std::string parent = ParentFolder(mAppPath);
    if (AppPathExists(mAppPath + "/Contents/Assets"))
        mResourceFolder = mAppPath + "/Contents/Assets";
    else if (AppPathExists(parent + "/Assets"))
        mResourceFolder = parent + "/Assets";
    else
        mResourceFolder = parent;

    mUserDataFolder = CF::FolderPath(CF::Folder::ApplicationSupport) + "/" + mAppPathName;
    mUserDataSubFolder = mUserDataFolder + "/Corvask";

    // The directory and the name are joined without a separator, so TemporaryDirectory has to end
    // in a slash. mkdtemp replaces the X's inside temp, which is why the string must be writable
    // and is stored only afterwards.
    std::string temp = CF::TemporaryDirectory() + "Corvask_XXXXXX";
    mOwnsTempFolder = mkdtemp(temp.data()) != nullptr;
    // RemoveTempFolder compares this id with the caller's, so a forked child leaves the folder
    // alone.
    mTempFolderOwner = getpid();
    if (!mOwnsTempFolder)
        ReportStartupProblem("cannot create a temporary folder from %s: %s", temp.c_str(), std::strerror(errno));
    mTempFolder = temp;
    mTempSubFolder = mTempFolder + "/Corvask";
    if (mOwnsTempFolder && !VRK_CreateDir(mTempSubFolder.c_str()))
        ReportStartupProblem("cannot create the temporary folder %s: %s", mTempSubFolder.c_str(), std::strerror(errno));
}

void VRK_AppMac::BeforeRun(std::string&)
{
    VRK_TriggerGPUSwitch();
    uint64_t current = 0;
    uint64_t maximum = 0;
    GetOSXOpenFileLimits(&current, &maximum);
    // The soft limit is set, not merely raised: with a hard limit of 524288 it becomes 10240, with
    // 4096 it becomes 4096.
    SetOSXOpenFileLimit(maximum);
    // The sound library looks for its plug-ins in the bundle's resources folder (a path the
    // platform hands over in 1,024 bytes at most).
    const std::string resources = CF::Bundle::Main().ResourcesPath();
    // The strict comparison leaves room for the terminating zero within the 1,024 bytes.
    if (!resources.empty() && resources.size() < 1024) {
        AIL_set_redist_directory(resources.c_str());
        AIL_last_error();
    }
}

std::string VRK_AppMac::ExePath() { return GetExePath(); }

}  // namespace VRK
