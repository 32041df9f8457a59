/*
 * Runs the sound engine's lifetime, its devices and destinations, and the calls that reach a
 * playing sound through its handle. Initialize makes the one object and lists the usable devices;
 * a device is created only when CreateDestination asks for a provider. ChannelPlay picks a sample,
 * offers it to the destination's channels in turn and returns a handle, which later calls decode
 * back to the channel. The fade timer advances the channels on its own thread, while Update on the
 * game thread drives the devices and reports ended sounds. Shutdown has to empty the channels
 * while those timers still run.
 */
#include "src/Shared/Cross/seInterface2/seInterface.h"

#include <cstring>
#include <strings.h>

seInterface* seInterface::s_instance = nullptr;

namespace {

void CopyText(char* out, size_t capacity, const char* text)
{
    std::snprintf(out, capacity, "%s", text != nullptr ? text : "");
}

// A destination id from bits 0-4 of a handle, the channel index from bits 5-11.
int32_t HandleDestination(int32_t handle) { return handle & 31; }
// The mask also drops the sign bits that a negative handle shifts in. Handle 8355 is 2 * 4096 + 5
// * 32 + 3, so it names destination 3, channel 5, serial 2.
int32_t HandleIndex(int32_t handle) { return (handle >> 5) & 127; }

}  // namespace

int32_t seInterface::Destination::TakeSerial()
{
    int32_t serial = nextSerial.load();
    // A failed exchange reloads serial, so threads calling at once still get different values.
    // After 0x7FFFF comes 1; 0x7FFFF moved up to bit 12 is 0x7FFFF000, which is still positive.
    while (!nextSerial.compare_exchange_weak(serial, serial >= kMaxSerial ? 1 : serial + 1)) {
    }
    return serial;
}

// Keeps the functions pointer itself, so the table must outlive the engine, whose destructor still
// frees through it. The mode is copied and may go after the call.
int seInterface::Initialize(const char* folder, int32_t window, seDestModeInfo* mode, seInterfaceFunc* functions,
                            const char* forcedDevice)
{
    if (functions == nullptr || mode == nullptr || folder == nullptr || s_instance != nullptr)
        return -1;
    char root[350];
    std::snprintf(root, sizeof root, "%s/", folder);
    s_instance = new seInterface();
    seInterface& self = *s_instance;
    self.InspectDevices(root, forcedDevice);
    self.m_window = window;
    CopyText(self.m_root, sizeof self.m_root, root);
    CopyText(self.m_forced, sizeof self.m_forced, forcedDevice);
    self.m_mode[0] = mode->bitRate;
    self.m_mode[1] = mode->outputChannels;
    self.m_mode[2] = mode->sampleRate;
    self.m_functions = functions;
    self.m_soundData = mode->soundData != 0;
    return 0;
}

// Lists devices without creating any. A row needs both entry points, version 1 and, unless
// forcedDevice is null or empty, a matching name in any letter case. m_devices keeps the table's
// order, and FindProvider asks in that order.
void seInterface::InspectDevices(const char* /*rootFolder*/, const char* forcedDevice)
{
    m_devices.clear();
    const seDeviceLibrary* rows = seDeviceTable();
    for (int row = 1; row <= 2; ++row) {
        if (rows[row].lookup == nullptr)
            continue;
        auto inspect = reinterpret_cast<seInspectDLLFunc>(rows[row].lookup("InspectDLL"));
        auto create = reinterpret_cast<seCreateDeviceFunc>(rows[row].lookup("CreateDevice"));
        if (inspect == nullptr || create == nullptr)
            continue;
        int version = 0, kind = 0;
        const seDeviceInfo* reported = inspect(&version, &kind);
        if (reported == nullptr || version != 1)
            continue;
        if (forcedDevice != nullptr && forcedDevice[0] != '\0' && strcasecmp(forcedDevice, reported->name) != 0)
            continue;
        auto info = std::make_unique<seDeviceInfo>();
        CopyText(info->name, sizeof info->name, reported->name);
        CopyText(info->description, sizeof info->description, reported->description);
        CopyText(info->library, sizeof info->library, rows[row].file);
        m_devices.push_back(std::move(info));
    }
}

