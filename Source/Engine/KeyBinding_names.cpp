// The key and command event names of this edition's binding scripts. The command ids run from 1
// to 86 in the order they are defined.
#include "Source/Engine/KeyBindingNames.h"

namespace {

// Script globals and ParseKeyNames both draw on this table. Codes may repeat, as with HKEY and
// H_KEY at 72 or ENTERKEY and RETURNKEY at 13, so a code does not lead back to a single name.
// Names must differ even when case is ignored, because ParseKeyNames takes the first match. The
// three INKE_ entries carry the KeyEvent values and overlap the mouse codes 1 and 2; their prefix
// is what tells them apart.
const KeyBindingName kKeyNames[] = {
    {"INKE_KeyDown", 0}, {"INKE_KeyUp", 1}, {"INKE_KeyRepeat", 2},
    {"AKEY", 65}, {"BKEY", 66}, {"CKEY", 67}, {"DKEY", 68}, {"EKEY", 69}, {"FKEY", 70}, {"GKEY", 71},
    {"HKEY", 72}, {"H_KEY", 72}, {"IKEY", 73}, {"JKEY", 74}, {"KKEY", 75}, {"LKEY", 76}, {"MKEY", 77},
    {"NKEY", 78}, {"OKEY", 79}, {"PKEY", 80}, {"QKEY", 81}, {"RKEY", 82}, {"SKEY", 83}, {"TKEY", 84},
    {"UKEY", 85}, {"VKEY", 86}, {"WKEY", 87}, {"XKEY", 88}, {"YKEY", 89}, {"ZKEY", 90},
    {"ZEROKEY", 48}, {"ONEKEY", 49}, {"TWOKEY", 50}, {"THREEKEY", 51}, {"FOURKEY", 52}, {"FIVEKEY", 53},
    {"SIXKEY", 54}, {"SEVENKEY", 55}, {"EIGHTKEY", 56}, {"NINEKEY", 57},
    {"NUMPAD0", 96}, {"NUMPAD1", 97}, {"NUMPAD2", 98}, {"NUMPAD3", 99}, {"NUMPAD4", 100}, {"NUMPAD5", 101},
    {"NUMPAD6", 102}, {"NUMPAD7", 103}, {"NUMPAD8", 104}, {"NUMPAD9", 105}, {"NUMSTARKEY", 106},
    {"NUMPLUSKEY", 107}, {"NUMMINUSKEY", 109}, {"NUMDOTKEY", 110}, {"NUMSLASHKEY", 111}, {"NUMPADSLASH", 111},
    {"NUMLOCKKEY", 144},
    {"F1KEY", 112}, {"F2KEY", 113}, {"F3KEY", 114}, {"F4KEY", 115}, {"F5KEY", 116}, {"F6KEY", 117},
    {"F7KEY", 118}, {"F8KEY", 119}, {"F9KEY", 120}, {"F10KEY", 121}, {"F11KEY", 122}, {"F12KEY", 123},
    {"BACKSPACEKEY", 8}, {"TABKEY", 9}, {"ENTERKEY", 13}, {"RETURNKEY", 13}, {"SHIFTKEY", 16},
    {"CONTROLKEY", 17}, {"ALTKEY", 18}, {"PAUSEKEY", 19}, {"CAPSLOCKKEY", 20}, {"ESCKEY", 27},
    {"SPACEKEY", 32}, {"PAGEUPKEY", 33}, {"PAGEDOWNKEY", 34}, {"ENDKEY", 35}, {"HOMEKEY", 36},
    {"ARRLEFT", 37}, {"ARRUP", 38}, {"ARRRIGHT", 39}, {"ARRDOWN", 40}, {"PRINTKEY", 42}, {"INSERTKEY", 45},
    {"DELETEKEY", 46}, {"SCROLLKEY", 145}, {"SCOLONKEY", 186}, {"PLUSKEY", 187}, {"LESSTHAN", 188},
    {"MINUSKEY", 189}, {"GREATERTHAN", 190}, {"SLASHKEY", 191}, {"TILDEKEY", 192}, {"LBRACK", 219},
    {"BACKSLASHKEY", 220}, {"RBRACK", 221}, {"APOSTROPHEKEY", 222},
    {"LMOUSE_BUTTON", 1}, {"RMOUSE_BUTTON", 2}, {"FLYWHEEL_UP", 3}, {"MMOUSE_BUTTON", 4},
    {"FLYWHEEL_DOWN", 5}, {"LMOUSE_DOUBLE", 6}, {"RMOUSE_DOUBLE", 7}, {"MMOUSE_DOUBLE", 248},
};
// Adding or removing a key name stops the build until this count is changed with it.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == 111);

// Scripts use the names, but KeyBinding::Save writes the bare number. Renumbering an entry would
// therefore make bindings already saved in a profile trigger a different command.
const KeyBindingName kEventNames[] = {
    {"eCancel", 1}, {"eCancelOrders", 2}, {"eCancelGroup", 3}, {"eFocusHome", 4}, {"eTacticalOverlay", 5},
    {"eScuttle", 6}, {"ePreviousTactic", 7}, {"eNextTactic", 8}, {"eMove", 9}, {"eHarvest", 10},
    {"eGuard", 11}, {"eResearchManager", 12}, {"eFocus", 13}, {"eSelectAllVisible", 14}, {"eDock", 15},
    {"eNextFocus", 16}, {"ePreviousFocus", 17}, {"eSubtitleOk", 18}, {"eBuildManager", 19},
    {"eLaunchManager", 20}, {"eMenu", 21}, {"eGroup", 22}, {"eSelectGroup", 23}, {"eShiftModifier", 24},
    {"eControlModifier", 25}, {"eFocusModifier", 26}, {"eWaypoint", 27}, {"eDelete", 28}, {"eZoom", 29},
    {"eWaypointMode", 30}, {"eSensorsManager", 31}, {"eSwitchPlayer", 32}, {"eScriptReload", 33},
    {"eShipScriptReload", 34}, {"eParade", 35}, {"eHUD", 36}, {"eQuickSave", 37}, {"eQuickLoad", 38},
    {"eQuickSaveDeterministic", 39}, {"eQuickLoadDeterministic", 40}, {"eRestartLevel", 41},
    {"eScreenShot", 42}, {"eChat", 43}, {"ePause", 44}, {"eTactics", 45}, {"eHyperspace", 46},
    {"eSensorPing", 47}, {"eRepair", 48}, {"eSpecialAttack", 49}, {"eRallyPoint", 50}, {"eRallyObject", 51},
    {"eRetire", 52}, {"eDropMinesInstant", 53}, {"eMoveAttack", 54}, {"eMilitary", 55}, {"eTurboEnable", 56},
    {"eNISTest", 57}, {"eFlightManeuverTest", 58}, {"eWeaponNext", 59}, {"eWeaponLeft", 60},
    {"eWeaponRight", 61}, {"eWeaponDown", 62}, {"eWeaponUp", 63}, {"eWeaponsFire", 64}, {"eWeaponCentre", 65},
    {"eRenderToggle", 66}, {"eSuperTurbo", 67}, {"eDefenseField", 68}, {"eCloak", 69}, {"eCapture", 70},
    {"eDeployMines", 71}, {"eFiltersToggle", 72}, {"eTempWaypoint", 73}, {"eExit", 74}, {"eCameraDump", 75},
    {"eQV1SPHyperspace", 76}, {"eCustomActivate", 77}, {"eCustomDeActivate", 78}, {"eCustomToggle", 79},
    {"eKamikaze", 80}, {"eSalCap", 81}, {"eAttack", 82}, {"eUINavAccept", 83}, {"eUINavCancel", 84},
    {"eStance", 85}, {"eNotInStrikeGroup", 86},
};
// The count equals the last id because the ids start at 1 and have no gaps. Only the number of
// entries is checked here, so a repeated or skipped id would still compile.
static_assert(sizeof(kEventNames) / sizeof(kEventNames[0]) == 86);

}  // namespace

// The count is purely an output and whatever the caller had in it is overwritten. The returned
// table has static storage, so callers may keep the pointer and must not free it.
const KeyBindingName* KeyBindingKeyNames(uint32_t& count)
{
    // The division works because the array itself is visible here; callers receive a plain pointer
    // and need the count.
    count = sizeof(kKeyNames) / sizeof(kKeyNames[0]);
    return kKeyNames;
}

const KeyBindingName* KeyBindingEventNames(uint32_t& count)
{
    count = sizeof(kEventNames) / sizeof(kEventNames[0]);
    return kEventNames;
}

// KeyBindingList::load passes this as the upper limit for a numeric command id. It is a constant
// of its own, not derived from kEventNames, so growing that table does not move it.
int32_t KeyBindingLastCommandId() { return 87; }
