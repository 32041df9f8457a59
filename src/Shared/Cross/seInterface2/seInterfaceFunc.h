// The sound engine's callback table: everything the engine needs from the game (patch and sample
// objects, file access, random numbers, memory, traces, time). The game sound manager fills it;
// the engine calls the game back only through it and through end-of-sound callbacks.
//
// The file operations are called from the game thread and from the devices' streamer threads:
// the game's implementation serialises them.
#pragma once

#include <cstdint>

class PatchBase;
class SampleBase;

enum FileSeekOrigin {
    FSO_Start = 0,
    FSO_Current = 1,
    FSO_End = 2,
};

class seInterfaceFunc {
public:
    virtual ~seInterfaceFunc() = default;

    virtual PatchBase* PatchCreate(const char* name) = 0;
    virtual void PatchDestroy(PatchBase* patch) = 0;
    virtual void PatchSave(const PatchBase* patch, const char* name) = 0;
    virtual SampleBase* SampleCreate(const char* name) = 0;
    virtual void SampleDestroy(SampleBase* sample) = 0;
    virtual void SampleSave(const SampleBase* sample, const char* name) = 0;
    // A handle for reading, 0 when the file cannot be opened.
    virtual uint32_t FileOpen(const char* path) = 0;
    virtual int FileClose(uint32_t file) = 0;
    virtual int FileTell(uint32_t file) = 0;
    virtual int FileSeek(uint32_t file, int offset, FileSeekOrigin origin) = 0;
    // The number of bytes read.
    virtual int FileRead(uint32_t file, void* buffer, unsigned int bytes) = 0;
    virtual bool FileEOF(uint32_t file) = 0;
    // Uniform between 0 and 1; uniform in low..high inclusive.
    virtual float Rand() = 0;
    virtual uint32_t RandRange(uint32_t low, uint32_t high) = 0;
    virtual void* MemAlloc(unsigned int bytes) = 0;
    virtual void MemFree(void* block) = 0;
    virtual void DbgPrint(const char* format, ...) = 0;
    virtual void DbgTrace(const char* format, ...) = 0;
    // Seconds of real time since some fixed moment.
    virtual float GetTime() = 0;
};