// Returns the first device that offers the provider, creating devices on the way. One created here
// that does not offer it is closed and released again, so its entry keeps a null device and a
// later request tries it afresh.
seDevice* seInterface::FindProvider(const char* provider)
{
    const seDeviceLibrary* rows = seDeviceTable();
    for (const std::unique_ptr<seDeviceInfo>& info : m_devices) {
        if (info->device != nullptr) {
            if (info->device->ProviderQuery(provider))
                return info->device;
            continue;
        }
        // Discovery may have passed over a row, so the place in m_devices does not give the table
        // row: with row 1 refused, entry 0 belongs to row 2. The file name finds it again.
        int row = 1;
        while (row <= 2 && (rows[row].file == nullptr || strcasecmp(rows[row].file, info->library) != 0))
            ++row;
        if (row > 2 || rows[row].lookup == nullptr)
            continue;
        auto create = reinterpret_cast<seCreateDeviceFunc>(rows[row].lookup("CreateDevice"));
        seDevice* device = create != nullptr ? create() : nullptr;
        if (device == nullptr)
            continue;
        device->Open(m_window, m_root, 0, m_mode[0], m_mode[1], m_mode[2], 0);
        if (device->ProviderQuery(provider)) {
            device->FuncSetup(m_functions);
            info->device = device;
            info->row = row;
            return device;
        }
        device->Close();
        device->Release();
    }
    return nullptr;
}

seInterface::Destination* seInterface::GetDestination(int32_t id)
{
    return (id >= 0 && id < kMaxDestinations) ? m_byId[id].load() : nullptr;
}

// Completes the destination before the timer thread can find it: provider, listener and channels
// first, then the m_byId slot, the timer last. An id already in use gives -1 and leaves the
// existing destination as it is.
int32_t seInterface::CreateDestination(int32_t id, const char* provider, int32_t channels, int32_t reserve,
                                       seDestModeInfo* mode, bool flag)
{
    // The id and the channel index must fit their fields of a handle.
    if (id < 0 || id >= kMaxDestinations || provider == nullptr || GetDestination(id) != nullptr)
        return -1;
    seDevice* device = FindProvider(provider);
    if (device == nullptr)
        return -1;
    auto destination = std::make_unique<Destination>();
    destination->id = id;
    destination->device = device;
    destination->flag = flag;
    if (mode != nullptr) {
        destination->mode[0] = mode->bitRate;
        destination->mode[1] = mode->outputChannels;
        destination->mode[2] = mode->sampleRate;
    }
    destination->reserveCount = reserve;
    destination->provider = device->ProviderCreate(provider, id);
    if (destination->provider == -1) {
        m_functions->DbgTrace("seInteface ERROR - failed to create destination [ %s ]\n", provider);
        return -1;
    }
    destination->listener = device->ListenerCreate(destination->provider, id);
    // A handle has seven bits for the index, hence at most 128 channels. A negative count gives an
    // empty pool, on which ChannelPlay answers -1.
    const int32_t wanted = channels < 0 ? 0 : (channels > kMaxChannels ? kMaxChannels : channels);
    for (int32_t i = 0; i < wanted; ++i) {
        // Taking the pool's size and not i leaves no gap after a failure: if the third of eight
        // channels fails, the other seven get 0 to 6. ChanTranslate relies on index and position
        // being equal.
        const int32_t index = static_cast<int32_t>(destination->channels.size());
        auto channel = std::make_unique<Channel>(*destination, index, device, destination->provider);
        if (channel->Initialize() == -1) {
            m_functions->DbgTrace("Error creating channel\n");
            continue;
        }
        destination->channels.push_back(std::move(channel));
    }
    destination->channelCount = static_cast<int32_t>(destination->channels.size());
    Destination& made = *destination;
    m_destinations.push_back(std::move(destination));
    m_byId[id] = &made;
    made.fadeTimer = device->TimerAddFreq(&seInterface::fadeTimerCallback, 10, static_cast<uint32_t>(id));
    device->TimerStart(made.fadeTimer);
    m_functions->DbgTrace("SOUND -- created destination [ %s ], handle [ %d ] with [ %d ] channels created\n",
                          provider, id, made.channelCount);
    return id;
}

