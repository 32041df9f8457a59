// PENDING: the diagnostics interface as the engine platform calls it, until the diagnostics
// library is merged into this branch; then this header and its definitions go and the callers
// include the diagnostics header instead.
#pragma once

#include <cstdint>

typedef void (*dbOutputHandler)(const char** pieces, uint32_t count, uint32_t key);

void dbTracefAux(const char* format, ...) __attribute__((format(printf, 1, 2)));
void dbWarningfAux(uint32_t key, const char* format, ...) __attribute__((format(printf, 2, 3)));
void dbFatalfAux(const char* format, ...) __attribute__((format(printf, 1, 2)));
void dbOutputHandlerAdd(dbOutputHandler handler);
void dbOutputHandlerRmv(dbOutputHandler handler);
void dbSilentErrors(bool silent);
bool dbIsDebuggerPresent();

// The built-in debug console library "DCDefault": its function lookup ("getLibraryID",
// "setupFunctionTable"), load and free.
void* DCDefault_GetProcAddress(const char* name);
void DCDefault_LoadLibrary();
void DCDefault_FreeLibrary();
