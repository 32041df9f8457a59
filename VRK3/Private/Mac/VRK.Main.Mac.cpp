// The process entry of every executable of the bundle.
//
// Run as the bundle's launcher (AppBundleExe), it replaces itself by the edition executable that
// "-CorvaskExe=" names; run as an edition, it cleans the argument list, creates the application
// object and hands the arguments to Run, which ends the process itself.
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Mac/VRK.App.Mac.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    const std::string exe = GetExePath();
    const std::string name = exe.substr(exe.rfind('/') + 1);

    if (name == "AppBundleExe") {
        // The target keeps our process id and environment and gets the same arguments, with
        // entry 0 naming it.
        const std::string target = VRK::LauncherTarget(GetAppPath(), args);
        std::vector<char*> spawnArgs;
        spawnArgs.push_back(const_cast<char*>(target.c_str()));
        for (int i = 1; i < argc; ++i)
            spawnArgs.push_back(argv[i]);
        spawnArgs.push_back(nullptr);
        execv(target.c_str(), spawnArgs.data());
        return 1;
    }

    VRK::CleanEditionArguments(args);
    Corvask::Corvask_AppMac& app = Corvask::Corvask_AppMac::Inst();
    return app.Run(std::move(args));
}
