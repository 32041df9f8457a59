// The campaign's movie and cinematic functions, bound into the campaign's Lua state for the
// mission functions of the description file.
#include <vector>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Volume.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Saga/GameQuery.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Passed to startAnimatic when there is no cinematic. LoadNIS() reports failure with 0 instead, so
// HandleOrNone() has to translate one value into the other.
constexpr unsigned int kNoCinematic = 0xFFFFFFFFu;

// The bindings of the state they were made for (one campaign state at a time); they are let go
// while that state still exists.
std::vector<LuaBinding::Obj>& Bindings()
{
    static std::vector<LuaBinding::Obj> bindings;
    return bindings;
}

// Does nothing without a profile manager or a current profile. Callers unlock before they start
// the movie, so the animatic is unlocked even when Start() then returns false.
void Unlock(const char* name)
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    if (PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr)
        profile->UnlockAnimatic(name != nullptr ? name : "");
}

// The movie screens are reached only through a hook. While it is unset the request is traced and
// dropped with false, a result the callers here ignore.
bool Start(const char* name, unsigned int cinematic, const QV2_Point* point, bool restoreInterface)
{
    if (Campaign::s_movieHooks.startAnimatic == nullptr) {
        dbTracefAux("Campaign: no movie screens to play the animatic %s", name != nullptr ? name : "");
        return false;
    }
    return Campaign::s_movieHooks.startAnimatic(name != nullptr ? name : "", cinematic, point, true, true,
                                                restoreInterface);
}

unsigned int HandleOrNone(unsigned int handle) { return handle != 0 ? handle : kNoCinematic; }

}  // namespace

Campaign::MovieHooks Campaign::s_movieHooks;

void BindCampaignMovieFunctions(LuaConfig& state)
{
    using LuaBinding::Bind;
    // Bindings are appended, not replaced, so ReleaseCampaignMovieFunctions() has to empty the
    // list before another state is bound.
    std::vector<LuaBinding::Obj>& bindings = Bindings();
    bindings.push_back(Bind(&state, "playAnimatic", "playAnimatic(name, chain, restoreInterface)",
                            &Campaign::PlayAnimatic));
    bindings.push_back(Bind(&state, "playAnimaticNis", "playAnimaticNis(name, cinematic)", &Campaign::PlayAnimaticNis));
    bindings.push_back(Bind(&state, "playAnimaticNisAtPoint", "playAnimaticNisAtPoint(name, cinematic, point)",
                            &Campaign::PlayAnimaticNisAtPoint));
    bindings.push_back(Bind(&state, "playNIS", "playNIS(cinematic)", &Campaign::PlayNIS));
    bindings.push_back(Bind(&state, "loadNIS", "loadNIS(cinematic)", &Campaign::LoadNIS));
    bindings.push_back(Bind(&state, "postLevelComplete", "postLevelComplete()", &Campaign::PostLevelComplete));
}

void ReleaseCampaignMovieFunctions() { Bindings().clear(); }

void Campaign::PlayAnimatic(const char* name, bool chain, bool restoreInterface)
{
    // Set before Start() so that the follow-up is already in place when the animatic begins.
    if (chain && s_movieHooks.setAnimaticDone != nullptr)
        s_movieHooks.setAnimaticDone(&Campaign::PostLevelComplete);
    Unlock(name);
    Start(name, kNoCinematic, nullptr, restoreInterface);
}

void Campaign::PlayAnimaticNis(const char* name, const char* cinematic)
{
    Unlock(name);
    // A cinematic that fails to load does not stop the animatic: handle 0 becomes kNoCinematic and
    // the movie is started without it.
    Start(name, HandleOrNone(LoadNIS(cinematic)), nullptr, true);
}

void Campaign::PlayAnimaticNisAtPoint(const char* name, const char* cinematic, const char* point)
{
    Unlock(name);
    const unsigned int handle = HandleOrNone(LoadNIS(cinematic));
    // A null result and a volume that is not a QV2_Point both end as a null point, and the
    // animatic is still started, just without a place.
    const QV2_Point* at = dynamic_cast<QV2_Point*>(GameQuery::FindVolumeByName(point != nullptr ? point : "", 0));
    Start(name, handle, at, true);
}

bool Campaign::PlayNIS(const char* cinematic)
{
    const unsigned int handle = LoadNIS(cinematic);
    // Loading first turns a missing cinematic into handle 0, so play() is reached only for one
    // that loaded.
    if (handle == 0)
        return false;
    if (NISManager* manager = NISManager::i())
        manager->play(cinematic, vector3::zero, matrix3::ident, false);
    return true;
}

unsigned int Campaign::LoadNIS(const char* cinematic)
{
    NISManager* manager = NISManager::i();
    // A missing manager, a null name and a failed load share one error path, so callers must treat
    // 0 as failure and not as a handle.
    NIS* nis = manager != nullptr && cinematic != nullptr ? manager->load(cinematic) : nullptr;
    if (nis == nullptr) {
        dbTracefAux("Campaing::loadNIS: Error loading NIS '%s'\n", cinematic != nullptr ? cinematic : "");
        return 0;
    }
    return nis->getHandle();
}

void Campaign::PostLevelComplete()
{
    if (s_movieHooks.postLevelComplete != nullptr)
        s_movieHooks.postLevelComplete();
    // Checked first so that i() is not used before the main UI exists. This function also runs as
    // the callback that PlayAnimatic() installs for a chained animatic.
    if (MainUI::isCreated())
        MainUI::i()->enableRender(false);
}
