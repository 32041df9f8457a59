// The command records of the ability lines that both editions read alike: each reader takes the
// line's arguments from position 4 on and returns a new record for the ship type's command slot.
#pragma once

struct lua_State;
class GuardCommandStaticInfo;
class CaptureCommandStaticInfo;
class SalvageCommandStaticInfo;
class HyperSpaceCommandStaticInfo;
class FormHyperspaceGateCommandStaticInfo;
class HyperSpaceViaGateCommandStaticInfo;

namespace AbilityRecords {
// "GuardCommand": the guard range, then the distance kept.
GuardCommandStaticInfo* guard(lua_State* L);
// "CaptureCommand": the latch offset.
CaptureCommandStaticInfo* capture(lua_State* L);
// "SalvageCommand": the approach distance.
SalvageCommandStaticInfo* salvage(lua_State* L);
// "HyperSpaceCommand": cost factor, minimum and maximum cost, recovery and transit time.
HyperSpaceCommandStaticInfo* hyperspace(lua_State* L);
// "FormHyperspaceGateCommand": approach and exit distance, set-up cost and fare factor (whole).
FormHyperspaceGateCommandStaticInfo* formGate(lua_State* L);
// "HyperSpaceViaGateCommand": transit time, a second value and the abort damage fraction.
HyperSpaceViaGateCommandStaticInfo* viaGate(lua_State* L);
}  // namespace AbilityRecords
