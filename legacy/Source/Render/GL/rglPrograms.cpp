// ARB programs and register combiners: text programs loaded, bound (cached per type) and given
// parameters, and the NV register-combiner calls carried to the driver when it has them.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Source/Render/GL/rglInternal.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Values defined by the ARB program extensions and passed to the driver as they are. The error
// position and the error string are read with the general GL queries, the native limit with the
// query for the bound program.
constexpr GLenum kProgramFormatAscii = 0x8875, kProgramErrorPosition = 0x864B, kProgramErrorString = 0x8874,
                 kProgramUnderNativeLimits = 0x88B6;

// The OpenGL target of a program type; 0 (after the fatal report) for any other value, which the
// callers take as "do nothing".
GLenum ProgramTarget(eProgramType type)
{
    switch (type) {
    case vertexProgram: return rglgl::VERTEX_PROGRAM_ARB;
    case fragmentProgram: return rglgl::FRAGMENT_PROGRAM_ARB;
    default: dbFatalfAux("unknow program type"); return 0;
    }
}

// Any type other than fragmentProgram is answered as if it were a vertex program, so callers
// reject unknown types through ProgramTarget first.
bool CanOwnType(eProgramType type)
{
    return type == fragmentProgram ? rglCan[eCanFragmentProgram] : rglCan[eCanVertexProgram];
}

// The looser test, for calls that work on program names or parameters of either kind: one of the
// two capabilities is enough.
bool CanAnyProgram() { return rglCan[eCanVertexProgram] || rglCan[eCanFragmentProgram]; }

// Loads the text into the program bound to the target; the error position the driver reports.
GLint LoadText(GLenum target, const char* text)
{
    // 0 is a failure here, since callers take only -1 as success. A missing entry point or a null
    // text therefore reads like an error at the first character.
    if (rglGL.glProgramStringARB == nullptr || text == nullptr)
        return 0;
    // The length comes from strlen and excludes the terminator, so the text must be
    // zero-terminated. It replaces the text of the program currently bound to this target.
    rglGL.glProgramStringARB(target, kProgramFormatAscii, GLsizei(std::strlen(text)), text);
    // GL reports -1 when the last text loaded without error, and otherwise the offset of the
    // error: a mistake at character 40 gives 40, and one at the very start gives 0.
    GLint position = -1;
    rglGL.glGetIntegerv(kProgramErrorPosition, &position);
    return position;
}

// Shared gate of the first combiner extension's calls. It reads the capability table each time, so
// a change there takes effect with the next call.
bool Combiners() { return rglCan[eCanRegisterCombiner]; }

}  // namespace

void rglCombinerParameteriv(unsigned int name, int const* values)
{
    // The capability and the entry point are tested separately: a capability can be off although
    // the driver exports the function, and the pointer can be null although the capability is on.
    // In both cases the call is dropped without a report, and the combiner functions below follow
    // the same pattern.
    if (Combiners() && rglGL.glCombinerParameterivNV != nullptr)
        rglGL.glCombinerParameterivNV(name, values);
}

void rglCombinerParameterfv(unsigned int name, float const* values)
{
    if (Combiners() && rglGL.glCombinerParameterfvNV != nullptr)
        rglGL.glCombinerParameterfvNV(name, values);
}

void rglCombinerParameterf(unsigned int name, float value)
{
    if (Combiners() && rglGL.glCombinerParameterfNV != nullptr)
        rglGL.glCombinerParameterfNV(name, value);
}

void rglCombinerParameteri(unsigned int name, unsigned int value)
{
    // The driver takes a signed value; the cast keeps the bits of the enum values that are passed
    // here.
    if (Combiners() && rglGL.glCombinerParameteriNV != nullptr)
        rglGL.glCombinerParameteriNV(name, GLint(value));
}

void rglCombinerInput(unsigned int stage, unsigned int portion, unsigned int variable, unsigned int input,
                      unsigned int mapping, unsigned int componentUsage)
{
    // The arguments go through unchecked, so they must be GL enum values and not the renderer's
    // own numbering.
    if (Combiners() && rglGL.glCombinerInputNV != nullptr)
        rglGL.glCombinerInputNV(stage, portion, variable, input, mapping, componentUsage);
}

void rglCombinerOutput(unsigned int stage, unsigned int portion, unsigned int abOutput, unsigned int cdOutput,
                       unsigned int sumOutput, unsigned int scale, unsigned int bias, bool abDotProduct,
                       bool cdDotProduct, bool muxSum)
{
    // The three flags are turned into GLboolean, the type of the driver's signature. The other
    // arguments are forwarded as they are.
    if (Combiners() && rglGL.glCombinerOutputNV != nullptr)
        rglGL.glCombinerOutputNV(stage, portion, abOutput, cdOutput, sumOutput, scale, bias, GLboolean(abDotProduct),
                                 GLboolean(cdDotProduct), GLboolean(muxSum));
}

