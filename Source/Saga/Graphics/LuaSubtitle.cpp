/*
 * Turns script calls into calls on the Subtitle system and publishes them to Lua. Speech, cards
 * and messages pass through small helpers that look the system up on each call and tell the kinds
 * apart by region; without a system they do nothing or give a default answer. The Message_Format
 * functions meet in SubtitleAnswer, which localises the format, fills in the arguments and leaves
 * the text in one shared string. LuaSubTitleLib::Register sets the actor numbers and binds the
 * functions for a Lua state.
 */
#include "Source/Saga/Graphics/LuaSubtitle.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "Source/Engine/Subtitle.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// Counted in wide characters, without the terminator: SubtitleAnswer allocates one more.
constexpr uint32_t kSubtitleTextSize = 4096;
// The longest dictionary file name, in bytes, that Locale_AddDictionary reads; the rest of a
// longer one is cut off.
constexpr uint32_t kSubtitleNameSize = 349;

struct SubtitleActorName {
    const char* name;
    int actor;
};
// Each row carries its own number, so the order of rows has no effect. The numbers have gaps (13,
// 14 and 25 are not used here), so a row's place must not be taken for its actor.
const SubtitleActorName kSubtitleActors[] = {
    {"Actor_FleetIntel", 0},        {"Actor_FleetCommand", 1},        {"Actor_Dorvek", 2},
    {"Actor_Warden", 3},            {"Actor_Mirage", 4},              {"Actor_Lumaris", 5},
    {"Actor_AllShips", 10},         {"Actor_AllShips2", 11},          {"Actor_AllShips3", 12},
    {"Actor_Veskar", 6},            {"Actor_Abbot", 7},               {"Actor_Shipyard", 8},
    {"Actor_Ilmar", 9},             {"Actor_LocationCard", 15},       {"Actor_QV1_FleetCommand", 16},
    {"Actor_QV1_FleetIntel", 17},   {"Actor_QV1_LumarisTraders", 18}, {"Actor_QV1_Ulvane", 19},
    {"Actor_QV1_AllShipsEnemy", 20}, {"Actor_QV1_Ambassador", 21},    {"Actor_QV1_Defector", 22},
    {"Actor_QV1_Emperor", 23},      {"Actor_QV1_Orimant", 24},        {"Actor_Generic1", 26},
    {"Actor_Generic2", 27},         {"Actor_Generic3", 28},           {"Actor_Generic4", 29},
    {"Actor_Generic5", 30},         {"Actor_Generic6", 31},           {"Actor_Generic7", 32},
};

// The answer of the format functions; the binding copies it into Lua at once.
std::wstring& SubtitleFormatted()
{
    // All eight Message_Format functions share this string, so a pointer one of them returned is
    // good only until the next one runs.
    static std::wstring text;
    return text;
}

// Returns what Subtitle::add answers, or 0 when there is no subtitle system or no text, so a
// script adding up times gets no wait from a line that was not shown.
float SubtitleAddSpoken(int actor, const char* text, float duration, bool skippable)
{
    Subtitle* subtitles = Subtitle::instance();
    if (subtitles == nullptr || text == nullptr)
        return 0.0f;
    // A localisation id names its speech file by its digits.
    const char* speech = text[0] == '$' ? text + 1 : nullptr;
    // For "$1234" the speech is "1234" while the text keeps its "$"; for plain text such as
    // "Hello" the speech is null.
    return subtitles->add(actor, speech, text, duration, Subtitle::Region_Dialogue, skippable);
}

// Cards and messages both go out as actor 15 (Actor_LocationCard) without speech and not
// skippable; the region alone separates them, so the IsDone functions must ask with the same pair.
void SubtitleAddCard(const char* text, float duration, int region)
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->add(15, nullptr, text, duration, region, false);
}

// True without a subtitle system, so that a script waiting for the end of a line goes on instead
// of waiting for ever.
bool SubtitleDone(int actor, int region)
{
    Subtitle* subtitles = Subtitle::instance();
    return subtitles == nullptr || subtitles->isdone(actor, region);
}

