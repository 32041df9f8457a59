// The steps both editions' object-template displays take alike: the slots they fill, the texts
// they format, the health and auxiliary bars, the group number and the squadron's rectangle.
// Display only: read from the simulation, written to nothing of it.
#pragma once

#include <cstdint>
#include <cwchar>
#include <string>

#include "Source/Engine/ATI.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace ATIDisplay {

// A display's texts hold at most 63 characters.
constexpr int kTextLength = 64;

// The slots a display fills, all of kind none until set.
struct Slots {
    ATIParameter p[kATIParameterCount];

    void setFloat(int slot, float value)
    {
        p[slot].kind = ATIParameter::Float;
        p[slot].value.f = value;
    }
    void setPointer(int slot, ATIParameter::Kind kind, const void* value)
    {
        p[slot].kind = kind;
        p[slot].value.p = value;
    }
};

// A localised format given one whole number; cut to 63 characters. Formats are checked when they
// are read, so that they ask for at most one int (and filled through the checked formatter all
// the same).
inline void Format(const std::wstring& format, int32_t value, wchar_t (&out)[kTextLength], const char* key)
{
    out[0] = L'\0';
    if (format.empty())
        return;
    FormatCheckedInto(out, kTextLength, format.c_str(), {value}, ATILoadPath.c_str(), key);
}

inline int32_t WholeUnits(const QV2_Fixed<10>& value) { return value.Raw() >> 10; }

inline vector4 Scaled(const vector4& a, const vector4& b) { return vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }

// The greater of the object's two levels for the local player.
inline int32_t LocalVisibility(Ent* ent)
{
    const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (ent == nullptr || player == nullptr)
        return 0;
    return static_cast<int32_t>(ent->getVisibility().getVisibility(static_cast<uint32_t>(player->m_playerIndex)));
}

// A hyperspace jump that allows no passive actions hides the overlay of the jumping ship.
inline bool JumpingWithoutPassiveActions(const Ship* ship)
{
    const Command* command = ship != nullptr ? ship->getActiveCommand() : nullptr;
    return command != nullptr && command->getCommandType() == COMMAND_Hyperspace && !command->allowPassiveActions();
}

inline float HealthFraction(const Ent* ent)
{
    const float maximum = ent->getMaxHealth();
    // A type without health shows an empty bar rather than a colour chosen by a NaN.
    return maximum > 0.0f ? ent->getCurrentHealth() / maximum : 0.0f;
}

inline void FillHealth(const ATITemplateHealth& t, float fraction, Slots& s)
{
    s.setFloat(2, fraction);
    s.setPointer(1, ATIParameter::Colour, &t.ATIGetHealthColour(fraction));
    // The background colours follow the bar colours by the same thresholds.
    const vector4* background = &t.healthColours[ATITemplateHealth::BackgroundDying];
    if (&t.ATIGetHealthColour(fraction) == &t.healthColours[ATITemplateHealth::OK])
        background = &t.healthColours[ATITemplateHealth::BackgroundOK];
    else if (&t.ATIGetHealthColour(fraction) == &t.healthColours[ATITemplateHealth::Hurt])
        background = &t.healthColours[ATITemplateHealth::BackgroundHurt];
    s.setPointer(18, ATIParameter::Colour, background);
}

// A squadron's screen rectangle (min x, min y, max x, max y) as x, y, width and height, each side
// longer than its clamp cut to it about the middle.
inline PrimRectangle ClampedRectangle(const float* r, float clampWidth, float clampHeight)
{
    PrimRectangle rect{r[0], r[1], r[2] - r[0], r[3] - r[1]};
    if (rect.width > clampWidth) {
        rect.x += (rect.width - clampWidth) * 0.5f;
        rect.width = clampWidth;
    }
    if (rect.height > clampHeight) {
        rect.y += (rect.height - clampHeight) * 0.5f;
        rect.height = clampHeight;
    }
    return rect;
}

// A squadron display's start: its lead ship (null: nothing is drawn), the overlay setting's bits
// added to `flags`, the squadron's rectangle clamped by the template and the lead ship's health.
inline Ship* BeginSquadron(const ATITemplateEnts& t, const Squadron* squadron, unsigned& flags, PrimRectangle& rect,
                           Slots& s)
{
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (lead == nullptr)
        return nullptr;
    flags |= ATISettingFlags();
    rect = ClampedRectangle(squadron->m_rectangle, t.clampATIWidth, t.clampATIHeight);
    FillHealth(t, HealthFraction(lead), s);
    return lead;
}

// The auxiliary bar of a defence field and of a cloak in use (the cloak over the field): slots 22
// and 23; AVF_AuxiliaryPower when either shows, else 0.
template <class ShipType>
unsigned FillAuxiliary(const ShipType& ship, const vector4& fieldColour, const vector4& cloakColour, Slots& s)
{
    unsigned flags = 0;
    if (const DefenseFieldManager* field = ship.getDefenseFieldManager();
        field != nullptr && ship.isCurrentlyAble(AB_DefenseField)) {
        s.setFloat(22, field->getCurrentUsage());
        s.setPointer(23, ATIParameter::Colour, &fieldColour);
        flags |= ATIFlags::AVF_AuxiliaryPower;
    }
    if (const CloakManager* cloak = ship.getCloakManager(); cloak != nullptr && ship.isCurrentlyAble(AB_Cloak)) {
        s.setFloat(22, 1.0f - cloak->getCloakingUsage());
        s.setPointer(23, ATIParameter::Colour, &cloakColour);
        flags |= ATIFlags::AVF_AuxiliaryPower;
    }
    return flags;
}

