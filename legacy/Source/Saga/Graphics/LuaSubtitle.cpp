/*
 * Puts the subtitle calls of mission scripts through to the running Subtitle instance and
 * registers their names with the script state. Everything shown passes through Show and every
 * question through Done, so the case of no subtitle system is settled in those two places: nothing
 * is shown, and everything counts as finished. Location cards and messages share one actor and are
 * told apart by their region alone. The time counter is started through the universe but ended
 * through the subtitle system.
 */
#include "Source/Saga/Graphics/LuaSubtitle.h"

#include <cstdint>

#include "Source/Engine/Subtitle.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Location cards and messages are shown as this actor.
constexpr int kCardActor = 15;

// In the order they are defined; 13 and 14 name nobody.
const struct {
    const char* name;
    // Written out because the list does not run in number order: Actor_Lumaris is 5, the next
    // entry is 10, and 6 comes only after 12.
    int actor;
} kActors[] = {
    {"Actor_FleetIntel", 0}, {"Actor_FleetCommand", 1}, {"Actor_Dorvek", 2},     {"Actor_Warden", 3},
    {"Actor_Mirage", 4},     {"Actor_Lumaris", 5},      {"Actor_AllShips", 10},  {"Actor_AllShips2", 11},
    {"Actor_AllShips3", 12}, {"Actor_Veskar", 6},       {"Actor_Abbot", 7},      {"Actor_Shipyard", 8},
    {"Actor_Ilmar", 9},      {"Actor_LocationCard", kCardActor},
};

void Show(int actor, const char* text, float seconds, Subtitle::RegionDef region)
{
    // A null text is dropped here, so the callers pass on the script's argument unchecked; an
    // empty text is still added.
    if (Subtitle* subtitles = Subtitle::instance(); subtitles != nullptr && text != nullptr)
        subtitles->add(actor, nullptr, text, seconds, region);
}

// One function's binding, made from the list below.
template <auto Function>
LuaBinding::Obj BindAs(LuaConfig* state, const char* name, const char* usage)
{
    // Function is a template argument, not a parameter, so every instance has the same signature
    // whatever the bound function takes. That lets Register keep them all in one table.
    return LuaBinding::Bind(state, name, usage, Function);
}

bool Done(int actor, int region)
{
    Subtitle* subtitles = Subtitle::instance();
    // No subtitle system means done, so a script that waits for a line to finish is not held up
    // forever.
    return subtitles == nullptr || subtitles->isdone(actor, region);
}

}  // namespace

namespace luasubtitle {

void Subtitle_Add(int actor, const char* text, float seconds) { Show(actor, text, seconds, Subtitle::Region_Dialogue); }
void LocationCard(const char* text, float seconds) { Show(kCardActor, text, seconds, Subtitle::Region_LocationCard); }
// Asks about the dialogue region only; a card or message still showing does not count, even when
// the script passes actor 15.
bool Subtitle_IsDone(int actor) { return Done(actor, Subtitle::Region_Dialogue); }
bool LocationCard_IsDone() { return Done(kCardActor, Subtitle::Region_LocationCard); }

// The countdown belongs to the universe, which saves it with the game; without a universe there is
// no mission to count down for.
void Subtitle_TimeCounter(int timer, int textId)
{
    // The counter is created only once a universe is known to exist, so none is left without an
    // owner.
    if (universe != nullptr)
        universe->AddSubtitleCounter(new SubtitleCounter(timer, textId));
}

void Subtitle_TimeCounterEnd()
{
    // Only the subtitle system is told; the counter handed to the universe is not touched from
    // here.
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->endTimeCounter();
}

void Subtitle_Message(const char* text, float seconds) { Show(kCardActor, text, seconds, Subtitle::Region_Message); }
bool Subtitle_IsMessageDone() { return Done(kCardActor, Subtitle::Region_Message); }

}  // namespace luasubtitle

namespace {
// The mission state asks for it by name.
const bool s_subtitleRegistered = (LuaSubTitleLib::EnsureRegistered(), true);
}  // namespace

bool LuaSubTitleLib::Register(LuaConfig& state)
{
    (void)s_subtitleRegistered;
    for (const auto& actor : kActors)
        state.SetNumber(actor.name, actor.actor);
    const struct {
        const char* name;
        const char* usage;
        // Points to the BindAs instance that already carries the function, so a new script
        // function needs just one more row, with its name and usage text.
        LuaBinding::Obj (*bind)(LuaConfig*, const char*, const char*);
    } functions[] = {
        {"Subtitle_Add", "Subtitle_Add(actor, text, seconds)", &BindAs<&luasubtitle::Subtitle_Add>},
        {"LocationCard", "LocationCard(text, seconds)", &BindAs<&luasubtitle::LocationCard>},
        {"Subtitle_IsDone", "Subtitle_IsDone(actor)", &BindAs<&luasubtitle::Subtitle_IsDone>},
        {"LocationCard_IsDone", "LocationCard_IsDone()", &BindAs<&luasubtitle::LocationCard_IsDone>},
        {"Subtitle_TimeCounter", "Subtitle_TimeCounter(timer, textId)", &BindAs<&luasubtitle::Subtitle_TimeCounter>},
        {"Subtitle_TimeCounterEnd", "Subtitle_TimeCounterEnd()", &BindAs<&luasubtitle::Subtitle_TimeCounterEnd>},
        {"Subtitle_Message", "Subtitle_Message(text, seconds)", &BindAs<&luasubtitle::Subtitle_Message>},
        {"Subtitle_IsMessageDone", "Subtitle_IsMessageDone()", &BindAs<&luasubtitle::Subtitle_IsMessageDone>},
    };
    // In the list's order.
    for (const auto& function : functions)
        StoreLuaBindingObj(state, function.bind(&state, function.name, function.usage));
    // Reached on every call, as no step above has a failure path.
    return true;
}
