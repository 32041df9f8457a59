// One side of the simulation lock test: plays the kit's universe with the lock test's options and
// writes, for each frame, a shared sequence number where the frame's body starts and where it ends.
//
//   sim_lock_driver create|confirm <lock file> <sequence file> <last frame> <first frame> <output>
//
// Output lines: "S <frame> <sequence> <locked>" (body start), "E <frame> <sequence> <locked>" (body
// end, before the tick's closing lock step), "T <text>" (diagnostics). The sequence file holds one
// 64-bit counter that both sides increase atomically. Each frame's body waits a millisecond, so
// that a side running out of turn would show; an unlocked Confirm waits 10 ms a frame so that the
// test can start Create while it runs.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Source/Engine/SimLock.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

FILE* gOut = nullptr;
uint64_t* gSequence = nullptr;

void Mark(char kind)
{
    const uint64_t sequence = __atomic_add_fetch(gSequence, 1, __ATOMIC_SEQ_CST);
    std::fprintf(gOut, "%c %u %llu %d\n", kind, universe->m_frameCount, static_cast<unsigned long long>(sequence),
                 GSL.state == GLOBAL_SimLock::Locked ? 1 : 0);
    std::fflush(gOut);
}

// The first step of every tick's body and its last before the closing lock step.
void Sink(const char* call, uint32_t)
{
    if (std::strcmp(call, "NebulaGroupManager::applyMultipliersAndAbilities") == 0) {
        Mark('S');
        usleep(1000);
    } else if (std::strcmp(call, "StatLogging::RecordFrame") == 0) {
        Mark('E');
    }
}

void Trace(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0 && gOut != nullptr) {
        std::fprintf(gOut, "T %s\n", pieces[0]);
        std::fflush(gOut);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s create|confirm <lock file> <sequence file> <last frame> <first frame> <output>\n",
                     argv[0]);
        return 2;
    }
    const bool create = std::strcmp(argv[1], "create") == 0;
    const uint32_t lastFrame = static_cast<uint32_t>(std::atoi(argv[4]));
    const uint32_t firstFrame = static_cast<uint32_t>(std::atoi(argv[5]));
    gOut = std::fopen(argv[6], "w");
    const int fd = open(argv[3], O_RDWR);
    if (gOut == nullptr || fd < 0)
        return 3;
    gSequence = static_cast<uint64_t*>(mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (gSequence == MAP_FAILED)
        return 4;

    CmdLine::Add(create ? "simlockCreate" : "simlockConfirm", "1");
    CmdLine::Add("simlockPath", argv[2]);
    dbSilentErrors(true);
    dbOutputHandlerAdd(&Trace);
    StandIn::setSink(&Sink);
    {
        SimKit::World world(2);
        universe->m_frameCount = firstFrame - 1;
        SimKit::spawnShip(0, vector3(0, 0, 0));
        while (universe->m_frameCount < lastFrame) {
            if (!create && GSL.state != GLOBAL_SimLock::Locked)
                usleep(10000);
            world.tick();
        }
    }
    StandIn::setSink(nullptr);
    std::fclose(gOut);
    gOut = nullptr;
    return 0;
}
