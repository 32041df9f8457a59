// This edition's overlay start-up: the object templates of the overlay file, each only when its
// table is there, the health bars' graphics, the squadrons' overlay drawn with the template of
// their relation to the local player, and the carriers' rally-point marker.
#include "Source/Engine/ATI.h"

#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SubSystemOverlayHooks.h"
#include "Source/Engine/TacticalOverlay.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

std::vector<UIGraphicMesh2D*> ATIHealthBars;
std::vector<UIGraphicMesh2D*> ATIHealthBarOutlines;

std::string ATILoadPath = "DATA:UI\\ATI\\ATI.lua";

namespace {

constexpr uint32_t kWarnOverlayStart = 0x41544920;  // 'ATI '
// The render script library, registered by name: the overlay file may switch the world's drawing.
constexpr char kRenderLibrary[] = "luarender";
bool gStarted = false;

// 0 friendly, 1 allied, else enemy; a relation without a template draws nothing.
void DisplaySquadron(Squadron* squadron, int32_t relation, const OrderFeedbackValue* value, uint32_t flags)
{
    ATITemplateEnts* look = relation == 0 ? ATIFriendly : relation == 1 ? ATIAllied : ATIEnemy;
    if (look == nullptr)
        return;
    const OrderFeedbackValue none;
    look->display(squadron, value != nullptr ? *value : none, flags);
}

// The subsystem's overlay by the same relations; band-boxed, the template's picking items.
void DisplaySubSystem(SubSystem* subsystem, int32_t relation, const OrderFeedbackValue* value, uint32_t flags,
                      bool selecting)
{
    ATITemplateSubsystem* look = relation == 0 ? ATISubSystemFriendly : relation == 1 ? ATISubSystemAllied : ATISubSystemEnemy;
    if (look == nullptr)
        return;
    const OrderFeedbackValue none;
    look->display(subsystem, value != nullptr ? *value : none, selecting ? flags | ATIFlags::AVF_Selecting : flags);
}

// The highlight colour of an object: the full-health colour of its relation's squadron template.
bool HealthColour(int32_t relation, vector4& out)
{
    const ATITemplateEnts* look = relation == 0 ? ATIFriendly : relation == 1 ? ATIAllied : ATIEnemy;
    if (look == nullptr)
        return false;
    out = look->ATIGetHealthColour(1.0f);
    return true;
}

}  // namespace

ATITemplateSubsystem::ATITemplateSubsystem(LuaConfig& config, const char* name) : ATITemplateHealth(config, name) {}

bool ATIIsStarted() { return gStarted; }

bool ATIStartup()
{
    ATIShutdown();
    ATIPossibleVisFlagsAdd(ATIVisibilityFlags);
    gStarted = true;
    LuaConfig config(ATILoadPath.c_str());
    config.RegisterLibrary(kRenderLibrary);
    const bool loaded = config.LoadFile(ATILoadPath.c_str());
    if (loaded) {
        ATIBuildTemplates(config);
        ATIBuildBars(config, "healthBars", ATIHealthBars);
        ATIBuildBars(config, "healthBarOutlines", ATIHealthBarOutlines);
    } else {
        dbWarningfAux(kWarnOverlayStart, "Overlay file '%s' could not be loaded; no overlay is drawn.", ATILoadPath.c_str());
    }
    config.DeRegisterLibrary(kRenderLibrary);
    SimHooks::interface().displaySquadronTemplate = &DisplaySquadron;
    SubSystemOverlayHooks::displayTemplate = &DisplaySubSystem;
    SubSystemOverlayHooks::healthColour = &HealthColour;
    // Ship types loaded from here on keep the identifier of their distant-object icon.
    SimHooks::interface().tacticalIcon = &TacticalOverlay::iconIdentifier;
    TacticalOverlay::s_rallyPointDrawer = &ATIDisplayRallyPoint;
    return true;
}

bool ATIShutdown()
{
    ATIDeleteTemplates();
    ATIDeleteBars(ATIHealthBars);
    ATIDeleteBars(ATIHealthBarOutlines);
    if (SimHooks::interface().displaySquadronTemplate == &DisplaySquadron)
        SimHooks::interface().displaySquadronTemplate = nullptr;
    if (SubSystemOverlayHooks::displayTemplate == &DisplaySubSystem)
        SubSystemOverlayHooks::displayTemplate = nullptr;
    if (SubSystemOverlayHooks::healthColour == &HealthColour)
        SubSystemOverlayHooks::healthColour = nullptr;
    if (SimHooks::interface().tacticalIcon == &TacticalOverlay::iconIdentifier)
        SimHooks::interface().tacticalIcon = SimHooks::Interface().tacticalIcon;
    if (TacticalOverlay::s_rallyPointDrawer == &ATIDisplayRallyPoint)
        TacticalOverlay::s_rallyPointDrawer = nullptr;
    if (gStarted)
        ATIPossibleVisFlagsRemove(ATIVisibilityFlags);
    gStarted = false;
    return true;
}
