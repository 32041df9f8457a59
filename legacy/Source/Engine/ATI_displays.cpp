// The object templates' drawing in this edition: the slots and visibility flags of a squadron (each
// ship of a squadron of two or more on its own), a selection of resources, a missile, any object
// and a range sphere, handed to the template's 2D and 3D items. What is drawn is read from the
// simulation; nothing here writes to it. Game thread, draw pass.
#include <cstdio>
#include <cwchar>

#include "Source/Engine/ATI.h"
#include "Source/Engine/ATIDisplaySteps.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector_helpers.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace {

constexpr uint32_t kLocalNoResourceOverlay = 0x800000;
constexpr uint32_t kLocalHidden = 0x4000000;
constexpr int32_t kCursorFormGate = 17;

using namespace ATIDisplay;

// The object's selection target rectangle; with `square` its height is its width times the
// viewport's aspect (square on screen). False without a target.
bool TargetRectangle(const Ent* ent, PrimRectangle& out, bool square, const SelTarg** target = nullptr)
{
    const SelTarg* t = ent->getSelTarg();
    if (t == nullptr)
        return false;
    out = PrimRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    t->getRectangle(&out, false, 0.0f);
    if (square)
        out.height = out.width * SelectorParts::ViewAspect();
    if (target != nullptr)
        *target = t;
    return true;
}

// The overlay's 3D size of an object: (1 + k) r, k its selection scale, r its bounding radius.
float SelectionSize(const Ent* ent) { return (1.0f + ent->getCurrentDscl()) * ent->getBoundingSphere().Radius; }

const Camera* GameCamera()
{
    return g_pCameraCommand != nullptr ? &g_pCameraCommand->getCamera() : nullptr;
}

// The resources and range spheres draw depth-tested over the scene without writing depth, blended
// by their alpha; the frame's own state is given back after.
class OverlayState {
public:
    OverlayState()
    {
        m_gl = Core::m_gl;
        if (m_gl == nullptr)
            return;
        static const BooleanCap kCaps[] = {1, 3, 5, 16, 6, kCapListEnd};
        m_gl->ensureCaps(kCaps, &m_changed);
        m_depthWrite = m_gl->getDepthWrite();
        m_gl->setDepthWrite(false);
        m_src = m_gl->getSrcBlend();
        m_dest = m_gl->getDestBlend();
        m_gl->setSrcBlend(srcalphaBlend);
        m_gl->setDestBlend(invsrcalphaBlend);
    }
    ~OverlayState()
    {
        if (m_gl == nullptr)
            return;
        m_gl->setDepthWrite(m_depthWrite);
        m_gl->setSrcBlend(m_src);
        m_gl->setDestBlend(m_dest);
        m_gl->restoreCaps(&m_changed);
    }
    OverlayState(const OverlayState&) = delete;
    OverlayState& operator=(const OverlayState&) = delete;

private:
    rndTable* m_gl = nullptr;
    CapChanges m_changed{};
    bool m_depthWrite = true;
    unsigned int m_src = 0, m_dest = 0;
};

bool IsRock(const Ent* ent) { return ent->getEntType() == EntType::Asteroid || ent->getEntType() == EntType::Salvage; }

}  // namespace

// ---- Squadrons ------------------------------------------------------------------------------------

