/*
 * Draws the tactical overlay: marks, bars and texts over squadrons, resources, missiles and
 * subsystems. ATIStartup runs the Lua file named by ATILoadPath and builds the templates and bars
 * from it; choosing a skin changes that path and restarts a running overlay. Each display method
 * collects an object's state in numbered slots and a set of flags, then hands both to a drawing
 * call. Texts and colours go into the slots by address, so they must live until that call.
 */
#include "Source/Engine/ATI.h"

#include "Source/Engine/ATIDisplaySteps.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/luaRender.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxState.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

// Both lists are built by ATIStartup and released by ATIShutdown, so a pointer taken from them
// does not survive a change of skin.
std::vector<UIGraphicMesh2D*> ATIHealthBars;
std::vector<UIGraphicMesh2D*> ATIHealthBarOutlines;

const char kDefaultOverlayPath[] = "DATA:UI\\ATI\\ATI.lua";
// Read at each ATIStartup; a change has no effect on an overlay that is already running.
std::string ATILoadPath = kDefaultOverlayPath;

namespace {

constexpr uint32_t kWarnOverlayGame = 0x41544920;  // 'ATI '
constexpr uint32_t kLocalNoResourceOverlay = 0x800000;
constexpr uint32_t kLocalNoIcon = 0x4000000;
constexpr int32_t kCursorFormGate = 17;

bool g_started = false;

using namespace ATIDisplay;

// The overlay's blend block, requested for the drawing of resources and range spheres and the
// frame's factors given back after: alpha over what is already drawn, as the overlay's surfaces
// blend, so that marks over resources and the translucent spheres keep the scene visible under them.
class OverlayBlendState {
public:
    OverlayBlendState()
    {
        m_previous.mask = STATE_BlendOps | STATE_BlendMath;
        m_previous.blendOps[0] = BLEND_SrcAlpha, m_previous.blendOps[1] = BLEND_Zero;
        m_previous.blendOps[2] = BLEND_InvSrcAlpha, m_previous.blendOps[3] = BLEND_InvSrcAlpha;
        m_previous.blendMath[0] = MATH_Add, m_previous.blendMath[1] = MATH_Add;
        // The query leaves the frame's own factors in the record for the destructor.
        GFX_globalSetState(&m_previous, true);
    }
    ~OverlayBlendState() { GFX_globalSetState(&m_previous, false); }
    // A copy would give the frame's factors back a second time, at the wrong moment, so copying is
    // ruled out.
    OverlayBlendState(const OverlayBlendState&) = delete;
    OverlayBlendState& operator=(const OverlayBlendState&) = delete;

private:
    contextState m_previous;
};

// The object's selection target rectangle made square on screen (height = width x aspect).
bool SquareRectangle(const Ent* ent, PrimRectangle& out, const SelTarg** target)
{
    // An object without a selection target leaves out and target untouched, so callers must check
    // the result before they use either.
    const SelTarg* t = ent->getSelTarg(0);
    if (t == nullptr)
        return false;
    out = PrimRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    t->getRectangle(&out, false, 0.0f);
    // A width of 0.1 at an aspect of 1.5 becomes a height of 0.15; the rectangle's own height is
    // dropped.
    out.height = out.width * GFX_displayGetViewportAspect();
    if (target != nullptr)
        *target = t;
    return true;
}

// The overlay's 3D size of an object: (1 + k) r, k its selection scale, r the radius its
// selection target measures (clouds their area sphere).
float SelectionSize(const Ent* ent)
{
    // A radius of 100 and a selection scale of 0.5 give a size of 150.
    const bool cloud = ent->getEntType() == EntType::DustCloud || ent->getEntType() == EntType::Nebula;
    const float radius = cloud ? ent->GetAOESphere().Radius : ent->getBoundingSphere().Radius;
    return (1.0f + ent->getCurrentDscl()) * radius;
}

// Used both for the total and for the choice of marks, so the sum covers the same kinds of object
// that are drawn.
bool IsResourceKind(EntType type)
{
    return type == EntType::Asteroid || type == EntType::Salvage || type == EntType::DustCloud ||
           type == EntType::Nebula;
}

// Returns a reference because callers pass its address on to a slot.
const vector4& TeamBaseColour(const EntWithMesh* object) { return object->getTeamColour().getTeamBaseColour(); }

std::vector<ATISkinElem>& Skins()
{
    // Created on first use, so the list is ready whenever another part of the program first asks
    // for it.
    static std::vector<ATISkinElem> skins;
    return skins;
}
// -1 means that no skin has been chosen, so the first valid choice counts as a change.
int g_activeSkin = -1;

}  // namespace

