/*
 * Reads the move disc's settings from a Lua file and keeps the disc's state between the mouse, the
 * selection and the drawing. MovepadSettings::load fills one shared record, and the constructor
 * triggers it and prepares the label, the sound and the renderer. The setters then change the
 * shared Data record, which update re-centres on the ships and the renderer also points to.
 * Snapping relies on the foot found while drawing, so it acts on the result of the last gathering.
 */
#include "Source/Engine/Movepad.h"

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/Order.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr float kPadFullTurn = 6.2831853f;

// The output is written only when the key holds a table of at least four numbers: {1, 0, 0} leaves
// the colour as it was, and numbers after the fourth are ignored.
void PadReadColour(LuaConfig& config, const char* key, vector4& out)
{
    std::vector<float> values;
    if (config.GetType(key) == LuaConfig::LT_Table && config.GetFloatArray(key, values) && values.size() >= 4)
        out = vector4(values[0], values[1], values[2], values[3]);
}

void PadReadColours(LuaConfig& config, MovepadSettings::Colours& colours)
{
    PadReadColour(config, "innerPieColour", colours.inner);
    PadReadColour(config, "rangePieColour", colours.range);
    PadReadColour(config, "outerPieColour", colours.outer);
}

void PadReadFloat(LuaConfig& config, const char* key, float& out)
{
    double value = 0.0;
    if (config.GetType(key) == LuaConfig::LT_Number && config.GetNumber(key, value))
        out = static_cast<float>(value);
}

}  // namespace

// ---- Settings ------------------------------------------------------------------------------------

MovepadSettings& MovepadSettings::shared()
{
    // Built on first use. Callers hold a reference, so a later load changes the settings of discs
    // that already exist.
    static MovepadSettings settings;
    return settings;
}

// The reset comes first so that a key since removed from the file falls back to its built-in value
// instead of keeping the one from an earlier load.
bool MovepadSettings::load(const char* path)
{
    *this = MovepadSettings();
    LuaConfig config("MovePad");
    if (!config.LoadFile(path)) {
        dbWarningfAux(0, "%s: missing or failing; the move disc keeps its built-in settings", path);
        return false;
    }
    double number = 0.0;
    // A count outside 3 to 1024 keeps the built-in one, and a fraction is cut off: 12.9 gives 12.
    // Three is the least that pieDrawCircleInXZFill accepts, and the upper bound keeps vertex
    // numbers well within the 16-bit indices.
    if (config.GetType("pieTwkPiePieces") == LuaConfig::LT_Number && config.GetNumber("pieTwkPiePieces", number) &&
        number >= 3.0 && number <= 1024.0)
        piePieces = static_cast<int32_t>(number);
    if (config.GetType("pieTwkHorizonPieces") == LuaConfig::LT_Number && config.GetNumber("pieTwkHorizonPieces", number))
        horizonPieces = static_cast<int32_t>(number);
    PadReadFloat(config, "pieTwkPieClosestDistance", pieClosestDistance);
    PadReadFloat(config, "pieTwkMaxMovementDist", maxMovementDist);
    PadReadFloat(config, "pieTwkHorizontalHashMarkLength", horizontalHashMarkLength);
    PadReadFloat(config, "pieTwkVerticalHashMarkLength", verticalHashMarkLength);
    PadReadFloat(config, "pieTwkHeightSnap", heightSnap);
    PadReadFloat(config, "pieTwkShipCloseToPlaneDistance", shipCloseToPlaneDistance);
    PadReadFloat(config, "pieTwkPieCircleSizeMax", circleSizeMax);
    PadReadFloat(config, "pieTwkPieCircleSizeMin", circleSizeMin);
    PadReadFloat(config, "pieTwkHeightFactor", heightFactor);
    PadReadFloat(config, "pieTwkBoxAngleFactor", boxAngleFactor);
    PadReadFloat(config, "pieTwkScaleUpTime", scaleUpTime);
    PadReadFloat(config, "pieTwkScaleDownTime", scaleDownTime);
    PadReadFloat(config, "pieTwkBlobThreshold", blobThreshold);
    PadReadColour(config, "pieTwkInvalidDestinationColour", invalidDestinationColour);
    PadReadColour(config, "pieTwkMoveToDiscColour", moveToDiscColour);
    PadReadColour(config, "pieTwkMoveToPlanarDiscColour", moveToPlanarDiscColour);
    PadReadColour(config, "pieTwkShipOnPlaneColour", shipOnPlaneColour);
    PadReadColour(config, "pieTwkClosestShipOnPlaneColour", closestShipOnPlaneColour);
    // Lua 4 has no booleans: any number but 0 is true.
    if (config.GetType("pieTwkSeperateDiscs") == LuaConfig::LT_Number && config.GetNumber("pieTwkSeperateDiscs", number))
        separateDiscs = number != 0.0;
    std::string id;
    if (config.GetType("pieLocaleID") == LuaConfig::LT_String && config.GetString("pieLocaleID", id))
        localeID = id.substr(0, 31);
    // Starts with all components at zero; that is what an order type gets when neither its own
    // table nor the default one names a colour.
    Colours defaults;
    if (config.GetType("Default") == LuaConfig::LT_Table) {
        config.PushTable("Default");
        PadReadColours(config, defaults);
        config.PopTable();
    }
    for (int32_t type = 0; type < kOrderTypes; ++type) {
        // Copied before the type's own table is read, so a table that gives just innerPieColour
        // keeps the default range and outer colours.
        colours[type] = defaults;
        const char* name = orderNameGet(static_cast<OrderType>(type));
        if (name == nullptr || name[0] == '\0' || config.GetType(name) != LuaConfig::LT_Table)
            continue;
        // Between push and pop the keys are looked up inside this table. A missing pop would make
        // the next order name be searched for in the wrong place.
        config.PushTable(name);
        PadReadColours(config, colours[type]);
        config.PopTable();
    }
    return true;
}

