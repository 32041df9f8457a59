/*
 * Turns a finished match's log into the statistics screen and a matching stats file. Loading the
 * layout clones a grid of labels, players down and statistics across, and reads the tabs.
 * Activation takes the logger, fills the slots, shows the first tab, sets level and time, and then
 * writes the file. The grid and the file resolve a statistic's text id through the same row table,
 * so their values agree. The static button handlers reach the live screen through one shared
 * pointer, and loading must come before activation because the grid and the tabs are built there.
 */
#include "Source/Engine/Menus/Statistics.h"

#include <cstdio>
#include <cwchar>
#include <memory>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/StatisticsEdition.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

// The constructor sets this and the destructor clears it; static click handlers receive just the
// clicked element, so this is their route to the screen's state.
Statistics* Statistics::StatsImpl::ms_screen = nullptr;
// Shared by the score functions through RowValue and read again from the file each time a screen
// is constructed.
Statistics::Multipliers Statistics::StatsImpl::ms_multipliers;

namespace {

using Multipliers = Statistics::Multipliers;
typedef int32_t (StatLogging::*LoggerQuery)(unsigned int) const;
typedef float (*StatFunction)(const StatLogging&, unsigned int, const Multipliers&);


// Adds up the edition's refinery types, either as resource value or as a plain count of ships.
// ResourceTotal wants the value, MobileRefineries the count.
float RefineriesBuilt(const StatLogging& log, unsigned int player, bool inRUs)
{
    int32_t sum = 0;
    for (const char* type : StatisticsEdition::kRefineryTypes) {
        const uint32_t id = Qv2Identify::GetEntStaticId(type);
        sum += inRUs ? log.ShipsCreatedInRUs(player, id) : log.ShipsCreated(player, id);
    }
    return static_cast<float>(sum);
}

// Makes the integer to float conversion explicit. A float holds whole numbers exactly up to
// 16777216; larger values may be rounded, for example 16777217 becomes 16777216.
float F(int32_t value) { return static_cast<float>(value); }

// Losses are the one subtracted term, so the result is floored at zero. With all weights at 1, 500
// built, 0 captured, 200 destroyed and 900 lost give -200, which is returned as 0.
float CombatTotal(const StatLogging& log, unsigned int p, const Multipliers& m)
{
    const float score = F(log.TotalShipsBuiltInRUs(p)) * m.shipBuiltRU +
                        F(log.EnemyShipsCapturedInRUs(p)) * m.shipsCapturedRU +
                        F(log.TotalKillsInRUs(p)) * m.shipsDestroyedRU - F(log.TotalLossesInRUs(p)) * m.shipsLostRU;
    return score < 0.0f ? 0.0f : score;
}

// Gathered and spent resources each count with their own weight, so a unit that is harvested and
// then spent contributes twice. Nothing is subtracted here, hence no floor as in CombatTotal.
float ResourceTotal(const StatLogging& log, unsigned int p, const Multipliers& m)
{
    return F(log.GatheredRUs(p)) * m.resourcesHarvestedRU + F(log.SpentRUs(p)) * m.resourcesSpentRU +
           F(log.HarvestersBuiltInRUs(p)) * m.collectorsBuiltRU + RefineriesBuilt(log, p, true) * m.refineriesRU;
}

float BuildingTotal(const StatLogging& log, unsigned int p, const Multipliers& m)
{
    return F(log.SubsystemsBuiltInRUs(p)) * m.subsystemsRU + F(log.BuildShipsBuiltInRUs(p)) * m.buildShipsRU +
           F(log.ResearchRUValue(p)) * m.researchRU;
}

// A kill time above zero means the player died, and that time is scored at the loser's rate; zero
// means survival, scored as the whole match at the winner's rate. With tribute weights of 1 and a
// loser rate of 0.5, 300 received, 100 donated and death at 600 seconds give 300 - 100 + 300 =
// 500.
float DiplomacyTotal(const StatLogging& log, unsigned int p, const Multipliers& m)
{
    const int32_t killed = log.TimeKilled(p);
    const float survival = killed > 0 ? F(killed) * m.deathTimeLoserSec : F(log.TotalDuration()) * m.deathTimeWinnerSec;
    const float score = F(log.TributeReceived(p)) * m.tributeReceivedRU - F(log.TributeDonated(p)) * m.tributeDonatedRU +
                        survival;
    return score < 0.0f ? 0.0f : score;
}

// Adds the parts after their own floors, so a poor combat score cannot eat into the others. The
// sum is truncated once, later, so it can exceed the sum of the shown parts: 10.5 and 20.5 show as
// 10 and 20 but total 31.
float OverviewTotal(const StatLogging& log, unsigned int p, const Multipliers& m)
{
    return CombatTotal(log, p, m) + ResourceTotal(log, p, m) + BuildingTotal(log, p, m) + DiplomacyTotal(log, p, m);
}

// Squadrons lost in battle plus ships taken by others. The unused multipliers parameter is there
// because the row table needs every function to have the StatFunction signature.
float TotalShipsLost(const StatLogging& log, unsigned int p, const Multipliers&)
{
    return F(log.TotalSquadLosses(p)) + F(log.OwnShipsCaptured(p));
}

float MobileRefineries(const StatLogging& log, unsigned int p, const Multipliers&) { return RefineriesBuilt(log, p, false); }

// The guard avoids dividing by zero when there is nothing to research. 7 of 12 gives 58.33, which
// RowValue cuts to 58.
float ResearchPercent(const StatLogging& log, unsigned int p, const Multipliers&)
{
    const int32_t total = log.ResearchTotal(p);
    return total <= 0 ? 0.0f : F(log.ResearchCount(p)) / F(total) * 100.0f;
}

// One row of the statistics table: a logger query, a computed score (which wins when a row has
// both), or a text the row writes itself (the time of death).
struct StatRow {
    // Matched exactly, case included, against the "stat" value in the screen file, and used again
    // as the key in the stats file. Renaming one therefore affects both.
    const char* id;
    LoggerQuery query;
    StatFunction function;
    // When set, the value is taken as seconds and SetStat splits it into hours, minutes and
    // seconds; WriteStat then stores text instead of a number.
    bool formatsItself;
};

// To add a statistic, give it a row here: a query when one logger number is enough, a function
// when it must be combined or weighted. The order has no effect on the screen, where each
// statistic's position comes from the screen file.
const StatRow kStatRows[] = {
    {"OverviewTotal", nullptr, &OverviewTotal, false},
    {"TotalShipsBuilt", &StatLogging::TotalShipsBuilt, nullptr, false},
    {"TotalShipsLost", nullptr, &TotalShipsLost, false},
    {"TotalShipsDestroyed", &StatLogging::TotalSquadKills, nullptr, false},
    {"TotalShipsCaptured", &StatLogging::EnemyShipsCaptured, nullptr, false},
    {"CombatTotal", nullptr, &CombatTotal, false},
    {"TotalRUHarvested", &StatLogging::GatheredRUs, nullptr, false},
    {"TotalRUSpent", &StatLogging::SpentRUs, nullptr, false},
    {"ResourceCollectors", &StatLogging::HarvestersBuilt, nullptr, false},
    {"MobileRefineries", nullptr, &MobileRefineries, false},
    {"ResourceTotal", nullptr, &ResourceTotal, false},
    {"BuildCapableShips", &StatLogging::BuildShipsBuilt, nullptr, false},
    {"TotalSubsystems", &StatLogging::SubsystemsBuilt, nullptr, false},
    {StatisticsEdition::kResearchPercentKey, nullptr, &ResearchPercent, false},
    {"ResearchCost", &StatLogging::ResearchRUValue, nullptr, false},
    {"BuildingTotal", nullptr, &BuildingTotal, false},
    {"Team", &StatLogging::PlayerTeamID, nullptr, false},
    {"TributeReceived", &StatLogging::TributeReceived, nullptr, false},
    {"TributeDonated", &StatLogging::TributeDonated, nullptr, false},
    {"TimeOfDeath", &StatLogging::TimeKilled, nullptr, true},
    {"DiplomacyTotal", nullptr, &DiplomacyTotal, false},
};

// Returns a pointer into the static table, so it stays valid. Null means an unknown id, which the
// screen shows as a question mark and the file leaves out.
const StatRow* FindRow(const std::string& id)
{
    for (const StatRow& row : kStatRows)
        if (id == row.id)
            return &row;
    return nullptr;
}

// Truncated toward zero, as the scores are shown and written.
int32_t RowValue(const StatRow& row, const StatLogging& log, unsigned int player)
{
    float value = 0.0f;
    if (row.query != nullptr)
        value = F((log.*row.query)(player));
    // Runs after the query so that its result replaces the query's. A row with neither would yield
    // 0.
    if (row.function != nullptr)
        value = row.function(log, player, Statistics::StatsImpl::ms_multipliers);
    return static_cast<int32_t>(value);
}

void SetText(InterfaceElement* element, const std::wstring& text) { StatisticsEdition::SetElementText(element, text.c_str()); }

// A null element fails both casts and ends up as empty text, so callers can pass the result of a
// failed lookup.
std::wstring StatsLabelText(InterfaceElement* element)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        return label->Text().GetText();
    if (auto* button = dynamic_cast<TextButton*>(element))
        return button->Text().GetText();
    return L"";
}

