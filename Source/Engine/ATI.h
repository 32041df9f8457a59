// The tactical overlay of one game: its templates, loaded from the overlay file at the game's
// start (each owned, null when the file has no table for it), the health bar graphics, the names
// of the overlay's visibility bits, the skins (alternative overlay files) and the drawing of the
// templates over squadrons, resources, missiles, subsystems, range spheres and any object.
//
// What the overlay shows is read from the simulation and drawn through the interface graphics;
// nothing here writes to the simulation. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/ATITemplate.h"
#include "Source/Mathlib/vector3.h"

class LuaConfig;
class SubSystem;
class UIGraphicMesh2D;
struct OrderFeedbackValue;

// The overlay's visibility bits, by the names the overlay files use.
namespace ATIFlags {
constexpr uint32_t AVF_Selected = 0x1;
constexpr uint32_t AVF_Resources = 0x2;
constexpr uint32_t AVF_GroupNumber = 0x4;
constexpr uint32_t AVF_PlayerName = 0x8;
constexpr uint32_t AVF_MouseOver = 0x10;
constexpr uint32_t AVF_NearTOs = 0x20;
constexpr uint32_t AVF_Capture = 0x40;
constexpr uint32_t AVF_MainGameView = 0x80;
constexpr uint32_t AVF_SMBlinkOn = 0x100;
constexpr uint32_t AVF_EMPShield = 0x200;
constexpr uint32_t AVF_SphereModifiers = 0x400;
constexpr uint32_t AVF_AuxiliaryPower = 0x800;
constexpr uint32_t AVF_Visible = 0x1000;
constexpr uint32_t AVF_CommandIcon = 0x2000;
constexpr uint32_t AVF_TacticsIcon = 0x4000;
constexpr uint32_t AVF_SquadLeader = 0x8000;
constexpr uint32_t AVF_Selecting = 0x20000;
constexpr uint32_t AVF_TacticalOverlay = 0x80000;
constexpr uint32_t AVF_HealthBarStyle0 = 0x100000;
constexpr uint32_t AVF_HealthBarStyle1 = 0x200000;
constexpr uint32_t AVF_HealthBarStyle2 = 0x400000;
constexpr uint32_t AVF_HealthBarStyle3 = 0x800000;
constexpr uint32_t AVN_HealthBarStyles = 0x4;
constexpr uint32_t AVM_HealthBarStyles = 0xF00000;
constexpr uint32_t AVF_CohesiveSquad = 0x1000000;
constexpr uint32_t AVF_GateCost = 0x2000000;
constexpr uint32_t AVF_TO_SphereModifier = 0x10000000;
constexpr uint32_t AVF_TO_SelectionIcons = 0x20000000;
constexpr uint32_t AVF_TO_DistantTOs = 0x40000000;
}  // namespace ATIFlags

// The names above as a visibility name table, registered while the overlay is started.
extern ATIPossibleVisFlag ATIVisibilityFlags[];

// A subsystem's overlay: health colours and its own drawing.
class ATITemplateSubsystem : public ATITemplateHealth {
public:
    ATITemplateSubsystem(LuaConfig& config, const char* name);

    // Over the subsystem's selection target rectangle: its health bar, its ship's player name and
    // team colour and its type's name. Nothing for hidden subsystem types, beyond the type's
    // overlay distance or while the ship jumps without passive actions.
    void display(SubSystem* subsystem, const OrderFeedbackValue& value, unsigned flags);
};

// The local player's squadrons, allied squadrons, everyone else's.
extern ATITemplateEnts* ATIFriendly;
extern ATITemplateEnts* ATIAllied;
extern ATITemplateEnts* ATIEnemy;
extern ATITemplateEnts* ATIResource;
extern ATITemplateEnts* ATIMissileFriendly;
extern ATITemplateEnts* ATIMissileAllied;
extern ATITemplateEnts* ATIMissileEnemy;
extern ATITemplateSubsystem* ATISubSystemFriendly;
extern ATITemplateSubsystem* ATISubSystemAllied;
extern ATITemplateSubsystem* ATISubSystemEnemy;
// Ability range spheres (the file's table "sphereRangeModifierAllied").
extern ATITemplateEnts* ATISphereModifierFriendly;
// The marker of a carrier's rally point (null while the overlay file has none).
extern ATITemplate* ATIRallyPoint;
// The health bar graphics and their outlines (owned); the first of each fills slots 11 and 12.
extern std::vector<UIGraphicMesh2D*> ATIHealthBars;
extern std::vector<UIGraphicMesh2D*> ATIHealthBarOutlines;

// The file the next start loads ("DATA:UI\ATI\ATI.lua" until a skin is chosen).
extern std::string ATILoadPath;
bool ATIIsStarted();

// The overlay's game start-up entry ("ATI"). A start while started stops first. A file that does
// not load, or a table that is not a table, is reported naming the file and leaves its template
// null; the start still succeeds.
bool ATIStartup();
bool ATIShutdown();
// The templates of the tables a loaded overlay file has (a global of another kind is reported
// with the file and leaves its handle null), and their deletion.
void ATIBuildTemplates(LuaConfig& config);
void ATIDeleteTemplates();
// The entries of a list of bar meshes in the loaded file, in iteration order up to the first that
// is not a table, appended to `out`; and their deletion.
void ATIBuildBars(LuaConfig& config, const char* table, std::vector<UIGraphicMesh2D*>& out);
void ATIDeleteBars(std::vector<UIGraphicMesh2D*>& bars);
void ATIDisplayRallyPoint(const vector3& position, const vector3& scale, uint32_t flags);

// The overlay setting's three low bits in the flag bits 28 to 30, as every display adds them.
uint32_t ATISettingFlags();

// The overlay's skins: the built-in one, then those of "DATA:UI\ATI\Skins\*.lua".
struct ATISkinElem {
    std::string path;
    std::string displayName;
    std::string symbolicName;
};

namespace ATISkins {
// Once per run, when the cursor gathers its skins.
void gatherSkins();
// By symbolic name when one is given (the last skin of that name, else skin 0), else by index.
// A new skin becomes the load path and restarts a started overlay (its start's result); false
// when nothing changes.
bool setSkinActive(int index, const char* symbolicName);
int getSkinActive();
int getSkinCount();
// "Default" for an index out of range.
std::string getSkinDisplayName(int index);
std::string getSkinSymbolicName(int index);
// Forgets every skin (tests and the end of the run).
void clear();
}  // namespace ATISkins
