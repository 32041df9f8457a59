// What both editions' object templates have alike: the keys of their table, the localised formats
// they draw numbers with and their displays.
#pragma once

#include <string>

#include "Source/Mathlib/vector4.h"

class LuaConfig;

// The object template's keys, as members.
#define QV_ATI_ENTS_KEYS                                                                               \
    vector4 tacticalIconColour;                                                                        \
    vector4 tacticalIconColourFar;                                                                     \
    float clampATIWidth = 1.0f;                                                                        \
    float clampATIHeight = 1.0f;                                                                       \
    /* Localised formats (empty without a key, a value or a localised text). */                        \
    std::wstring RUFormatString;                                                                       \
    std::wstring totalRUFormatString;                                                                  \
    std::wstring unknownRUFormatString;                                                                \
    std::wstring unknownTotalRUFormatString;                                                           \
    std::wstring gateCostFormatString;                                                                 \
    vector4 commandColourScalar;                                                                       \
    vector4 cloakColour;                                                                               \
    vector4 defenseFieldColour;                                                                        \
    vector4 EMPColour;                                                                                 \
    float EMPLevelIgnore = 0.0f;

// The object template's displays (squadron, resources of a selection, missile, any object, an
// ability's range sphere round an object) and the distant-object icon (slot 17) with its faded
// colour (slot 16, pointing at `colour`; AVF_TacticalOverlay when it shows, else 0).
#define QV_ATI_ENTS_DISPLAYS                                                                           \
    void display(const Squadron* squadron, const OrderFeedbackValue& value, unsigned flags);           \
    void display(const Selection& selection, const OrderFeedbackValue& value, unsigned flags);         \
    void display(Missile* missile, unsigned flags);                                                    \
    void display(Ent* ent, unsigned flags);                                                            \
    void display(const EntWithMesh* object, float radius, const vector4& colour, unsigned flags);     \
    static unsigned computeTOParams(vector4* colour, ATIParameter* params, const EntWithMesh* object, \
                                    const vector4* nearColour, const vector4* farColour, unsigned flags);

// Whether a localised format asks for at most one int (besides "%%"): the overlay formats each
// with one whole-unit number.
bool ATIFormatTakesOneInteger(const std::wstring& format);

// The format of `key` in the current table: a localisation id of at most 63 characters, localised
// and made fixed-width. Null when it is read, absent, empty or has no localised text (`out`
// untouched but when read); otherwise what is wrong with it, for the caller's report (`out`
// untouched).
const char* ATIReadFormat(LuaConfig& config, const char* key, std::wstring& out);

// Calls read(key, format) for each format key of an object template, in the file's order.
template <class Template, class Read>
void ATIForEachFormat(Template& t, Read read)
{
    read("RUFormatString", t.RUFormatString);
    read("totalRUFormatString", t.totalRUFormatString);
    read("unknownRUFormatString", t.unknownRUFormatString);
    read("unknownTotalRUFormatString", t.unknownTotalRUFormatString);
    read("gateCostFormatString", t.gateCostFormatString);
}
