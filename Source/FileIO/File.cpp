#include "Source/FileIO/File.h"

#include <mutex>
#include <vector>

#include "Source/FileIO/FileCalls.h"

namespace Plat {

namespace {

// The platform's handles are pointer-sized; the file layer's are 32-bit numbers, so open handles
// live in a table and are known by their slot number (1 and up).
struct HandleTable {
    std::mutex lock;
    std::vector<FileCalls::NativeHandle> slots;
};

HandleTable& Handles()
{
    static HandleTable* table = new HandleTable;
    return *table;
}

uint32_t AddHandle(FileCalls::NativeHandle native)
{
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> guard(table.lock);
    for (size_t i = 0; i < table.slots.size(); ++i) {
        if (table.slots[i] == FileCalls::kInvalidHandle) {
            table.slots[i] = native;
            return static_cast<uint32_t>(i + 1);
        }
    }
    table.slots.push_back(native);
    return static_cast<uint32_t>(table.slots.size());
}

FileCalls::NativeHandle Lookup(uint32_t handle)
{
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> guard(table.lock);
    if (handle == 0 || handle > table.slots.size())
        return FileCalls::kInvalidHandle;
    return table.slots[handle - 1];
}

FileCalls::NativeHandle RemoveHandle(uint32_t handle)
{
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> guard(table.lock);
    if (handle == 0 || handle > table.slots.size())
        return FileCalls::kInvalidHandle;
    const FileCalls::NativeHandle native = table.slots[handle - 1];
    table.slots[handle - 1] = FileCalls::kInvalidHandle;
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
    const uint32_t attrib = FileCalls::GetFileAttributes(path);
    if (attrib == FileCalls::kInvalidAttributes)
        return 0;
    uint32_t flags = (attrib & FileCalls::kAttrDirectory) ? kAttrFolder : kAttrFile;
    flags |= kAttrReadable;
    if (!(attrib & FileCalls::kAttrReadOnly))
        flags |= kAttrWritable;
    return flags;
}

uint32_t File::FileOpen(const char* path, FileOpenMode mode)
{
    if (path == nullptr || path[0] == '\0' || mode < FOM_Read || mode > FOM_Write)
        return 0;
    static const struct {
        uint32_t access;
        uint32_t disposition;
    } kModes[3] = {
        {FileCalls::kGenericRead, FileCalls::kOpenExisting},
        {FileCalls::kGenericRead | FileCalls::kGenericWrite, FileCalls::kOpenAlways},
        {FileCalls::kGenericWrite, FileCalls::kCreateAlways},
    };
    const FileCalls::NativeHandle native = FileCalls::CreateFile(path, kModes[mode].access, kModes[mode].disposition);
    if (native == FileCalls::kInvalidHandle)
        return 0;
    if (native == 0) {
        FileCalls::CloseHandle(native);
        return 0;
    }
    if (mode == FOM_ReadWrite)
        FileCalls::SetFilePointer(native, 0, FileCalls::kFileEnd);
    return AddHandle(native);
}

void File::FileClose(uint32_t handle)
{
    const FileCalls::NativeHandle native = RemoveHandle(handle);
    if (native != FileCalls::kInvalidHandle)
        FileCalls::CloseHandle(native);
}

uint32_t File::FileGetPos(uint32_t handle)
{
    const FileCalls::NativeHandle native = Lookup(handle);
    if (native == FileCalls::kInvalidHandle)
        return 0;
    const int64_t pos = FileCalls::SetFilePointer(native, 0, FileCalls::kFileCurrent);
    return pos < 0 ? 0 : static_cast<uint32_t>(pos);
}

bool File::FileSetPos(uint32_t handle, uint32_t pos)
{
    const FileCalls::NativeHandle native = Lookup(handle);
    if (native == FileCalls::kInvalidHandle)
        return false;
    return FileCalls::SetFilePointer(native, pos, FileCalls::kFileBegin) >= 0;
}

uint32_t File::FileGetLen(uint32_t handle)
{
    const FileCalls::NativeHandle native = Lookup(handle);
    if (native == FileCalls::kInvalidHandle)
        return 0;
    const int64_t len = FileCalls::GetFileSize(native);
    return len < 0 ? 0 : static_cast<uint32_t>(len);
}

uint32_t File::FileWrite(uint32_t handle, const void* data, uint32_t len)
{
    const FileCalls::NativeHandle native = Lookup(handle);
    if (native == FileCalls::kInvalidHandle || data == nullptr || len == 0)
        return 0;
    uint32_t moved = 0;
    return FileCalls::WriteFile(native, data, len, &moved) ? moved : 0;
}

uint32_t File::FileRead(uint32_t handle, void* data, uint32_t len)
{
    const FileCalls::NativeHandle native = Lookup(handle);
    if (native == FileCalls::kInvalidHandle || data == nullptr || len == 0)
        return 0;
    uint32_t moved = 0;
    return FileCalls::ReadFile(native, data, len, &moved) ? moved : 0;
}

}  // namespace Plat