// The size counts a terminator, as for a character buffer: 512 keeps at most 511 characters. It
// must be at least 1, since size - 1 would wrap around at 0.
std::wstring StatisticsLocalised(LuaConfig& config, const char* key, size_t size)
{
    std::string text;
    if (!config.GetString(key, text))
        return L"";
    std::wstring out = Localizer::String2LocString(text);
    if (out.size() >= size)
        out.resize(size - 1);
    return out;
}

// A label's format (its own text) filled with up to three numbers, at most 255 characters.
std::wstring Formatted(const InterfaceElement* label, const std::wstring& format, int32_t a, int32_t b = 0, int32_t c = 0)
{
    const char* file = StatisticsEdition::ScreenFileOf(label);
    // The label may be null when the layout lacks it, so its name is read only behind this test.
    const char* key = label != nullptr ? label->GetName().c_str() : "(no label)";
    return FormatChecked(format.c_str(), {a, b, c}, file, key).substr(0, 255);
}

std::string Narrow(const std::wstring& text, size_t max)
{
    // The size handed over includes the terminator and is capped at the buffer: a max of 10 passes
    // 11, a max of 255 or more passes 256. Longer text is limited by that size.
    char buffer[256] = {};
    Localizer::LocString2String(buffer, static_cast<unsigned long>(max < sizeof(buffer) ? max + 1 : sizeof(buffer)),
                                text.c_str());
    return buffer;
}