void seInterface::fadeTimerCallback(uint32_t destinationId)
{
    seInterface* self = s_instance;
    if (self == nullptr)
        return;
    Destination* destination = self->GetDestination(static_cast<int32_t>(destinationId));
    if (destination == nullptr)
        return;
    destination->inUse = 0;
    int32_t busy = 0;
    for (const std::unique_ptr<Channel>& channel : destination->channels) {
        // 0.1 seconds is the period of the timer, which CreateDestination sets to 10 a second;
        // change both together or the channels are told the wrong elapsed time.
        channel->Update(0.1f);
        busy += channel->IsFree() ? 0 : 1;
    }
    destination->inUse = busy;
}

void seInterface::internalDestinationStop(Destination& destination, float fade)
{
    for (const std::unique_ptr<Channel>& channel : destination.channels)
        channel->Stop(fade, false);
}

// Spins on the game thread until one pass finds every channel free, so the fade timer must still
// be running and internalDestinationDestroy must come later. An empty pool returns at once.
void seInterface::internalDestinationWait(Destination& destination)
{
    // The channels become free through the fade timer and the device's own threads.
    for (;;) {
        bool allFree = true;
        for (const std::unique_ptr<Channel>& channel : destination.channels)
            allFree = allFree && channel->IsFree();
        if (allFree)
            return;
        destination.device->Update(0);
    }
}

int seInterface::DestinationStop(int32_t id, float fadeSeconds)
{
    // Every destination asked is stopped before any is waited for: a stopped stream plays out the
    // data it has buffered (up to a second and a half), and the other destinations' sounds must
    // not go on meanwhile.
    for (const std::unique_ptr<Destination>& destination : m_destinations)
        if (id == -1 || destination->id == id)
            internalDestinationStop(*destination, fadeSeconds);
    for (const std::unique_ptr<Destination>& destination : m_destinations)
        if (id == -1 || destination->id == id)
            internalDestinationWait(*destination);
    return 0;
}

int32_t seInterface::DestinationChansInUse(int32_t id)
{
    Destination* destination = GetDestination(id);
    return destination != nullptr ? destination->inUse.load() : 0;
}

void seInterface::ListenerSetPosition(int32_t id, float x, float y, float z)
{
    if (Destination* d = GetDestination(id))
        d->device->ListenerSetPosition(d->listener, x, y, z);
}

void seInterface::ListenerSetVelocity(int32_t id, float x, float y, float z)
{
    if (Destination* d = GetDestination(id))
        d->device->ListenerSetVelocity(d->listener, x, y, z);
}

void seInterface::ListenerSetOrientation(int32_t id, float fx, float fy, float fz, float ux, float uy, float uz)
{
    if (Destination* d = GetDestination(id))
        d->device->ListenerSetOrientation(d->listener, fx, fy, fz, ux, uy, uz);
}

void seInterface::Update(float seconds)
{
    for (const std::unique_ptr<seDeviceInfo>& info : m_devices)
        if (info->device != nullptr)
            info->device->Update(seconds);
    // A callback may play again (and so append to the list): walk a copy.
    std::vector<Callback> pending;
    // The swap leaves m_callbacks empty, so a play made inside a callback cannot reallocate the
    // vector this loop walks.
    pending.swap(m_callbacks);
    std::vector<Callback> kept;
    for (const Callback& record : pending) {
        Destination* destination = GetDestination(HandleDestination(record.handle));
        const int32_t index = HandleIndex(record.handle);
        // A sound is over when its channel no longer carries the handle its play returned. The
        // callback comes with the first Update that sees this, and the handle it receives no
        // longer reaches a channel.
        if (destination != nullptr && index < destination->channelCount &&
            destination->channels[static_cast<size_t>(index)]->Handle() != record.handle) {
            record.callback(record.handle);
            continue;
        }
        kept.push_back(record);
    }
    kept.insert(kept.end(), m_callbacks.begin(), m_callbacks.end());
    m_callbacks.swap(kept);
}

// Expects DestinationStop to have run. The timer goes first because its callback walks the channel
// list that is emptied at the end.
void seInterface::internalDestinationDestroy(Destination& destination)
{
    seDevice* device = destination.device;
    device->TimerRemove(destination.fadeTimer);
    device->ListenerRelease(destination.listener);
    device->ProviderRelease(destination.provider);
    destination.channels.clear();
}