// ---- Movepad -------------------------------------------------------------------------------------

Movepad::Movepad() : m_data(new Data), m_renderer(createRenderer(m_data.get()))
{
    m_data->maxMovementDistance = MovepadSettings::shared().maxMovementDist;
    bool plain = false;
    // Needs the switch to be present and to be true; readoutText then prints exact metres at any
    // distance.
    m_data->plainMetres = CmdLine::Get("absCoord", plain) && plain;
    m_data->highlightSound.Load("data:sound/sfx/ui/game_space/UIE_MoveDiscHiLite");
    MovepadSettings& settings = MovepadSettings::shared();
    settings.load();
    // The cost label: the localised text of the settings' id; empty without one.
    if (!settings.localeID.empty()) {
        // Starts zeroed, and a failed lookup leaves costLabel untouched.
        wchar_t label[32] = {};
        if (Localizer::ConvertLocIDToLocalized(settings.localeID.c_str(), label, 32))
            m_data->costLabel = label;
    }
}

// The renderer holds a plain pointer to the data, so it has to go first.
Movepad::~Movepad()
{
    m_renderer.reset();
    m_data.reset();
}

void Movepad::setSelection(const Selection& selection) { m_data->selection = selection; }

// The offset is taken only at the moment the mode goes on, so repeated calls with true do not move
// it. With the origin at (100, 0, 0) and the plane point at (400, 0, 200) it becomes (300, 0,
// 200).
void Movepad::setOffsetFromOriginMode(bool on)
{
    if (on && !m_data->offsetFromOriginMode)
        m_data->offset = m_data->planePoint - m_data->origin;
    m_data->offsetFromOriginMode = on;
}

// The timer restarts from zero, also when the previous effect is still running; draw advances it.
void Movepad::enableEffect(bool grow)
{
    m_data->scaleState = grow ? Scale_Growing : Scale_Shrinking;
    m_data->scaleTimer = 0.0f;
}

void Movepad::enableLock(bool on, float x, float z)
{
    m_data->lock = on;
    if (on) {
        m_data->lockX = x;
        m_data->lockZ = z;
    }
}

// Turns the destination around the vertical axis through the origin, keeping its height. An offset
// of (100, 20, 0) at 90 degrees becomes (0, 20, -100). The result is one corner of the box that
// draw shows, so the two formulas must change together.
vector3 Movepad::getBoxCorner() const
{
    const Data& d = *m_data;
    const vector3 o = d.destination - d.origin;
    const float theta = d.boxAngle * (kPadFullTurn / 360.0f);
    const float c = std::cos(theta), s = std::sin(theta);
    return d.origin + vector3(o.x * c + o.z * s, o.y, o.z * c - o.x * s);
}

// A radius of zero is the mark for no snapped foot. The destination takes the object's own
// position, not its circle on the plane, so the height is recomputed: a foot at y 350 over a plane
// point at y 100 gives 250.
void Movepad::tryToSnapToSquadFoot()
{
    Data& d = *m_data;
    if (d.snappedFoot.radius == 0.0f || d.shape != Shape_Disc)
        return;
    d.destination = d.snappedFoot.position;
    d.height = d.destination.y - d.planePoint.y;
}

// With no ships to centre on, the origin stays where it was. The centre comes from interpolated
// positions, so the disc moves with the ships as displayed.
void Movepad::update()
{
    Data& d = *m_data;
    if (!d.recomputeOrigin)
        return;
    const Selection& from = d.originOverride.empty() ? d.selection : d.originOverride;
    if (from.empty())
        return;
    vector3 centre;
    from.getInterpolatedExtents(nullptr, nullptr, &centre);
    d.origin = centre;
}
