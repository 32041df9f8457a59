/*
 * Matches the executable's file name to an edition and appends that edition's suffixes to the
 * resource folder and path name. A name that matches none is reported, and the base class's values
 * stay.
 */
#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"

#include "VRK3/Private/VRK.Debug.h"

namespace Corvask {

Corvask_AppMac::Corvask_AppMac(bool) : Corvask_AppBase(false)
{
    const std::string exe = ExePath();
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole string is the name.
    const std::string name = exe.substr(exe.rfind('/') + 1);
    const EditionInfo edition = EditionForExecutable(name);
    if (edition.number == 0) {
        VRK::ReportStartupProblem("the executable name \"%s\" names no edition (QV1P_Exe, QV2P_Exe, QV2HD_Exe); "
                                  "running without an edition's resource folder",
                                  name.c_str());
        return;
    }
    mEdition = edition.number;
    mResourceFolder += edition.resourceSuffix;
    mAppPathName += edition.pathNameSuffix;
}

Corvask_AppMac& Corvask_AppMac::Inst()
{
    static Corvask_AppMac& sInstance = static_cast<Corvask_AppMac&>(VRK::VRK_AppBase::InternalInst());
    return sInstance;
}

}  // namespace Corvask
