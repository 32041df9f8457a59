// A USB bus for the pad driver's tests: devices are plugged and unplugged by the test, reports
// are fed to a device's pending read, and every output report is recorded. Arrivals, removals and
// reports are delivered one per pump, as a real bus does.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_xboxcontroller_usb.h"

namespace QvTest {

// Stands in for real USB hardware by turning everything the test does into queued closures that
// the driver's own pumping runs. Plug, Unplug, Report and WriteAsync append to mEvents, and
// RunOnce takes one from the front, so the driver sees changes in the order the test made them and
// none before it pumps. Watch is the exception: it announces the attached devices at once. A
// report reaches the driver only through a read it has armed with ReadAsync on pipes from Open,
// and is lost if no read is pending when its turn comes. Devices stay owned by the bus, so a test
// can inspect writes after unplugging.
class FakeUsbBus : public xbc::UsbBus {
public:
    struct Device {
        uint16_t vendor;
        uint16_t product;
        uint32_t location;
        uint16_t maxPacket = 32;
        bool openFails = false;
        bool attached = true;
        std::vector<std::vector<uint8_t>> writes;  // every output report, in order
        xbc::InterfaceRequest opened;              // what the driver asked for
    };

    // Without a listener no event is queued; the device is announced by the next Watch instead, so
    // it never arrives twice.
    Device* Plug(uint16_t vendor, uint16_t product, uint32_t location)
    {
        // Each device has its own allocation, because the raw pointer goes to the test, the events
        // and the driver and must survive growth of mDevices.
        mDevices.push_back(std::make_unique<Device>(Device{vendor, product, location}));
        Device* device = mDevices.back().get();
        if (mListener != nullptr)
            mEvents.push_back([this, device] { mListener->Arrived(Ref(device)); });
        return device;
    }
    void Unplug(Device* device)
    {
        // The device counts as attached until this event runs. Its pending read fails before
        // Removed is called, so the driver meets a failed read while it still holds the pad.
        mEvents.push_back([this, device] {
            device->attached = false;
            for (Pipes* pipes : mOpen) {
                if (pipes->device == device && pipes->readPending) {
                    pipes->readPending = false;
                    pipes->done(pipes->context, 1, 0);  // the pending read fails
                }
            }
            if (mListener != nullptr)
                mListener->Removed(Ref(device));
        });
    }
    // Delivered to the device's pending read at a pump (cut to the read's size).
    void Report(Device* device, std::vector<uint8_t> bytes, int result = 0)
    {
        mEvents.push_back([this, device, bytes, result] {
            for (Pipes* pipes : mOpen) {
                if (pipes->device != device || !pipes->readPending)
                    continue;
                // A 20-byte report against an 8-byte read delivers 8 bytes, and the rest is
                // dropped, not kept for the next read.
                const uint32_t length = std::min<uint32_t>(static_cast<uint32_t>(bytes.size()), pipes->readSize);
                std::copy(bytes.begin(), bytes.begin() + length, pipes->readBuffer);
                // Cleared before the completion runs, because the completion may call ReadAsync
                // again and its new pending mark must survive.
                pipes->readPending = false;
                // A failed read reports length 0 even though the bytes were copied into the
                // buffer.
                pipes->done(pipes->context, result, result == 0 ? length : 0);
                return;
            }
        });
    }
    void PumpAll()
    {
        while (RunOnce(0)) {
        }
    }
    size_t OpenCount() const { return mOpen.size(); }