void rglFinalCombinerInput(unsigned int variable, unsigned int input, unsigned int mapping,
                           unsigned int componentUsage)
{
    if (Combiners() && rglGL.glFinalCombinerInputNV != nullptr)
        rglGL.glFinalCombinerInputNV(variable, input, mapping, componentUsage);
}

void rglGetCombinerInputParameterfv(CombinerStage stage, unsigned int portion, CombinerVariable variable,
                                    CombinerInputParam name, float* values)
{
    // When the call is dropped, values is not written. A caller that reads it afterwards has to
    // give it a starting value, and the same holds for the other combiner getters.
    if (Combiners() && rglGL.glGetCombinerInputParameterfvNV != nullptr)
        rglGL.glGetCombinerInputParameterfvNV(stage, portion, variable, name, values);
}

void rglGetCombinerInputParameteriv(CombinerStage stage, unsigned int portion, CombinerVariable variable,
                                    CombinerInputParam name, int* values)
{
    if (Combiners() && rglGL.glGetCombinerInputParameterivNV != nullptr)
        rglGL.glGetCombinerInputParameterivNV(stage, portion, variable, name, values);
}

void rglGetCombinerOutputParameterfv(CombinerStage stage, unsigned int portion, CombinerOutputParam name,
                                     float* values)
{
    if (Combiners() && rglGL.glGetCombinerOutputParameterfvNV != nullptr)
        rglGL.glGetCombinerOutputParameterfvNV(stage, portion, name, values);
}

void rglGetCombinerOutputParameteriv(CombinerStage stage, unsigned int portion, CombinerOutputParam name,
                                     int* values)
{
    if (Combiners() && rglGL.glGetCombinerOutputParameterivNV != nullptr)
        rglGL.glGetCombinerOutputParameterivNV(stage, portion, name, values);
}

void rglGetFinalCombinerInputParameterfv(CombinerVariable variable, CombinerInputParam name, float* values)
{
    // There is a single final combiner, so neither a stage nor a portion is passed, unlike in the
    // input getters above.
    if (Combiners() && rglGL.glGetFinalCombinerInputParameterfvNV != nullptr)
        rglGL.glGetFinalCombinerInputParameterfvNV(variable, name, values);
}

void rglGetFinalCombinerInputParameteriv(CombinerVariable variable, CombinerInputParam name, int* values)
{
    if (Combiners() && rglGL.glGetFinalCombinerInputParameterivNV != nullptr)
        rglGL.glGetFinalCombinerInputParameterivNV(variable, name, values);
}

// The per-stage constants are the second combiner extension's.
void rglCombinerStageParameterfv(unsigned int stage, unsigned int name, float const* values)
{
    // Tested by its own capability and not through Combiners(), so these two calls can be dropped
    // while the rest of the combiner calls work.
    if (rglCan[eCanRegisterCombiner2] && rglGL.glCombinerStageParameterfvNV != nullptr)
        rglGL.glCombinerStageParameterfvNV(stage, name, values);
}

void rglGetCombinerStageParameterfv(CombinerStage stage, CombinerConstColor name, float* values)
{
    if (rglCan[eCanRegisterCombiner2] && rglGL.glGetCombinerStageParameterfvNV != nullptr)
        rglGL.glGetCombinerStageParameterfvNV(stage, name, values);
}

bool rglProgamString(eProgramType type, char const* text)
{
    // The target is worked out first, so an unknown type is reported even where programs are not
    // available. The capability of this very type is needed then: fragment support alone does not
    // let a vertex text through.
    const GLenum target = ProgramTarget(type);
    if (target == 0 || !CanOwnType(type))
        return false;
    // Nothing is bound here. The caller must have bound the program that is to receive the text,
    // as createProgram does before it calls this slot.
    const GLint position = LoadText(target, text);
    if (rglGL.glGetString != nullptr) {
        const GLubyte* error = rglGL.glGetString(kProgramErrorString);
        // The driver may also leave warnings in this string for a text that loaded. They are
        // traced, but the result rests on the error position alone.
        if (error != nullptr && error[0] != 0)
            dbTracefAux("Program Info:%s", reinterpret_cast<const char*>(error));
    }
    return position == -1;
}

void rglGenPrograms(unsigned int count, unsigned int* names)
{
    // Without support the names are left untouched, so a caller can tell failure only by setting
    // them to 0 beforehand.
    if (CanAnyProgram() && rglGL.glGenProgramsARB != nullptr)
        rglGL.glGenProgramsARB(GLsizei(count), names);
}