// Colours of the facade (0 to 1) as interface colours.
Color_4b Colour(const vector4& colour)
{
    // Each channel is scaled and truncated, not rounded, so 0.5 becomes 127. Nothing clamps the
    // input, so it has to be within 0 to 1 already.
    Color_4b out;
    out.r = static_cast<uint8_t>(colour.x * 255.0f);
    out.g = static_cast<uint8_t>(colour.y * 255.0f);
    out.b = static_cast<uint8_t>(colour.z * 255.0f);
    out.a = static_cast<uint8_t>(colour.w * 255.0f);
    return out;
}

void Tint(InterfaceElement* element, const Color_4b& colour)
{
    if (element == nullptr)
        return;
    // Colours both the element and its graphic. The graphic's colour is seen by every element
    // sharing it, which is why a badge slot gets its own copy from LoadBadge before it is tinted.
    element->m_backgroundColor = colour;
    if (element->m_backgroundGraphic)
        element->m_backgroundGraphic->SetColor(colour);
}

// A private copy of the element's graphic showing the badge file (the default badge when it does
// not load), so that tinting one slot leaves the others alone.
void LoadBadge(InterfaceElement* element, const std::string& badge)
{
    if (element == nullptr)
        return;
    std::shared_ptr<Graphic> graphic = StatisticsEdition::OwnGraphic(element->m_backgroundGraphic);
    if (!graphic)
        return;
    // The default is tried when the badge name is empty or its file fails to load. If that fails
    // too, the element keeps the graphic it had.
    if ((!badge.empty() && graphic->TryLoad(badge.c_str())) || graphic->TryLoad("DATA:badges/Aldessan.tga"))
        element->m_backgroundGraphic = graphic;
}

// Null when no screen exists, so a handler must test the result before using it.
Statistics::StatsImpl* ActiveImpl()
{
    return Statistics::StatsImpl::ms_screen != nullptr ? &Statistics::StatsImpl::ms_screen->Impl() : nullptr;
}

}  // namespace

// ---- the screen ----

Statistics::Statistics(const char* name) : NewUIScreen(name), m_impl(std::make_unique<StatsImpl>())
{
    // Gives the implementation its way back to the screen. If a second screen is constructed, it
    // takes over the shared pointer.
    m_impl->screen = this;
    StatsImpl::ms_screen = this;
    StatsImpl::LoadMultipliers();
}

Statistics::~Statistics()
{
    // A newer screen may already have registered itself; clearing without this test would cut its
    // buttons off from it.
    if (StatsImpl::ms_screen == this)
        StatsImpl::ms_screen = nullptr;
}

void Statistics::Update(unsigned int ms) { NewUIScreen::Update(ms); }

// Reads the weights in table order and stops at the first key that is missing or not a number.
// Those read before it stay in force and those after it keep their previous values; the failure is
// traced, not returned. If smShipsLostRU were absent, the three weights listed before it would
// come from the file.
void Statistics::StatsImpl::LoadMultipliers(const char* file)
{
    Multipliers& m = ms_multipliers;
    const struct {
        const char* key;
        // Points straight into the shared multipliers, so a successful read takes effect at once.
        // A new weight needs an entry here or it is not loaded.
        float* value;
    } keys[] = {
        {"smShipBuiltRU", &m.shipBuiltRU},
        {"smShipsCapturedRU", &m.shipsCapturedRU},
        {"smShipsDestroyedRU", &m.shipsDestroyedRU},
        {"smShipsLostRU", &m.shipsLostRU},
        {"smResourcesHarvestedRU", &m.resourcesHarvestedRU},
        {"smResourcesSpentRU", &m.resourcesSpentRU},
        {"smCollectorsBuiltRU", &m.collectorsBuiltRU},
        {"smRefineriesRU", &m.refineriesRU},
        {"smBuildShipsRU", &m.buildShipsRU},
        {"smSubsystemsRU", &m.subsystemsRU},
        {"smResearchRU", &m.researchRU},
        {"smTributeDonatedRU", &m.tributeDonatedRU},
        {"smTributeReceivedRU", &m.tributeReceivedRU},
        {"smDeathTimeLoserSec", &m.deathTimeLoserSec},
        {"smDeathTimeWinnerSec", &m.deathTimeWinnerSec},
    };
    LuaConfig config("");
    bool loaded = config.LoadFile(file);
    for (size_t i = 0; loaded && i < sizeof(keys) / sizeof(keys[0]); ++i)
        if (config.GetType(keys[i].key) != LuaConfig::LT_Number || !config.GetFloat(keys[i].key, *keys[i].value))
            loaded = false;
    if (!loaded)
        dbTracefAux("STATS UI - Error loading stats multipliers");
}