bool ATIIsStarted() { return g_started; }

// ---- Start and stop -------------------------------------------------------------------------------

bool ATIStartup()
{
    // A restart goes through a full shutdown first, which releases the old templates and takes
    // back the visibility flags before they are added again.
    if (g_started)
        ATIShutdown();
    // Set before the file is read: even when loading fails the flags below have been added, and
    // ATIShutdown takes them back only for a started overlay.
    g_started = true;
    ATIPossibleVisFlagsAdd(ATIVisibilityFlags);
    TacticalOverlay::s_rallyPointDrawer = &ATIDisplayRallyPoint;

    LuaConfig config("ATI");
    // Registered before the file is loaded, because the script runs during the load and can use
    // the library then.
    config.RegisterLibrary(LUALIB_RENDER);
    if (!config.LoadFile(ATILoadPath.c_str())) {
        dbWarningfAux(kWarnOverlayGame, "Overlay file '%s' could not be loaded; no overlay is drawn.", ATILoadPath.c_str());
        // A missing file still counts as a successful start; the caller sees true and the overlay
        // stays empty.
        return true;
    }
    ATIBuildTemplates(config);
    ATIBuildBars(config, "healthBars", ATIHealthBars);
    ATIBuildBars(config, "healthBarOutlines", ATIHealthBarOutlines);
    return true;
}

bool ATIShutdown()
{
    ATIDeleteTemplates();
    ATIDeleteBars(ATIHealthBars);
    ATIDeleteBars(ATIHealthBarOutlines);
    // A shutdown without a start must not take back flags that were never added; the other steps
    // run either way.
    if (g_started)
        ATIPossibleVisFlagsRemove(ATIVisibilityFlags);
    TacticalOverlay::s_rallyPointDrawer = nullptr;
    g_started = false;
    return true;
}

// The rally-point marker: the template in 3D at unit scale with the overlay's switches, area 0.
void ATIDisplayRallyPoint(const vector3& position, const vector3& scale, uint32_t flags)
{
    // The drawer is registered before the overlay file is read, so it can be called when there is
    // no template.
    if (ATIRallyPoint != nullptr)
        ATIRallyPoint->display3D(&position, &scale, 0.0f, nullptr, 0, flags, 0.0f);
}

// ---- Skins ----------------------------------------------------------------------------------------

