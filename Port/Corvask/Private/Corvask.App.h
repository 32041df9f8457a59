// The game's application object: which edition this executable is, and the edition's own
// resource and data sub-folders.
#pragma once

#include "VRK3/Private/Mac/VRK.App.Mac.h"

namespace Corvask {

class Corvask_AppBase : public VRK::VRK_AppMac {
public:
    explicit Corvask_AppBase(bool);
    void BeforeRun(std::string& extraArgs) override;
};

// An edition of the game, chosen by the executable's file name.
struct EditionInfo {
    int32_t number;             // 0 when the name names no edition
    const char* resourceSuffix;  // appended to the resource folder
    const char* pathNameSuffix;  // appended to the application path name
};
EditionInfo EditionForExecutable(const std::string& fileName);

}  // namespace Corvask