void Statistics::OnLoad(LuaConfig& config)
{
    StatsImpl& s = *m_impl;
    s.noTimeKilledText = StatisticsLocalised(config, "noTimeKilledText", 512);
    config.GetInt("statCount", s.statCount, 0);
    config.GetInt("playerCount", s.playerCount, 0);
    // A negative count would turn into an enormous size when cast for the resize of the label rows
    // below.
    if (s.statCount < 0)
        s.statCount = 0;
    // The slots cover the most players a game has.
    if (s.playerCount < 0 || s.playerCount > StatsImpl::kMaxPlayerSlots)
        s.playerCount = StatsImpl::kMaxPlayerSlots;
    s.frameStats = FindNamedElement("frameStats");
    s.framePlayers = FindNamedElement("framePlayers");
    s.lblStat = FindNamedElement("lblStat");
    s.lblStatTitle = FindNamedElement("lblStatTitle");
    s.statTitlesParentFrame = FindNamedElement("statTitlesParentFrame");
    s.framePlayerInfoToClone = FindNamedElement("framePlayerInfoToClone");
    s.frameStatSlotToClone = FindNamedElement("frameStatSlotToClone");
    s.frameTabButtons = FindNamedElement("frameTabButtons");
    s.btnTabButtonToClone = FindNamedElement("btnTabButtonToClone");
    // The type is tested first because StatisticsLocalised returns empty text for a missing key,
    // which would overwrite the text already held.
    if (config.GetType("Victory_Text") == LuaConfig::LT_String)
        s.victoryText = StatisticsLocalised(config, "Victory_Text", 256);
    if (config.GetType("Defeat_Text") == LuaConfig::LT_String)
        s.defeatText = StatisticsLocalised(config, "Defeat_Text", 256);
    config.GetString("onMPDone", s.onMPDone);
    config.GetString("onSPSkirmishDone", s.onSPSkirmishDone);

    // Without clearing, a second load would append its elements behind the first set and the
    // positions would no longer match the players. The vectors hold plain pointers, so this
    // deletes no element.
    s.playerSlots.clear();
    s.statLabels.clear();
    s.titleLabels.clear();
    for (int i = 0; i < s.playerCount; ++i) {
        InterfaceElement* slot = s.framePlayerInfoToClone != nullptr ? s.framePlayerInfoToClone->clone() : nullptr;
        if (slot != nullptr) {
            slot->SetName("playerSlot");
            slot->SetVisible(true);
            if (s.framePlayers != nullptr)
                s.framePlayers->AddChildR(slot);
        }
        // Stored even when null, so that position i means the same player in playerSlots, in
        // statLabels and in the logger's PlayerAt(i).
        s.playerSlots.push_back(slot);
        std::vector<InterfaceElement*> labels;
        InterfaceElement* stats = s.frameStatSlotToClone != nullptr ? s.frameStatSlotToClone->clone() : nullptr;
        if (stats != nullptr) {
            stats->SetName("statSlot");
            stats->SetVisible(true);
            if (s.frameStats != nullptr)
                s.frameStats->AddChildR(stats);
            // Searches inside the clone for its own row frame, which has the same name as the
            // screen-wide frame held in s.frameStats.
            InterfaceElement* row = stats->FindNamedElement("frameStats");
            for (int j = 0; j < s.statCount && row != nullptr && s.lblStat != nullptr; ++j) {
                InterfaceElement* label = s.lblStat->clone();
                label->SetName("stat");
                label->SetVisible(true);
                row->AddChildR(label);
                labels.push_back(label);
            }
        }
        // Pads the row with nulls so that each one has statCount entries, even if a template was
        // missing. A statistic's position can then index it directly, with a null test before use.
        labels.resize(static_cast<size_t>(s.statCount), nullptr);
        s.statLabels.push_back(labels);
    }
    for (int j = 0; j < s.statCount; ++j) {
        InterfaceElement* title = s.lblStatTitle != nullptr ? s.lblStatTitle->clone() : nullptr;
        if (title != nullptr) {
            title->SetName("stat");
            title->SetVisible(true);
            if (s.statTitlesParentFrame != nullptr)
                s.statTitlesParentFrame->AddChildR(title);
        }
        // Title j heads the labels at index j of every player's row; a null is kept here too so
        // the columns stay aligned.
        s.titleLabels.push_back(title);
    }

    s.tabs.clear();
    s.tabButtons.clear();
    // With no tabs the list stays empty, and OnActivate then blanks the grid instead of showing a
    // tab.
    if (config.GetType("StatTabs") != LuaConfig::LT_Table)
        return;
    config.PushTable("StatTabs");
    // Tabs are numbered from 1 without gaps, as the first missing number ends the loop: with
    // tables 1, 2 and 4, two tabs are loaded.
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        config.PushTable(key.c_str());
        // Null when the template is missing or is not a radio button. The tab is still read, so
        // its statistics can reach the screen and the file without a button.
        auto* button = s.btnTabButtonToClone != nullptr ? dynamic_cast<RadioButton*>(s.btnTabButtonToClone->clone()) : nullptr;
        if (button != nullptr) {
            button->SetVisible(true);
            std::string name;
            if (config.GetString("name", name))
                button->SetName(name.c_str());
            button->SetText(StatisticsLocalised(config, "title", 512).c_str(), false);
            button->SetHelpTip(StatisticsLocalised(config, "helpTip", 512).c_str());
            // The zero-based position of this tab in s.tabs, which OnTabButton uses to find it;
            // table "3" carries 2.
            button->m_customData = static_cast<uint64_t>(index - 1);
            button->SetSelected(index == 1);
            StatisticsEdition::ConnectClick(button, &StatsImpl::OnTabButton);
            if (s.frameTabButtons != nullptr)
                s.frameTabButtons->AddChildR(button);
        }
        // Pushed together with the tab, null or not, so both vectors keep the same length and
        // order.
        s.tabButtons.push_back(button);
        s.tabs.push_back(s.LoadStatsTab(config));
        config.PopTable();
    }
    config.PopTable();
}

