/*
 * Builds the overlay's templates and bar graphics from the tables of an overlay file and deletes
 * them again. The templates live in global pointers, where null means that the file has no such
 * table or has something else under its name. ATIBuildTemplates assigns these pointers without
 * looking at what they hold, so ATIDeleteTemplates has to run before a second build. Bars go into
 * a vector of the caller's instead, with ATIDeleteBars as the counterpart of ATIBuildBars.
 */
#include "Source/Engine/ATI.h"

#include "Source/Engine/UIGraphic.h"

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Pairs each flag's name with its value. The null name marks the end, so new entries go above it.
ATIPossibleVisFlag ATIVisibilityFlags[] = {
    {"AVF_Selected", ATIFlags::AVF_Selected},
    {"AVF_Resources", ATIFlags::AVF_Resources},
    {"AVF_GroupNumber", ATIFlags::AVF_GroupNumber},
    {"AVF_PlayerName", ATIFlags::AVF_PlayerName},
    {"AVF_MouseOver", ATIFlags::AVF_MouseOver},
    {"AVF_NearTOs", ATIFlags::AVF_NearTOs},
    {"AVF_Capture", ATIFlags::AVF_Capture},
    {"AVF_MainGameView", ATIFlags::AVF_MainGameView},
    {"AVF_SMBlinkOn", ATIFlags::AVF_SMBlinkOn},
    {"AVF_EMPShield", ATIFlags::AVF_EMPShield},
    {"AVF_SphereModifiers", ATIFlags::AVF_SphereModifiers},
    {"AVF_AuxiliaryPower", ATIFlags::AVF_AuxiliaryPower},
    {"AVF_Visible", ATIFlags::AVF_Visible},
    {"AVF_CommandIcon", ATIFlags::AVF_CommandIcon},
    {"AVF_TacticsIcon", ATIFlags::AVF_TacticsIcon},
    {"AVF_SquadLeader", ATIFlags::AVF_SquadLeader},
    {"AVF_Selecting", ATIFlags::AVF_Selecting},
    {"AVF_TacticalOverlay", ATIFlags::AVF_TacticalOverlay},
    {"AVF_HealthBarStyle0", ATIFlags::AVF_HealthBarStyle0},
    {"AVF_HealthBarStyle1", ATIFlags::AVF_HealthBarStyle1},
    {"AVF_HealthBarStyle2", ATIFlags::AVF_HealthBarStyle2},
    {"AVF_HealthBarStyle3", ATIFlags::AVF_HealthBarStyle3},
    {"AVN_HealthBarStyles", ATIFlags::AVN_HealthBarStyles},
    {"AVM_HealthBarStyles", ATIFlags::AVM_HealthBarStyles},
    {"AVF_CohesiveSquad", ATIFlags::AVF_CohesiveSquad},
    {"AVF_GateCost", ATIFlags::AVF_GateCost},
    {"AVF_TO_SphereModifier", ATIFlags::AVF_TO_SphereModifier},
    {"AVF_TO_SelectionIcons", ATIFlags::AVF_TO_SelectionIcons},
    {"AVF_TO_DistantTOs", ATIFlags::AVF_TO_DistantTOs},
    {nullptr, 0},
};

// These pointers own their templates. A new one needs a line in ATIBuildTemplates and a place in
// the list of ATIDeleteTemplates, or it stays null or is never deleted.
ATITemplateEnts *ATIFriendly = nullptr, *ATIAllied = nullptr, *ATIEnemy = nullptr, *ATIResource = nullptr;
ATITemplateEnts *ATIMissileFriendly = nullptr, *ATIMissileAllied = nullptr, *ATIMissileEnemy = nullptr;
ATITemplateSubsystem *ATISubSystemFriendly = nullptr, *ATISubSystemAllied = nullptr, *ATISubSystemEnemy = nullptr;
ATITemplateEnts* ATISphereModifierFriendly = nullptr;
ATITemplate* ATIRallyPoint = nullptr;

