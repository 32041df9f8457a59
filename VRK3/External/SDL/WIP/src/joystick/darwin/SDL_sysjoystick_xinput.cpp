/*
 * Presents up to four XInput pads to SDL as virtual game controllers. Connection events fill or
 * mark a slot per user; the detect pass then releases departed records and attaches new ones, so
 * SDL's device list changes only at start-up, in that pass and at shutdown. While a pad is
 * attached, SDL's update callback reads its state, widens the range seen on each axis and passes
 * on scaled values. Those ranges are written to a calibration file on release and read back when a
 * pad at the same location is set up again.
 */
#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_sysjoystick_xinput.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Compat/CoreFoundation/CFBundle.h"
#include "VRK3/External/SDL/WIP/src/haptic/darwin/SDL_syshaptic_xinput.h"
#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_xboxcontroller.h"

namespace {

constexpr int kPads = 4;
constexpr int kButtons = 15;
constexpr int kAxes = 6;
const char* const kPadName = "Microsoft XBox Controller";
const char* const kCalibrationFile = "com.quorvane.xinput.calibration.plist";

// Indexed by user. A slot whose record has user -1 is empty, and OnUpdate ignores it.
XInputJoystickRecord sXInputDevices[kPads];
XINPUT_STATE sXInputState[kPads];
// Bit n stands for user n. InitXBox360Device leaves the slot empty unless the bit is set, so
// callers set it first.
uint32_t sConnectedDevices = 0;

// Records that were still offered to SDL when their user index was set up again: dropped at the
// next pass.
std::vector<XInputJoystickRecord> sReplaced;

// Button masks of cookies 0 to 14 (cookie 10 reads nothing).
const WORD kButtonMasks[kButtons] = {0x1000, 0x2000, 0x4000, 0x8000, 0x0100, 0x0200, 0x0040, 0x0080,
                                     0x0010, 0x0020, 0x0000, 0x0001, 0x0002, 0x0004, 0x0008};
// Where SDL's game-controller layer expects each element of a virtual gamepad: buttons in its
// button order (a, b, x, y, back, guide, start, left stick, right stick, shoulders, pad), axes in
// its axis order (left x, left y, right x, right y, left trigger, right trigger).
const int kButtonSlot[kButtons] = {0, 1, 2, 3, 9, 10, 7, 8, 6, 4, 5, 11, 12, 13, 14};
// Indexed by cookie minus 15. The cookies run through a whole stick and its trigger before the
// other side, hence the left trigger, cookie 17, goes to slot 4.
const int kAxisSlot[kAxes] = {0, 1, 4, 2, 3, 5};

bool IsGamepad(int user)
{
    XINPUT_CAPABILITIES caps{};
    return SDL_XInputGetCapabilities(static_cast<DWORD>(user), 0xFFFF, &caps) == 0 &&
           caps.Type == XINPUT_DEVTYPE_GAMEPAD && caps.SubType == XINPUT_DEVSUBTYPE_GAMEPAD;
}

// Saves the axis ranges under the pad's location number. The stored dictionary is read first and
// only this pad's entry replaced, so the other pads' calibration survives; if it cannot be read, a
// new one is started.
void StoreCalibration(const XInputJoystickRecord& record)
{
    const std::string path = CopyXnputCalibrationCacheURL();
    if (path.empty())
        return;
    std::vector<CF::Dictionary> elements;
    for (const XInputElement& axis : record.axes) {
        CF::Dictionary element;
        element.SetInteger("cookie", axis.cookie);
        element.SetInteger("minReport", axis.minReport);
        element.SetInteger("maxReport", axis.maxReport);
        elements.push_back(std::move(element));
    }
    CF::Dictionary pad;
    pad.SetDictionaryArray("elements", elements);
    CF::Dictionary all;
    std::string error;
    CF::Dictionary stored;
    if (CF::Dictionary::ReadFile(path, stored, error))
        all = stored.Copy();
    all.SetDictionary(std::to_string(record.location).c_str(), pad);
    if (!all.WriteFile(path, error, CF::PlistFormat::Binary))
        std::fprintf(stderr, "pad calibration not kept: %s\n", error.c_str());
}

void OnUpdate(void* userdata);
int OnRumble(void* userdata, Uint16 low, Uint16 high);

void Attach(XInputJoystickRecord& record)
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = kAxes;
    desc.nbuttons = kButtons;
    desc.vendor_id = record.vendor;
    desc.product_id = record.product;
    desc.name = kPadName;
    // The user number itself travels in the pointer, not the address of a record, so the callbacks
    // look up whatever the slot holds at that moment.
    desc.userdata = reinterpret_cast<void*>(static_cast<intptr_t>(record.user));
    desc.Update = OnUpdate;
    desc.Rumble = OnRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // The device index shifts as joysticks come and go, so the lasting instance ID is kept
    // instead. On failure it stays -1, and AttachListed tries again at the next pass.
    record.instance = index >= 0 ? SDL_JoystickGetDeviceInstanceID(index) : -1;
    if (index < 0)
        std::fprintf(stderr, "pad %d cannot be offered to SDL: %s\n", record.user, SDL_GetError());
}

