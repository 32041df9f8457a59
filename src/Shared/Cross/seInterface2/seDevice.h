// The mixing device interface: 68 operations in slot order. In every channel operation the first
// argument points to the device's channel handle (filled by ChannelCreate) and the second is the
// destination id, which a device reads as the kind of channel (streaming or in memory).
//
// The front calls a device from the game thread; the fade timers a device runs (TimerAddFreq) call
// back on the device's timer thread. A device takes its own locks inside its operations.
#pragma once

#include <cstdint>

#include "src/Shared/Cross/seInterface2/SoundParams.h"

// Pointers to these two types are all this header needs, so naming them is enough and their
// headers stay out of every device's includes.
class seInterfaceFunc;
struct seModeInfo;

// Every operation is pure virtual, so a device class can be created only once it overrides all of
// them. The number at the end of each declaration is its slot, counted from 0 at Release with the
// destructor left out. An operation put in the middle shifts all those after it, so the numbers
// and every device have to change together.
class seDevice {
public:
    // Virtual, so that deleting a device through a seDevice pointer runs the derived class's
    // destructor.
    virtual ~seDevice() = default;

    virtual void Release() = 0;                                                                   // 0
    virtual int Open(int32_t window, const char* rootFolder, int32_t, int32_t mode0, int32_t mode1,
                     int32_t mode2, int32_t) = 0;                                                  // 1
    virtual int Close() = 0;                                                                      // 2
    virtual int SetMode() = 0;                                                                    // 3
    virtual int DeviceMode(seModeInfo* mode) = 0;                                                 // 4
    virtual void Update(float seconds) = 0;                                                       // 5
    virtual void FuncSetup(seInterfaceFunc* functions) = 0;                                       // 6
    // The callback is a plain function pointer, so a lambda with captures does not fit. The user
    // value has 32 bits and cannot carry a 64-bit pointer; an index or id can.
    virtual int32_t TimerAddFreq(void (*callback)(uint32_t), uint32_t perSecond, uint32_t user) = 0;  // 7
    // This takes the length of one period where TimerAddFreq takes a rate: 20 per second there is
    // 0.05 seconds here. The arguments convert silently between integer and float, so mixing up
    // the two calls still compiles.
    virtual int32_t TimerAddPeriod(void (*callback)(uint32_t), float seconds, uint32_t user) = 0;  // 8
    virtual int TimerStart(int32_t timer) = 0;                                                    // 9
    virtual int TimerStop(int32_t timer) = 0;                                                     // 10
    virtual int TimerRemove(int32_t timer) = 0;                                                   // 11
    virtual int32_t GetSpeakerConfig() = 0;                                                       // 12
    virtual bool ProviderQuery(const char* name) = 0;                                             // 13
    virtual bool ProviderSupported(const char* name) = 0;                                         // 14
    // The returned provider id is what ProviderRelease, ListenerCreate and ChannelCreate take. It
    // is a plain int32_t like the listener and timer ids, so the compiler does not notice when one
    // is passed for another.
    virtual int32_t ProviderCreate(const char* name, int32_t destination) = 0;                    // 15
    virtual void ProviderRelease(int32_t provider) = 0;                                           // 16
    virtual int32_t FilterCreate(const char* name) = 0;                                           // 17
    virtual void SetEnvironmentType(int32_t, int32_t, int32_t) = 0;                               // 18
    virtual int32_t ListenerCreate(int32_t provider, int32_t destination) = 0;                    // 19
    virtual void ListenerRelease(int32_t listener) = 0;                                           // 20
    virtual void ListenerSetPosition(int32_t listener, float x, float y, float z) = 0;            // 21
    // Two vectors in one call, the f triple first and then the u triple. All six are floats, so a
    // swapped pair compiles without a warning.
    virtual void ListenerSetOrientation(int32_t listener, float fx, float fy, float fz, float ux, float uy,
                                        float uz) = 0;                                            // 22
    virtual void ListenerSetVelocity(int32_t listener, float x, float y, float z) = 0;            // 23
    virtual void ListenerSetDistanceFactor(int32_t listener, float factor) = 0;                   // 24
    virtual void ListenerSetDopplerFactor(int32_t listener, float factor) = 0;                    // 25
    virtual void ListenerSetRolloffFactor(int32_t listener, float factor) = 0;                    // 26
    virtual void ListenerGetPosition(int32_t listener, float* x, float* y, float* z) = 0;         // 27
    virtual void ChannelAddEOSCallback(int32_t* channel, int32_t destination, int32_t,
                                       void (*callback)(uint32_t)) = 0;                           // 28
    // The handle lives in the caller's int32_t, and later channel operations take its address
    // again, so that variable has to stay in place as long as the channel is in use.
    virtual int ChannelCreate(int32_t* channel, int32_t destination, int32_t provider) = 0;       // 29
    virtual void ChannelRelease(int32_t* channel, int32_t destination) = 0;                       // 30
    virtual void ChannelReset(int32_t* channel, int32_t destination) = 0;                         // 31
    // Here bits comes before channels, while the header readers in seIFF.cpp list channels before
    // bits. Both are integers, so arguments passed on in the readers' order compile and describe
    // the wrong format: 16-bit stereo would become 2 bits with 16 channels.
    virtual int ChannelSetData(int32_t* channel, int32_t destination, void* data, int32_t bytes, const char* file,
                               int bits, int channels, int32_t rate, int32_t extra, int32_t dataOffset) = 0;  // 32
    virtual void ChannelSetDistances(int32_t* channel, int32_t destination, float minimum, float maximum) = 0;  // 33
    virtual void ChannelSetCone(int32_t* channel, int32_t destination, float inside, float outside,
                                float outsideVolume) = 0;                                         // 34
    virtual void ChannelSetOrientation(int32_t* channel, int32_t destination, float hx, float hy, float hz, float,
                                       float, float) = 0;                                         // 35
    virtual void ChannelSetReverb(int32_t* channel, int32_t destination, float level) = 0;       // 36
    // The count comes first, then the two loop points. SoundParams declares loopStart and loopEnd
    // ahead of loopCount, so do not copy its order. Its default end is -1, not a real position.
    virtual void ChannelSetLoop(int32_t* channel, int32_t destination, int32_t count, int32_t start,
                                int32_t end) = 0;                                                 // 37
    // The last argument is the square of the distance, which spares a square root. A sound 3 along
    // x and 4 along z from the listener gives 25, not 5.
    virtual void ChannelSetPosition(int32_t* channel, int32_t destination, float x, float y, float z,
                                    float squaredDistance) = 0;                                   // 38
    virtual void ChannelSetVelocity(int32_t* channel, int32_t destination, float x, float y, float z) = 0;  // 39
    virtual void ChannelSetRate(int32_t* channel, int32_t destination, int32_t samplesPerSecond) = 0;  // 40
    virtual void ChannelSetVolume(int32_t* channel, int32_t destination, float volume) = 0;      // 41
    // The offset is in bytes in spite of the operation's name. In 16-bit stereo a frame takes 4
    // bytes, so frame 1000 is at offset 4000.
    virtual void ChannelSetSamplePosition(int32_t* channel, int32_t destination, int32_t byteOffset) = 0;  // 42
    // The start is a byte offset too, in the same unit as ChannelSetSamplePosition and
    // ChannelGetBytePosition. A value in milliseconds from ChannelGetMSPosition has to be
    // converted first.
    virtual int ChannelStart(int32_t* channel, int32_t destination, int32_t startByteOffset) = 0;  // 43
    virtual int ChannelStatus(int32_t* channel, int32_t destination) = 0;                        // 44
    virtual void ChannelStop(int32_t* channel, int32_t destination) = 0;                         // 45
    virtual int ChannelGetMSPosition(int32_t* channel, int32_t destination) = 0;                 // 46
    virtual int ChannelGetBytePosition(int32_t* channel, int32_t destination) = 0;               // 47
    virtual int ChannelGetMSLength(int32_t* channel, int32_t destination) = 0;                   // 48
    virtual int ChannelPause(int32_t* channel, int32_t destination) = 0;                         // 49
    virtual int ChannelResume(int32_t* channel, int32_t destination) = 0;                        // 50
    virtual void ChannelSetObstruction(int32_t* channel, int32_t destination, float) = 0;        // 51
    virtual float ChannelGetObstruction(int32_t* channel, int32_t destination) = 0;              // 52
    virtual void ChannelSetOcclusion(int32_t* channel, int32_t destination, float) = 0;          // 53
    virtual float ChannelGetOcclusion(int32_t* channel, int32_t destination) = 0;                // 54
    virtual void ChannelSetPan(int32_t* channel, int32_t destination, float) = 0;                // 55
    // The setter takes its value directly and the getter below writes through a pointer; the
    // uint32_t ahead of it is in the same place in both.
    virtual void ChannelSetUserData(int32_t* channel, int32_t destination, uint32_t, int32_t) = 0;  // 56
    virtual void ChannelGetUserData(int32_t* channel, int32_t destination, uint32_t, int32_t*) = 0;  // 57
    // The device keeps the pointer.
    virtual void ChannelSetEnvelope(int32_t* channel, int32_t destination, const SoundParams::EnvelopePoint* points,
                                    int32_t count) = 0;                                           // 58
    // Taken by reference, so there is no null case to handle, unlike the envelope's pointer. One
    // call carries the whole set; there is no operation here for changing a single effect.
    virtual void ChannelSetEffects(int32_t* channel, int32_t destination,
                                   const SoundParams::EffectContainer& effects) = 0;              // 59
    // The arguments correspond to cardiodScale, cardiodLowFreq and cardiodHighFreq in SoundParams,
    // in that order.
    virtual void ChannelSetCardiod(int32_t* channel, int32_t destination, float scale, int32_t lowFrequency,
                                   int32_t highFrequency) = 0;                                    // 60
    virtual void ChannelSetDopplerFactor(int32_t* channel, int32_t destination, float factor) = 0;  // 61
    virtual int ResamplePCM(void* destination, int32_t, void* source, int32_t) = 0;              // 62
    virtual int32_t ResampledPCMSize(int32_t, int32_t, void*) = 0;                               // 63
    // The result is an untyped pointer that StopRawWAVE takes back. A device has to cast it there
    // to the same type it returned here, as the compiler cannot check it.
    virtual void* PlayRawWAVE(const char* file, int, int) = 0;                                   // 64
    virtual void StopRawWAVE(void* sound) = 0;                                                   // 65
    virtual int GetPreference(void*, void*) = 0;                                                 // 66
    virtual int SetPreference(void*, void*) = 0;                                                 // 67
};

// What a device library reports of itself ("InspectDLL").
struct seDeviceInfo {
    // The sizes of these three arrays include the terminating zero, so a name holds at most 31
    // characters, a description 256 and a library 349. Whoever fills them must cut longer text to
    // fit. They start zeroed and so read as empty strings.
    char name[32] = {};
    char description[257] = {};
    char library[350] = {};
    // Created on first need; owned.
    seDevice* device = nullptr;
    // The device table row that created the device (0 until then).
    int row = 0;
};

using seInspectDLLFunc = seDeviceInfo* (*)(int* version, int* kind);
using seCreateDeviceFunc = seDevice* (*)();
// A device library's lookup: "InspectDLL" or "CreateDevice", else null.
using seGetProcAddressFunc = void* (*)(const char* entry);

// One row of the device table.
struct seDeviceLibrary {
    // Both members are pointers, so a row owns nothing and the text and function must outlive the
    // table. The lookup may be null, as in the placeholder row, and an installed lookup may still
    // return null for an entry; test both before calling.
    const char* file;
    seGetProcAddressFunc lookup;
};