// The order carries dependencies: stopping needs the timers, taking down a destination needs its
// device, and the devices close only when no destination is left to use them. Without an engine
// the call returns at once.
void seInterface::Shutdown()
{
    seInterface* self = s_instance;
    if (self == nullptr)
        return;
    self->DestinationStop(-1, 0);
    for (const std::unique_ptr<Destination>& destination : self->m_destinations)
        self->internalDestinationDestroy(*destination);
    for (std::atomic<Destination*>& slot : self->m_byId)
        slot = nullptr;
    self->m_destinations.clear();
    for (const std::unique_ptr<seDeviceInfo>& info : self->m_devices) {
        if (info->device != nullptr) {
            info->device->Close();
            info->device->Release();  // destroys the device
            info->device = nullptr;
        }
    }
    self->m_devices.clear();
    delete self;
    s_instance = nullptr;
}

seInterface::~seInterface()
{
    Flush();
    // Handles that outlive the engine (the in-game interface lives to the end of the process, the
    // sound system does not): the objects go with the engine, whose table made them and may not
    // outlive it; each record stays with its handles, no longer valid, and the last one frees it.
    // Patches first: a patch's own sample handles let go of their samples as it goes.
    for (PatchID::Info* info : m_patches) {
        if (info->patch != nullptr && m_functions != nullptr)
            m_functions->PatchDestroy(info->patch);
        info->patch = nullptr;
        info->orphaned = true;
        if (info->count.load() == 0)
            delete info;
    }
    m_patches.erase(m_patches.begin(), m_patches.end());
    for (SampleID::Info* info : m_samples) {
        // Read after the patches have gone: a sample that only they held is down to zero by now.
        if (info->count.load() == 0) {
            FreeSample(info);
            continue;
        }
        if (info->sample != nullptr) {
            if (info->sample->data != nullptr)
                m_functions->MemFree(info->sample->data);
            info->sample->data = nullptr;
            m_functions->SampleDestroy(info->sample);
        }
        info->sample = nullptr;
        info->orphaned = true;
    }
    m_samples.clear();
}

// ---- channels by handle ----------------------------------------------------------------------

seInterface::Channel* seInterface::ChanTranslate(int32_t handle)
{
    // Without this test -1 would decode to destination 31, channel 127, and a channel there that
    // has not played yet holds -1 too and would match.
    if (handle == -1)
        return nullptr;
    Destination* destination = GetDestination(HandleDestination(handle));
    const int32_t index = HandleIndex(handle);
    if (destination == nullptr || index >= destination->channelCount)
        return nullptr;
    Channel* channel = destination->channels[static_cast<size_t>(index)].get();
    // The serial takes part in the comparison: once channel 5 of destination 3 plays again with
    // serial 9 its handle is 37027, and the old 8355 gives null.
    return channel->Handle() == handle ? channel : nullptr;
}

int32_t seInterface::ChannelPlay(const PatchID& patch, float volume, float fadeIn, float x, float y, float z,
                                 int sampleIndex, void (*callback)(long), int32_t group, float squaredDistance,
                                 bool startAtLoop)
{
    PatchBase* base = patch.get();
    if (base == nullptr)
        return -1;
    Destination* destination = GetDestination(base->destination);
    if (destination == nullptr)
        return -1;
    // A negative priority passes the instance limit. Otherwise, at the limit, the new sound must
    // be nearer than one already playing: at squared distance 100 it displaces one at 400, but not
    // one at 50, and then gets -1.
    if (base->playingInstances >= base->maxInstances && base->priority >= 0) {
        Channel* farther = nullptr;
        for (const std::unique_ptr<Channel>& channel : destination->channels) {
            if (channel->IsPatchCloser(patch, squaredDistance)) {
                farther = channel.get();
                break;
            }
        }
        if (farther == nullptr)
            return -1;
        farther->Stop(0.1f, false);
    }
    // A playlist works through its own items, so the caller's index is dropped, and a group of -1
    // becomes 1.
    if (base->playMode == PM_LoopingPlaylist || base->playMode == PM_Playlist) {
        sampleIndex = -1;
        if (group == -1)
            group = 1;
    }
    const SampleID sample = PatchSelectSample(patch, sampleIndex, group);
    if (!sample.isValid() || destination->channels.empty())
        return -1;
    int32_t result = -1;
    // Each channel decides under its own lock whether it can take the play. A 0 means it was
    // finished and has merely been freed, and the search moves on to the next one.
    for (const std::unique_ptr<Channel>& channel : destination->channels) {
        result = channel->Play(patch, sample, volume, fadeIn, x, y, z, sampleIndex, group, squaredDistance,
                               startAtLoop);
        if (result > 0)
            break;
    }
    // This is the answer of the last channel asked, 0 or -1, so callers should test for a handle
    // above 0.
    if (result <= 0)
        return result;
    ++destination->inUse;
    if (callback != nullptr)
        m_callbacks.push_back({callback, result});
    return result;
}

