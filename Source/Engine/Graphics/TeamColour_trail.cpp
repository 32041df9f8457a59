// The trail colour, its texture and the badge: the trail texture recolours the reference images
// under "data:effect/trails/" and goes up through the rendering core with anisotropy off.
#include "Source/Engine/Graphics/TeamColour.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Shared by the generated trail textures of all colours, so that no two ask the registry for the
// same name.
uint32_t gBlankSerial = 0;

}  // namespace

void TeamColour::colourizeTrailFromTexture(const vector4& c)
{
    if (m_trailColourTexture != nullptr)
        m_trailColourTexture->release();
    // Cleared before any early return, so a failure further down leaves no texture instead of a
    // pointer to the released one.
    m_trailColourTexture = nullptr;
    m_colourisedTrailColour = c;
    static const char* const kReference = "data:effect/trails/trailref.tga";
    static const char* const kHue = "data:effect/trails/trailhuecolourize.tga";
    static const char* const kShift = "data:effect/trails/trailhueshift.tga";
    const std::unique_ptr<ImageTGA> reference = readTrailImage(kReference, true);
    const std::unique_ptr<ImageTGA> hue = reference != nullptr ? readTrailImage(kHue, true) : nullptr;
    if (reference == nullptr || hue == nullptr)
        return;
    std::unique_ptr<ImageTGA> shift = readTrailImage(kShift, false);
    // The shift is looked up per column of the reference image, so an image of another width is
    // dropped and the hues stay unshifted.
    if (shift != nullptr && shift->width != reference->width) {
        dbFatalfAux("Error: width of the '%s' doesn't match the width of '%s'\n", kShift, kReference);
        shift.reset();
    }
    int width = 0;
    int rows = 0;
    const std::vector<uint8_t> pixels =
        trailTexturePixels(c, *reference, *hue, shift.get(), width, rows, m_colourisedTrailColour);
    // Tests the row count, not the pixels, because a first row exists even at 0 rows: a reference
    // 256 wide gives 32 rows, one 7 wide gives none and no texture.
    if (rows < 1)
        return;
    TextureRegistry* registry = TextureRegistry::current();
    if (registry == nullptr)
        return;
    char name[64];
    std::snprintf(name, sizeof name, "teamcolour_trail_%u", ++gBlankSerial);
    Texture* texture = registry->createBlank(name, TEX_2D, true, "def");
    if (texture == nullptr)
        return;
    texture->setSingleData(TF_RGBA8, width, rows, false, pixels.data());
    texture->setFilter(TFILT_Linear, TFILT_Linear);
    texture->setWrap(TWRAP_Repeat, TWRAP_Repeat, TWRAP_Repeat);
    texture->setAnisotropy(0);
    // Kept only once the texture is filled and set up.
    m_trailColourTexture = texture;
}

void TeamColour::setTrailColour(const vector4& colour)
{
    TrailTuning tuning;
    if (const ITweak* tweak = ITweak::i()) {
        const ITweak::EngineTrailInfoTweaks& t = tweak->EngineTrailInfo;
        // Filled by position: all five values are floats, so a changed order in TrailTuning would
        // still compile and mix them up.
        tuning = TrailTuning{t.TrailColourLuminanceMin, t.BlackLimit, t.BlackTrailHue, t.BlackTrailSat, t.BlackTrailLum};
    }
    m_trailColourAsSet = colour;
    m_teamTrailColour = adjustTrailColour(colour, tuning);
    // Stands as the shown colour where no texture is made; otherwise the call below overwrites it,
    // working from the colour as passed, not the adjusted one.
    m_colourisedTrailColour = m_teamTrailColour;
    // The texture is made only where textures exist (the game's drawing; not tools or the
    // simulation alone).
    if (TextureRegistry::current() != nullptr)
        colourizeTrailFromTexture(colour);
}

void TeamColour::colourizeTrail(const vector4& c) { colourizeTrailFromTexture(c); }

void TeamColour::setBadgeTexture(const char* name)
{
    // The pointer is tested as well, since a search that finds nothing keeps the previous badge,
    // which may be null.
    if (keepBadge(name) && m_badgeTexture != nullptr)
        m_badgeTexture->setAnisotropy(4);
    // Runs whatever the search gave, because the badge is part of the checksum.
    computeCRC();
}

void TeamColour::setTrailColourTexture(const char* name)
{
    // Null means the name was empty, not found, or no textures exist, so there is nothing to set
    // up.
    if (Texture* texture = keepTrailColourTexture(name)) {
        texture->setWrap(TWRAP_Repeat, TWRAP_Repeat, TWRAP_Repeat);
        texture->setMaxLevel(0);
    }
}