// Expects the caller to have entered the tab's table and leaves it entered. The keys are collected
// first, and the statistics' tables are opened once the walk is over.
Statistics::StatsTab Statistics::StatsImpl::LoadStatsTab(LuaConfig& config)
{
    StatsTab tab;
    tab.title = StatisticsLocalised(config, "title", 512);
    LuaConfig::Iterator it;
    std::vector<std::string> keys;
    while (config.NextEntry(it))
        if (it.type == LuaConfig::LT_Table)
            keys.push_back(it.name);
    // The walk's order is the state's own: the statistics keep the order of their keys' numbers
    // in the file, then the named ones.
    std::vector<std::string> ordered;
    // Comparing with the written number sorts by value, so "10" follows "9" instead of "1". The
    // extra step leaves room for one gap: keys "1", "2" and "4" are three, and the loop runs to 4.
    // Numbering should therefore start at 1 and skip at most one number.
    for (int i = 1; i <= static_cast<int>(keys.size()) + 1; ++i)
        for (const std::string& k : keys)
            if (k == std::to_string(i))
                ordered.push_back(k);
    for (const std::string& k : keys)
        if (k.empty() || k[0] < '0' || k[0] > '9')
            ordered.push_back(k);
    for (const std::string& key : ordered) {
        config.PushTable(key.c_str());
        std::string type;
        config.GetString("type", type);
        // An unknown type costs just this entry. Its table has to be popped before moving on, or
        // the next key would be looked up inside it.
        if (type != "PlayerStat") {
            dbWarningfAux(0, "unknown stat type %s", type.c_str());
            config.PopTable();
            continue;
        }
        Stat stat;
        stat.title = StatisticsLocalised(config, "title", 512);
        stat.helpTip = StatisticsLocalised(config, "helpTip", 512);
        config.GetString("name", stat.name);
        config.GetString("stat", stat.stat);
        std::string format;
        if (config.GetString("fstring", format)) {
            stat.format = Localizer::String2LocString(format);
            if (stat.format.size() > 32)
                stat.format.resize(32);
        }
        // The zero-based column in the grid. It is not checked here; SetTab skips positions
        // outside the grid.
        config.GetInt("position", stat.position, 0);
        tab.stats.push_back(stat);
        config.PopTable();
    }
    return tab;
}