void ATITemplateEnts::display(const Squadron* squadron, const OrderFeedbackValue&, unsigned flags)
{
    PrimRectangle rect;
    Slots s;
    Ship* lead = BeginSquadron(*this, squadron, flags, rect, s);
    if (lead == nullptr)
        return;

    // The auxiliary bar: the cloak wins over the defence field.
    flags |= FillAuxiliary(*lead, defenseFieldColour, cloakColour, s);
    // Over all: a ship under EMP shows an empty bar; otherwise a weak shield that was hit shows what
    // is left of it.
    const float maxShield = lead->getMaxShield(Ship::EMP);
    if (lead->getDisabledTime() > 0.0f) {
        s.setFloat(22, 0.0f);
        s.setPointer(23, ATIParameter::Colour, &EMPColour);
        flags |= ATIFlags::AVF_EMPShield;
    } else if (maxShield > 0.0f && maxShield < EMPLevelIgnore && lead->getShieldDamageTimer(Ship::EMP) > 0.0f) {
        s.setFloat(22, lead->getShield(Ship::EMP) / maxShield);
        s.setPointer(23, ATIParameter::Colour, &EMPColour);
        flags |= ATIFlags::AVF_EMPShield;
    }

    wchar_t gateText[kTextLength] = {};
    if (lead->isCurrentlyAble(AB_FormHyperspaceGate) && g_pCursor != nullptr && g_pCursor->getType() == kCursorFormGate) {
        // In resource units times 1024: a cost under one whole unit shows nothing.
        const int32_t cost = FormHyperspaceGateCommand::costOfSettingUpGate(squadron);
        if (cost >= 1024) {
            Format(gateCostFormatString, cost / 1024, gateText, "gateCostFormatString");
            s.setPointer(21, ATIParameter::Text, gateText);
            flags |= ATIFlags::AVF_GateCost;
        }
    }

    FillBarGraphics(s);
    if (squadron->count() == 1)
        flags |= ATIFlags::AVF_CohesiveSquad;
    flags |= HealthBarStyleFlag(lead->getStatic());

    const Command* command = squadron->getActiveCommand() != nullptr ? squadron->getActiveCommand()
                                                                      : squadron->getInactiveCommand();
    if (command != nullptr) {
        if (UIGraphicTexture2D* icon = commandIconGet(command->getCommandType()))
            s.setPointer(4, ATIParameter::Graphic2D, icon);
    } else {
        flags &= ~ATIFlags::AVF_CommandIcon;
    }

    const int32_t capacity = lead->getResourceCapacity();
    if (capacity > 0) {
        s.setFloat(3, static_cast<float>(WholeUnits(lead->getResources())) / static_cast<float>(capacity));
        flags |= ATIFlags::AVF_Resources;
    } else {
        flags &= ~ATIFlags::AVF_Resources;
    }

    if (const CaptureManager* capture = lead->getCaptureManager(); capture != nullptr && capture->getCaptureProgress() > 0.0f) {
        s.setFloat(10, capture->getCaptureProgress());
        flags |= ATIFlags::AVF_Capture;
    }

    wchar_t groupText[kTextLength] = {};
    FillGroupNumber(lead->getDisplayedHotkeyGroup(), groupText, s);
    if (const Player* owner = lead->getPlayerOwner())
        s.setPointer(5, ATIParameter::Text, owner->getName().c_str());
    if (const EntStatic* type = lead->getStatic())
        s.setPointer(7, ATIParameter::Text, type->displayedName.c_str());
    s.setPointer(6, ATIParameter::Colour, &lead->getTeamColour().getTeamBaseColour());
    if (UIGraphicTexture2D* tactics = tacticsIconGet(squadron->getTactics()))
        s.setPointer(9, ATIParameter::Graphic2D, tactics);

    const std::vector<Ship*> ships = squadron->getShips();
    for (const Ship* ship : ships)
        if (ship != nullptr && ship->isSelecting() && ship->getMetaSelTarg() == nullptr)
            flags |= ATIFlags::AVF_Selecting;
    if (JumpingWithoutPassiveActions(lead))
        return;

    vector4 iconColour;
    if (ships.size() < 2) {
        const unsigned own = computeTOParams(&iconColour, s.p, lead, &tacticalIconColour, &tacticalIconColourFar, flags);
        display2D(&rect, s.p, kATIParameterCount, flags | own | ATIFlags::AVF_SquadLeader, 0.0f);
        return;
    }
    for (Ship* ship : ships) {
        if (ship == nullptr || ship->isDead() || ship->isLocalFlagSet(kLocalHidden))
            continue;
        PrimRectangle shipRect;
        if (!TargetRectangle(ship, shipRect, false))
            continue;
        FillHealth(*this, HealthFraction(ship), s);
        // Each ship's own icon: the slots are cleared so that a far ship does not show the last one's.
        s.p[16] = ATIParameter();
        s.p[17] = ATIParameter();
        unsigned shipFlags = flags | computeTOParams(&iconColour, s.p, ship, &tacticalIconColour, &tacticalIconColourFar, flags);
        if (ship == lead)
            shipFlags |= ATIFlags::AVF_SquadLeader;
        display2D(&shipRect, s.p, kATIParameterCount, shipFlags, 0.0f);
    }
}

// ---- Resources ------------------------------------------------------------------------------------

