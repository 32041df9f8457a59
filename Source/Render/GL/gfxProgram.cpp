// GLSL programs on the device: compiling and linking a script's sources, resolving its uniforms,
// and keeping them up to date.
#include "Source/Render/GL/gfxProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxProgramScript.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Util/LogFile.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Longer logs are cut to this size, terminator included.
constexpr GLsizei kInfoLogSize = 4096;

// The shader log of the option "logShaderCompiles", opened on first use.
LogFile* ShaderLog()
{
    if (!HELP_LogShaderCompiles())
        return nullptr;
    static LogFile* log = nullptr;
    static bool tried = false;
    // One attempt only: if the file cannot be created, later calls return null without trying
    // again.
    if (!tried) {
        tried = true;
        auto* file = new LogFile;
        if (file->Create("shaders", ".log"))
            log = file;
        else
            delete file;
    }
    return log;
}

void UseGLProgram(uint32_t name)
{
    // Skips binding what is already bound. This holds only while every program change goes through
    // here, since usedProgram mirrors the GL state.
    if (gG3WS.usedProgram == name)
        return;
    gG3WS.usedProgram = name;
    gGL.UseProgram(name);
}

// The line of a compiler's or linker's log that says what is wrong: the first naming an error,
// else the first that is not blank.
std::string FirstLogLine(const char* log)
{
    // Given "warning: x", a blank line and "ERROR: y", this returns "ERROR: y"; without the last
    // line it would return "warning: x".
    std::string first;
    const char* at = log;
    while (*at != '\0') {
        const char* end = std::strchr(at, '\n');
        const size_t length = end != nullptr ? static_cast<size_t>(end - at) : std::strlen(at);
        std::string line(at, length);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty()) {
            if (strcasestr(line.c_str(), "error") != nullptr)
                return line;
            if (first.empty())
                first = line;
        }
        // Steps over the line and its newline; a last line without one lands on the terminator and
        // ends the loop.
        at += length;
        if (*at == '\n')
            ++at;
    }
    return first.empty() ? "(the log is empty)" : first;
}

// Compiles one shader of the given texts; 0 when it fails, reported once per script as
// "<name> - <what>: ..." naming the script and the log's error line, with the whole log traced.
GLuint Compile(GLenum kind, const std::vector<std::string>& texts, const progRes& program, const char* what, bool& failed)
{
    // These pointers borrow from `texts`, which is enough because glShaderSource copies the
    // strings. The null length array makes GL read each one up to its terminator.
    std::vector<const GLchar*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    GLuint shader = gGL.CreateShader(kind);
    gGL.ShaderSource(shader, static_cast<GLsizei>(pointers.size()), pointers.data(), nullptr);
    gGL.CompileShader(shader);
    GLint status = GL_FALSE;
    gGL.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE && shader != 0)
        return shader;
    char log[kInfoLogSize] = "";
    GLsizei length = 0;
    gGL.GetShaderInfoLog(shader, kInfoLogSize, &length, log);
    if (HELP_ScriptFault(program.path, "compile", "%s - %s: render program %s does not compile: %s", program.name, what,
                         program.path, FirstLogLine(log).c_str()))
        dbTracefAux("%s", log);
    gGL.DeleteShader(shader);
    // Only ever set, never cleared, so a failure in one stage is not hidden by a later stage that
    // compiles.
    failed = true;
    return 0;
}

std::string Joined(const std::vector<std::string>& parts, const char* between)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : between) + part;
    return text;
}

void DestroyRing(vaoRing& ring)
{
    for (vaoInst* object : ring.objects) {
        object->Destroy();
        delete object;
    }
    ring.objects.clear();
    // Back to the default size, so that a reloaded script that names no ring size does not inherit
    // the one it asked for before.
    ring.count = 8;
    ring.current = 0;
}