void Statistics::OnPostLoad()
{
    StatsImpl& s = *m_impl;
    s.txtLblSUBTITLE = FindNamedElement("txtLblSUBTITLE");
    s.lblSubtitleVictory = FindNamedElement("lblSubtitleVictory");
    s.lblSubtitleDefeat = FindNamedElement("lblSubtitleDefeat");
    s.lblLevelName = FindNamedElement("lblLevelName");
    s.lblTotalTime = FindNamedElement("lblTotalTime");
    s.btnBack = FindNamedElement("btnBack");
    s.btnReplay = FindNamedElement("btnReplay");
    s.btnSaveRecorded = FindNamedElement("btnSaveRecorded");
    s.btnMainMenu = FindNamedElement("btnMainMenu");
    s.btnNewGame = FindNamedElement("btnNewGame");
    // The switch only reveals the two recording buttons; without it they keep the visibility the
    // layout gave them.
    if (CmdLine::Exist("enablerecord")) {
        if (s.btnReplay != nullptr)
            s.btnReplay->SetVisible(true);
        if (s.btnSaveRecorded != nullptr)
            s.btnSaveRecorded->SetVisible(true);
    }
    const struct {
        InterfaceElement* button;
        void (*handler)(InterfaceElement*);
    } buttons[] = {
        {s.btnBack, &StatsImpl::OnBackClicked},         {s.btnReplay, &StatsImpl::OnReplayClicked},
        {s.btnSaveRecorded, &StatsImpl::OnSaveRecordingClicked}, {s.btnMainMenu, &StatsImpl::OnMainMenuClicked},
        {s.btnNewGame, &StatsImpl::OnNewGameClicked},
    };
    // A button that the layout lacks or declares as another type fails the cast and is skipped, so
    // none of them is required.
    for (const auto& b : buttons)
        if (auto* button = dynamic_cast<NewButton*>(b.button))
            StatisticsEdition::ConnectClick(button, b.handler);
    // The labels arrive holding their format strings. These must be saved now, because
    // SetGlobalStats overwrites the labels with finished text and a later activation needs the
    // formats again.
    s.levelNameFormat = VRK::Game::GetFixedWideFormat(StatsLabelText(s.lblLevelName));
    s.timeFormat = StatsLabelText(s.lblTotalTime);
    s.frameSteam = FindNamedElement("frameSteam");
}

void Statistics::OnActivate(bool activate)
{
    StatsImpl& s = *m_impl;
    if (!activate) {
        // Dropping the logger also re-arms the screen: the next activation finds it null and fills
        // everything anew.
        s.logger = nullptr;
        return;
    }
    // The slots, the file and the telemetry once per activation: one that finds the logger taken
    // already changes nothing.
    if (s.logger != nullptr)
        return;
    s.logger = StatLogging::Instance();
    if (s.logger == nullptr) {
        dbWarningfAux(0, "Could not get StatLogging, going to main menu");
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->ActivateScreen("NewMainMenu", ST_Replace);
        return;
    }
    // The order matters at the end: DumpStats copies the total time from its label, so
    // SetGlobalStats has to fill that label first.
    s.InitStatPlayers();
    if (!s.tabs.empty())
        s.SetTab(s.tabs.front());
    else
        s.ClearAllStats();
    s.SetGlobalStats();
    s.DumpStats();
}

// ---- the player slots and the tabs ----

void Statistics::StatsImpl::InitStatPlayers()
{
    // Zero players without a logger, which keeps the logger calls below from being reached, as
    // each is made only for a slot below this count.
    const uint32_t players = logger != nullptr ? logger->PlayerCount() : 0;
    const int32_t local = logger != nullptr ? logger->LocalPlayerIndex() : -1;
    for (size_t i = 0; i < playerSlots.size(); ++i) {
        InterfaceElement* slot = playerSlots[i];
        if (slot == nullptr)
            continue;
        InterfaceElement* info = slot->FindNamedElement("frmPlayerInfo");
        const unsigned int player = i < players ? logger->PlayerAt(i) : 0;
        const std::wstring name = i < players ? logger->PlayerName(player) : L"";
        // An unused slot or nameless player has its info frame hidden; the slot itself stays in
        // the list, so later players keep their positions.
        if (name.empty()) {
            if (info != nullptr)
                info->SetVisible(false);
            continue;
        }
        slot->m_customData = player;
        SetText(slot->FindNamedElement("lblName"), name);
        vector4 team{0, 0, 0, 0}, stripe{0, 0, 0, 0};
        std::string badge;
        logger->PlayerBadgeInfo(player, team, stripe, badge);
        // Both badges are loaded before the tints below, because loading swaps in a fresh graphic
        // and would discard a colour set earlier.
        LoadBadge(slot->FindNamedElement("frmBadge"), badge);
        LoadBadge(slot->FindNamedElement("frmStripe"), badge);
        if (info != nullptr) {
            info->SetVisible(true);
            // The local player's row is marked with its colour; the others are left plain.
            const bool mine = static_cast<int32_t>(i) == local;
            // Forced to full opacity, so the local player's mark shows even if the team colour has
            // a low alpha.
            Color_4b mark = mine ? Colour(team) : Color_4b{};
            if (mine)
                mark.a = 255;
            info->m_backgroundColor = mark;
        }
        Tint(slot->FindNamedElement("frmEmblem"), Colour(team));
        Tint(slot->FindNamedElement("frmStripe"), Colour(stripe));
    }
}

// Blanks every cell, including the rows of slots without a player, so nothing from the previous
// tab shows where the new one has no statistic.
void Statistics::StatsImpl::ClearAllStats()
{
    for (std::vector<InterfaceElement*>& row : statLabels)
        for (InterfaceElement* label : row)
            SetText(label, L"");
    for (InterfaceElement* title : titleLabels)
        SetText(title, L"");
}

