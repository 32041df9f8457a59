// The in-game interface command handlers. Key bindings, the right-click menus and script events
// become numbered commands (their Lua names: kCommandUINames, ShipUIInfo.h); the dispatcher calls
// the handler the table pairs with the number when the command is enabled, with three integers
// stored in the interface engine first. A handler reads the selection and the interface state and
// enters a command mode (the next click picks the target), prepares the move disc, or issues
// orders at once. Every handler fails silently. Frame only (game thread).
#pragma once

#include <cstdint>

class MainUIImpl;

namespace muiCmd {

typedef void (*Handler)(MainUIImpl& ui);

struct CommandCallback {
    uint32_t number;
    Handler handler;
};

// Stores the arguments and calls the number's handler when the command is enabled.
void dispatch(MainUIImpl& ui, uint32_t number, int32_t first, int32_t second, int32_t third);
// The number's handler, null for a number without one (13 and those past the edition's table).
Handler handlerOf(uint32_t number);

void CancelCommand(MainUIImpl& ui);
void WaypointCommand(MainUIImpl& ui);
void WaypointModeCommand(MainUIImpl& ui);
void DeleteCommand(MainUIImpl& ui);
void FocusCommand(MainUIImpl& ui);
void NextFocusCommand(MainUIImpl& ui);
void PreviousFocusCommand(MainUIImpl& ui);
void AttackCommand(MainUIImpl& ui);
void MoveCommand(MainUIImpl& ui);
void StopCommand(MainUIImpl& ui);
void CreateGroupCommand(MainUIImpl& ui);
void SelectGroupCommand(MainUIImpl& ui);
void SetSelectionCommand(MainUIImpl& ui);
void DockCommand(MainUIImpl& ui);
void GuardCommand(MainUIImpl& ui);
void ParadeCommand(MainUIImpl& ui);
void HarvestCommand(MainUIImpl& ui);
void ShiftModifierCommand(MainUIImpl& ui);
void ControlModifierCommand(MainUIImpl& ui);
void FocusModifierCommand(MainUIImpl& ui);
void ZoomCommand(MainUIImpl& ui);
void SensorsManagerToggle(MainUIImpl& ui);
void OrderFeedbackCommand(MainUIImpl& ui);
void SelectAllVisibleCommand(MainUIImpl& ui);
void FocusHomeCommand(MainUIImpl& ui);
void HyperspaceCommand(MainUIImpl& ui);
void RepairCommand(MainUIImpl& ui);
void SpecialAttackCommand(MainUIImpl& ui);
void SetRallyPoint(MainUIImpl& ui);
void RallyObjectCommand(MainUIImpl& ui);
void RetireCommand(MainUIImpl& ui);
void DropMinesCommand(MainUIImpl& ui);
void MoveAttackCommand(MainUIImpl& ui);
void MilitaryCommand(MainUIImpl& ui);
void DefenseFieldCommand(MainUIImpl& ui);
void CloakCommand(MainUIImpl& ui);
void CaptureCommand(MainUIImpl& ui);
void SensorPingCommand(MainUIImpl& ui);
void DeployMinesCommand(MainUIImpl& ui);
void ScuttleCommand(MainUIImpl& ui);
void TempWaypointCommand(MainUIImpl& ui);
void SalCapCommand(MainUIImpl& ui);
void CustomCommand(MainUIImpl& ui);
void KamikazeCommand(MainUIImpl& ui);
void NotInStrikeGroupCommand(MainUIImpl& ui);

// Internal steps without a number.
void EndWaypointCommand(MainUIImpl& ui);
void EndTempWaypointCommand(MainUIImpl& ui, bool finish, bool attackMove);
// Removes the temporary path's last point; true when there was no path or no point.
bool UndoTempWaypointCommand(MainUIImpl& ui);

}  // namespace muiCmd

// The handler table, ending with a pair whose handler is null.
extern const muiCmd::CommandCallback g_commandCallbacks[];