void BuildRing(vaoRing& ring)
{
    // The clamped count is written back, so it equals the number of objects made. Objects are
    // appended, so the ring must be empty on entry; Load sees to that by calling Release first.
    ring.count = std::clamp(ring.count, 1, kProgRingMax);
    ring.current = 0;
    for (int i = 0; i < ring.count; ++i) {
        auto* object = new vaoInst;
        object->Create();
        ring.objects.push_back(object);
    }
}

vaoInst* Cycle(vaoRing& ring)
{
    if (ring.objects.empty())
        return nullptr;
    // Advances before returning: a fresh ring of three hands out objects 1, 2, 0, 1 and so on. A
    // ring of one returns the same object each time.
    if (++ring.current >= static_cast<int32_t>(ring.objects.size()))
        ring.current = 0;
    return ring.objects[static_cast<size_t>(ring.current)];
}

}  // namespace

progRes::~progRes() { Release(); }

// Returns the program to its unloaded state and can be repeated, as names are zeroed and lists
// emptied. The reload period and next reload time are left alone, so a program that failed to load
// can still be retried by UpdateAutoLoad.
void progRes::Release()
{
    if (vertexShader != 0)
        gGL.DeleteShader(vertexShader);
    if (fragmentShader != 0)
        gGL.DeleteShader(fragmentShader);
    if (geometryShader != 0)
        gGL.DeleteShader(geometryShader);
    if (program != 0) {
        // Unbound first, because GL puts off deleting a program in use, and because usedProgram
        // would otherwise keep a dead name that a new program might be given.
        if (gG3WS.usedProgram == program)
            UseGLProgram(0);
        gGL.DeleteProgram(program);
    }
    vertexShader = fragmentShader = geometryShader = program = 0;
    DestroyRing(fatRing);
    DestroyRing(rawRing);
    attributeMask = 0;
    // These entries only point at the workspace's values, which live on; the locals below are
    // owned and must be deleted.
    globals.clear();
    globalsSeen = -1;
    for (progLocal* local : locals)
        delete local;
    locals.clear();
    matrixCount = 0;
    loaded = false;
}