void Statistics::StatsImpl::SetTab(const StatsTab& tab)
{
    ClearAllStats();
    for (const Stat& stat : tab.stats) {
        // With a statCount of 6, positions 0 to 5 are valid. If two statistics share a position,
        // the later one overwrites the earlier.
        if (stat.position < 0 || stat.position >= static_cast<int>(titleLabels.size()))
            continue;
        if (InterfaceElement* title = titleLabels[static_cast<size_t>(stat.position)]) {
            SetText(title, stat.title);
            title->SetHelpTip(stat.helpTip.c_str());
        }
    }
    // Without a logger this is zero: the titles still appear, but the cells stay blank.
    const uint32_t players = logger != nullptr ? logger->PlayerCount() : 0;
    for (size_t i = 0; i < statLabels.size() && i < players; ++i) {
        for (const Stat& stat : tab.stats) {
            if (stat.position < 0 || stat.position >= static_cast<int>(statLabels[i].size()))
                continue;
            InterfaceElement* label = statLabels[i][static_cast<size_t>(stat.position)];
            if (label == nullptr)
                continue;
            // The question mark stands for an id that has no row in the table, which makes a
            // misspelt name in the screen file visible.
            if (!SetStat(label, logger->PlayerAt(i), stat.stat, stat.format))
                SetText(label, L"?");
            label->SetHelpTip(stat.helpTip.c_str());
        }
    }
}

// False means an unknown id and nothing else. When no logger can be found it returns true and
// leaves the label as it was, so the caller does not put a question mark there.
bool Statistics::StatsImpl::SetStat(InterfaceElement* label, unsigned int player, const std::string& id,
                                    const std::wstring& format)
{
    const StatRow* row = FindRow(id);
    if (row == nullptr)
        return false;
    const StatLogging* log = logger != nullptr ? logger : StatLogging::Instance();
    if (log == nullptr)
        return true;
    const int32_t value = RowValue(*row, *log, player);
    if (row->formatsItself) {
        // 3725 seconds become 1, 2 and 5. Zero means the player was not killed and shows the
        // replacement text from the screen file.
        SetText(label, value > 0 ? Formatted(label, format, value / 3600, value % 3600 / 60, value % 60) : noTimeKilledText);
        return true;
    }
    SetText(label, Formatted(label, format, value));
    return true;
}

void Statistics::StatsImpl::SetGlobalStats()
{
    ShowResult();
    const std::wstring level = logger != nullptr ? logger->LevelName() : L"";
    wchar_t buffer[256] = {};
    FormatCheckedInto(buffer, 256, levelNameFormat.c_str(), {level},
                      StatisticsEdition::ScreenFileOf(lblLevelName), "lblLevelName");
    SetText(lblLevelName, buffer);
    const int32_t seconds = logger != nullptr ? logger->TotalDuration() : 0;
    // 7384 seconds become 2 hours, 3 minutes and 4 seconds, in the order the label's format must
    // expect them.
    SetText(lblTotalTime, Formatted(lblTotalTime, timeFormat, seconds / 3600, seconds % 3600 / 60, seconds % 60));
}

// ---- the statistics file ----

std::string Statistics::StatsImpl::StatsFileName(const std::wstring& levelName, bool haveTime, int month, int day,
                                                 int year, int hour, int minute, int second)
{
    std::string level = Narrow(levelName, 255);
    // An empty path tells DumpStats to write no file.
    if (!FileLevelName(level))
        return "";
    char path[512];
    // Month and day are written without padding, the clock parts with two digits: 9:05:04 gives
    // 09_05_04. Without a time the name depends on the level alone, so another match on that level
    // gets the same path.
    if (haveTime)
        std::snprintf(path, sizeof(path), "player:Stats/%s_%d-%d-%d_%02d_%02d_%02d.stats", level.c_str(), month, day,
                      year, hour, minute, second);
    else
        std::snprintf(path, sizeof(path), "player:Stats/%s.stats", level.c_str());
    return path;
}

void Statistics::StatsImpl::WriteStat(LuaConfig& config, unsigned int player, const std::string& id)
{
    const StatRow* row = FindRow(id);
    if (row == nullptr || logger == nullptr)
        return;
    if (row->formatsItself) {
        // Written as the screen shows it, through the scratch label.
        if (lblStat == nullptr)
            return;
        // Borrows the hidden template label, because SetStat delivers its text through a label.
        // The fixed format ignores the tab's own and does not pad, so 3725 seconds are stored as
        // 1:2:5. The label is blanked again afterwards.
        SetStat(lblStat, player, id, L"%d:%d:%d");
        config.SetString(id.c_str(), Narrow(StatsLabelText(lblStat), 255).c_str());
        SetText(lblStat, L"");
        return;
    }
    // The same truncated number the screen shows, stored as a number and without the tab's format.
    config.SetNumber(id.c_str(), RowValue(*row, *logger, player));
}

