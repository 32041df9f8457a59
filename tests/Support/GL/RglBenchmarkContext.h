// The window and OpenGL compatibility context a legacy renderer benchmark draws in: SDL's hidden
// 256 x 192 window (the offscreen driver gives llvmpipe), the renderer's functions loaded, its caps
// detected and `table` set up in the default state. Header-only: the benchmarks link the renderer
// alone, not the drawing kit.
#pragma once

#include <SDL.h>

#include <cstdio>

#include "Source/Render/GL/rglInternal.h"

namespace RglBenchmark {

struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;

    // False, having said why on standard error under `program`'s name, when there is no context.
    bool open(const char* program, const char* title, rndTable& table)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "%s: no video: %s\n", program, SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        window = SDL_CreateWindow(title, 0, 0, 256, 192, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        gl = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        if (gl == nullptr || !glDynaload(&glRequiredFunctionTable)) {
            std::fprintf(stderr, "%s: no OpenGL compatibility context: %s\n", program, SDL_GetError());
            return false;
        }
        glDynaload(&glNonRequiredFunctionTable);
        unsigned major = 0, minor = 0, release = 0;
        const char* version = reinterpret_cast<const char*>(rglGL.glGetString(rglgl::VERSION));
        const char* extensions = reinterpret_cast<const char*>(rglGL.glGetString(rglgl::EXTENSIONS));
        rglDetectCaps(RglDetectInput{rglParseVersion(version, major, minor, release), extensions, nullptr, 32, nullptr,
                                     nullptr});
        GL_setupFunctionTable(&table);
        table.setDefaultState();
        return true;
    }

    ~Context()
    {
        if (gl != nullptr)
            SDL_GL_DeleteContext(gl);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

}  // namespace RglBenchmark
