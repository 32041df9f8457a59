// The ImageHlp call the legacy program makes; this platform digests no executable images.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

typedef void* DIGEST_HANDLE;
typedef BOOL (*DIGEST_FUNCTION)(DIGEST_HANDLE refData, BYTE* data, DWORD length);

#define CERT_PE_IMAGE_DIGEST_DEBUG_INFO 0x01
#define CERT_PE_IMAGE_DIGEST_RESOURCES 0x02
#define CERT_PE_IMAGE_DIGEST_ALL_IMPORT_INFO 0x04

extern "C" {
// Fails (FALSE) without calling the digest function.
BOOL ImageGetDigestStream(HANDLE file, DWORD digestLevel, DIGEST_FUNCTION digest, DIGEST_HANDLE handle);
}
