/*
 * Keeps two processes in step through one file and five events, with both sides' state in GSL.
 * simLockStep drives it: the first call at a tick's start picks the role and opens the events,
 * then lockInit and lockAck make the handshake. After that Create waits for frameSeen, runs its
 * tick, rewrites the file and sets frameSent, while Confirm waits for frameSent, reads the file,
 * runs its tick and sets frameSeen. Once the state is Off, simLockStep returns at once.
 */
#include "Source/Engine/SimLock.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "Compat/SharedEvents/SharedEvent.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"

GLOBAL_SimLock GSL;

namespace {

std::string LockFilePath()
{
    std::string path;
    if (!CmdLine::Get("simlockPath", path))
        path = "SimLock.dat";
    return path;
}

// The events of one lock file are shared by the processes that use that file: the name carries a
// hash of the file's absolute path.
std::string EventScope(const std::string& path)
{
    // The path is hashed as text, so both processes must arrive at the same spelling: a relative
    // path gives different event names when their working directories differ. If getcwd fails, the
    // relative path itself is hashed.
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) != nullptr)
            absolute = std::string(cwd) + "/" + path;
    }
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : absolute) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits for 64 bits, plus the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

SharedEvent* OpenSimLockEvent(const char* name, const std::string& scope)
{
    SharedEvent* event = SharedEvent::Open((std::string(name) + "." + scope).c_str());
    if (event == nullptr)
        dbTracefAux("Simlock: cannot create the event %s", name);
    return event;
}

bool CreateEvents()
{
    const std::string scope = EventScope(LockFilePath());
    GSL.lockInit = OpenSimLockEvent("QVNX_SIMLOCK_LockInit", scope);
    GSL.lockAck = OpenSimLockEvent("QVNX_SIMLOCK_LockACK", scope);
    GSL.lockFail = OpenSimLockEvent("QVNX_SIMLOCK_LockFail", scope);
    GSL.frameSent = OpenSimLockEvent("QVNX_SIMLOCK_FrameSent", scope);
    GSL.frameSeen = OpenSimLockEvent("QVNX_SIMLOCK_FrameSeen", scope);
    // All five events are needed; after a partial failure the ones that did open stay in GSL until
    // its destructor deletes them.
    return GSL.lockInit != nullptr && GSL.lockAck != nullptr && GSL.lockFail != nullptr && GSL.frameSent != nullptr &&
           GSL.frameSeen != nullptr;
}

void WriteU32(uint32_t value)
{
    // Split by shifts, so the file's byte order does not depend on the host's.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    std::fwrite(bytes, 1, 4, GSL.file);
}

bool ReadU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, GSL.file) != 4)
        return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

// The frame number at the start of the file; 0 when it cannot be read.
uint32_t ReadFrame()
{
    // Leaves the file just after the frame number, where readSimLockLog expects the record count.
    std::rewind(GSL.file);
    uint32_t frame = 0;
    if (!ReadU32(frame))
        frame = 0;
    return frame;
}

// Blocks until Create's frame m reaches n. With n = 10 and m = 7, the passes for 7, 8 and 9 each
// release Create for one more frame, and 10 matches. With m = 12, frames 10 and 11 run without a
// log and 12 matches.
int32_t ConfirmFrame(uint32_t n)
{
    for (;;) {
        GSL.frameSent->Wait(SharedEvent::kWaitForever);
        // The event is manual-reset: left set, the next pass would not wait and would read the
        // same frame again.
        GSL.frameSent->Reset();
        const uint32_t m = ReadFrame();
        if (m < n) {
            dbTracefAux("Simlock: Allowing Create process to advance a frame to catch up...\n");
            GSL.frameSeen->Set();
            continue;
        }
        GSL.skipFrame = m != n;
        if (m == n) {
            readSimLockLog();
            std::rewind(GSL.file);
            return 2;
        }
        // Create is ahead: it waits (its file stays as it is) while this side runs its frames without
        // a log and without answering, until its frame reaches Create's. The event stays set so that
        // each of those frames finds the same file.
        dbTracefAux("Simlock: Skipping a Confirm frame to match future Create frame...\n");
        GSL.frameSent->Set();
        return 2;
    }
}

}  // namespace

GLOBAL_SimLock::~GLOBAL_SimLock()
{
    log.clear();
    for (SharedEvent* event : {lockInit, lockAck, lockFail, frameSent, frameSeen})
        delete event;
    if (file != nullptr)
        std::fclose(file);
}

void initSimLockLog(uint32_t frameCount)
{
    if (GSL.state == GLOBAL_SimLock::Off)
        return;
    // Off until the file is open, so a failed open leaves the harness off.
    GSL.state = GLOBAL_SimLock::Off;
    const std::string path = LockFilePath();
    if (GSL.role == GLOBAL_SimLock::Confirm) {
        GSL.file = std::fopen(path.c_str(), "rb");
    } else {
        GSL.file = std::fopen(path.c_str(), "wb");
        if (GSL.file == nullptr) {
            dbTracefAux("Simlock: cannot create the lock file '%s'", path.c_str());
            return;
        }
        std::setvbuf(GSL.file, nullptr, _IONBF, 0);
        WriteU32(frameCount);
        WriteU32(0);
        std::fflush(GSL.file);
        std::rewind(GSL.file);
    }
    if (GSL.file != nullptr) {
        // The other process changes the file between our reads: no buffer may keep old bytes
        // (a seek inside a read buffer does not read again).
        std::setvbuf(GSL.file, nullptr, _IONBF, 0);
        GSL.state = GLOBAL_SimLock::Ready;
    }
    else
        dbTracefAux("Simlock: cannot open the lock file '%s'", path.c_str());
}

