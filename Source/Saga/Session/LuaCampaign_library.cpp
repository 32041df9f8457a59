// The campaign library's object, under its name in the library manager: both editions'.
#include "Source/Saga/Session/LuaCampaign.h"

namespace {

constexpr const char* kCampaignLibraryName = LUALIB_CAMPAIGN;

}  // namespace

LuaCampaignLib::LuaCampaignLib() { LuaLibMan::AddLibrary(kCampaignLibraryName, this); }

LuaCampaignLib::~LuaCampaignLib() { LuaLibMan::RemLibrary(kCampaignLibraryName, this); }

LuaCampaignLib& LuaCampaignLib::instance()
{
    static LuaCampaignLib library;
    return library;
}

void LuaCampaignLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
