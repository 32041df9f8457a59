// The styles an effect file can name, as far as this edition draws them; the others are refused
// with the file's name until their renderers come.
#include "Source/Render/FxGL/FXLoad.h"

#include "Source/Render/FxGL/FXBeam.h"
#include "Source/Render/FxGL/FXCombo.h"
#include "Source/Render/FxGL/FXLensFlare.h"
#include "Source/Render/FxGL/FXLight.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/FxGL/FXSpray.h"
#include "Source/Render/FxGL/FXTrail.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Hyperspace gates are refused: their legacy renderer is not built yet.
// stand-in: qv_effects_prevel
FXManager::Type* FXCreateType(FXManager::Style style, const char* name)
{
    switch (style) {
    case FXManager::STYLE_Spray: return new FXSpray::Type(name);
    case FXManager::STYLE_Combo: return new FXCombo::Type(name);
    case FXManager::STYLE_Conditional: return new FXConditional::Type(name);
    case FXManager::STYLE_LensFlare: return new FXLensFlare::Type(name);
    case FXManager::STYLE_Light: return new FXLight::Type(name);
    case FXManager::STYLE_Ring: return new FXRing::Type(name);
    case FXManager::STYLE_Beam: return new FXBeam::Type(name);
    case FXManager::STYLE_Trail: return new FXTrail::Type(name);
    // Refused until their renderers come.
    case FXManager::STYLE_Hyperspace:
        dbWarningfAux(0, "FX: the effect '%s' is of a style this edition does not draw yet", name);
        return nullptr;
    default: dbFatalfAux("Invalid fx type '%s'", name); return nullptr;
    }
}