// Slots 11 and 12: the first health bar and outline graphics, when the overlay file has them.
inline void FillBarGraphics(Slots& s)
{
    if (!ATIHealthBars.empty())
        s.setPointer(11, ATIParameter::Graphic2D, ATIHealthBars.front());
    if (!ATIHealthBarOutlines.empty())
        s.setPointer(12, ATIParameter::Graphic2D, ATIHealthBarOutlines.front());
}

// The health-bar style bit of a type whose style is 0 to 3, else 0.
inline unsigned HealthBarStyleFlag(const EntStatic* type)
{
    if (type != nullptr && type->healthBarStyle >= 0 && type->healthBarStyle <= 3)
        return ATIFlags::AVF_HealthBarStyle0 << type->healthBarStyle;
    return 0;
}

// Slot 0: the group number 1 to 20 as text in `text`; any other group leaves the slot unset.
inline void FillGroupNumber(int32_t group, wchar_t (&text)[kTextLength], Slots& s)
{
    if (group >= 1 && group <= 20) {
        std::swprintf(text, kTextLength, L"%d", static_cast<int>(group));
        s.setPointer(0, ATIParameter::Text, text);
    }
}

// A range sphere round an object: slot 15 its colour, slot 20 that colour times the template's
// scalar, the overlay setting's bits and the distant-object icon's; the 2D items over `rect`, then
// the 3D ones at the object at the radius, seen from `camera` (null: the primary camera).
inline void DisplayRangeSphere(ATITemplateEnts& t, const EntWithMesh* object, float radius, const vector4& colour,
                               const PrimRectangle& rect, unsigned flags, const Camera* camera)
{
    Slots s;
    const vector4 scaled = Scaled(colour, t.commandColourScalar);
    s.setPointer(15, ATIParameter::Colour, &colour);
    s.setPointer(20, ATIParameter::Colour, &scaled);
    flags |= ATISettingFlags();
    vector4 iconColour;
    flags |= ATITemplateEnts::computeTOParams(&iconColour, s.p, object, &t.tacticalIconColour, &t.tacticalIconColourFar,
                                              flags);
    t.display2D(&rect, s.p, kATIParameterCount, flags, 0.0f);
    const vector3 position = object->getPosition();
    const vector3 scale(radius, radius, radius);
    t.display3D(camera, &position, &scale, radius, s.p, kATIParameterCount, flags, 0.0f);
}

// The whole units of the listed objects not hidden from the resource overlay (local flag 0x800000)
// that `kind` takes, and in `counted` how many there are.
template <class Kind>
int32_t ResourceTotal(const Selection& selection, Kind kind, int& counted)
{
    int32_t total = 0;
    counted = 0;
    for (uint32_t k = 0; k < selection.size(); ++k) {
        const Ent* ent = selection[k];
        if (ent == nullptr || ent->isLocalFlagSet(0x800000) || !kind(ent))
            continue;
        if (const auto* resource = dynamic_cast<const Resource*>(ent))
            total += WholeUnits(resource->getResourceValue());
        ++counted;
    }
    return total;
}

// A resource's slots 15 and 20 (the command colour and that colour scaled) and its flags:
// AVF_Resources, AVF_Selecting while it is being selected, AVF_SquadLeader for the list's first.
inline unsigned FillResourceMark(const Ent& ent, uint32_t index, const vector4& colour, const vector4& scaled, Slots& s,
                                 unsigned flags)
{
    s.setPointer(15, ATIParameter::Colour, &colour);
    s.setPointer(20, ATIParameter::Colour, &scaled);
    unsigned f = flags | ATIFlags::AVF_Resources;
    if (ent.isSelecting())
        f |= ATIFlags::AVF_Selecting;
    if (index == 0)
        f |= ATIFlags::AVF_SquadLeader;
    return f;
}

// The items of an object the overlay marks on its own (a resource, a missile): the 2D ones over its
// square, the 3D ones at its position at `size` on all three axes, seen from `camera` (null: the
// primary camera).
inline void DisplayOverObject(ATITemplateEnts& overlay, Ent* ent, const PrimRectangle& rect, const SelTarg& target,
                              Slots& s, unsigned flags, float size, const Camera* camera)
{
    if (LocalVisibility(ent) > 1)
        flags |= ATIFlags::AVF_Visible;
    vector4 iconColour;
    if (const EntWithMesh* mesh = ent->getEntMeshPtr())
        flags |= ATITemplateEnts::computeTOParams(&iconColour, s.p, mesh, &overlay.tacticalIconColour,
                                                  &overlay.tacticalIconColourFar, flags);
    overlay.display2D(&rect, s.p, kATIParameterCount, flags, 0.0f);
    const vector3 position = ent->getPosition();
    const vector3 scale(size, size, size);
    overlay.display3D(camera, &position, &scale, target.m_screenRadius, s.p, kATIParameterCount, flags, 0.0f);
}

}  // namespace ATIDisplay