// Rebuilds the program from its script: release, read and compile the sources, link, resolve
// uniforms, then give back the previous selection. Also used for reloading, so everything taken
// earlier from this program, such as its vertex array objects and locals, is invalid afterwards.
bool progRes::Load()
{
    gen3WS& ws = gG3WS;
    progRes* const previous = ws.currentProgram;
    // When the current program reloads itself, nothing may be selected while its GL objects are
    // deleted.
    if (previous == this) {
        ws.currentProgram = nullptr;
        UseGLProgram(0);
    }
    Release();

    LogFile* log = ShaderLog();
    if (log != nullptr)
        log->printf("Starting %s...\n", path);

    // The reader gets the addresses of this program's own period and next reload time, the two
    // values UpdateAutoLoad goes by.
    progReload reload;
    reload.allowed = ws.allowProgramReloads;
    reload.displayTimer = ws.displayTimer;
    reload.period = &reloadPeriod;
    reload.next = &nextReload;
    progScriptReader reader(path, reload);
    progSources sources;
    reader.ReadSources(sources);

    // Without a device nothing compiles; the script is still read for what it asks.
    if (sources.compile && HELP_GLLoaded()) {
        bool failed = false;
        static const GLenum kKinds[3] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_GEOMETRY_SHADER};
        static const char* const kWhat[3] = {"VERT", "FRAG", "GEO"};
        GLuint* shaders[3] = {&vertexShader, &fragmentShader, &geometryShader};
        // A stage without sources keeps the name 0. All stages are compiled even after one fails,
        // so a single load reports the faults of each.
        for (int i = 0; i < 3; ++i)
            if (!sources.lists[i].empty())
                *shaders[i] = Compile(kKinds[i], sources.lists[i], *this, kWhat[i], failed);
        if (!failed && (sources.lists[0].empty() || sources.lists[1].empty()))
            HELP_ScriptFault(path, "sources", "Render program %s builds nothing: it has no %s shader source", path,
                             sources.lists[0].empty() ? "vertex" : "fragment");
        // The geometry shader is optional, but one that was given and did not compile blocks the
        // link through `failed`.
        if (vertexShader != 0 && fragmentShader != 0 && !failed) {
            program = gGL.CreateProgram();
            gGL.AttachShader(program, vertexShader);
            gGL.AttachShader(program, fragmentShader);
            if (geometryShader != 0)
                gGL.AttachShader(program, geometryShader);
            gGL.LinkProgram(program);
            GLint status = GL_FALSE;
            gGL.GetProgramiv(program, GL_LINK_STATUS, &status);
            if (status == GL_TRUE) {
                loaded = true;
                if (log != nullptr)
                    log->printf("\tCompleted %s...\n", path);
                // The new program has to be in use from here on, because the glUniform calls below
                // write to whichever program is bound. It is not yet the workspace's selection;
                // that is settled at the end.
                ws.currentProgram = nullptr;
                UseGLProgram(program);
            } else {
                // The log must be fetched before Release deletes the program it belongs to.
                char text[kInfoLogSize] = "";
                GLsizei length = 0;
                gGL.GetProgramInfoLog(program, kInfoLogSize, &length, text);
                if (HELP_ScriptFault(path, "link", "%s - PROG: render program %s does not link: %s", name, path,
                                     FirstLogLine(text).c_str()))
                    dbTracefAux("%s", text);
                Release();
            }
        } else {
            // Drops the shaders that did compile when another stage failed or was absent.
            Release();
        }
    } else if (!sources.compile && reader.scriptRead()) {
        // A script that cannot be read is told by the reader.
        HELP_ScriptFault(path, "sources", "Render program %s builds nothing: %s", path,
                         reader.linesRead() == 0 ? "the script is empty" : "it has no 'compile' line");
    }
    // Cleared before the declarations are checked, so that faults found below are recorded after
    // the clearing and remain.
    if (loaded)
        HELP_ScriptFaultsClear(path);

    if (loaded) {
        progDecls decls;
        reader.ReadDeclarations(decls);
        // A program that links but misses a binding draws nothing where it should: named with
        // the lines and bindings at fault.
        if (!decls.faults.empty())
            HELP_ScriptFault(path, "declarations", "Render program %s: %s", path, Joined(decls.faults, "; ").c_str());
        const std::vector<std::string> unbound = HELP_ProgUnboundBindings(sources, decls);
        if (!unbound.empty())
            HELP_ScriptFault(path, "bindings", "Render program %s gives its shaders nothing for: %s", path,
                             Joined(unbound, ", ").c_str());
        attributeMask = decls.attributeMask;
        // Without a size in the script both rings keep the default that Release restored; the
        // objects are made only at the end of the load.
        if (decls.ringSize > 0)
            fatRing.count = rawRing.count = decls.ringSize;
        for (const progMatrixDecl& m : decls.matrices) {
            // Declarations beyond the fixed table are ignored.
            if (matrixCount >= kProgMatrixBinds)
                continue;
            const GLint location = gGL.GetUniformLocation(program, m.uniform.c_str());
            // A location of -1 means the linked program has no active uniform of that name, often
            // because the GLSL compiler removed an unused one.
            if (location < 0)
                continue;
            progMatrixBind& bind = matrices[matrixCount++];
            bind.location = location;
            bind.kind = m.kind;
            // The mark -1 matches no revision, so the first UpdateMatrixBinds uploads the matrix.
            bind.mark = -1;
        }
        // Binds by pointer to the first global with the identifier. The value must therefore
        // outlive this program's load, and a global added to the workspace later is not picked up
        // until the program loads again.
        for (const progGlobalDecl& g : decls.globals) {
            namedData* value = nullptr;
            for (namedData* global : ws.globals)
                if (global->identifier == g.identifier) {
                    value = global;
                    break;
                }
            if (value == nullptr)
                continue;
            const GLint location = gGL.GetUniformLocation(program, g.uniform.c_str());
            if (location < 0)
                continue;
            globals.push_back(progGlobal{value, location, -1});
        }
        for (const progLocalDecl& l : decls.locals) {
            const GLint location = gGL.GetUniformLocation(program, l.uniform.c_str());
            if (location < 0)
                continue;
            // A sampler on a unit the workspace does not have would be a GL error at every draw.
            constexpr int kUnits = static_cast<int>(sizeof(ws.textureUnits) / sizeof(ws.textureUnits[0]));
            // Written as a negated range test so that NaN is refused too. A unit of 2.5 passes and
            // is cut to 2 below; -1 does not pass.
            if (l.type == DT_Texture && !(l.numbers[0] >= 0.0f && l.numbers[0] < static_cast<float>(kUnits))) {
                dbTracefAux("Render program '%s': the texture '%s' asks for unit %g, not one of 0 to %d; not bound",
                            path, l.uniform.c_str(), static_cast<double>(l.numbers[0]), kUnits - 1);
                continue;
            }
            auto* local = new progLocal;
            local->identifier = GFX_identGenStr(l.uniform.c_str(), false);
            local->type = l.type;
            // The local points into itself, so it must not be copied or moved: a copy would still
            // point at the first one's buffer. That is why locals are allocated singly and only
            // their pointers are sorted.
            local->data = local->buffer;
            local->index = 0;
            local->revision = -1;
            if (l.type == DT_Texture) {
                local->size = static_cast<int32_t>(sizeof(dynHandle));
                std::memcpy(local->buffer, &kInvalidHandle, sizeof(dynHandle));
                const int unit = static_cast<int>(std::trunc(l.numbers[0]));
                // For a texture, `location` holds the texture unit, not the uniform's location.
                // The sampler is pointed at its unit once here; later updates only change which
                // texture sits on that unit.
                local->location = unit;
                gGL.Uniform1i(location, unit);
            } else {
                // Four bytes per number, so a three-component value takes 12.
                local->size = 4 * l.count;
                local->location = location;
                for (int i = 0; i < l.count; ++i) {
                    if (l.type == DT_Int) {
                        // Integers are cut towards zero: 2.7 becomes 2 and -2.7 becomes -2.
                        const int32_t whole = static_cast<int32_t>(std::trunc(l.numbers[i]));
                        std::memcpy(local->buffer + 4 * i, &whole, 4);
                    } else {
                        std::memcpy(local->buffer + 4 * i, &l.numbers[i], 4);
                    }
                }
            }
            locals.push_back(local);
        }
        // UpdateLocalBinds merges against this list and needs it in ascending order.
        VRK::StdLib::Sort::sort(locals.begin(), locals.end(),
                                [](const progLocal* a, const progLocal* b) { return a->identifier < b->identifier; });
        // Uploads the script's defaults while the new program is still bound, so the buffers and
        // the uniforms start out equal. Textures are left out because their `location` is a unit.
        for (const progLocal* local : locals)
            if (local->type != DT_Texture)
                HELP_SetUniformData(local->location, local);
    }

    // The program current before the load is current again when it is usable.
    if (previous != nullptr && previous->loaded) {
        // `previous` may be this very program; `loaded` then tells how the new load went, so a
        // failed reload ends with nothing selected.
        ws.currentProgram = previous;
        UseGLProgram(previous->program);
    } else {
        ws.currentProgram = nullptr;
        UseGLProgram(0);
    }

    consulted = reader.conditionsConsulted();
    // A program that did not load keeps empty rings, and the functions that hand out ring objects
    // return null for it.
    if (loaded) {
        BuildRing(fatRing);
        BuildRing(rawRing);
    }
    return loaded;
}

