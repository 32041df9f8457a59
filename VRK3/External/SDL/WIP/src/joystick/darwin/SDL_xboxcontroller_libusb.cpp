// The pad driver's USB bus over libusb. Hot-plug notifications and transfer completions are
// collected while libusb handles its events and handed to the driver from RunOnce, on the thread
// that pumps. A pad whose interface the system's own driver holds is taken over for as long as
// it is open (libusb detaches the kernel driver and gives the device back when it is closed);
// without permission to open the device, the pad is left to the system.
#include <libusb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_xboxcontroller_usb.h"

namespace xbc {

// Holds one libusb reference to the device, taken when its arrival was queued and given back by
// DeliverOne on removal or by Unwatch. The driver only passes pointers to it around.
struct UsbDevice {
    libusb_device* device;
};

// Puts the bus number in the top byte and the port path below it, four bits per hub level.
// Example: bus 0x14 with ports 2 and 11 gives 0x142B0000. The limit of six ports keeps the shift
// from going negative: a seventh would shift by -4.
uint32_t UsbLocationId(uint8_t bus, const uint8_t* ports, int count)
{
    uint32_t location = static_cast<uint32_t>(bus) << 24;
    for (int i = 0; i < count && i < 6; ++i)
        location |= static_cast<uint32_t>(ports[i] & 0x0F) << (20 - 4 * i);
    return location;
}

namespace {

// One opened pad. Open hands it out and Close deletes it. An endpoint of 0 or an interface number
// of -1 means not found or not claimed.
struct LibUsbPipes : UsbPipes {
    libusb_device_handle* handle = nullptr;
    int interfaceNumber = -1;
    uint8_t inEndpoint = 0;
    uint8_t outEndpoint = 0;
    libusb_transfer* read = nullptr;
    // True from a successful submit until OnRead runs; meanwhile libusb owns the transfer and the
    // read buffer is in use.
    bool readPending = false;
    bool closing = false;
    ReadCompletion done = nullptr;
    void* context = nullptr;
};

class LibUsb final : public UsbBus {
public:
    ~LibUsb() override
    {
        // The device references have to be given back before libusb_exit ends the context.
        Unwatch();
        if (mContext != nullptr)
            libusb_exit(mContext);
    }

    bool Watch(Listener* listener) override
    {
        if (!Start())
            return false;
        mListener = listener;
        if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
            const int events = LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT;
            // With the enumerate flag libusb also calls OnHotplug for devices already attached, so
            // they take the same path as later arrivals.
            if (libusb_hotplug_register_callback(mContext, events, LIBUSB_HOTPLUG_ENUMERATE, LIBUSB_HOTPLUG_MATCH_ANY,
                                                 LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, OnHotplug, this,
                                                 &mHotplug) != LIBUSB_SUCCESS) {
                mListener = nullptr;
                return false;
            }
            mWatching = true;
        } else {
            // No notifications on this system: the devices present now are all there will be.
            libusb_device** list = nullptr;
            const ssize_t count = libusb_get_device_list(mContext, &list);
            // Each device gets a reference of its own, because freeing the list drops the list's
            // references. On an error the count is negative and nothing is queued.
            for (ssize_t i = 0; i < count; ++i)
                mEvents.push_back({libusb_ref_device(list[i]), true});
            if (list != nullptr)
                libusb_free_device_list(list, 1);
            mWatching = true;
        }
        // Pads already plugged in are therefore reported before Watch returns.
        while (!mEvents.empty())
            DeliverOne();
        return true;
    }