// Lets go of a record SDL was offered: its calibration is kept, its joystick detached.
void Release(XInputJoystickRecord& record)
{
    // Makes a second release harmless: once a record is unlisted, its calibration is not stored
    // nor its joystick detached again.
    if (!record.listed)
        return;
    StoreCalibration(record);
    if (record.instance >= 0) {
        // Detaching takes a device index, so the current one is looked up from the instance ID.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == record.instance) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }
    record.listed = false;
    record.instance = -1;
}

void OnUpdate(void* userdata)
{
    const int user = static_cast<int>(reinterpret_cast<intptr_t>(userdata));
    if (user < 0 || user >= kPads)
        return;
    XInputJoystickRecord& record = sXInputDevices[user];
    // A slot that is empty, marked as removed or not yet attached has no joystick to feed.
    if (record.user != user || record.removed || record.instance < 0)
        return;
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(record.instance);
    if (joystick == nullptr)
        return;
    XINPUT_STATE& state = sXInputState[user];
    // The removed mark is tested again after the read, so a pad marked during that call gets no
    // further update.
    if (SDL_XInputGetState(static_cast<DWORD>(user), &state) != 0 || record.removed)
        return;
    for (XInputElement& button : record.buttons) {
        const int value = SDL_XboxElementValue(button.cookie, state);
        button.minReport = std::min(button.minReport, value);
        button.maxReport = std::max(button.maxReport, value);
        SDL_JoystickSetVirtualButton(joystick, kButtonSlot[button.cookie], static_cast<Uint8>(value));
    }
    for (XInputElement& axis : record.axes) {
        const int value = SDL_XboxElementValue(axis.cookie, state);
        // The range is widened before scaling, so the value lies inside it. With a range of -20000
        // to 20000, a reading of 30000 first raises the maximum to 30000 and then scales to 32767.
        axis.minReport = std::min(axis.minReport, value);
        axis.maxReport = std::max(axis.maxReport, value);
        SDL_JoystickSetVirtualAxis(joystick, kAxisSlot[axis.cookie - kButtons],
                                   static_cast<Sint16>(SDL_XboxScaleAxis(axis, value)));
    }
}

int OnRumble(void* userdata, Uint16 low, Uint16 high)
{
    const int user = static_cast<int>(reinterpret_cast<intptr_t>(userdata));
    // SDL's low-frequency strength drives the left motor and its high-frequency strength the right
    // one.
    XINPUT_VIBRATION vibration{low, high};
    return SDL_XInputSetState(static_cast<DWORD>(user), &vibration) == 0 ? 0 : SDL_SetError("pad %d is gone", user);
}

void AttachListed()
{
    for (XInputJoystickRecord& record : sXInputDevices) {
        // A negative instance marks a record that SDL does not have yet; this keeps an attached
        // pad from being offered twice.
        if (record.listed && !record.removed && record.instance < 0)
            Attach(record);
    }
}

}  // namespace

int SDL_XboxElementValue(int cookie, const XINPUT_STATE& state)
{
    const XINPUT_GAMEPAD& pad = state.Gamepad;
    if (cookie >= 0 && cookie < kButtons)
        return (pad.wButtons & kButtonMasks[cookie]) != 0 ? 1 : 0;
    switch (cookie) {
    case 15: return pad.sThumbLX;
    // XInput counts up as positive, SDL counts down. The complement flips the sign without leaving
    // the 16-bit range: -32768 becomes 32767, where a plain negation would give 32768.
    case 16: return ~static_cast<int>(pad.sThumbLY);
    case 17: return pad.bLeftTrigger * 256 - 32768;
    // Spreads the trigger's byte over the signed axis range: 0 gives -32768, 128 gives 0 and 255
    // gives 32512.
    case 18: return pad.sThumbRX;
    case 19: return ~static_cast<int>(pad.sThumbRY);
    case 20: return pad.bRightTrigger * 256 - 32768;
    default: return 0;
    }
}