// Uploads the matrices whose stack level shows another revision than the one last uploaded. This
// program must be in use. Pushing, popping or changing a stack is noticed here without any further
// call, since the revision belongs to the level now on top.
void progRes::UpdateMatrixBinds()
{
    for (int i = 0; i < matrixCount; ++i) {
        progMatrixBind& bind = matrices[i];
        revMark mark = -1;
        const matrix4* m = matrixGetPtr(bind.kind, &mark);
        if (m == nullptr)
            continue;
        // A mark of -1 on either side means "unknown" and forces the upload.
        if (bind.mark != -1 && mark != -1 && bind.mark == mark)
            continue;
        bind.mark = mark;
        // No transpose: the matrices are already stored column by column, as GL reads them.
        gGL.UniformMatrix4fv(bind.location, 1, GL_FALSE, &m->m[0]);
    }
}

// Two checks keep this cheap. If the set's revision is the one last seen, nothing is looked at;
// otherwise only values whose own revision moved are uploaded. Code that changes a global must
// therefore bump both revisions, or the change does not reach the shader.
void progRes::UpdateGlobalBinds()
{
    const int32_t serial = gG3WS.globalRevision;
    if (serial != -1 && globalsSeen != -1 && serial == globalsSeen)
        return;
    globalsSeen = serial;
    for (progGlobal& global : globals) {
        const int32_t revision = global.value->revision;
        if (revision != -1 && global.serial != -1 && revision == global.serial)
            continue;
        global.serial = revision;
        HELP_SetUniformData(global.location, global.value);
    }
}