    // The callback goes first, so that nothing more is queued. Removed is not called for the
    // devices dropped here, so the listener must forget its pointers itself. Opened pads stay
    // usable, because an open libusb handle holds its own reference to the device.
    void Unwatch() override
    {
        if (!mWatching)
            return;
        if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG))
            libusb_hotplug_deregister_callback(mContext, mHotplug);
        for (const Event& event : mEvents)
            libusb_unref_device(event.device);
        mEvents.clear();
        for (auto& device : mDevices)
            libusb_unref_device(device->device);
        mDevices.clear();
        mListener = nullptr;
        mWatching = false;
    }

    bool Identify(UsbDevice* device, uint16_t& vendor, uint16_t& product, uint32_t& location) override
    {
        libusb_device_descriptor descriptor;
        if (device == nullptr || libusb_get_device_descriptor(device->device, &descriptor) != LIBUSB_SUCCESS)
            return false;
        vendor = descriptor.idVendor;
        product = descriptor.idProduct;
        uint8_t ports[7];
        const int count = libusb_get_port_numbers(device->device, ports, sizeof(ports));
        // A failed port query gives a negative count, taken as 0, which leaves only the bus number
        // in the location. No open handle is needed for any of this.
        location = UsbLocationId(libusb_get_bus_number(device->device), ports, std::max(count, 0));
        return true;
    }

    // Returns pipes that the caller owns until Close, or null with the handle closed again. It
    // takes the first setting that matches the request and, within it, the first interrupt
    // endpoint of each direction.
    UsbPipes* Open(UsbDevice* device, const InterfaceRequest& request) override
    {
        auto pipes = std::make_unique<LibUsbPipes>();
        if (libusb_open(device->device, &pipes->handle) != LIBUSB_SUCCESS)
            return nullptr;
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_config_descriptor(device->device, 0, &config) != LIBUSB_SUCCESS) {
            libusb_close(pipes->handle);
            return nullptr;
        }
        int active = -1;
        // Set only when it differs, because choosing the active configuration again makes the
        // device reset its state. A failure here is not checked; the claim below decides.
        if (libusb_get_configuration(pipes->handle, &active) == LIBUSB_SUCCESS && active != config->bConfigurationValue)
            libusb_set_configuration(pipes->handle, config->bConfigurationValue);
        auto matches = [](uint16_t wanted, uint8_t value) { return wanted == InterfaceRequest::kAny || wanted == value; };
        const libusb_interface_descriptor* chosen = nullptr;
        for (int i = 0; i < config->bNumInterfaces && chosen == nullptr; ++i) {
            for (int a = 0; a < config->interface[i].num_altsetting && chosen == nullptr; ++a) {
                const libusb_interface_descriptor& alt = config->interface[i].altsetting[a];
                if (matches(request.interfaceClass, alt.bInterfaceClass) &&
                    matches(request.interfaceSubClass, alt.bInterfaceSubClass) &&
                    matches(request.interfaceProtocol, alt.bInterfaceProtocol))
                    chosen = &alt;
            }
        }
        bool ok = chosen != nullptr && chosen->bNumEndpoints >= 2;
        if (ok) {
            for (int e = 0; e < chosen->bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = chosen->endpoint[e];
                if ((endpoint.bmAttributes & 0x03) != LIBUSB_TRANSFER_TYPE_INTERRUPT)
                    continue;
                if ((endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0 && pipes->inEndpoint == 0) {
                    pipes->inEndpoint = endpoint.bEndpointAddress;
                    pipes->inMaxPacketSize = endpoint.wMaxPacketSize;
                } else if ((endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) == 0 && pipes->outEndpoint == 0) {
                    pipes->outEndpoint = endpoint.bEndpointAddress;
                }
            }
            // Both directions are needed: reports come in on one endpoint, and vibration and
            // lights go out on the other.
            ok = pipes->inEndpoint != 0 && pipes->outEndpoint != 0;
        }
        if (ok) {
            pipes->interfaceNumber = chosen->bInterfaceNumber;
            // Must come before the claim, which is the call that detaches the kernel driver.
            libusb_set_auto_detach_kernel_driver(pipes->handle, 1);
            ok = libusb_claim_interface(pipes->handle, pipes->interfaceNumber) == LIBUSB_SUCCESS;
            // Keeps CloseHandle from releasing an interface that was not claimed.
            if (!ok)
                pipes->interfaceNumber = -1;
        }
        // The chosen setting points into this descriptor, so it can be freed only after its last
        // use above.
        libusb_free_config_descriptor(config);
        if (ok)
            pipes->read = libusb_alloc_transfer(0);
        if (!ok || pipes->read == nullptr) {
            CloseHandle(*pipes);
            return nullptr;
        }
        return pipes.release();
    }

    bool ReadAsync(UsbPipes* base, uint8_t* buffer, uint32_t size, ReadCompletion done, void* context) override
    {
        auto* pipes = static_cast<LibUsbPipes*>(base);
        // A pad has a single read transfer, so a second read is refused while one is pending; a
        // closing pad takes none.
        if (pipes == nullptr || pipes->closing || pipes->readPending)
            return false;
        pipes->done = done;
        pipes->context = context;
        // The timeout of 0 lets the read wait until the pad sends something. The buffer must stay
        // valid until then.
        libusb_fill_interrupt_transfer(pipes->read, pipes->handle, pipes->inEndpoint, buffer, static_cast<int>(size),
                                       OnRead, pipes, 0);
        pipes->readPending = libusb_submit_transfer(pipes->read) == LIBUSB_SUCCESS;
        return pipes->readPending;
    }

    bool WriteAsync(UsbPipes* base, const uint8_t* data, uint32_t size) override
    {
        auto* pipes = static_cast<LibUsbPipes*>(base);
        if (pipes == nullptr || pipes->closing)
            return false;
        libusb_transfer* transfer = libusb_alloc_transfer(0);
        // Has to come from malloc, because the free-buffer flag below makes libusb release it with
        // free.
        auto* copy = static_cast<uint8_t*>(std::malloc(size));
        if (transfer == nullptr || copy == nullptr) {
            std::free(copy);
            libusb_free_transfer(transfer);
            return false;  // not sent
        }
        std::memcpy(copy, data, size);
        // The bus, not the pipes, is the user data, so a write that completes late does not touch
        // pipes that are already deleted. It gives up after 1000 milliseconds.
        libusb_fill_interrupt_transfer(transfer, pipes->handle, pipes->outEndpoint, copy, static_cast<int>(size),
                                       OnWritten, this, 1000);
        transfer->flags = LIBUSB_TRANSFER_FREE_BUFFER | LIBUSB_TRANSFER_FREE_TRANSFER;
        if (libusb_submit_transfer(transfer) != LIBUSB_SUCCESS) {
            libusb_free_transfer(transfer);  // frees the copy too
            return false;
        }
        return true;
    }

    void Close(UsbPipes* base) override
    {
        auto* pipes = static_cast<LibUsbPipes*>(base);
        if (pipes == nullptr)
            return;
        // Set before the cancellation, whose completion would otherwise reach the driver and start
        // another read.
        pipes->closing = true;
        if (pipes->readPending && libusb_cancel_transfer(pipes->read) == LIBUSB_SUCCESS) {
            // The transfer may be freed only once its cancellation has come back.
            for (int i = 0; i < 100 && pipes->readPending; ++i) {
                timeval wait{0, 10000};
                libusb_handle_events_timeout_completed(mContext, &wait, nullptr);
            }
        }
        CloseHandle(*pipes);
        delete pipes;
    }

    // Does one step and says whether there was work, which the driver's loops use to decide when
    // to stop. A queued device change goes first and does not wait.
    bool RunOnce(double seconds) override
    {
        if (!mEvents.empty()) {
            DeliverOne();
            return true;
        }
        // libusb would take a null context for its default one, so nothing is run before Start has
        // succeeded.
        if (mContext == nullptr)
            return false;
        mHandled = false;
        timeval wait;
        // Whole seconds and the rest are split: 2.5 becomes 2 seconds and 500000 microseconds.
        wait.tv_sec = static_cast<time_t>(seconds);
        wait.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(wait.tv_sec)) * 1e6);
        libusb_handle_events_timeout_completed(mContext, &wait, nullptr);
        // The change is delivered here, after libusb has finished its event handling, because the
        // listener opens and closes devices and pumps the bus again, which a libusb callback may
        // not do.
        if (!mEvents.empty()) {
            DeliverOne();
            return true;
        }
        return mHandled;
    }