// Like the operations by handle down to ChannelSetHeading, this returns 0 whether or not the
// handle still names a sound, so the result does not show that anything happened.
int seInterface::ChannelStop(int32_t handle, float fade, bool runToLoopEnd)
{
    if (Channel* channel = ChanTranslate(handle))
        channel->Stop(fade, runToLoopEnd);
    return 0;
}

int seInterface::ChannelPause(int32_t handle, float fade)
{
    if (Channel* channel = ChanTranslate(handle))
        channel->Pause(fade);
    return 0;
}

int seInterface::ChannelResume(int32_t handle, float fade)
{
    if (Channel* channel = ChanTranslate(handle))
        channel->Resume(fade);
    return 0;
}

int seInterface::ChannelSetVolume(int32_t handle, float volume, float fade)
{
    if (Channel* channel = ChanTranslate(handle))
        channel->SetVolume(volume, fade);
    return 0;
}

int seInterface::ChannelSetPosition(int32_t handle, float x, float y, float z, float squaredDistance)
{
    if (Channel* channel = ChanTranslate(handle))
        channel->SetPosition(x, y, z, squaredDistance);
    return 0;
}

int seInterface::ChannelSetVelocity(int32_t handle, float x, float y, float z)
{
    if (Channel* channel = ChanTranslate(handle))
        channel->SetVelocity(x, y, z);
    return 0;
}

int seInterface::ChannelSetHeading(int32_t handle, float x, float y, float z)
{
    if (Channel* channel = ChanTranslate(handle))
        channel->SetHeading(x, y, z);
    return 0;
}

// True in the Playing state alone. A paused sound, one still stopping and a playlist in a silence
// between items all give false, so false does not mean the sound has ended.
bool seInterface::ChannelIsPlaying(int32_t handle)
{
    Channel* channel = ChanTranslate(handle);
    return channel != nullptr && channel->IsPlaying();
}

bool seInterface::ChannelIsPaused(int32_t handle)
{
    Channel* channel = ChanTranslate(handle);
    return channel != nullptr && channel->IsPaused();
}

bool seInterface::ChannelIsLooping(int32_t handle)
{
    Channel* channel = ChanTranslate(handle);
    return channel != nullptr && channel->IsLooping();
}

int seInterface::ChannelGetMSPosition(int32_t handle)
{
    Channel* channel = ChanTranslate(handle);
    return channel != nullptr ? channel->GetMSPosition() : -1;
}

int seInterface::ChannelGetMSLength(int32_t handle)
{
    Channel* channel = ChanTranslate(handle);
    return channel != nullptr ? channel->GetMSLength() : -1;
}

// Returns once the stops are sent; DestinationStop with id -1 also waits for the channels to
// become free.
void seInterface::ChannelStopAll(float fade)
{
    for (const std::unique_ptr<Destination>& destination : m_destinations)
        for (const std::unique_ptr<Channel>& channel : destination->channels)
            channel->Stop(fade, false);
}

void seInterface::ChannelPauseAll(float fade)
{
    for (const std::unique_ptr<Destination>& destination : m_destinations)
        ChannelPauseDestination(destination->id, fade);
}

void seInterface::ChannelResumeAll(float fade)
{
    for (const std::unique_ptr<Destination>& destination : m_destinations)
        ChannelResumeDestination(destination->id, fade);
}

void seInterface::ChannelPauseDestination(int32_t id, float fade)
{
    if (Destination* destination = GetDestination(id))
        for (const std::unique_ptr<Channel>& channel : destination->channels)
            channel->Pause(fade);
}

// Reaches each channel of the destination, so a sound paused earlier through its own handle is
// sent a resume too.
void seInterface::ChannelResumeDestination(int32_t id, float fade)
{
    if (Destination* destination = GetDestination(id))
        for (const std::unique_ptr<Channel>& channel : destination->channels)
            channel->Resume(fade);
}