// Merges material parameters into the locals; both lists must ascend by identifier. With
// parameters 3, 5, 9 and locals 5, 7, the 3 is passed over, 5 is updated, and 9 runs off the end
// of the locals. Locals without a parameter keep their last value. This program must be in use.
void progRes::UpdateLocalBinds(const std::vector<namedData*>* params, const std::vector<namedData*>* instanceValues)
{
    if (params == nullptr || params->empty() || locals.empty())
        return;
    size_t l = 0;
    for (size_t p = 0; p < params->size() && l < locals.size(); ++p) {
        const namedData* param = (*params)[p];
        while (l < locals.size() && locals[l]->identifier < param->identifier)
            ++l;
        if (l == locals.size())
            break;
        progLocal* local = locals[l];
        if (local->identifier != param->identifier)
            continue;
        // The local is used up before the type check, so a second parameter with the same
        // identifier is passed over.
        ++l;
        if (local->type != param->type)
            continue;
        const namedData* value = param;
        // An index of 0 or more redirects to that slot of the instance values; a negative one
        // means the parameter carries its own bytes. A missing slot or a differing type leaves the
        // local as it is.
        if (param->index >= 0) {
            if (instanceValues == nullptr || static_cast<size_t>(param->index) >= instanceValues->size())
                continue;
            value = (*instanceValues)[static_cast<size_t>(param->index)];
            if (value == nullptr || value->type != local->type)
                continue;
        }
        if (value->data == nullptr || value->size <= 0)
            continue;
        if (local->type == DT_Texture) {
            // The value may hold one handle or two; the second stands in when the first has a
            // negative index. Both start invalid, so whatever a short value does not fill stays
            // invalid.
            dynHandle handles[2] = {kInvalidHandle, kInvalidHandle};
            std::memcpy(handles, value->data, std::min<size_t>(static_cast<size_t>(value->size), sizeof(handles)));
            dynHandle chosen = handles[0];
            if (chosen.index < 0 && value->size > static_cast<int32_t>(sizeof(dynHandle)))
                chosen = handles[1];
            std::memcpy(local->buffer, &chosen, sizeof(dynHandle));
            // Bound at every call, without comparing: texture units are shared by all programs, so
            // another may have put its own texture there since.
            GFX_texHandleBind(chosen, local->location);
            continue;
        }
        // A value shorter than the local replaces only its first bytes: 8 bytes into a four-float
        // local change two floats and keep the other two.
        const size_t bytes = static_cast<size_t>(std::min(local->size, value->size));
        // The buffer mirrors what GL holds, since uniforms keep their values per program while
        // others are in use. Equal bytes therefore need no upload.
        if (std::memcmp(local->buffer, value->data, bytes) == 0)
            continue;
        std::memcpy(local->buffer, value->data, bytes);
        HELP_SetUniformData(local->location, local);
    }
}

