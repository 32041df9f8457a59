#include "Source/Saga/LuaTeamQuery.h"

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kLibraryName = "luateamquery";
// A name of a list may have 255 characters at most, counted before the blanks are trimmed.
constexpr size_t kLongestName = 255;

ENTGroup* FindGroup(const char* caller, const char* name)
{
    ENTGroup* group = universe != nullptr && name != nullptr ? universe->getENTGroupManager().getENTGroup(name)
                                                             : nullptr;
    if (group == nullptr)
        dbTracefAux("%s: could not find entgroup (%s)", caller, name != nullptr ? name : "");
    return group;
}

// The groups a comma-separated list names, in the list's order; unknown names are traced, empty
// pieces passed over, an over-long one reported and skipped.
template <class Manager>
auto NamedGroups(const Manager& manager, const char* list, const char* caller)
{
    std::vector<decltype(manager.findGroup(""))> found;
    const std::string text = list != nullptr ? list : "";
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        if (piece.size() > kLongestName) {
            dbFatalfAux("Name of the dustcloud/nebula cannot exceed 254 characters!!");
            continue;
        }
        const size_t first = piece.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        piece = piece.substr(first, piece.find_last_not_of(' ') - first + 1);
        if (auto* group = manager.findGroup(piece.c_str()))
            found.push_back(group);
        else
            dbTracefAux("%s: could not find dustcloud/nebula (%s)", caller, piece.c_str());
    }
    return found;
}

template <class Manager>
bool AnyInside(const Manager& manager, const char* caller, const char* groupName, const char* list)
{
    const ENTGroup* group = FindGroup(caller, groupName);
    if (group == nullptr)
        return false;
    for (const NebulaGroupBase* cloud : NamedGroups(manager, list, caller))
        if (cloud->areAnySquadronsInside(*group))
            return true;
    return false;
}

template <class Manager>
bool AnyOutside(const Manager& manager, const char* caller, const char* groupName, const char* list)
{
    const ENTGroup* group = FindGroup(caller, groupName);
    if (group == nullptr)
        return false;
    SquadronList left;
    for (Squadron* squadron : group->getSquadrons())
        left.push_back(squadron);
    for (const NebulaGroupBase* cloud : NamedGroups(manager, list, caller))
        cloud->removeSquadronsInside(left);
    return !left.empty();
}

template <class Cloud>
void Inside(const Cloud* cloud, const char* caller, const char* target, int player)
{
    if (ENTGroup* group = FindGroup(caller, target); group != nullptr && cloud != nullptr)
        cloud->getSquadronsInside(*group, static_cast<uint32_t>(player));
}

}  // namespace

namespace luateamquery {

void EntGroup_GetSquadronsInsideNebula(const char* target, const char* nebula, int player)
{
    const NebulaGroup* cloud = nebula != nullptr ? NebulaGroupManager::instance()->findGroup(nebula) : nullptr;
    if (cloud == nullptr) {
        dbTracefAux("EntGroup_GetSquadronsInsideNebula: could not find nebula (%s)", nebula != nullptr ? nebula : "");
        return;
    }
    Inside(cloud, "EntGroup_GetSquadronsInsideNebula", target, player);
}

void EntGroup_GetSquadronsInsideDustCloud(const char* target, const char* cloudName, int player)
{
    const DustCloudGroup* cloud =
        cloudName != nullptr ? DustCloudGroupManager::instance()->findGroup(cloudName) : nullptr;
    if (cloud == nullptr) {
        dbTracefAux("EntGroup_GetSquadronsInsideDustCloud: could not find DustCloud (%s)",
                    cloudName != nullptr ? cloudName : "");
        return;
    }
    Inside(cloud, "EntGroup_GetSquadronsInsideDustCloud", target, player);
}

bool EntGroup_AreAnySquadronsInsideNebula(const char* group, const char* list)
{
    return AnyInside(*NebulaGroupManager::instance(), "EntGroup_AreAnySquadronsInsideNebula", group, list);
}

bool EntGroup_AreAnySquadronsOutsideNebula(const char* group, const char* list)
{
    return AnyOutside(*NebulaGroupManager::instance(), "EntGroup_AreAnySquadronsOutsideNebula", group, list);
}

bool EntGroup_AreAnySquadronsInsideDustCloud(const char* group, const char* list)
{
    return AnyInside(*DustCloudGroupManager::instance(), "EntGroup_AreAnySquadronsInsideDustCloud", group, list);
}

bool EntGroup_AreAnySquadronsOutsideDustCloud(const char* group, const char* list)
{
    return AnyOutside(*DustCloudGroupManager::instance(), "EntGroup_AreAnySquadronsOutsideDustCloud", group, list);
}

}  // namespace luateamquery

LuaTeamQueryLib& LuaTeamQueryLib::instance()
{
    static LuaTeamQueryLib library;
    return library;
}

void LuaTeamQueryLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kLibraryName, &instance());
}

bool LuaTeamQueryLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luateamquery;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(EntGroup_GetSquadronsInsideNebula, "EntGroup_GetSquadronsInsideNebula(target, nebula, player)");
    QV_BIND(EntGroup_AreAnySquadronsInsideNebula, "EntGroup_AreAnySquadronsInsideNebula(group, nebulae)");
    QV_BIND(EntGroup_AreAnySquadronsOutsideNebula, "EntGroup_AreAnySquadronsOutsideNebula(group, nebulae)");
    QV_BIND(EntGroup_GetSquadronsInsideDustCloud, "EntGroup_GetSquadronsInsideDustCloud(target, cloud, player)");
    QV_BIND(EntGroup_AreAnySquadronsInsideDustCloud, "EntGroup_AreAnySquadronsInsideDustCloud(group, clouds)");
    QV_BIND(EntGroup_AreAnySquadronsOutsideDustCloud, "EntGroup_AreAnySquadronsOutsideDustCloud(group, clouds)");
#undef QV_BIND
    return true;
}

void LuaTeamQueryLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
