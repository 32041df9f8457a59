// A blob kind's template read from the blob file, and the label of a blob's resource units: alike
// in both editions' sensors views.
#include <cwchar>
#include <string>

#include "Source/Engine/SensorsBlob.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char* const kTemplatesFile = "data:UI\\SensorsManager\\Blobs.lua";
constexpr uint32_t kWarnTemplates = 0x424C4F42;  // 'BLOB'

// A key that is absent or isn't a number reads as false, so the file has to give its flags as
// numbers, such as clickable = 1.
bool ReadFlag(LuaConfig& config, const char* key)
{
    bool value = false;
    if (config.GetType(key) == LuaConfig::LT_Number)
        config.GetBool(key, value);
    return value;
}

bool AnyComponent(const vector4& c) { return c.x != 0.0f || c.y != 0.0f || c.z != 0.0f || c.w != 0.0f; }

}  // namespace

std::wstring sensorsRULabel(int32_t units)
{
    // The buffer is ample: the longest int32_t, -2147483648, makes a label of 15 characters.
    wchar_t label[101];
    std::swprintf(label, 100, L"%d RUs", units);
    return label;
}

ATITemplateBlob::ATITemplateBlob(LuaConfig& config, const char* name) : ATITemplate(config, name)
{
    // The keys below are looked up inside this template's table until the matching PopTable. A key
    // that is absent leaves the member's default in place.
    config.PushTable(name);
    smReadFloat(config, "protrude", creation.protrude);
    // The key and the member differ in name: the file's border padding becomes the radius that
    // sub-blobs are created with.
    smReadFloat(config, "borderPadding", creation.subBlobRadius);
    if (ReadFlag(config, "clickable"))
        flags |= kClickable;
    if (ReadFlag(config, "bandboxable"))
        flags |= kBandboxable;
    smReadFloat(config, "metaSelPriority", metaSelPriority);
    smReadColour(config, "colourNear", colourNear);
    smReadColour(config, "colourFar", colourFar);
    smReadColour(config, "colourMouseOverNear", colourMouseOverNear);
    smReadColour(config, "colourMouseOverFar", colourMouseOverFar);
    smReadColour(config, "colourFootNear", colourFootNear);
    smReadColour(config, "colourFootFar", colourFootFar);
    smReadColour(config, "colourMouseOverFootNear", colourMouseOverFootNear);
    smReadColour(config, "colourMouseOverFootFar", colourMouseOverFootFar);
    smReadColour(config, "colourEquatorNear", colourEquatorNear);
    smReadColour(config, "colourEquatorFar", colourEquatorFar);
    smReadFloat(config, "equatorScale", equatorScale);
    smReadFloat(config, "blobColourCurve", blobColourCurve);
    smReadFloat(config, "blobInsideRadius", blobInsideRadius);
    // Worked out once both equator colours are read. One non-zero component in either is enough,
    // so an opaque black (0, 0, 0, 1) still turns the equator on, while two all-zero colours turn
    // it off.
    drawEquator = AnyComponent(colourEquatorNear) || AnyComponent(colourEquatorFar);
    // A "$<id>" reference is looked up in the loaded string tables; other text is kept as it is.
    if (config.GetType("RUFormatString") == LuaConfig::LT_String) {
        std::string text;
        config.GetString("RUFormatString", text);
        // The same 101 is passed as the buffer's size, so change both together. A failed
        // conversion only warns and doesn't stop the template from loading.
        wchar_t localised[101];
        if (Localizer::ConvertLocIDToLocalized(text.c_str(), localised, 101))
            ruFormat = localised;
        else
            dbWarningfAux(kWarnTemplates, "Blob file '%s', %s: 'RUFormatString' \"%s\" has no text; the format stays empty.",
                          kTemplatesFile, name, text.c_str());
    }
    config.PopTable();
}

