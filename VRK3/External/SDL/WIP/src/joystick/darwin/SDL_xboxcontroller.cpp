/*
 * Opens known wired pads found on a USB bus, holds each in one of four slots and answers
 * XInput-style calls from those slots. Arrivals and removals come through DeviceListener to
 * xbc_device_changed, which fills or clears a slot and tells the SDL callback. An open pad keeps
 * one read running, whose completion decodes the report, stores it in the slot and issues the next
 * read. A state query pumps the bus before it copies the slot. Initialize starts the driver on
 * first use; xbc_xinput_shutdown stops the notifications, closes the pads and lets a later call
 * start it again.
 */
#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_xboxcontroller.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_xboxcontroller_usb.h"

namespace {

constexpr int kSlotCount = 4;
// This product number alone, without the vendor, selects the interface to open, the start message
// and the layout of the vibration report.
constexpr uint16_t kXboxOneProduct = 0x02D1;

// The type decides which fields a state query blanks and what the capabilities say; the flags
// reach SDL_XInputGetCapabilities, where bit 0 concerns guitars and bit 1 drum kits.
struct KnownDevice {
    uint16_t vendor;
    uint16_t product;
    uint8_t type;
    uint8_t flags;
};

// Types: 0 gamepad, 1 guitar (alternate), 2 guitar, 3 drum kit.
const KnownDevice sValidUsbDevices[] = {
    {0x045E, 0x028E, 0, 0},  // Xbox 360 wired controller
    {0x045E, 0x02D1, 0, 0},  // Xbox One wired controller
    {0x1430, 0x4748, 1, 0},  // Xbox 360 guitar
    {0x1BAD, 0x0003, 3, 0},  // Xbox 360 drum kit
};
// Must equal the number of rows above: with a smaller count FindKnown misses the last rows, with a
// larger one it reads beyond the table.
constexpr int sNumValidUsbDevices = 4;

// Vendor and product must both match. The result points into the static table and is not to be
// freed; null makes Arrived ignore the device.
const KnownDevice* FindKnown(uint16_t vendor, uint16_t product)
{
    for (int i = 0; i < sNumValidUsbDevices; ++i) {
        if (sValidUsbDevices[i].vendor == vendor && sValidUsbDevices[i].product == product)
            return &sValidUsbDevices[i];
    }
    return nullptr;
}

struct ControllerRecord;
typedef void (*GamepadCallback)(ControllerRecord* record, const XINPUT_GAMEPAD& gamepad);
typedef void (*LightCallback)(ControllerRecord* record, const uint8_t* report);

// One opened controller.
struct ControllerRecord {
    uint8_t flags = 0;
    uint8_t type = 0;
    // Both callbacks stay null until ApplyDeviceChange has put the record in a slot; reports that
    // complete before then are skipped.
    GamepadCallback gamepadCallback = nullptr;
    LightCallback lightCallback = nullptr;
    uint16_t vendor = 0;
    uint16_t product = 0;
    xbc::UsbPipes* pipes = nullptr;
    uint16_t inMaxPacketSize = 0;
    // The bus writes here while a read is pending, so the buffer is sized once before the first
    // read and must not be resized while the pad is open.
    std::vector<uint8_t> readBuffer;
    uint32_t location = 0;
    unsigned droppedReports = 0;
};

// One matched USB device, while it is attached.
struct NotificationRecord {
    // Belongs to the bus. The entry is erased when the bus reports the removal, before anything
    // else is told of it.
    xbc::UsbDevice* service;
    uint32_t location;
};

// Slots are cleared with memset, so the members must stay plain data; a vector or string here
// would be corrupted. A null controller marks a free slot.
struct Slot {
    ControllerRecord* controller;
    XINPUT_GAMEPAD gamepad;
    uint8_t type;
    uint8_t lightPattern;
    uint8_t leftMotor;
    uint8_t rightMotor;
    uint32_t location;
    // Goes up by one for each gamepad report stored, even one equal to the last, and falls back to
    // 0 when the slot is cleared.
    uint32_t packetNumber;
};

Slot gDeviceList[kSlotCount];
bool sInitialized = false;
// A shutdown leaves this flag, the SDL callback and the chosen bus as they are, so they still hold
// at the next start.
bool gEnabled = true;
void (*gDeviceCallback)(xbc::UsbDevice* service, uint32_t location, bool connected) = nullptr;
void (*sSDLCallback)(int user, bool connected) = nullptr;
xbc::UsbBus* sBus = nullptr;
xbc::UsbBus* sChosenBus = nullptr;
std::vector<NotificationRecord> sNotifications;

void xbc_device_changed(xbc::UsbDevice* service, uint32_t location, bool connected);

class DeviceListener : public xbc::UsbBus::Listener {
public:
    void Arrived(xbc::UsbDevice* device) override;
    void Removed(xbc::UsbDevice* device) override;
};
DeviceListener sListener;

// ---- Output reports ----------------------------------------------------------------------------

void WriteReport(ControllerRecord* record, const uint8_t* report, uint32_t size)
{
    // The callers pass arrays from their own stack, so the bus must have copied the bytes by the
    // time WriteAsync returns, as the libusb bus does. A write that could not be queued is not
    // reported.
    if (record != nullptr && record->pipes != nullptr)
        sBus->WriteAsync(record->pipes, report, size);
}

void xbc_set_vibration(ControllerRecord* record, uint8_t left, uint8_t right)
{
    // The two layouts differ in length and in where the motors sit: bytes 8 and 9 of 13 here,
    // bytes 3 and 4 of 8 in the other.
    if (record->product == kXboxOneProduct) {
        const uint8_t report[13] = {0x09, 0x00, 0x00, 0x09, 0x00, 0x0F, 0x00, 0x00, left, right, 0xFF, 0x00, 0x00};
        WriteReport(record, report, sizeof(report));
    } else {
        const uint8_t report[8] = {0x00, 0x08, 0x00, left, right, 0x00, 0x00, 0x00};
        WriteReport(record, report, sizeof(report));
    }
}

void SetLight(ControllerRecord* record, uint8_t pattern)
{
    const uint8_t report[3] = {0x01, 0x03, pattern};
    WriteReport(record, report, sizeof(report));
}

// ---- Input reports -----------------------------------------------------------------------------

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The Xbox One report's buttons and axes as an XInput gamepad.
XINPUT_GAMEPAD DecodeXboxOne(const uint8_t* report)
{
    // The report has the two button bytes in the opposite order to XInput and a few bits in other
    // places. Example: bytes 4 and 5 of 0x10 and 0x20 give 0x2010, swapped 0x1020; moving 0x0020
    // to 0x0200 leaves 0x1200, which is A and the right shoulder.
    uint16_t w = Le16(report + 4);
    if (w & 0x1000)
        w = static_cast<uint16_t>((w & 0xEFFE) | 1);
    // Bit 12 was moved to bit 0 above because the swap carries bit 0 to 0x0100, the left shoulder;
    // left alone it would land on 0x0010, which is Start.
    w = static_cast<uint16_t>((w >> 8) | (w << 8));
    // The right shoulder has to leave 0x0020 before the last step puts Back there; in the other
    // order a pressed Back would turn into a shoulder press.
    if (w & 0x0020)
        w = static_cast<uint16_t>((w & ~0x0220) | 0x0200);
    if (w & 0x0400)
        w = static_cast<uint16_t>((w & ~0x0410) | 0x0010);
    if (w & 0x0800)
        w = static_cast<uint16_t>((w & ~0x0820) | 0x0020);
    XINPUT_GAMEPAD gamepad;
    gamepad.wButtons = w;
    // The trigger is a wider number cut to a byte: 1023 >> 2 gives 255, and 512 >> 2 gives 128.
    gamepad.bLeftTrigger = static_cast<BYTE>(Le16(report + 6) >> 2);
    gamepad.bRightTrigger = static_cast<BYTE>(Le16(report + 8) >> 2);
    gamepad.sThumbLX = static_cast<SHORT>(Le16(report + 10));
    gamepad.sThumbLY = static_cast<SHORT>(Le16(report + 12));
    gamepad.sThumbRX = static_cast<SHORT>(Le16(report + 14));
    gamepad.sThumbRY = static_cast<SHORT>(Le16(report + 16));
    return gamepad;
}

// The Xbox 360 report from its byte 2 on is an XINPUT_GAMEPAD.
XINPUT_GAMEPAD DecodeXbox360(const uint8_t* report)
{
    XINPUT_GAMEPAD gamepad;
    gamepad.wButtons = Le16(report + 2);
    gamepad.bLeftTrigger = report[4];
    gamepad.bRightTrigger = report[5];
    gamepad.sThumbLX = static_cast<SHORT>(Le16(report + 6));
    gamepad.sThumbLY = static_cast<SHORT>(Le16(report + 8));
    gamepad.sThumbRX = static_cast<SHORT>(Le16(report + 10));
    gamepad.sThumbRY = static_cast<SHORT>(Le16(report + 12));
    return gamepad;
}

// A report too short for its kind is dropped: its fields would be read from what an earlier
// report left in the buffer, or from beyond it.
bool LongEnough(ControllerRecord* record, uint32_t length, uint32_t needed)
{
    if (length >= needed)
        return true;
    // Only the first short report of a pad is printed, though each is counted, so a pad that keeps
    // sending them does not flood the log. Byte 0 can be read because the caller has checked that
    // the length is at least 1.
    if (record->droppedReports++ == 0)
        std::fprintf(stderr, "Xbox pad at USB location 0x%08x: a report of kind 0x%02x has %u bytes, %u needed; "
                             "such reports are ignored\n",
                     record->location, record->readBuffer[0], length, needed);
    return false;
}

// Runs while the bus is pumped, with the record as context, so the record must live until its
// pipes are closed. Byte 0 selects the kind of report; decoding comes before the next read because
// that read reuses the same buffer.
void xbc_read_completion(void* context, int result, uint32_t length)
{
    auto* record = static_cast<ControllerRecord*>(context);
    const uint8_t* report = record->readBuffer.data();
    if (result == 0 && length >= 1) {
        switch (report[0]) {
        case 0x20:
            // DecodeXboxOne reads up to byte 17, hence 18 bytes; DecodeXbox360 reads up to byte
            // 13, hence 14 below.
            if (record->gamepadCallback != nullptr && LongEnough(record, length, 18))
                record->gamepadCallback(record, DecodeXboxOne(report));
            break;
        case 0x01:
            if (record->lightCallback != nullptr && LongEnough(record, length, 3))
                record->lightCallback(record, report);
            break;
        case 0x00:
            if (record->gamepadCallback != nullptr && LongEnough(record, length, 14))
                record->gamepadCallback(record, DecodeXbox360(report));
            break;
        default:
            break;  // other kinds of report are not looked at
        }
    }
    // The read is issued again, whatever the result; once the device is gone it fails.
    sBus->ReadAsync(record->pipes, record->readBuffer.data(), record->inMaxPacketSize, xbc_read_completion, record);
}

// Looks the record up by address on each report. Null means that no slot holds it, and the callers
// then drop the report.
Slot* SlotOf(ControllerRecord* record)
{
    for (Slot& slot : gDeviceList) {
        if (slot.controller == record)
            return &slot;
    }
    return nullptr;
}

void xbc_gamepad_changed(ControllerRecord* record, const XINPUT_GAMEPAD& gamepad)
{
    if (Slot* slot = SlotOf(record)) {
        slot->gamepad = gamepad;
        ++slot->packetNumber;
    }
}

void xbc_lights_changed(ControllerRecord* record, const uint8_t* report)
{
    if (Slot* slot = SlotOf(record))
        slot->lightPattern = report[2];
}

// ---- Controllers -------------------------------------------------------------------------------

ControllerRecord* xbc_connect_to_controller(xbc::UsbDevice* service)
{
    // Returns an opened pad with its first read already queued, or null with everything released.
    // The caller owns the record and ends it with xbc_disconnect_from_controller.
    auto* record = new (std::nothrow) ControllerRecord();
    if (record == nullptr)
        return nullptr;
    sBus->Identify(service, record->vendor, record->product, record->location);
    if (const KnownDevice* known = FindKnown(record->vendor, record->product)) {
        record->type = known->type;
        record->flags = known->flags;
    }
    xbc::InterfaceRequest request;
    if (record->product == kXboxOneProduct) {
        request.interfaceClass = 0xFF;
        request.interfaceSubClass = 0x47;
        request.interfaceProtocol = 0xD0;
    } else {
        // Class and subclass keep the request's defaults here; only the protocol is asked for.
        request.interfaceProtocol = 1;
    }
    record->pipes = sBus->Open(service, request);
    // A pipe that carries no bytes cannot carry a report.
    if (record->pipes == nullptr || record->pipes->inMaxPacketSize == 0) {
        if (record->pipes != nullptr)
            sBus->Close(record->pipes);
        delete record;
        return nullptr;
    }
    record->inMaxPacketSize = record->pipes->inMaxPacketSize;
    record->readBuffer.assign(record->inMaxPacketSize, 0);
    // Without this first read no completion would ever run, and since each completion issues the
    // next read, the pad would stay silent. A pad that cannot be read is therefore given up.
    if (!sBus->ReadAsync(record->pipes, record->readBuffer.data(), record->inMaxPacketSize, xbc_read_completion,
                         record)) {
        sBus->Close(record->pipes);
        delete record;
        return nullptr;
    }
    if (record->product == kXboxOneProduct) {
        // Sent after the read is queued, so that a read is already waiting when the pad responds.
        const uint8_t start[2] = {0x05, 0x20};
        WriteReport(record, start, sizeof(start));
    }
    return record;
}

// The slot still points at the record while the bus is pumped here, so late reports go on being
// stored; the caller clears the slot afterwards.
void xbc_disconnect_from_controller(ControllerRecord* record)
{
    xbc_set_vibration(record, 0, 0);
    SetLight(record, 0x00);
    // Let the two writes finish.
    for (int i = 0; i < 49 && sBus->RunOnce(0.1); ++i) {
    }
    sBus->Close(record->pipes);
    delete record;
}

struct DeviceChange {
    xbc::UsbDevice* service;
    uint32_t location;
    bool connected;
};
// True while a change is being applied. It is the guard against re-entry, since applying a removal
// can deliver further changes from inside the pump.
bool sChanging = false;
std::vector<DeviceChange> sDeferredChanges;

void ApplyDeviceChange(xbc::UsbDevice* service, uint32_t location, bool connected);

// Closing a pad pumps the bus so that its last writes go out; a device that arrives or goes
// meanwhile is taken up once the slot has been cleared (else it would see the slot still taken).
void xbc_device_changed(xbc::UsbDevice* service, uint32_t location, bool connected)
{
    if (sChanging) {
        sDeferredChanges.push_back({service, location, connected});
        return;
    }
    sChanging = true;
    ApplyDeviceChange(service, location, connected);
    // Changes are applied in the order they came. Example: the pad of slot 0 goes and is plugged
    // in again during the closing pump; the callback hears (0, false), then the pad takes slot 0
    // and it hears (0, true).
    while (!sDeferredChanges.empty()) {
        const DeviceChange change = sDeferredChanges.front();
        sDeferredChanges.erase(sDeferredChanges.begin());
        ApplyDeviceChange(change.service, change.location, change.connected);
    }
    sChanging = false;
}

// Compares addresses only and does not follow the pointer, because a deferred change may name a
// device that the bus has deleted since.
bool StillAttached(xbc::UsbDevice* service)
{
    for (const NotificationRecord& record : sNotifications) {
        if (record.service == service)
            return true;
    }
    return false;
}

void ApplyDeviceChange(xbc::UsbDevice* service, uint32_t location, bool connected)
{
    if (connected) {
        // A device that went again before its arrival was taken up is not touched.
        if (!StillAttached(service))
            return;
        // The lowest free slot wins, so a pad keeps its user index while others come and go.
        int user = -1;
        for (int i = 0; i < kSlotCount && user < 0; ++i) {
            if (gDeviceList[i].controller == nullptr)
                user = i;
        }
        if (user < 0)
            return;  // four pads are held: this one is ignored until it is plugged in again
        ControllerRecord* record = xbc_connect_to_controller(service);
        if (record == nullptr)
            return;
        Slot& slot = gDeviceList[user];
        slot.controller = record;
        slot.location = location;
        slot.type = record->type;
        slot.leftMotor = 0;
        slot.rightMotor = 0;
        xbc_set_vibration(record, 0, 0);
        // User 0 gets pattern 6 and user 3 gets 9. The value is stored at once, so the slot has a
        // pattern even before the pad reports one.
        slot.lightPattern = static_cast<uint8_t>(user + 6);
        record->lightCallback = xbc_lights_changed;
        SetLight(record, static_cast<uint8_t>(user + 6));
        // Set once the slot holds the record, because xbc_gamepad_changed finds the slot through
        // it. The SDL callback comes last, so that it can already query this user.
        record->gamepadCallback = xbc_gamepad_changed;
        if (sSDLCallback != nullptr)
            sSDLCallback(user, true);
        return;
    }
    // A removal is matched by location, not by device pointer. A pad that never got a slot matches
    // none and passes without a callback.
    for (int user = 0; user < kSlotCount; ++user) {
        Slot& slot = gDeviceList[user];
        if (slot.controller != nullptr && slot.location == location) {
            xbc_disconnect_from_controller(slot.controller);
            // The slot is cleared before the callback, so a query made from there finds the user
            // disconnected.
            std::memset(&slot, 0, sizeof(slot));
            if (sSDLCallback != nullptr)
                sSDLCallback(user, false);
        }
    }
}

void DeviceListener::Arrived(xbc::UsbDevice* device)
{
    uint16_t vendor = 0;
    uint16_t product = 0;
    uint32_t location = 0;
    if (!sBus->Identify(device, vendor, product, location) || FindKnown(vendor, product) == nullptr)
        return;
    // Listed before the callback runs, because ApplyDeviceChange opens only devices that
    // StillAttached finds in this list.
    sNotifications.push_back({device, location});
    if (gDeviceCallback != nullptr)
        gDeviceCallback(device, location, true);
}

void DeviceListener::Removed(xbc::UsbDevice* device)
{
    for (auto it = sNotifications.begin(); it != sNotifications.end(); ++it) {
        if (it->service == device) {
            // Copied because the erase invalidates the iterator, and erased first so that a
            // deferred arrival of this device is recognised as outdated.
            const NotificationRecord record = *it;
            sNotifications.erase(it);
            if (gDeviceCallback != nullptr)
                gDeviceCallback(record.service, record.location, false);
            return;
        }
    }
}

void xbc_register_for_device_changes(void (*callback)(xbc::UsbDevice*, uint32_t, bool))
{
    // A non-null callback means the bus is being watched. Passing null only stops the watch; open
    // pads are left to the caller.
    if (gDeviceCallback != nullptr) {
        sBus->Unwatch();
        sNotifications.clear();
        gDeviceCallback = nullptr;
    }
    if (callback == nullptr)
        return;
    // Set before Watch, because the libusb bus reports the devices already attached from inside
    // that call; with a null callback they would be listed but not opened.
    gDeviceCallback = callback;
    if (!sBus->Watch(&sListener))
        gDeviceCallback = nullptr;  // no device notifications
}

void Initialize()
{
    if (sInitialized)
        return;
    sBus = sChosenBus != nullptr ? sChosenBus : &xbc::LibUsbBus();
    std::memset(gDeviceList, 0, sizeof(gDeviceList));
    // Set before the registration, whose arrivals can run the SDL callback: a driver call made
    // from there would otherwise start the driver a second time.
    sInitialized = true;
    xbc_register_for_device_changes(xbc_device_changed);
}

void Pump()
{
    // Does not wait. It stops when nothing is pending, and after 15 steps in any case, so a pad
    // that reports constantly cannot hold the caller.
    for (int i = 0; i < 15 && sBus->RunOnce(0.0); ++i) {
    }
}

}  // namespace

