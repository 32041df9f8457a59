#include "Source/Engine/ScriptCore.h"

#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/InitList.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// "UI Tweakables" runs data:UI\UI.lua over the interface's typed globals, which come with the
// in-game interface: a row without functions until then.
InitListEntry sctVarsLoadEntries[] = {
    {"UI Tweakables", nullptr, nullptr, nullptr, nullptr},
    {"Camera Tweakables", cameraTweakablesStartup, cameraTweakablesShutdown, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

InitList sctVarsLoadList = {0, sctVarsLoadEntries};

}  // namespace

bool sctInitialize()
{
    if (initStartupSystems(&sctVarsLoadList, nullptr) != nullptr)
        dbFatalfAux("Script Init: Error initializing global variables");
    return true;
}

bool sctDenitialize() { return initShutdownSystems(&sctVarsLoadList) == nullptr; }

const InitListEntry* sctVarsLoadListEntries() { return sctVarsLoadEntries; }