    bool Watch(Listener* listener) override
    {
        mListener = listener;
        for (auto& device : mDevices) {
            if (device->attached)
                mListener->Arrived(Ref(device.get()));
        }
        return true;
    }
    void Unwatch() override { mListener = nullptr; }
    bool Identify(xbc::UsbDevice* ref, uint16_t& vendor, uint16_t& product, uint32_t& location) override
    {
        Device* device = FromRef(ref);
        vendor = device->vendor;
        product = device->product;
        location = device->location;
        return true;
    }
    xbc::UsbPipes* Open(xbc::UsbDevice* ref, const xbc::InterfaceRequest& request) override
    {
        Device* device = FromRef(ref);
        // Recorded before the failure check, so a test can see the request even when the open is
        // refused.
        device->opened = request;
        if (device->openFails || !device->attached)
            return nullptr;
        auto* pipes = new Pipes();
        pipes->device = device;
        pipes->inMaxPacketSize = device->maxPacket;
        mOpen.push_back(pipes);
        return pipes;
    }
    bool ReadAsync(xbc::UsbPipes* base, uint8_t* buffer, uint32_t size, xbc::ReadCompletion done, void* context) override
    {
        auto* pipes = static_cast<Pipes*>(base);
        if (!pipes->device->attached)
            return false;
        // Each Pipes holds one read: a second call before completion replaces the first. The
        // buffer must stay valid until the completion or Close.
        pipes->readBuffer = buffer;
        pipes->readSize = size;
        pipes->done = done;
        pipes->context = context;
        pipes->readPending = true;
        return true;
    }
    bool WriteAsync(xbc::UsbPipes* base, const uint8_t* data, uint32_t size) override
    {
        auto* pipes = static_cast<Pipes*>(base);
        pipes->device->writes.emplace_back(data, data + size);
        // The empty event gives a driver that waits for its write something to pump; it also means
        // each write uses up one RunOnce.
        mEvents.push_back([] {});  // its completion
        return true;
    }
    void Close(xbc::UsbPipes* base) override
    {
        auto* pipes = static_cast<Pipes*>(base);
        // A read still pending is forgotten without a completion, and reports queued for it find
        // no pipes.
        mOpen.erase(std::remove(mOpen.begin(), mOpen.end(), pipes), mOpen.end());
        delete pipes;
    }
    bool RunOnce(double) override
    {
        if (mEvents.empty())
            return false;
        // Taken off the queue before it runs, since an event may pump the bus itself and would
        // otherwise run again from inside.
        auto event = std::move(mEvents.front());
        mEvents.pop_front();
        event();
        return true;
    }

private:
    struct Pipes : xbc::UsbPipes {
        Device* device = nullptr;
        uint8_t* readBuffer = nullptr;
        uint32_t readSize = 0;
        xbc::ReadCompletion done = nullptr;
        void* context = nullptr;
        bool readPending = false;
    };
    // The driver holds devices only as opaque references.
    static xbc::UsbDevice* Ref(Device* device) { return reinterpret_cast<xbc::UsbDevice*>(device); }
    static Device* FromRef(xbc::UsbDevice* ref) { return reinterpret_cast<Device*>(ref); }

    Listener* mListener = nullptr;
    std::vector<std::unique_ptr<Device>> mDevices;
    std::vector<Pipes*> mOpen;
    std::deque<std::function<void()>> mEvents;
};

// An Xbox 360 input report: buttons, triggers, sticks.
inline std::vector<uint8_t> Report360(uint16_t buttons, uint8_t lt, uint8_t rt, int16_t lx, int16_t ly, int16_t rx,
                                      int16_t ry)
{
    // Low byte first: -32768 is 0x8000 and becomes 0x00, 0x80.
    auto le = [](int16_t v) { return std::vector<uint8_t>{uint8_t(v & 0xFF), uint8_t((uint16_t(v) >> 8) & 0xFF)}; };
    std::vector<uint8_t> r = {0x00, 0x14, uint8_t(buttons & 0xFF), uint8_t(buttons >> 8), lt, rt};
    for (int16_t v : {lx, ly, rx, ry}) {
        const auto bytes = le(v);
        r.insert(r.end(), bytes.begin(), bytes.end());
    }
    // The header, buttons, triggers and sticks fill 14 bytes; zeros bring the report to 20, the
    // 0x14 in its second byte.
    r.resize(20, 0);
    return r;
}

}  // namespace QvTest