void ATITemplateEnts::display(const Selection& selection, const OrderFeedbackValue& value, unsigned flags)
{
    const OverlayState state;
    flags |= ATISettingFlags();
    int counted = 0;
    const int32_t total = ResourceTotal(selection, IsRock, counted);
    wchar_t totalText[kTextLength] = {};
    const bool showTotal = counted > 1 && total != 0;
    if (showTotal)
        Format(totalRUFormatString, total, totalText, "totalRUFormatString");
    const vector4 commandColour = value.headColour;
    const vector4 scaledCommandColour = Scaled(commandColour, commandColourScalar);

    for (uint32_t k = 0; k < selection.size(); ++k) {
        Ent* ent = selection[k];
        if (ent == nullptr || ent->isLocalFlagSet(kLocalNoResourceOverlay) || !IsRock(ent) ||
            ent->isLocalFlagSet(kLocalHidden))
            continue;
        PrimRectangle rect;
        const SelTarg* target = nullptr;
        // Without a selection target there is nowhere to draw.
        if (!TargetRectangle(ent, rect, true, &target))
            continue;
        Slots s;
        if (showTotal)
            s.setPointer(19, ATIParameter::Text, totalText);
        s.setPointer(25, ATIParameter::Text, unknownTotalRUFormatString.c_str());
        wchar_t amountText[kTextLength] = {};
        const auto* resource = dynamic_cast<const Resource*>(ent);
        Format(RUFormatString, resource != nullptr ? WholeUnits(resource->getResourceValue()) : 0, amountText,
               "RUFormatString");
        s.setPointer(8, ATIParameter::Text, amountText);
        s.setPointer(24, ATIParameter::Text, unknownRUFormatString.c_str());
        // The first object of the list leads, whether or not it is drawn.
        const unsigned f = FillResourceMark(*ent, k, commandColour, scaledCommandColour, s, flags);
        DisplayOverObject(*this, ent, rect, *target, s, f, SelectionSize(ent), GameCamera());
    }
}

// ---- Missiles, objects, range spheres ---------------------------------------------------------------

void ATITemplateEnts::display(Missile* missile, unsigned flags)
{
    PrimRectangle rect;
    const SelTarg* target = nullptr;
    // A missile without a selection target is nowhere on screen.
    if (missile != nullptr && TargetRectangle(missile, rect, true, &target)) {
        Slots none;
        DisplayOverObject(*this, missile, rect, *target, none, flags | ATISettingFlags(), SelectionSize(missile),
                          GameCamera());
    }
}

void ATITemplateEnts::display(Ent* ent, unsigned flags)
{
    PrimRectangle rect;
    if (ent != nullptr && TargetRectangle(ent, rect, true)) {
        // The object's own items alone: no slot is filled.
        Slots none;
        display2D(&rect, none.p, kATIParameterCount, flags | ATISettingFlags(), 0.0f);
    }
}

void ATITemplateEnts::display(const EntWithMesh* object, float radius, const vector4& colour, unsigned flags)
{
    if (object == nullptr)
        return;
    const OverlayState state;
    // The 2D items over an empty rectangle.
    const PrimRectangle rect{0.0f, 0.0f, 0.0f, 0.0f};
    DisplayRangeSphere(*this, object, radius, colour, rect, flags, GameCamera());
}

// ---- The rally point ------------------------------------------------------------------------------

// A carrier's rally-point marker, seen from the game camera the frame draws with, inside the order
// feedback's blending. Of the overlay's switches the templates know only the setting's three mode
// bits, which every display adds.
void ATIDisplayRallyPoint(const vector3& position, const vector3& scale, uint32_t switches)
{
    if (ATIRallyPoint != nullptr)
        ATIRallyPoint->display3D(GameCamera(), &position, &scale, 0.0f, nullptr, 0, (switches & 7u) << 28, 0.0f);
}

// ---- Subsystems -----------------------------------------------------------------------------------

void ATITemplateSubsystem::display(SubSystem* subsystem, const OrderFeedbackValue&, unsigned flags)
{
    PrimRectangle rect;
    // A subsystem without a selection target is nowhere on screen.
    if (subsystem == nullptr || !TargetRectangle(subsystem, rect, true))
        return;
    Ship* ship = subsystem->getShip();
    if (JumpingWithoutPassiveActions(ship))
        return;
    flags |= ATISettingFlags();
    if (LocalVisibility(ship != nullptr ? static_cast<Ent*>(ship) : subsystem) > 1)
        flags |= ATIFlags::AVF_Visible;
    Slots s;
    FillHealth(*this, HealthFraction(subsystem), s);
    display2D(&rect, s.p, kATIParameterCount, flags, 0.0f);
}