const wchar_t* SubtitleAnswer(const char* format, std::initializer_list<luasubtitle::FormatArg> args)
{
    // Zero-filled and one longer than the size handed to the conversion, so the text still ends in
    // a zero when the conversion uses all 4096 characters.
    std::vector<wchar_t> localised(kSubtitleTextSize + 1, L'\0');
    Localizer::ConvertLocIDToLocalized(format != nullptr ? format : "", localised.data(), kSubtitleTextSize);
    // The arguments live in the caller's braces, which last until SubtitleAnswer returns, so they
    // have to be used up here and not kept.
    SubtitleFormatted() = luasubtitle::FormatLocalised(localised.data(), args.begin(), static_cast<uint32_t>(args.size()));
    return SubtitleFormatted().c_str();
}

}  // namespace

namespace luasubtitle {

float Subtitle_Add(int actor, const char* text, float duration) { return SubtitleAddSpoken(actor, text, duration, false); }
float Subtitle_AddSkippable(int actor, const char* text, float duration)
{
    return SubtitleAddSpoken(actor, text, duration, true);
}
void LocationCard(const char* text, float duration) { SubtitleAddCard(text, duration, Subtitle::Region_LocationCard); }
bool Subtitle_IsDone(int actor) { return SubtitleDone(actor, Subtitle::Region_Dialogue); }
// False without a subtitle system, whereas Subtitle_IsDone is then true: a script sees a line that
// ended and was not skipped.
bool Subtitle_Skipped(int actor)
{
    Subtitle* subtitles = Subtitle::instance();
    return subtitles != nullptr && subtitles->skippedLast(actor, Subtitle::Region_Dialogue);
}
bool LocationCard_IsDone() { return SubtitleDone(15, Subtitle::Region_LocationCard); }

void Subtitle_TimeCounter(int timer, int textId)
{
    // The new counter is handed to the universe and no pointer to it stays here; without a
    // universe none is created.
    if (universe != nullptr)
        universe->AddSubtitleCounter(new SubtitleCounter(timer, textId));
}

// The subtitle system ends the countdown when there is one; the universe's counters are erased
// directly only when there is none.
void Subtitle_TimeCounterEnd()
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->endTimeCounter();
    else if (universe != nullptr)
        universe->EraseSubtitleCounters();
}

void Subtitle_Message(const char* text, float duration) { SubtitleAddCard(text, duration, Subtitle::Region_Message); }

void Subtitle_Messagew(const wchar_t* text, float duration)
{
    Subtitle* subtitles = Subtitle::instance();
    if (subtitles == nullptr || text == nullptr)
        return;
    // The copy gives addw characters it may write to, and the caller's const text stays as it is.
    std::wstring copy = text;
    subtitles->addw(15, nullptr, copy.data(), duration, Subtitle::Region_Message, false);
}

bool Subtitle_IsMessageDone() { return SubtitleDone(15, Subtitle::Region_Message); }

// The letters after "F" give the order of the arguments: s is narrow text, w wide text, f a
// number. FormatArg is filled by position as kind, narrow, wide, number, which is why wide text
// has one nullptr before it and a number two. A wrong count of them would put the value in another
// field.
const wchar_t* Message_FormatFs(const char* format, const char* a)
{
    return SubtitleAnswer(format, {{FormatArg::Narrow, a}});
}
const wchar_t* Message_FormatFw(const char* format, const wchar_t* a)
{
    return SubtitleAnswer(format, {{FormatArg::Wide, nullptr, a}});
}
const wchar_t* Message_FormatFf(const char* format, float a)
{
    return SubtitleAnswer(format, {{FormatArg::Number, nullptr, nullptr, a}});
}
const wchar_t* Message_FormatFss(const char* format, const char* a, const char* b)
{
    return SubtitleAnswer(format, {{FormatArg::Narrow, a}, {FormatArg::Narrow, b}});
}
const wchar_t* Message_FormatFsf(const char* format, const char* a, float b)
{
    return SubtitleAnswer(format, {{FormatArg::Narrow, a}, {FormatArg::Number, nullptr, nullptr, b}});
}
const wchar_t* Message_FormatFff(const char* format, float a, float b)
{
    return SubtitleAnswer(format, {{FormatArg::Number, nullptr, nullptr, a}, {FormatArg::Number, nullptr, nullptr, b}});
}
const wchar_t* Message_FormatFffs(const char* format, float a, float b, const char* c)
{
    return SubtitleAnswer(format, {{FormatArg::Number, nullptr, nullptr, a},
                           {FormatArg::Number, nullptr, nullptr, b},
                           {FormatArg::Narrow, c}});
}
const wchar_t* Message_FormatFffw(const char* format, float a, float b, const wchar_t* c)
{
    return SubtitleAnswer(format, {{FormatArg::Number, nullptr, nullptr, a},
                           {FormatArg::Number, nullptr, nullptr, b},
                           {FormatArg::Wide, nullptr, c}});
}

