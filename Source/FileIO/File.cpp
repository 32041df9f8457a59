/*
 * Opens, moves through and closes disk files by way of the Windows file calls, handing out small
 * numbers in place of native handles. FileOpen stores the native handle in a shared table, the
 * other handle calls look it up again by its number, and FileClose takes it out. A lock guards the
 * table only during each lookup or change, not during the file operation that follows. Failures
 * come back as 0 or false, so a caller cannot tell a failed read from the end of the file.
 */
#include "Source/FileIO/File.h"

#include <mutex>
#include <vector>

#include "VRK3/Public/Emu/Win/windows.h"

namespace Plat {

namespace {

// The platform's handles are pointer-sized; the file layer's are 32-bit numbers, so open handles
// live in a table and are known by their slot number (1 and up).
struct HandleTable {
    std::mutex lock;
    std::vector<HANDLE> slots;
};

HandleTable& Handles()
{
    // The table is allocated once and never deleted, so objects destroyed late in program exit can
    // still close their files through it.
    static HandleTable* table = new HandleTable;
    return *table;
}

uint32_t AddHandle(HANDLE native)
{
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> guard(table.lock);
    for (size_t i = 0; i < table.slots.size(); ++i) {
        // INVALID_HANDLE_VALUE marks a free slot, and the lowest free one is reused. With 1, 2 and
        // 3 open, closing 2 makes the next open return 2, so a number must not be kept after its
        // close.
        if (table.slots[i] == INVALID_HANDLE_VALUE) {
            table.slots[i] = native;
            return static_cast<uint32_t>(i + 1);
        }
    }
    table.slots.push_back(native);
    return static_cast<uint32_t>(table.slots.size());
}

HANDLE Lookup(uint32_t handle)
{
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> guard(table.lock);
    if (handle == 0 || handle > table.slots.size())
        return INVALID_HANDLE_VALUE;
    return table.slots[handle - 1];
}

HANDLE RemoveHandle(uint32_t handle)
{
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> guard(table.lock);
    if (handle == 0 || handle > table.slots.size())
        return INVALID_HANDLE_VALUE;
    const HANDLE native = table.slots[handle - 1];
    // The slot is freed but the vector does not shrink, as that would renumber the handles after
    // it.
    table.slots[handle - 1] = INVALID_HANDLE_VALUE;
    return native;
}

}  // namespace

const char* File::GetPathCWD() { return ""; }

std::string File::ConvertToFilename(const char* text)
{
    std::string name(text != nullptr ? text : "");
    if (name.size() > 349)
        name.resize(349);
    for (char& c : name) {
        switch (c) {
        case '\\': case '/': case ':': case '?': case '*': case '<': case '>': case '|':
            c = '-';
            break;
        default:
            break;
        }
    }
    return name;
}

uint32_t File::GetFileAttr(const char* path)
{
    const DWORD attrib = GetFileAttributesA(path);
    if (attrib == INVALID_FILE_ATTRIBUTES)
        return 0;
    // A writable file gives 0x002 + 0x100 + 0x200 = 0x302, a read-only folder 0x001 + 0x100 =
    // 0x101.
    uint32_t flags = (attrib & FILE_ATTRIBUTE_DIRECTORY) ? kAttrFolder : kAttrFile;
    flags |= kAttrReadable;
    if (!(attrib & FILE_ATTRIBUTE_READONLY))
        flags |= kAttrWritable;
    return flags;
}

uint32_t File::FileOpen(const char* path, FileOpenMode mode)
{
    if (path == nullptr || path[0] == '\0' || mode < FOM_Read || mode > FOM_Write)
        return 0;
    // The rows are indexed by the mode, so they must stay in the order of FileOpenMode; the range
    // check above keeps the index within 0 to 2.
    static const struct {
        DWORD access;
        DWORD share;
        DWORD disposition;
    } kModes[3] = {
        {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING},
        {GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS},
        {GENERIC_WRITE, 0, CREATE_ALWAYS},
    };
    const HANDLE native = CreateFileA(path, kModes[mode].access, kModes[mode].share, nullptr,
                                      kModes[mode].disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (native == INVALID_HANDLE_VALUE || native == nullptr)
        return 0;
    if (mode == FOM_ReadWrite)
        SetFilePointer(native, 0, nullptr, FILE_END);
    return AddHandle(native);
}

void File::FileClose(uint32_t handle)
{
    // Taking the handle out under the lock before closing it means that of two closes of one
    // number, only the first gets the native handle.
    const HANDLE native = RemoveHandle(handle);
    if (native != INVALID_HANDLE_VALUE)
        CloseHandle(native);
}

uint32_t File::FileGetPos(uint32_t handle)
{
    const HANDLE native = Lookup(handle);
    if (native == INVALID_HANDLE_VALUE)
        return 0;
    const DWORD pos = SetFilePointer(native, 0, nullptr, FILE_CURRENT);
    return pos == INVALID_SET_FILE_POINTER ? 0 : pos;
}

bool File::FileSetPos(uint32_t handle, uint32_t pos)
{
    const HANDLE native = Lookup(handle);
    if (native == INVALID_HANDLE_VALUE)
        return false;
    // The high part makes the 32-bit position unsigned.
    LONG high = 0;
    // INVALID_SET_FILE_POINTER is also the low half of a real position, 0xFFFFFFFF. Only the error
    // code tells the two apart, and it is cleared first so that an older error is not taken for
    // this call's.
    SetLastError(NO_ERROR);
    return SetFilePointer(native, static_cast<LONG>(pos), &high, FILE_BEGIN) != INVALID_SET_FILE_POINTER ||
           GetLastError() == NO_ERROR;
}

uint32_t File::FileGetLen(uint32_t handle)
{
    const HANDLE native = Lookup(handle);
    if (native == INVALID_HANDLE_VALUE)
        return 0;
    const DWORD len = GetFileSize(native, nullptr);
    return len == INVALID_FILE_SIZE ? 0 : len;
}

uint32_t File::FileWrite(uint32_t handle, const void* data, uint32_t len)
{
    const HANDLE native = Lookup(handle);
    if (native == INVALID_HANDLE_VALUE || data == nullptr || len == 0)
        return 0;
    DWORD moved = 0;
    // A failed call reports 0 bytes, whatever count it left in moved.
    return WriteFile(native, data, len, &moved, nullptr) ? moved : 0;
}

uint32_t File::FileRead(uint32_t handle, void* data, uint32_t len)
{
    const HANDLE native = Lookup(handle);
    if (native == INVALID_HANDLE_VALUE || data == nullptr || len == 0)
        return 0;
    DWORD moved = 0;
    return ReadFile(native, data, len, &moved, nullptr) ? moved : 0;
}

}  // namespace Plat