void writeSimLockLog()
{
    WriteU32(static_cast<uint32_t>(GSL.log.size()));
    for (const GLOBAL_SimLock_Log& record : GSL.log)
        std::fwrite(record.bytes, 1, sizeof record.bytes, GSL.file);
    GSL.log.clear();
    // Clearing the list invalidates iterators to its records, so readPosition is set anew.
    GSL.readPosition = GSL.log.end();
}

void readSimLockLog()
{
    // All or nothing: with a count of 3 and only 70 bytes after it, two records are read whole,
    // the third fails and the log ends up empty.
    GSL.log.clear();
    uint32_t count = 0;
    bool whole = ReadU32(count);
    for (uint32_t i = 0; whole && i < count; ++i) {
        GLOBAL_SimLock_Log record;
        whole = std::fread(record.bytes, 1, sizeof record.bytes, GSL.file) == sizeof record.bytes;
        if (whole)
            GSL.log.push_back(record);
    }
    if (!whole) {
        dbTracefAux("Simlock: the lock file '%s' is shorter than its %u records; none taken",
                    LockFilePath().c_str(), count);
        GSL.log.clear();
    }
    GSL.readPosition = GSL.log.begin();
}

uint32_t triggerSimLock(uint32_t frameCount)
{
    initSimLockLog(frameCount);
    if (GSL.state != GLOBAL_SimLock::Ready)
        return 0;
    GSL.state = GLOBAL_SimLock::Locking;
    // Old signals are cleared before lockInit is set, because Confirm may answer as soon as it
    // sees the request.
    GSL.frameSent->Reset();
    GSL.lockFail->Reset();
    GSL.lockInit->Set();
    const uint32_t result = GSL.lockAck->Wait(SharedEvent::kWaitForever);
    GSL.state = GSL.lockFail->IsSignalled() ? GLOBAL_SimLock::Off : GLOBAL_SimLock::Locked;
    return result;
}

int32_t simLockStep(int32_t phase, uint32_t frameCount)
{
    if (GSL.state == GLOBAL_SimLock::Off)
        return 0;
    if (phase != 0) {
        if (GSL.state != GLOBAL_SimLock::Locked)
            return 0;
        if (GSL.role == GLOBAL_SimLock::Create) {
            std::rewind(GSL.file);
            WriteU32(frameCount);
            writeSimLockLog();
            std::fflush(GSL.file);
            std::rewind(GSL.file);
            // Set only after the whole frame is written, since Confirm starts reading as soon as
            // it wakes.
            GSL.frameSent->Set();
        } else if (!GSL.skipFrame) {
            // Not set on a skipped frame: it would release Create to overwrite the file that
            // Confirm still has to reach.
            GSL.frameSeen->Set();
        }
        return 0;
    }
    if (GSL.role == GLOBAL_SimLock::Undecided) {
        GSL.role = CmdLine::Exist("simlockCreate") ? GLOBAL_SimLock::Create : GLOBAL_SimLock::Undecided;
        // Tested second, so Confirm wins when both options are given.
        if (CmdLine::Exist("simlockConfirm"))
            GSL.role = GLOBAL_SimLock::Confirm;
        if (GSL.role == GLOBAL_SimLock::Undecided || !CreateEvents()) {
            GSL.state = GLOBAL_SimLock::Off;
            return 0;
        }
        // Create asks for the lock at once.
        if (GSL.role == GLOBAL_SimLock::Create)
            GSL.state = GLOBAL_SimLock::Requested;
    }
    if (GSL.state == GLOBAL_SimLock::Requested)
        triggerSimLock(frameCount);
    // Confirm only polls here, so its ticks run freely until Create asks for the lock.
    if (GSL.role == GLOBAL_SimLock::Confirm && GSL.state == GLOBAL_SimLock::Ready && GSL.lockInit->IsSignalled()) {
        initSimLockLog(frameCount);
        if (GSL.file != nullptr) {
            GSL.state = GLOBAL_SimLock::Locking;
            // Lets Create through its first wait for frameSeen, before Confirm has finished any
            // locked frame.
            GSL.frameSeen->Set();
            GSL.lockInit->Reset();
            GSL.lockAck->Set();
            GSL.state = GLOBAL_SimLock::Locked;
        } else {
            // Set before lockAck, because Create tests lockFail as soon as the acknowledgement
            // wakes it.
            GSL.lockFail->Set();
            GSL.lockInit->Reset();
            GSL.lockAck->Set();
        }
    }
    if (GSL.state != GLOBAL_SimLock::Locked)
        return 0;
    if (GSL.role == GLOBAL_SimLock::Confirm)
        return ConfirmFrame(frameCount);
    GSL.frameSeen->Wait(SharedEvent::kWaitForever);
    GSL.frameSeen->Reset();
    return 1;
}
