// The porting layer's application object as built from the application bundle, and the process
// entry's helpers (executable and bundle paths, launcher hand-over, argument cleaning).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VRK3/Private/VRK.App.h"

namespace CF {
class Bundle;
}

// The running executable's absolute path, without links or "." and ".." components.
std::string GetExePath();
// The application bundle that holds the executable, or the executable's own path outside one.
std::string GetAppPath();
// GetAppPath's rule applied to a given executable path.
std::string AppPathForExecutable(const std::string& exePath);

namespace VRK {

// The bundle's names and versions, as the application object keeps them.
struct BundleInfo {
    std::string displayName;
    std::string appPathName;
    std::string legalName;
    int32_t bundleVersion = 0;
    std::string shortVersion;
    uint64_t fileVersion = 0;
    uint64_t productVersion = 0;
    std::string fileVersionText;
    std::string productVersionText;
};
BundleInfo ReadBundleInfo(const CF::Bundle& bundle);

// "a.b.c.d" read with "%i.%i.%i.%i" (missing parts 0) and packed a·2^48 + b·2^32 + c·2^16 + d.
uint64_t PackWindowsVersion(const std::string& text);
// The interface language named by the string resource LANGUAGE (any letter case; English else).
VRK_Language LanguageFromName(const std::string& name);

// The launcher's choice: the executable under Contents/MacOS that the first argument beginning
// with "-CorvaskExe=" names (QV2HD_Exe when none does), as "<appPath>/Contents/MacOS/<name>".
std::string LauncherTarget(const std::string& appPath, const std::vector<std::string>& args);
// The edition's own argument cleaning: removes every "-NSDocumentRevisionsDebugMode" with the
// argument after it and every argument that begins with "-CorvaskExe="; entry 0 is kept.
void CleanEditionArguments(std::vector<std::string>& args);

class VRK_AppMac : public VRK_AppBase {
public:
    explicit VRK_AppMac(bool);
    void BeforeRun(std::string& extraArgs) override;
    static std::string ExePath();
};

}  // namespace VRK
