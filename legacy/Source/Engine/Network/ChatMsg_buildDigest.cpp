// The legacy build digest: the MD5 digest of the image digest streams of the program's own module
// files, in a fixed order. A file that does not open adds nothing; this platform's image digest
// routine feeds nothing, so every peer here offers the digest of no data.
#include <cstdint>

#include "Source/Engine/Network/ChatMsg.h"
#include "Source/FileIO/MD5.h"
#include "VRK3/Public/Emu/Win/VRK.ImageHlp.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinFileAPI.h"

namespace {

// The program and the files it ships of its own, as the bundle names them.
constexpr const char* kModules[5] = {"QV2P_Exe", "Quorvane2Prevel", "Quorvane2Prevel.exe", "QV2P_Exe.exe", "Quorvane2Prevel.dll"};

BOOL AddBlock(DIGEST_HANDLE handle, BYTE* data, DWORD length)
{
    static_cast<MD5*>(handle)->AddValues(data, length);
    return TRUE;
}

}  // namespace

Authenticator::Authenticator()
{
    MD5 digest;
    digest.ResetStream();
    for (const char* module : kModules) {
        HANDLE file = CreateFileA(module, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        ImageGetDigestStream(file, CERT_PE_IMAGE_DIGEST_ALL_IMPORT_INFO, AddBlock, &digest);
        CloseHandle(file);
    }
    unsigned char bytes[16];
    digest.GetMD5Hash(bytes);
    // Kept as GetHash gives them back.
    for (int word = 0; word < 4; ++word)
        m_digest[word] = uint32_t(bytes[4 * word]) | uint32_t(bytes[4 * word + 1]) << 8 | uint32_t(bytes[4 * word + 2]) << 16 |
                         uint32_t(bytes[4 * word + 3]) << 24;
}