namespace {

constexpr uint32_t kWarnOverlayTemplates = 0x41544920;  // 'ATI '

// The template of a global table, or null when the file has none; a global of another kind is
// reported with the file and the table.
template <class T>
T* BuildTemplate(LuaConfig& config, const char* table)
{
    // The type is asked here because the ATITemplateEnts constructor also accepts a name that is
    // no table and just keeps its defaults; this test is what gives the caller a null pointer
    // instead.
    const int type = config.GetType(table);
    if (type == LuaConfig::LT_Table)
        return new T(config, table);
    if (type != LuaConfig::LT_Nil)
        dbWarningfAux(kWarnOverlayTemplates, "Overlay file '%s': '%s' is not a table; nothing is drawn with it.",
                      ATILoadPath.c_str(), table);
    return nullptr;
}

// Takes the pointers by reference so that each can be set to null after its delete. Deleting null
// does nothing, so a table that was never built, or a second call, does no harm.
template <class... T>
void DeleteTemplates(T*&... handles)
{
    ((delete handles, handles = nullptr), ...);
}

}  // namespace

void ATIBuildTemplates(LuaConfig& config)
{
    // Each table stands alone: one that is absent leaves its pointer null and the next is still
    // read.
    ATIFriendly = BuildTemplate<ATITemplateEnts>(config, "friendly");
    ATIAllied = BuildTemplate<ATITemplateEnts>(config, "allied");
    ATIEnemy = BuildTemplate<ATITemplateEnts>(config, "enemy");
    ATIResource = BuildTemplate<ATITemplateEnts>(config, "resource");
    ATIMissileFriendly = BuildTemplate<ATITemplateEnts>(config, "missilefriendly");
    ATIMissileAllied = BuildTemplate<ATITemplateEnts>(config, "missileallied");
    ATIMissileEnemy = BuildTemplate<ATITemplateEnts>(config, "missileenemy");
    ATISubSystemFriendly = BuildTemplate<ATITemplateSubsystem>(config, "subsystemFriendly");
    ATISubSystemAllied = BuildTemplate<ATITemplateSubsystem>(config, "subsystemAllied");
    ATISubSystemEnemy = BuildTemplate<ATITemplateSubsystem>(config, "subsystemEnemy");
    ATISphereModifierFriendly = BuildTemplate<ATITemplateEnts>(config, "sphereRangeModifierAllied");
    ATIRallyPoint = BuildTemplate<ATITemplate>(config, "rallyPoint");
}

void ATIDeleteTemplates()
{
    DeleteTemplates(ATIFriendly, ATIAllied, ATIEnemy, ATIResource, ATIMissileFriendly, ATIMissileAllied, ATIMissileEnemy,
                    ATISubSystemFriendly, ATISubSystemAllied, ATISubSystemEnemy, ATISphereModifierFriendly, ATIRallyPoint);
}

// The vector owns its bars. It is emptied after the deletes so that no dangling pointer stays and
// it can be filled again.
void ATIDeleteBars(std::vector<UIGraphicMesh2D*>& bars)
{
    for (UIGraphicMesh2D* bar : bars)
        delete bar;
    bars.clear();
}

// Appends to `out` without clearing it, so bars of an earlier build have to go through
// ATIDeleteBars first.
void ATIBuildBars(LuaConfig& config, const char* table, std::vector<UIGraphicMesh2D*>& out)
{
    const int type = config.GetType(table);
    if (type == LuaConfig::LT_Nil)
        return;
    if (type != LuaConfig::LT_Table) {
        dbWarningfAux(kWarnOverlayTemplates, "Overlay file '%s': '%s' is not a table; no bars are drawn.", ATILoadPath.c_str(),
                      table);
        return;
    }
    config.PushTable(table);
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        // The first entry that is not a table ends the reading, and the bars made before it stay.
        // With entries table, table, number, table, two bars are built.
        if (it.type != LuaConfig::LT_Table)
            break;
        // The graphic reads its keys from the current table, so the entry is pushed for it and
        // popped before NextEntry goes on in the outer table.
        config.PushTable(it.name.c_str());
        out.push_back(new UIGraphicMesh2D(config));
        config.PopTable();
    }
    config.PopTable();
}
