// After class EngineTrailFrame (EngineTrailFrame.h, either edition's): the pooled block of
// sixteen frames both editions keep their trails in.

// Sixteen frames filled from index 15 downwards: within a block the newest frame has the lowest
// used index. Blocks are linked newer and older.
class EngineTrailFrameBlock {
public:
    static constexpr int kFrames = 16;

    // Null when the pool cannot grow.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* slot);

    // Blocks in use and blocks the pool holds in all (in use or free).
    static unsigned int poolInUse();
    static unsigned int poolSlots();

    EngineTrailFrame m_frames[kFrames];
    int m_firstUsed = kFrames - 1;
    int m_lastUsed = kFrames - 1;
    EngineTrailFrameBlock* m_newer = nullptr;
    EngineTrailFrameBlock* m_older = nullptr;
};