// Tries the name as given through TxtLoad, then as a string table with the ending changed.
// "missions.dat" that TxtLoad refuses becomes "missions.ucs" for UCSLoad. The search for ".dat"
// minds case, and a name without it fails after the first try.
bool Locale_AddDictionary(const char* file)
{
    if (file == nullptr)
        return false;
    // strnlen stops at the limit, so no byte past it is read even when the terminator lies further
    // on.
    std::string name(file, strnlen(file, kSubtitleNameSize));
    if (Localizer::TxtLoad(name.c_str()))
        return true;
    const size_t dat = name.find(".dat");
    if (dat == std::string::npos)
        return false;
    name = name.substr(0, dat) + ".ucs";
    return Localizer::UCSLoad(name.c_str());
}

}  // namespace luasubtitle

// Runs for each Lua state that takes the library. The stored binding objects belong to that
// state's registration until DeRegister clears them.
bool LuaSubTitleLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luasubtitle;
    state.AddTag("wchar_t", nullptr, nullptr);
    // Scripts write the name and get the number: Actor_Dorvek is 2 in Lua.
    for (const SubtitleActorName& actor : kSubtitleActors)
        state.SetNumber(actor.name, actor.actor);
// #fn makes the Lua name from the C++ name, so renaming a function here also renames it for the
// scripts. The usage text is written by hand and has to follow a changed parameter list.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Subtitle_Add, "Subtitle_Add(actor, text, duration)");
    QV_BIND(Subtitle_AddSkippable, "Subtitle_AddSkippable(actor, text, duration)");
    QV_BIND(LocationCard, "LocationCard(text, duration)");
    QV_BIND(Subtitle_IsDone, "Subtitle_IsDone(actor)");
    QV_BIND(Subtitle_Skipped, "Subtitle_Skipped(actor)");
    QV_BIND(LocationCard_IsDone, "LocationCard_IsDone()");
    QV_BIND(Subtitle_TimeCounter, "Subtitle_TimeCounter(timer, textId)");
    QV_BIND(Subtitle_TimeCounterEnd, "Subtitle_TimeCounterEnd()");
    QV_BIND(Subtitle_Message, "Subtitle_Message(text, duration)");
    QV_BIND(Subtitle_Messagew, "Subtitle_Messagew(wideText, duration)");
    QV_BIND(Subtitle_IsMessageDone, "Subtitle_IsMessageDone()");
    QV_BIND(Message_FormatFs, "Message_FormatFs(format, text)");
    QV_BIND(Message_FormatFw, "Message_FormatFw(format, wideText)");
    QV_BIND(Message_FormatFf, "Message_FormatFf(format, number)");
    QV_BIND(Message_FormatFss, "Message_FormatFss(format, text, text)");
    QV_BIND(Message_FormatFsf, "Message_FormatFsf(format, text, number)");
    QV_BIND(Message_FormatFff, "Message_FormatFff(format, number, number)");
    QV_BIND(Message_FormatFffs, "Message_FormatFffs(format, number, number, text)");
    QV_BIND(Message_FormatFffw, "Message_FormatFffw(format, number, number, wideText)");
    QV_BIND(Locale_AddDictionary, "Locale_AddDictionary(file)");
#undef QV_BIND
    return true;
}
