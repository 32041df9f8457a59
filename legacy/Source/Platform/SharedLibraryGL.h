// The built-in "GL" library of the legacy program's library table: its functions stand above the
// platform (the legacy renderer's GL entry points), so the renderer registers them here at start-up.
// Until it does, loading "GL" still gives its handle but loads nothing, and no function is found.
#pragma once

struct SharedLibraryGLFunctions {
    void* (*getProcAddress)(const char* name) = nullptr;
    void (*load)() = nullptr;
    void (*free)() = nullptr;
};

// Replaces the registered functions (all null: none).
void SharedLibraryRegisterGL(const SharedLibraryGLFunctions& functions);