// Maps the range from minReport to maxReport linearly onto -32768 to 32767. For -20000 to 20000,
// the value 20000 gives 40000 * 65535 / 40000 - 32768 = 32767, and 0 gives -0.5, which the cast
// turns into 0.
int SDL_XboxScaleAxis(const XInputElement& element, int value)
{
    const double range = static_cast<double>(element.maxReport) - element.minReport;
    // An axis with no spread cannot be scaled without dividing by zero, so its raw value is passed
    // through.
    if (range == 0)
        return std::clamp(value, -32768, 32767);
    const double scaled = (value - static_cast<double>(element.minReport)) * 65535.0 / range - 32768.0;
    return static_cast<int>(std::clamp(scaled, -32768.0, 32767.0));
}

// Returns the path of the calibration file, or an empty string when there is no usable folder;
// callers then work without stored calibration.
std::string CopyXnputCalibrationCacheURL()
{
    const std::string folder = CF::FolderPath(CF::Folder::Caches);
    if (folder.empty())
        return std::string();
    // The caches folder is made when missing (with its parents).
    for (size_t i = 1; i <= folder.size(); ++i) {
        // Each prefix that ends before a slash is created in turn: "/a/b" makes "/a", then "/a/b".
        // Results are ignored because existing folders fail too; the stat below decides.
        if (i == folder.size() || folder[i] == '/')
            mkdir(folder.substr(0, i).c_str(), 0755);
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::string();
    return folder + "/" + kCalibrationFile;
}

// Takes the first element with the cookie. The outputs keep the caller's defaults when no element
// matches, and each bound keeps its own when its key is absent.
void GetMinMax(const std::vector<CF::Dictionary>& elements, int cookie, int* minReport, int* maxReport)
{
    for (const CF::Dictionary& element : elements) {
        int64_t value = 0;
        if (!element.Integer("cookie", value) || value != cookie)
            continue;
        int64_t low = 0;
        int64_t high = 0;
        if (element.Integer("minReport", low))
            *minReport = static_cast<int>(std::clamp<int64_t>(low, INT32_MIN, INT32_MAX));
        if (element.Integer("maxReport", high))
            *maxReport = static_cast<int>(std::clamp<int64_t>(high, INT32_MIN, INT32_MAX));
        return;
    }
}

// Rebuilds the slot of one user from scratch: identity, elements and stored calibration. It only
// marks the record as listed; AttachListed makes the SDL joystick.
void InitXBox360Device(int user)
{
    if (user < 0 || user >= kPads)
        return;
    XInputJoystickRecord& record = sXInputDevices[user];
    // A pad set up again before the last pass dropped its previous record: that record is
    // dropped at the next pass, with its own calibration.
    if (record.listed) {
        // The copy carries the instance ID and the ranges seen so far, which Release needs after
        // the slot has been overwritten.
        sReplaced.push_back(record);
        record.listed = false;
    }
    record = XInputJoystickRecord();
    record.user = -1;
    if ((sConnectedDevices & (1u << user)) == 0)
        return;
    record.name = kPadName;
    record.usagePage = 1;
    record.usage = 5;
    record.vendor = 0x045E;
    record.product = 0x028E;
    std::memset(record.guid, 0, sizeof(record.guid));
    // Vendor and product number, low byte first: 0x045E becomes 5E 04 at bytes 0 and 1, 0x028E
    // becomes 8E 02 at bytes 8 and 9.
    record.guid[0] = 0x5E;
    record.guid[1] = 0x04;
    record.guid[8] = 0x8E;
    record.guid[9] = 0x02;
    record.user = user;
    // Keys the calibration entry, so it must be set before the lookup below.
    record.location = SDL_XInputGetLocationID(static_cast<DWORD>(user));

    std::vector<CF::Dictionary> calibration;
    bool calibrated = false;
    const std::string path = CopyXnputCalibrationCacheURL();
    if (!path.empty()) {
        CF::Dictionary stored;
        std::string error;
        CF::Dictionary pad;
        struct stat info;
        if (CF::Dictionary::ReadFile(path, stored, error)) {
            calibrated = stored.SubDictionary(std::to_string(record.location).c_str(), pad) &&
                         pad.DictionaryArray("elements", calibration);
        } else if (stat(path.c_str(), &info) == 0) {
            std::fprintf(stderr, "pad calibration ignored: %s\n", error.c_str());
        }
    }
    // Cookies 0 to 14 are buttons and 15 to 20 axes. OnUpdate relies on this numbering when it
    // indexes the slot tables.
    for (int cookie = 0; cookie < kButtons + kAxes; ++cookie) {
        XInputElement element;
        element.cookie = cookie;
        if (cookie < kButtons) {
            element.usagePage = 9;
            element.usage = cookie;
            element.min = 0;
            element.max = 1;
            record.buttons.push_back(element);
            continue;
        }
        element.usagePage = 1;
        element.usage = 0x30 + (cookie - kButtons);
        element.min = -32768;
        element.max = 32767;
        // Triggers start with an empty range. The first reading at rest, -32768, opens it to
        // -32768 to 0, and it grows as the trigger is pulled further. Sticks start at 20000 either
        // way, so a stick that never reaches its limit can still give full deflection.
        const bool trigger = cookie == 17 || cookie == 20;
        element.minReport = trigger ? 0 : -20000;
        element.maxReport = trigger ? 0 : 20000;
        if (calibrated)
            GetMinMax(calibration, cookie, &element.minReport, &element.maxReport);
        record.axes.push_back(element);
    }
    record.forceFeedback = 1;
    MacHaptic_AddXInputDevice(user);
    record.listed = true;  // offered to SDL at the next pass
}

// Reacts to a pad that came or went. A new pad gets its record at once, but a lost one is only
// marked here; its joystick is detached and its calibration stored by the next detect pass.
void CallbackXBox360(int user, bool connected)
{
    if (user < 0 || user >= kPads)
        return;
    if (connected) {
        if (IsGamepad(user))
            sConnectedDevices |= 1u << user;
        InitXBox360Device(user);
        return;
    }
    MacHaptic_RemoveXInputDevice(user);
    sXInputDevices[user].removed = true;
}

void SDL_XboxJoystickStartup()
{
    SDL_XInputEnable(TRUE);
    sConnectedDevices = 0;
    for (int user = 0; user < kPads; ++user) {
        if (IsGamepad(user))
            sConnectedDevices |= 1u << user;
        InitXBox360Device(user);
    }
    SDL_XInputSetCallback(CallbackXBox360);
    // Comes after the slots are set up. Until now the haptic list refused the entries
    // InitXBox360Device offered, and this call adds them; started earlier, it would list each pad
    // twice.
    MacHaptic_Start();
    AttachListed();
}

void SDL_XboxJoystickDetect()
{
    // Pumping comes first so that a connection change it reports is handled in this same pass. Old
    // records are then released before AttachListed offers the new ones.
    xbc_pump();
    for (XInputJoystickRecord& old : sReplaced)
        Release(old);
    sReplaced.clear();
    for (XInputJoystickRecord& record : sXInputDevices) {
        if (record.removed)
            Release(record);
    }
    AttachListed();
}

void SDL_XboxJoystickShutdown()
{
    // Replaced records may still have a joystick in SDL, so they are released as well as the
    // current slots, which stores the calibration of each listed pad.
    for (XInputJoystickRecord& old : sReplaced)
        Release(old);
    sReplaced.clear();
    for (XInputJoystickRecord& record : sXInputDevices)
        Release(record);
    SDL_XInputSetCallback(nullptr);
    SDL_XInputEnable(FALSE);
    xbc_xinput_shutdown();
    sConnectedDevices = 0;
    MacHaptic_Stop();
}

// A user outside 0 to 3 gets the nearest slot rather than an error; -1 reads slot 0. The reference
// shows later changes to that slot.
const XInputJoystickRecord& SDL_XboxJoystickRecord(int user) { return sXInputDevices[std::clamp(user, 0, kPads - 1)]; }

uint32_t SDL_XboxConnectedDevices() { return sConnectedDevices; }
