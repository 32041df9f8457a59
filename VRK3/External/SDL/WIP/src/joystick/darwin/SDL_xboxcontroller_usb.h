// The USB access the wired-pad driver needs: device arrival and removal, opening a controller's
// interface with its interrupt pipes, asynchronous reads and writes, and the pump that runs their
// completions. Everything a bus reports is delivered from its pump (RunOnce) on the thread that
// calls it, except the devices already present, which Watch reports before it returns.
//
// The real bus reads pads over libusb (SDL_xboxcontroller_libusb.cpp); tests give the driver a
// bus of their own.
#pragma once

#include <cstdint>

namespace xbc {

// A USB device the bus has reported; valid from its arrival until Removed has returned.
struct UsbDevice;

// An opened controller interface.
struct UsbPipes {
    uint16_t inMaxPacketSize = 0;
    virtual ~UsbPipes() = default;
};

// Interface search: class, subclass, protocol (kAny matches every value).
struct InterfaceRequest {
    static constexpr uint16_t kAny = 0xFFFF;
    uint16_t interfaceClass = kAny;
    uint16_t interfaceSubClass = kAny;
    uint16_t interfaceProtocol = kAny;
};

// result 0: the read completed with `length` bytes in the buffer; otherwise it failed.
typedef void (*ReadCompletion)(void* context, int result, uint32_t length);

class UsbBus {
public:
    class Listener {
    public:
        virtual void Arrived(UsbDevice* device) = 0;
        virtual void Removed(UsbDevice* device) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~UsbBus() = default;
    // Starts device notifications: every device present now is reported before Watch returns,
    // later arrivals and removals when pumped. False when the bus cannot be watched.
    virtual bool Watch(Listener* listener) = 0;
    virtual void Unwatch() = 0;
    virtual bool Identify(UsbDevice* device, uint16_t& vendor, uint16_t& product, uint32_t& location) = 0;
    // Opens the first interface matching the request, with its first interrupt pipe in each
    // direction. Null when the device cannot be opened or has no such interface or pipes.
    virtual UsbPipes* Open(UsbDevice* device, const InterfaceRequest& request) = 0;
    // Reads one report into `buffer` (at most `size` bytes); `done` is called from the pump.
    virtual bool ReadAsync(UsbPipes* pipes, uint8_t* buffer, uint32_t size, ReadCompletion done, void* context) = 0;
    // Sends one report (the bytes are copied).
    virtual bool WriteAsync(UsbPipes* pipes, const uint8_t* data, uint32_t size) = 0;
    // Cancels what is pending and closes the interface; no completion runs afterwards.
    virtual void Close(UsbPipes* pipes) = 0;
    // Runs pending completions and notifications, waiting at most `seconds` for one. True when
    // something was handled.
    virtual bool RunOnce(double seconds) = 0;
};

// The libusb bus (one per process).
UsbBus& LibUsbBus();

// A 32-bit USB location: the bus number in the top byte, then one hex digit per port on the way
// from the root (at most six).
uint32_t UsbLocationId(uint8_t bus, const uint8_t* ports, int count);

}  // namespace xbc
