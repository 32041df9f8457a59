#include "Port/Corvask/Private/Corvask.App.h"

#include <cstring>

#include "VRK3/Private/VRK.StringRes.h"

namespace Corvask {

EditionInfo EditionForExecutable(const std::string& fileName)
{
    static const struct {
        const char* exe;
        EditionInfo edition;
    } kEditions[] = {
        {"QV1P_Exe", {1, "/Quorvane1Prevel", "/1P"}},
        {"QV2P_Exe", {2, "/Quorvane2Prevel", "/2P"}},
        {"QV2HD_Exe", {3, "/QuorvaneNX", "/NX"}},
    };
    for (const auto& entry : kEditions) {
        if (fileName == entry.exe)
            return entry.edition;
    }
    return EditionInfo{0, "", ""};
}

Corvask_AppBase::Corvask_AppBase(bool) : VRK::VRK_AppMac(false) {}

void Corvask_AppBase::BeforeRun(std::string& extraArgs)
{
    VRK_AppMac::BeforeRun(extraArgs);
    // The second game's own key names by scan code are the system's key names in its program:
    // its text inputs take a key's character from the name the system gives the key, and a key
    // without a name types nothing. The other editions name their keys as the porting layer does.
    if (mEdition == 2)
        VRK::RegisterStringFile("VRK.QV2C.ScanCodes");
    // The first game's edition has no table of its own.
    if (mEdition != 1)
        VRK::RegisterStringFile("Localizable");
}

}  // namespace Corvask