void rglDeletePrograms(unsigned int count, unsigned int const* names)
{
    if (CanAnyProgram() && rglGL.glDeleteProgramsARB != nullptr)
        rglGL.glDeleteProgramsARB(GLsizei(count), names);
}

bool rglIsProgram(unsigned int name)
{
    // GL says yes only for a name that has been bound at least once, so a name fresh from
    // rglGenPrograms still gives false.
    return CanAnyProgram() && rglGL.glIsProgramARB != nullptr && rglGL.glIsProgramARB(name) != 0;
}

void rglSetProgramEnvironmentVar(eProgramType type, unsigned int index, vector4 const& value)
{
    // The capability is tested before the type is translated, so on a card without programs even a
    // wrong type passes without the fatal report.
    if (!CanAnyProgram() || rglGL.glProgramEnvParameter4fvARB == nullptr)
        return;
    const GLenum target = ProgramTarget(type);
    // The address of x stands for four floats in a row, so vector4 must keep x, y, z and w next to
    // each other in that order. Environment parameters are shared by all programs of the target.
    if (target != 0)
        rglGL.glProgramEnvParameter4fvARB(target, index, &value.x);
}

void rglSetProgramLocalVar(eProgramType type, unsigned int index, vector4 const& value)
{
    if (!CanAnyProgram() || rglGL.glProgramLocalParameter4fvARB == nullptr)
        return;
    const GLenum target = ProgramTarget(type);
    // Local parameters belong to the program bound to the target, so the right program has to be
    // bound before this call. Binding another one brings that program's own values into force.
    if (target != 0)
        rglGL.glProgramLocalParameter4fvARB(target, index, &value.x);
}

void rglGetProgramEnvironmentVar(eProgramType type, unsigned int index, vector4& value)
{
    // On each early return the caller's vector keeps its old content.
    if (!CanAnyProgram() || rglGL.glGetProgramEnvParameterfvARB == nullptr)
        return;
    const GLenum target = ProgramTarget(type);
    // The driver writes four floats from x onwards, over the whole vector.
    if (target != 0)
        rglGL.glGetProgramEnvParameterfvARB(target, index, &value.x);
}

void rglGetProgramLocalVar(eProgramType type, unsigned int index, vector4& value)
{
    if (!CanAnyProgram() || rglGL.glGetProgramLocalParameterfvARB == nullptr)
        return;
    const GLenum target = ProgramTarget(type);
    if (target != 0)
        rglGL.glGetProgramLocalParameterfvARB(target, index, &value.x);
}

void rglGetProgramInformation(eProgramType type, eProgramQuerey query, int* out)
{
    // out is left unwritten when the query cannot be made, so it needs a starting value if it is
    // read regardless.
    if (!CanAnyProgram() || rglGL.glGetProgramivARB == nullptr)
        return;
    const GLenum target = ProgramTarget(type);
    if (target != 0)
        rglGL.glGetProgramivARB(target, query, out);
}

// Without either program capability the driver may lack the entry points: nothing is sent.
bool rglProgramStringIsNative(eProgramType type, char const* text)
{
    if (!CanAnyProgram() || rglGL.glGetProgramivARB == nullptr)
        return false;
    const GLenum target = ProgramTarget(type);
    if (target == 0)
        return false;
    // Changes state: the text replaces that of the bound program, which must therefore be the one
    // under test. A caller that goes on to use rglProgamString loads the same text a second time.
    const GLint position = LoadText(target, text);
    // Preset to 0, so a query that writes nothing counts as not native.
    GLint native = 0;
    rglGL.glGetProgramivARB(target, kProgramUnderNativeLimits, &native);
    // Both conditions are needed. The text must have assembled, and the resulting program must fit
    // the limits of the hardware.
    return position == -1 && native != 0;
}

// A bind is sent while a list is recorded too, and remembered either way.
void rglBindProgram(eProgramType type, unsigned int program)
{
    const GLenum target = ProgramTarget(type);
    if (target == 0 || !CanOwnType(type))
        return;
    // The remembered names are kept per type: slot 0 for vertex, slot 1 for fragment programs.
    // Binding one kind does not disturb the memory of the other.
    const int index = type == fragmentProgram ? 1 : 0;
    // Outside a list a repeated bind is skipped: with program 7 remembered, binding 7 again sends
    // nothing. While a list is recorded the bind has to be sent even so, or the list would lack it
    // and would depend on whatever was bound when it is played back.
    if (!rglState.inList && rglState.boundProgram[index] == program)
        return;
    if (rglGL.glBindProgramARB != nullptr)
        rglGL.glBindProgramARB(target, program);
    // Any code that binds through the driver directly has to update this too, or the next bind of
    // the remembered name would be skipped by mistake.
    rglState.boundProgram[index] = program;
}