extern "C" {

DWORD SDL_XInputGetState(DWORD user, XINPUT_STATE* state)
{
    Initialize();
    if (user >= kSlotCount || state == nullptr)
        return ERROR_BAD_ARGUMENTS;
    if (gDeviceList[user].controller == nullptr)
        return ERROR_DEVICE_NOT_CONNECTED;
    // While disabled the bus is not pumped here, so the packet number stands still and the caller
    // gets a neutral pad.
    if (gEnabled) {
        Pump();
        const Slot& slot = gDeviceList[user];
        XINPUT_GAMEPAD& out = state->Gamepad;
        switch (slot.type) {
        case 0:
            out = slot.gamepad;
            // The mask removes bits 0x0400 and 0x0800, which are not among XInput's public
            // buttons. The masks 0xF33F below also remove 0x0040 and 0x0080, the two stick
            // presses.
            out.wButtons = static_cast<WORD>(slot.gamepad.wButtons & 0xF3FF);
            break;
        case 1:
        case 2:
            out = slot.gamepad;
            out.wButtons = static_cast<WORD>(slot.gamepad.wButtons & 0xF33F);
            out.sThumbLY = 0;
            break;
        case 3:
            out = slot.gamepad;
            out.wButtons = static_cast<WORD>(slot.gamepad.wButtons & 0xF33F);
            out.bLeftTrigger = 0;
            out.bRightTrigger = 0;
            out.sThumbLX = 0;
            break;
        default:
            break;
        }
    } else {
        std::memset(&state->Gamepad, 0, sizeof(state->Gamepad));
    }
    // The pump may have cleared the slot; its packet number is then 0.
    state->dwPacketNumber = gDeviceList[user].packetNumber;
    return 0;
}

DWORD SDL_XInputSetState(DWORD user, XINPUT_VIBRATION* vibration)
{
    Initialize();
    if (user >= kSlotCount || vibration == nullptr)
        return ERROR_BAD_ARGUMENTS;
    Slot& slot = gDeviceList[user];
    if (slot.controller == nullptr)
        return ERROR_DEVICE_NOT_CONNECTED;
    // Scales 0-65535 to 0-255 and rounds down: 65535 gives 255, 32768 gives 127. The speeds are
    // kept even while disabled, so that SDL_XInputEnable can send them later.
    slot.leftMotor = static_cast<uint8_t>(static_cast<int>(vibration->wLeftMotorSpeed / 65535.0 * 255));
    slot.rightMotor = static_cast<uint8_t>(static_cast<int>(vibration->wRightMotorSpeed / 65535.0 * 255));
    if (gEnabled)
        xbc_set_vibration(slot.controller, slot.leftMotor, slot.rightMotor);
    return 0;
}

DWORD SDL_XInputGetCapabilities(DWORD user, DWORD flags, XINPUT_CAPABILITIES* caps)
{
    Initialize();
    if (user >= kSlotCount || caps == nullptr)
        return ERROR_BAD_ARGUMENTS;
    const Slot& slot = gDeviceList[user];
    if (slot.controller == nullptr)
        return ERROR_DEVICE_NOT_CONNECTED;
    const uint8_t deviceFlags = slot.controller->flags;
    // As a SHORT this is -64. The capability fields are masks of supported bits, so it stands for
    // the upper ten bits of an axis, not for a position.
    const SHORT full = static_cast<SHORT>(0xFFC0);
    switch (slot.type) {
    case 0:
        caps->Type = XINPUT_DEVTYPE_GAMEPAD;
        caps->SubType = XINPUT_DEVSUBTYPE_GAMEPAD;
        caps->Gamepad.wButtons = 0xF3FF;
        caps->Gamepad.bLeftTrigger = 0xFF;
        caps->Gamepad.bRightTrigger = 0xFF;
        caps->Gamepad.sThumbLX = caps->Gamepad.sThumbLY = caps->Gamepad.sThumbRX = caps->Gamepad.sThumbRY = full;
        caps->Vibration.wLeftMotorSpeed = 0x00FF;
        caps->Vibration.wRightMotorSpeed = 0x00FF;
        break;
    case 1:
    case 2:
        caps->Type = XINPUT_DEVTYPE_GAMEPAD;
        caps->SubType = slot.type == 1 ? XINPUT_DEVSUBTYPE_GUITAR_ALTERNATE : XINPUT_DEVSUBTYPE_GUITAR;
        caps->Gamepad.wButtons = 0xF33F;
        caps->Gamepad.bLeftTrigger = 0xFF;
        caps->Gamepad.bRightTrigger = 0xFF;
        caps->Gamepad.sThumbLX = (deviceFlags & 1) ? full : 0;
        caps->Gamepad.sThumbLY = 0;
        caps->Gamepad.sThumbRX = caps->Gamepad.sThumbRY = full;
        caps->Vibration.wLeftMotorSpeed = caps->Vibration.wRightMotorSpeed = 0;
        break;
    case 3:
        caps->Type = XINPUT_DEVTYPE_GAMEPAD;
        caps->SubType = XINPUT_DEVSUBTYPE_DRUM_KIT;
        caps->Gamepad.wButtons = 0xF33F;
        caps->Gamepad.bLeftTrigger = caps->Gamepad.bRightTrigger = 0;
        caps->Gamepad.sThumbLX = 0;
        caps->Gamepad.sThumbLY = caps->Gamepad.sThumbRX = caps->Gamepad.sThumbRY = (deviceFlags & 2) ? full : 0;
        caps->Vibration.wLeftMotorSpeed = caps->Vibration.wRightMotorSpeed = 0;
        break;
    default:
        break;
    }
    if (slot.type <= 3)
        caps->Flags = 0;
    // With this value in flags the caller gets the device flags of the table instead of the 0 set
    // above.
    if (flags == 0xFFFF)
        caps->Flags = deviceFlags;
    return 0;
}

void SDL_XInputEnable(BOOL enable)
{
    Initialize();
    // Disabling stops the motors but keeps the stored speeds, and enabling sends them again, so a
    // rumble interrupted by the disable resumes.
    for (Slot& slot : gDeviceList) {
        if (slot.controller != nullptr)
            xbc_set_vibration(slot.controller, enable ? slot.leftMotor : 0, enable ? slot.rightMotor : 0);
    }
    gEnabled = enable != FALSE;
}

// Does not start the driver. Set before the first call that does, the callback also hears of pads
// that were plugged in earlier.
void SDL_XInputSetCallback(void (*callback)(int user, bool connected)) { sSDLCallback = callback; }

DWORD SDL_XInputGetLocationID(DWORD user)
{
    Initialize();
    if (user >= kSlotCount || gDeviceList[user].controller == nullptr)
        return ERROR_DEVICE_NOT_CONNECTED;
    return gEnabled ? gDeviceList[user].location : 0;
}

void xbc_xinput_shutdown()
{
    if (!sInitialized)
        return;
    // Notifications end first, so that the pumping done while the pads close cannot bring a new
    // pad into a slot. The SDL callback is not told about pads closed here.
    xbc_register_for_device_changes(nullptr);
    for (Slot& slot : gDeviceList) {
        if (slot.controller != nullptr)
            xbc_disconnect_from_controller(slot.controller);
    }
    std::memset(gDeviceList, 0, sizeof(gDeviceList));
    sInitialized = false;
}

}  // extern "C"

void xbc_pump()
{
    Initialize();
    Pump();
}

// Has no effect on a running driver, because Initialize reads the choice only when it starts; the
// bus must outlive the driver's use of it.
void xbc_use_bus(xbc::UsbBus* bus) { sChosenBus = bus; }

// The count lives in the controller record, so it starts at 0 again when a pad is plugged in anew.
// An empty slot gives 0 as well.
unsigned xbc_dropped_reports(DWORD user)
{
    if (user >= kSlotCount || gDeviceList[user].controller == nullptr)
        return 0;
    return gDeviceList[user].controller->droppedReports;
}

uint8_t xbc_light_pattern(DWORD user) { return user < kSlotCount ? gDeviceList[user].lightPattern : 0; }