void ATISkins::gatherSkins()
{
    std::vector<ATISkinElem>& skins = Skins();
    // Gathered anew at each start of the cursor system: a restart must not list every skin twice.
    skins.clear();
    // The built-in overlay takes index 0, which setSkinActive falls back to for an unknown name.
    skins.push_back(ATISkinElem{kDefaultOverlayPath, "$4803", "Default"});
    g_activeSkin = -1;
    char found[260] = {};
    FilePath::FindState state;
    for (bool more = FilePath::FindFirst("DATA:UI\\ATI\\Skins\\*.lua", found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        // The search yields the bare file name, so the directory is put in front again.
        const std::string file = std::string("DATA:UI\\ATI\\Skins\\") + found;
        // A new configuration for each file, so that one skin's values cannot show up in the next.
        LuaConfig config("ATISkin");
        if (!config.LoadFile(file.c_str())) {
            dbWarningfAux(kWarnOverlayGame, "Overlay skin '%s' could not be loaded; it is left out.", file.c_str());
            continue;
        }
        if (config.GetType("ATI_Info") != LuaConfig::LT_Table) {
            dbWarningfAux(kWarnOverlayGame, "Overlay skin '%s' has no table 'ATI_Info'; it is left out.", file.c_str());
            continue;
        }
        config.PushTable("ATI_Info");
        ATISkinElem skin;
        char path[350] = {};
        char text[128] = {};
        // The skin file only describes a skin; the overlay itself is the file that ATIPath names,
        // or the default one when the entry is missing.
        skin.path = config.GetString("ATIPath", path, sizeof path) ? path : kDefaultOverlayPath;
        skin.displayName = config.GetString("DisplayName", text, sizeof text) ? text : "Quorvane Nexform";
        // The buffer serves both names and is emptied between the two lookups.
        text[0] = '\0';
        skin.symbolicName = config.GetString("SymbolicName", text, sizeof text) ? text : "Default";
        config.PopTable();
        skins.push_back(skin);
    }
}

bool ATISkins::setSkinActive(int index, const char* symbolicName)
{
    const std::vector<ATISkinElem>& skins = Skins();
    // A name takes precedence over the index passed in. The search does not stop at a match, so of
    // several skins with the same name the last one wins, and an unknown name gives index 0.
    if (symbolicName != nullptr) {
        index = 0;
        for (size_t k = 0; k < skins.size(); ++k)
            if (skins[k].symbolicName == symbolicName)
                index = static_cast<int>(k);
    }
    // Choosing the skin that is already active returns false and avoids a needless restart. An
    // empty list fails here as well, since index 0 is not below a size of 0.
    if (index < 0 || index == g_activeSkin || index >= static_cast<int>(skins.size()))
        return false;
    g_activeSkin = index;
    // The path must be set before the restart below, which reads it. When the overlay is stopped,
    // the choice waits for the next start.
    ATILoadPath = skins[static_cast<size_t>(index)].path;
    if (g_started)
        return ATIStartup();
    return true;
}

int ATISkins::getSkinActive() { return g_activeSkin; }
int ATISkins::getSkinCount() { return static_cast<int>(Skins().size()); }

std::string ATISkins::getSkinDisplayName(int index)
{
    const std::vector<ATISkinElem>& skins = Skins();
    // An index out of range, such as the -1 that getSkinActive returns before a choice, gives
    // "Default" and does not touch the list.
    return index >= 0 && index < static_cast<int>(skins.size()) ? skins[static_cast<size_t>(index)].displayName
                                                                 : "Default";
}

std::string ATISkins::getSkinSymbolicName(int index)
{
    const std::vector<ATISkinElem>& skins = Skins();
    return index >= 0 && index < static_cast<int>(skins.size()) ? skins[static_cast<size_t>(index)].symbolicName
                                                                 : "Default";
}

void ATISkins::clear()
{
    // A running overlay keeps its templates; only the next start goes back to the default file.
    Skins().clear();
    g_activeSkin = -1;
    ATILoadPath = kDefaultOverlayPath;
}

// ---- Squadrons ------------------------------------------------------------------------------------

void ATITemplateEnts::display(const Squadron* squadron, const OrderFeedbackValue&, unsigned flags)
{
    PrimRectangle rect;
    Slots s;
    // One ship stands for the whole squadron, and the values below are read from it. Null means
    // there is nothing to draw.
    Ship* ship = BeginSquadron(*this, squadron, flags, rect, s);
    if (ship == nullptr)
        return;

    // The auxiliary bar: each later ability in use overrides an earlier one.
    flags |= FillAuxiliary(*ship, defenseFieldColour, cloakColour, s);
    if (const CustomCommandManager* custom = ship->getCustomCommandManager();
        custom != nullptr && ship->isCurrentlyAble(AB_Custom) && custom->displayATIEnergyBar()) {
        // Slots 22 and 23 hold the level and colour of a single bar. Writing them again replaces
        // what FillAuxiliary put there, and the EMP step below can replace them once more.
        s.setFloat(22, custom->getCurrentUsage());
        s.setPointer(23, ATIParameter::Colour, &customCommandColour);
        flags |= ATIFlags::AVF_AuxiliaryPower;
    }

    // The EMP bar over all: an EMP-disabled ship shows an empty bar; otherwise a weak shield that
    // was hit shows what is left of it.
    const LatchPointManager* latches = ship->getLatchPointManager();
    // A ship with something registered at its latch points does not show the empty bar, even while
    // it is disabled.
    const bool latched = latches != nullptr && latches->registeredCount() > 0;
    const float disabled = ship->getDisabledTime();
    const float maxShield = ship->getMaxShield(Ship::EMP);
    if (disabled > 0.0f && disabled < 5000.0f && !latched) {
        s.setFloat(22, 0.0f);
        s.setPointer(23, ATIParameter::Colour, &EMPColour);
        // The auxiliary flag may still be set from above; the slots now hold the EMP values.
        flags |= ATIFlags::AVF_EMPShield;
    } else if (maxShield > 0.0f && maxShield < EMPLevelIgnore && ship->getRecentDamageToShield(Ship::EMP)) {
        // The check for maxShield > 0 guards this division. A shield of 30 out of 120 fills a
        // quarter of the bar.
        s.setFloat(22, ship->getShield(Ship::EMP) / maxShield);
        s.setPointer(23, ATIParameter::Colour, &EMPColour);
        flags |= ATIFlags::AVF_EMPShield;
    }

    // Declared outside the block that fills it, so that the address given to slot 21 is still
    // valid at the draw call.
    wchar_t gateText[kTextLength] = {};
    if (ship->isCurrentlyAble(AB_FormHyperspaceGate) && g_pCursor != nullptr &&
        g_pCursor->getType() == kCursorFormGate) {
        // The shift drops the low ten bits: 2560 becomes 2, and anything from 0 to 1023 becomes 0
        // and shows no text.
        const int32_t cost = FormHyperspaceGateCommand::costOfSettingUpGate(squadron) >> 10;
        if (cost >= 1) {
            Format(gateCostFormatString, cost, gateText, "gateCostFormatString");
            s.setPointer(21, ATIParameter::Text, gateText);
            flags |= ATIFlags::AVF_GateCost;
        }
    }

    FillBarGraphics(s);
    flags |= ATIFlags::AVF_CohesiveSquad;
    flags |= HealthBarStyleFlag(ship->getStatic());

    // An inactive command, when there is one, is shown in preference to the active one.
    const Command* command = squadron->m_pInactiveCommand != nullptr ? squadron->m_pInactiveCommand
                                                                      : squadron->getActiveCommand();
    if (command != nullptr) {
        if (UIGraphicTexture2D* icon = commandIconGet(command->getCommandType()))
            s.setPointer(4, ATIParameter::Graphic2D, icon);
    } else {
        // The caller may have passed this flag in, so without a command it has to be cleared, not
        // just left alone.
        flags &= ~ATIFlags::AVF_CommandIcon;
    }

    const int32_t capacity = ship->getResourceCapacity();
    // Besides picking out ships that can gather resources, this keeps a capacity of 0 out of the
    // division.
    if (ship->getCommandDataStatic(ShipStatic::CMD_Resource) != nullptr && capacity > 0) {
        s.setFloat(3, static_cast<float>(WholeUnits(ship->getResources())) / static_cast<float>(capacity));
        flags |= ATIFlags::AVF_Resources;
    } else {
        flags &= ~ATIFlags::AVF_Resources;
    }

    if (const CaptureManager* capture = ship->getCaptureManager(); capture != nullptr && capture->getCaptureProgress() > 0.0f) {
        s.setFloat(10, capture->getCaptureProgress());
        flags |= ATIFlags::AVF_Capture;
    }
    // Shares slot 10 with the capture progress above and comes later, so the harvest progress wins
    // when both are under way.
    if (const SalCapManager* salCap = ship->getSalCapManager();
        salCap != nullptr && salCap->getTechnologyAmount() > 0.0f && salCap->m_techHarvestProgress > 0.0f) {
        s.setFloat(10, salCap->m_techHarvestProgress);
        flags |= ATIFlags::AVF_Capture;
    }

    wchar_t groupText[kTextLength] = {};
    FillGroupNumber(ship->getDisplayedHotkeyGroup(), groupText, s);
    // The name can be null; slot 5 is then left as it was.
    if (const wchar_t* name = ship->getPlayerName())
        s.setPointer(5, ATIParameter::Text, name);
    if (const EntStatic* type = ship->getStatic())
        s.setPointer(7, ATIParameter::Text, type->displayedName.c_str());
    s.setPointer(6, ATIParameter::Colour, &TeamBaseColour(ship));
    if (UIGraphicTexture2D* tactics = tacticsIconGet(static_cast<int32_t>(squadron->getTactics())))
        s.setPointer(9, ATIParameter::Graphic2D, tactics);

    if (ship->isSelecting() && ship->getMetaSelTarg(0) == nullptr)
        flags |= ATIFlags::AVF_Selecting;
    // Up to here only slots and flags have been filled, so leaving now draws nothing at all.
    if (JumpingWithoutPassiveActions(ship))
        return;
    vector4 iconColour;
    // iconColour is a local of the whole function because its address can reach the slots through
    // this call, and they are read in the next statement.
    flags |= computeTOParams(&iconColour, s.p, ship, &tacticalIconColour, &tacticalIconColourFar, flags);
    display2D(&rect, s.p, kATIParameterCount, flags | ATIFlags::AVF_SquadLeader, 0.0f);
}

// ---- Resources ------------------------------------------------------------------------------------

void ATITemplateEnts::display(const Selection& selection, const OrderFeedbackValue& value, unsigned flags)
{
    // Holds the overlay's blending for the whole loop; the frame's own factors come back on
    // return.
    const OverlayBlendState blend;
    flags |= ATISettingFlags();
    int counted = 0;
    const int32_t total =
        ResourceTotal(selection, [](const Ent* ent) { return IsResourceKind(ent->getEntType()); }, counted);
    wchar_t totalText[kTextLength] = {};
    // A single resource already shows its own amount, so the total appears only for two or more.
    // Otherwise the text stays empty, and slot 19 still receives it.
    if (counted > 1 && total != 0)
        Format(totalRUFormatString, total, totalText, "totalRUFormatString");
    const vector4 commandColour = value.headColour;
    const vector4 scaledCommandColour = Scaled(commandColour, commandColourScalar);

    for (uint32_t k = 0; k < selection.size(); ++k) {
        Ent* ent = selection[k];
        // Skipped objects still use up their position: k, which is passed on below, is the index
        // in the selection and not a count of the marks drawn.
        if (ent == nullptr || ent->isLocalFlagSet(kLocalNoResourceOverlay) || !IsResourceKind(ent->getEntType()) ||
            ent->isLocalFlagSet(kLocalNoIcon))
            continue;
        PrimRectangle rect;
        const SelTarg* target = nullptr;
        // Without a selection target there is nowhere to draw.
        if (!SquareRectangle(ent, rect, &target))
            continue;
        Slots s;
        s.setPointer(19, ATIParameter::Text, totalText);
        s.setPointer(25, ATIParameter::Text, unknownTotalRUFormatString.c_str());
        wchar_t amountText[kTextLength] = {};
        // An object that is not a Resource gives null here and is treated like one with nothing
        // left: both of its amount texts are empty.
        const auto* resource = dynamic_cast<const Resource*>(ent);
        const int32_t whole = resource != nullptr ? WholeUnits(resource->getResourceValue()) : 0;
        if (whole != 0) {
            Format(RUFormatString, whole, amountText, "RUFormatString");
            s.setPointer(8, ATIParameter::Text, amountText);
            s.setPointer(24, ATIParameter::Text, unknownRUFormatString.c_str());
        } else {
            s.setPointer(8, ATIParameter::Text, L"");
            s.setPointer(24, ATIParameter::Text, L"");
        }
        // A fresh set of flags for each object, so that what one mark switches on does not carry
        // over to the next.
        const unsigned f = FillResourceMark(*ent, k, commandColour, scaledCommandColour, s, flags);
        DisplayOverObject(*this, ent, rect, *target, s, f, SelectionSize(ent), nullptr);
    }
}

// ---- Missiles, objects, range spheres ---------------------------------------------------------------

void ATITemplateEnts::display(Missile* missile, unsigned flags)
{
    if (missile == nullptr)
        return;
    PrimRectangle rect;
    const SelTarg* target = nullptr;
    if (!SquareRectangle(missile, rect, &target))
        return;
    Slots s;
    DisplayOverObject(*this, missile, rect, *target, s, flags | ATISettingFlags(), SelectionSize(missile), nullptr);
}

void ATITemplateEnts::display(Ent* ent, unsigned flags)
{
    if (ent == nullptr)
        return;
    PrimRectangle rect;
    // Only the rectangle is needed for this flat drawing, so the target is not asked for.
    if (!SquareRectangle(ent, rect, nullptr))
        return;
    Slots s;
    display2D(&rect, s.p, kATIParameterCount, flags | ATISettingFlags(), 0.0f);
}

void ATITemplateEnts::display(const EntWithMesh* object, float radius, const vector4& colour, unsigned flags)
{
    if (object == nullptr)
        return;
    // Comes after the null check, so the blending is not touched when there is nothing to draw.
    const OverlayBlendState blend;
    // A sphere around an object has no selection rectangle, so a fixed unit one is passed. The
    // caller's flags go through without the setting flags that the other display methods add.
    const PrimRectangle rect{0.0f, 0.0f, 1.0f, 1.0f};
    DisplayRangeSphere(*this, object, radius, colour, rect, flags, nullptr);
}

// ---- Subsystems -----------------------------------------------------------------------------------

ATITemplateSubsystem::ATITemplateSubsystem(LuaConfig& config, const char* name) : ATITemplateHealth(config, name) {}

void ATITemplateSubsystem::display(SubSystem* subsystem, const OrderFeedbackValue&, unsigned flags)
{
    if (subsystem == nullptr)
        return;
    const auto* type = static_cast<const SubSystemStatic*>(subsystem->getStatic());
    if (type == nullptr || type->subSystemType == SubSystemStatic::SST_Hidden)
        return;
    Ship* ship = subsystem->getShip();
    flags |= ATISettingFlags();
    // Visibility is judged by the ship that carries the subsystem; a subsystem without a ship is
    // judged by itself.
    if (LocalVisibility(ship != nullptr ? static_cast<Ent*>(ship) : subsystem) > 1)
        flags |= ATIFlags::AVF_Visible;
    if (JumpingWithoutPassiveActions(ship))
        return;
    const SelTarg* target = subsystem->getSelTarg(0);
    // The depth itself, not its square, against the type's overlay distance.
    if (target == nullptr || !(target->m_depth < type->selectionLimit))
        return;
    PrimRectangle rect{0.0f, 0.0f, 0.0f, 0.0f};
    target->getRectangle(&rect, false, 0.0f);
    Slots s;
    FillHealth(*this, HealthFraction(subsystem), s);
    // Name and team colour come from the carrying ship where there is one, while the health above
    // is the subsystem's own.
    const EntWithMesh* owner = ship != nullptr ? static_cast<const EntWithMesh*>(ship) : subsystem;
    if (const wchar_t* name = owner->getPlayerName())
        s.setPointer(5, ATIParameter::Text, name);
    s.setPointer(7, ATIParameter::Text, type->displayedName.c_str());
    s.setPointer(6, ATIParameter::Colour, &TeamBaseColour(owner));
    display2D(&rect, s.p, kATIParameterCount, flags, 0.0f);
}
