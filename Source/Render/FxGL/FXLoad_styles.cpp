// The styles an effect file can name: each makes its own type.
#include "Source/Render/FxGL/FXLoad.h"

#include "Source/Render/FxGL/FXBeam.h"
#include "Source/Render/FxGL/FXCombo.h"
#include "Source/Render/FxGL/FXHyperspace.h"
#include "Source/Render/FxGL/FXLensFlare.h"
#include "Source/Render/FxGL/FXLight.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/FxGL/FXSpray.h"
#include "Source/Render/FxGL/FXTrail.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Each call makes a fresh type with plain new, so the caller owns it and must hand it on or delete
// it. The style only picks the class; no property is set here.
FXManager::Type* FXCreateType(FXManager::Style style, const char* name)
{
    switch (style) {
    case FXManager::STYLE_Spray: return new FXSpray::Type(name);
    case FXManager::STYLE_Ring: return new FXRing::Type(name);
    case FXManager::STYLE_Combo: return new FXCombo::Type(name);
    case FXManager::STYLE_Conditional: return new FXConditional::Type(name);
    case FXManager::STYLE_Beam: return new FXBeam::Type(name);
    case FXManager::STYLE_LensFlare: return new FXLensFlare::Type(name);
    case FXManager::STYLE_Light: return new FXLight::Type(name);
    case FXManager::STYLE_Trail: return new FXTrail::Type(name);
    case FXManager::STYLE_Hyperspace: return new FXHyperspace::Type(name);
    // A style without a case, such as STYLE_None (9), ends here. The message gives the type's
    // name, not the style number, and the caller gets null if the report returns.
    default: dbFatalfAux("Invalid fx type '%s'", name); return nullptr;
    }
}