void Statistics::StatsImpl::DumpStats()
{
    if (logger == nullptr)
        return;
    // Cleared first, so after a failed write it does not still name the file of an earlier match.
    lastFile.clear();
    // The local time in the two-second steps of a DOS date and time, which covers the years 1980
    // to 2107.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const bool haveTime = now.wYear >= 1980 && now.wYear <= 2107;
    // Clearing the lowest bit rounds odd seconds down to even: 37 becomes 36.
    const std::string path = StatsFileName(logger->LevelName(), haveTime, now.wMonth, now.wDay, now.wYear, now.wHour,
                                           now.wMinute, now.wSecond & ~1);
    LuaConfig config("");
    if (!path.empty() && config.StartSave(path.c_str())) {
        config.SetWString("TotalTime", StatsLabelText(lblTotalTime).c_str());
        config.SetWString("MapName", logger->LevelName().c_str());
        const uint32_t players = logger->PlayerCount();
        for (uint32_t i = 0; i < players; ++i) {
            const unsigned int player = logger->PlayerAt(i);
            char table[32];
            std::snprintf(table, sizeof(table), "Player%u", player);
            // Each player gets a table named by the logger's player number, not the slot position.
            // Inside it are GENERAL and one table per tab, named after the tab's title; each push
            // has its pop at the same level.
            config.PushTableEx(table);
            config.PushTableEx("GENERAL");
            config.SetWString("Name", logger->PlayerName(player).c_str());
            if (const char* race = RaceName(logger->PlayerRaceID(player)))
                config.SetString("Race", race);
            config.PopTable();
            for (const StatsTab& tab : tabs) {
                config.PushTableEx(Narrow(tab.title, 255).c_str());
                for (const Stat& stat : tab.stats)
                    WriteStat(config, player, stat.stat);
                config.PopTable();
            }
            config.PopTable();
        }
        config.SaveAll(true, true);
        // The path is remembered only once the save has finished successfully.
        if (config.EndSave())
            lastFile = path;
    }
    // The end of the match is reported whether or not the file was written.
    ReportMatchEnd();
}

// ---- where Back leads ----

void Statistics::SetLastGameRubric(LastGameRubric rubric)
{
    // Decides in advance where Back leads: the cases choose the next screen and prepare it, and
    // the change itself happens when OnBackClicked calls NextScreen. The player stops counting as
    // playing in the lobby whatever the kind of game.
    m_lastGameRubric = rubric;
    Lobby* lobby = ApplicationLobby();
    if (lobby != nullptr)
        lobby->PlayerSetPlaying(false);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    GameSetup* setup = StatsImpl::SetupScreen();
    if (m_impl->frameSteam != nullptr)
        m_impl->frameSteam->SetVisible(rubric == LGR_SteamLobbyGame);
    switch (rubric) {
    case LGR_Skirmish:
        SetNextScreen(m_impl->onSPSkirmishDone.c_str());
        if (setup != nullptr)
            setup->InitializeSkirmish();
        break;
    case LGR_Campaign:
        // If the mission select screen cannot be found, the next screen is left as it was.
        if (NewUIScreen* missionSelect = screens != nullptr ? screens->FindScreen("MissionSelect", false) : nullptr) {
            // The screen lists the campaign in mission order, up to the highest mission reached.
            if (auto* missions = dynamic_cast<SPMissionSelect*>(missionSelect))
                missions->SetCampaign("evorant", true);
            dbTracefAux("Statistics: back to %s of the campaign %s", missionSelect->GetName().c_str(), "evorant");
            SetNextScreen("MissionSelect");
        }
        break;
    case LGR_LanGame:
    case LGR_SteamLobbyGame:
        // Without a lobby there is nothing to return to, so neither the next screen nor the
        // setup's game kind is touched.
        if (lobby == nullptr)
            break;
        m_impl->ReturnToLobby(*lobby, rubric == LGR_LanGame);
        if (setup != nullptr)
            StatsImpl::SetLastGameKind(*setup, rubric == LGR_LanGame ? 2 : 1);
        break;
    case LGR_DirectGame:
        SetNextScreen("ConnectionType");
        if (setup != nullptr)
            StatsImpl::SetLastGameKind(*setup, 3);
        break;
    }
}

// ---- buttons ----

void Statistics::StatsImpl::OnBackClicked(InterfaceElement*)
{
    if (Statistics* screen = ms_screen)
        screen->NextScreen(ST_Replace);
}

void Statistics::StatsImpl::OnTabButton(InterfaceElement* element)
{
    StatsImpl* s = ActiveImpl();
    // The stored index is unsigned, so one comparison covers the whole range before it is used on
    // the tabs.
    if (s == nullptr || element == nullptr || element->m_customData >= s->tabs.size())
        return;
    // Sets every tab button explicitly, so exactly the clicked one ends up selected, then shows
    // its tab.
    for (InterfaceElement* button : s->tabButtons)
        if (auto* radio = dynamic_cast<RadioButton*>(button))
            radio->SetSelected(button == element);
    s->SetTab(s->tabs[static_cast<size_t>(element->m_customData)]);
}

// Goes straight to the main menu and ignores the next screen that SetLastGameRubric chose for
// Back.
void Statistics::StatsImpl::OnNewGameClicked(InterfaceElement*)
{
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen("NewMainMenu", ST_Replace);
}

}  // namespace UI