vaoInst* progRes::CycleDynFatVAO() { return Cycle(fatRing); }

vaoInst* progRes::CycleDynRawVAO() { return Cycle(rawRing); }

// The object the last CycleDynRawVAO returned, without advancing the ring; object 0 if none has
// been cycled yet.
vaoInst* progRes::CurDynRawVAO()
{
    if (rawRing.objects.empty())
        return nullptr;
    return rawRing.objects[static_cast<size_t>(rawRing.current)];
}

void progRes::UpdateAutoLoad()
{
    if (reloadPeriod > 0.0f && gG3WS.displayTimer > nextReload) {
        // With a period of 2 and the timer at 10.5, the next reload falls after 12.5. The time is
        // set before Load, which hands its address to the reader.
        nextReload = gG3WS.displayTimer + reloadPeriod;
        Load();
    }
}

// The pointer holds only until the program is loaded again or released.
const progLocal* progRes::FindLocal(uint32_t identifier) const
{
    for (const progLocal* local : locals)
        if (local->identifier == identifier)
            return local;
    return nullptr;
}

// ---- The workspace's programs -------------------------------------------------------------------

dynHandle gen3WS::LoadProgram(const char* programName, bool reload)
{
    const char* text = programName != nullptr ? programName : "";
    const uint32_t identifier = GFX_identGenStr(text, true);
    // A known program is returned as it stands, loaded or not; only `reload` makes it read its
    // script again.
    if (auto* found = static_cast<progRes*>(programs.Find(identifier))) {
        if (reload)
            found->Load();
        dynHandle handle;
        handle.index = found->index;
        handle.serial = static_cast<int16_t>(found->serial);
        return handle;
    }
    auto* program = new progRes;
    program->setName(text);
    program->identifier = identifier;
    std::snprintf(program->path, sizeof(program->path), "data:shaders\\gl_prog\\%s.prog", program->name);
    // Added before loading, so the caller gets a handle even when the load fails. The program can
    // then recover by a later reload under the same handle.
    const dynHandle handle = programs.Add(program);
    program->Load();
    return handle;
}

// Returns whether the program can be drawn with now. Selecting the current one again returns at
// once, without a reload check; otherwise both the outgoing program and an unusable incoming one
// get their chance to reload.
bool gen3WS::SelectProgram(progRes* program)
{
    if (program == currentProgram)
        return program != nullptr;
    if (currentProgram != nullptr)
        currentProgram->UpdateAutoLoad();
    currentProgram = program;
    if (program == nullptr) {
        UseGLProgram(0);
        return false;
    }
    if (program->loaded) {
        UseGLProgram(program->program);
        return true;
    }
    // A program that loads now is used from the next selection on.
    program->UpdateAutoLoad();
    // Load may have left this program selected and bound, so both are undone here.
    currentProgram = nullptr;
    UseGLProgram(0);
    return false;
}

void gen3WS::ExitPrograms()
{
    // Their faults go with them: scripts read again are told of afresh.
    HELP_ScriptFaultsForget();
    DropPrograms();
}

void gen3WS::DropPrograms()
{
    // Deselected before the deletions, so that no pointer to a deleted program stays current.
    currentProgram = nullptr;
    UseGLProgram(0);
    programs.ForEach([](identPayload* program) { delete static_cast<progRes*>(program); });
    // Must follow the deletions at once, as the table still holds the dead pointers.
    programs.Clear();
    usedProgram = 0;
}

dynHandle GFX_progLoad(const char* name, bool reload) { return gG3WS.LoadProgram(name, reload); }

// The cast relies on LoadProgram putting only progRes objects into this table.
progRes* GFX_progGet(dynHandle handle) { return static_cast<progRes*>(gG3WS.programs.Get(handle)); }
