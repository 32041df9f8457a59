// The lighting detail: navigation lights cast point lights only at the top level (3); while a game
// runs (its universe exists), level 1 keeps light effects of high priority (0) only, levels 2 and 3
// keep all, and any other level refuses new light effects.
#include "Source/Engine/Graphics/AutoLODOption.h"

#include "Source/Engine/NavLights.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/FxGL/FXManager.h"

void LightOption::SetLOD(int lod)
{
    NavLights::EnablePointLight(lod == 3);
    FXManager* effects = FXManager::Instance();
    if (universe == nullptr || effects == nullptr)
        return;
    effects->SetMaxLightPriority(lod == 1 ? 0 : (lod == 2 || lod == 3) ? 1 : -1);
}
