// File handles and attributes on real (Windows-form) disk paths.
#pragma once

#include <cstdint>
#include <string>

namespace Plat {

class File {
public:
    enum FileOpenMode : int32_t {
        FOM_Read = 0,       // an existing file, for reading
        FOM_ReadWrite = 1,  // opened or created for reading and writing, positioned at its end
        FOM_Write = 2,      // created or truncated, for writing
    };

    // Attribute flags; 0 means the path does not exist.
    static constexpr uint32_t kAttrFolder = 0x001;
    static constexpr uint32_t kAttrFile = 0x002;
    static constexpr uint32_t kAttrReadable = 0x100;
    static constexpr uint32_t kAttrWritable = 0x200;

    // The working-folder prefix of plain disk paths: empty, so relative paths stay relative.
    static const char* GetPathCWD();
    // Any text as a file name: its first 349 characters with each of \/:?*<>| turned into '-'.
    static std::string ConvertToFilename(const char* text);
    static uint32_t GetFileAttr(const char* path);

    // A handle is a 32-bit value; 0 means none.
    static uint32_t FileOpen(const char* path, FileOpenMode mode);
    static void FileClose(uint32_t handle);
    static uint32_t FileGetPos(uint32_t handle);
    static bool FileSetPos(uint32_t handle, uint32_t pos);
    static uint32_t FileGetLen(uint32_t handle);
    static uint32_t FileWrite(uint32_t handle, const void* data, uint32_t len);
    static uint32_t FileRead(uint32_t handle, void* data, uint32_t len);
};

}  // namespace Plat