private:
    struct Event {
        libusb_device* device;
        bool arrived;
    };

    bool Start()
    {
        // A failed start is remembered and not tried again.
        if (mContext == nullptr && !mStartFailed)
            mStartFailed = libusb_init(&mContext) != LIBUSB_SUCCESS;
        return mContext != nullptr;
    }

    static void CloseHandle(LibUsbPipes& pipes)
    {
        // A transfer that is still submitted must not be freed.
        if (pipes.read != nullptr && !pipes.readPending)
            libusb_free_transfer(pipes.read);
        pipes.read = nullptr;
        if (pipes.interfaceNumber >= 0)
            libusb_release_interface(pipes.handle, pipes.interfaceNumber);
        if (pipes.handle != nullptr)
            libusb_close(pipes.handle);
        pipes.handle = nullptr;
    }

    void DeliverOne()
    {
        const Event event = mEvents.front();
        // Taken off the queue before the listener runs, because the listener may pump the bus and
        // come back into this function.
        mEvents.pop_front();
        if (event.arrived) {
            // The queued event's reference passes to the new entry. Entries are allocated one by
            // one, so the pointer given to the listener stays valid when the vector grows.
            mDevices.push_back(std::make_unique<UsbDevice>(UsbDevice{event.device}));
            if (mListener != nullptr)
                mListener->Arrived(mDevices.back().get());
            return;
        }
        auto it = std::find_if(mDevices.begin(), mDevices.end(),
                               [&](const std::unique_ptr<UsbDevice>& d) { return d->device == event.device; });
        if (it != mDevices.end()) {
            // Moved out of the list first, since a nested delivery may change the vector; the
            // object lives until Removed has returned.
            std::unique_ptr<UsbDevice> gone = std::move(*it);
            mDevices.erase(it);
            if (mListener != nullptr)
                mListener->Removed(gone.get());
            // Two references end here: the one kept since the arrival and the one taken for this
            // removal event.
            libusb_unref_device(gone->device);
        }
        libusb_unref_device(event.device);
    }

    static int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device* device, libusb_hotplug_event event, void* user)
    {
        auto* bus = static_cast<LibUsb*>(user);
        // Only queues the change. The reference keeps the device alive until it is delivered, and
        // returning 0 keeps the callback registered.
        bus->mEvents.push_back({libusb_ref_device(device), event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED});
        return 0;
    }

    static void LIBUSB_CALL OnRead(libusb_transfer* transfer)
    {
        auto* pipes = static_cast<LibUsbPipes*>(transfer->user_data);
        // Cleared before the completion runs, because the driver issues its next read from inside
        // it and ReadAsync refuses while a read is pending.
        pipes->readPending = false;
        static_cast<LibUsb&>(LibUsbBus()).mHandled = true;
        if (pipes->closing || pipes->done == nullptr)
            return;
        // Any status other than completed, a cancellation or an unplugged pad for example, becomes
        // result 1.
        const int result = transfer->status == LIBUSB_TRANSFER_COMPLETED ? 0 : 1;
        pipes->done(pipes->context, result, static_cast<uint32_t>(std::max(transfer->actual_length, 0)));
    }

    static void LIBUSB_CALL OnWritten(libusb_transfer* transfer)
    {
        // Nothing is freed here: the transfer's flags make libusb release it and its buffer after
        // this returns. Failed writes count as work done too.
        static_cast<LibUsb*>(transfer->user_data)->mHandled = true;
    }

    libusb_context* mContext = nullptr;
    bool mStartFailed = false;
    bool mWatching = false;
    bool mHandled = false;
    Listener* mListener = nullptr;
    libusb_hotplug_callback_handle mHotplug = 0;
    std::deque<Event> mEvents;
    std::vector<std::unique_ptr<UsbDevice>> mDevices;
};

}  // namespace

// Built on the first call and destroyed at program exit. libusb itself starts only with the first
// Watch.
UsbBus& LibUsbBus()
{
    static LibUsb bus;
    return bus;
}

}  // namespace xbc
