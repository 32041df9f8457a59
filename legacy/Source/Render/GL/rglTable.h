// The legacy renderer's function table: 242 slots in a fixed order, each an operation rgl<Name>
// (bindVBO holds rlgBindVBO), with positions 73 and 212 empty. The game reaches every renderer
// operation through a slot of `gl` or of a table passed down; the one list below makes the typed
// record, its fill and the name registry the diagnostics read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Source/Render/GL/rglTypes.h"

// RGL_SLOT(result, slot name, operation, (parameters)); RGL_EMPTY(member) for a position that
// holds no operation.
#define RGL_SLOT_LIST(RGL_SLOT, RGL_EMPTY) \
    RGL_SLOT(bool, attachToWindow, rglAttachToWindow, (uintptr_t const&, uintptr_t const&, unsigned int)) \
    RGL_SLOT(bool, detachFromWindow, rglDetachFromWindow, ()) \
    RGL_SLOT(PixelFormatDescriptor*, getPixelFormat, rglGetPixelFormat, (PixelFormatDescriptor*)) \
    RGL_SLOT(RndDeviceList*, enumerateDevices, rglEnumerateDevices, ()) \
    RGL_SLOT(bool, selectDevice, rglSelectDevice, (unsigned int)) \
    RGL_SLOT(bool, freeDevice, rglFreeDevice, ()) \
    RGL_SLOT(void, getError, rglGetError, (std::string&)) \
    RGL_SLOT(const char*, getString, rglGetString, (IdentifierString)) \
    RGL_SLOT(void, setClearColour, rglSetClearColour, (vector4 const&)) \
    RGL_SLOT(vector4, getClearColour, rglGetClearColour, ()) \
    RGL_SLOT(void, setClearDepth, rglSetClearDepth, (float)) \
    RGL_SLOT(float, getClearDepth, rglGetClearDepth, ()) \
    RGL_SLOT(void, setClearStencil, rglSetClearStencil, (unsigned int)) \
    RGL_SLOT(unsigned int, getClearStencil, rglGetClearStencil, ()) \
    RGL_SLOT(void, clearBuffers, rglClearBuffers, (unsigned int)) \
    RGL_SLOT(void, setVertexColour, rglSetVertexColour, (vector4 const&)) \
    RGL_SLOT(vector4, getVertexColour, rglGetVertexColour, ()) \
    RGL_SLOT(void, setViewport, rglSetViewport, (int, int, int, int)) \
    RGL_SLOT(void, getViewport, rglGetViewport, (int*, int*, int*, int*)) \
    RGL_SLOT(MatrixMode, setMatrixMode, rglSetMatrixMode, (MatrixMode)) \
    RGL_SLOT(MatrixMode, getMatrixMode, rglGetMatrixMode, ()) \
    RGL_SLOT(void, setIdentity, rglSetIdentity, ()) \
    RGL_SLOT(void, setMatrix, rglSetMatrix, (matrix4 const&)) \
    RGL_SLOT(void, getMatrix, rglGetMatrix, (matrix4&)) \
    RGL_SLOT(void, pushMatrix, rglPushMatrix, ()) \
    RGL_SLOT(void, popMatrix, rglPopMatrix, ()) \
    RGL_SLOT(void, multMatrix, rglMultMatrix, (matrix4 const&)) \
    RGL_SLOT(void, multTranslate, rglMultTranslate, (float, float, float)) \
    RGL_SLOT(void, multRotation, rglMultRotation, (float, float, float, float)) \
    RGL_SLOT(void, multScale, rglMultScale, (float, float, float)) \
    RGL_SLOT(matrix4&, genIdentity, rglGenIdentity, (matrix4&)) \
    RGL_SLOT(void, genRotation, rglGenRotation, (matrix4&, vector3 const&, float)) \
    RGL_SLOT(void, genPerspectiveWindow, rglGenPerspectiveWindow, (matrix4&, float, float, float, float, vector4&)) \
    RGL_SLOT(void, genPerspective, rglGenPerspective, (matrix4&, float, float, float, float)) \
    RGL_SLOT(void, genOrthographic, rglGenOrthographic, (matrix4&, float, float, float, float, float, float)) \
    RGL_SLOT(void, multPerspective, rglMultPerspective, (float, float, float, float)) \
    RGL_SLOT(void, multOrthographic, rglMultOrthographic, (float, float, float, float, float, float)) \
    RGL_SLOT(void, multOrthographic2D, rglMultOrthographic2D, (float, float, float, float)) \
    RGL_SLOT(void, multLookAt, rglMultLookAt, (vector3 const&, vector3 const&, vector3 const&)) \
    RGL_SLOT(void, genLookAt, rglGenLookAt, (matrix4&, vector3 const&, vector3 const&, vector3 const&)) \
    RGL_SLOT(void, renderPrimitive, rglRenderPrimitive, (PrimitiveType, int, FatVertex const*, unsigned int)) \
    RGL_SLOT(void, renderIndexedPrimitive, rglRenderIndexedPrimitive, (PrimitiveType, int, FatVertex const*, int const*, unsigned int)) \
    RGL_SLOT(bool, renderVertexArray, rglRenderVertexArray, (PrimitiveType, int)) \
    RGL_SLOT(bool, renderIndexedVertexArray, rglRenderIndexedVertexArray, (PrimitiveType, int, int const*)) \
    RGL_SLOT(unsigned int, createVertexBuffer, rglCreateVertexBuffer, (unsigned int, int)) \
    RGL_SLOT(bool, releaseVertexBuffer, rglReleaseVertexBuffer, (unsigned int)) \
    RGL_SLOT(void*, lockVertexBuffer, rglLockVertexBuffer, (unsigned int, int, int)) \
    RGL_SLOT(bool, unlockVertexBuffer, rglUnlockVertexBuffer, (unsigned int, int, int)) \
    RGL_SLOT(bool, applyVertexBuffer, rglApplyVertexBuffer, (unsigned int, int, int)) \
    RGL_SLOT(bool, applyVertexBufferWithMask, rglApplyVertexBufferWithMask, (unsigned int, unsigned int, int, int)) \
    RGL_SLOT(bool, reapplyVertexBuffer, rglReapplyVertexBuffer, (unsigned int, unsigned int)) \
    RGL_SLOT(bool, unapplyVertexBuffer, rglUnapplyVertexBuffer, (unsigned int)) \
    RGL_SLOT(bool, applyVertexStream, rglApplyVertexStream, (unsigned int, void const*, int)) \
    RGL_SLOT(bool, unapplyVertexStream, rglUnapplyVertexStream, (unsigned int)) \
    RGL_SLOT(void, rawPrimitive, rglRawPrimitive, (bool, PrimitiveType)) \
    RGL_SLOT(void, rawSvertex, rglRawSvertex, (float, float)) \
    RGL_SLOT(void, rawVertexv, rglRawVertexv, (vector3 const&)) \
    RGL_SLOT(void, rawNormalv, rglRawNormalv, (vector3 const&)) \
    RGL_SLOT(void, rawUVv, rglRawUVv, (vector2 const&)) \
    RGL_SLOT(void, rawMultiUVv, rglRawMultiUVv, (int, vector2 const&)) \
    RGL_SLOT(void, rawElement, rglRawElement, (int)) \
    RGL_SLOT(int, genLists, rglGenLists, (int)) \
    RGL_SLOT(void, beginList, rglBeginList, (int, DisplayListOp)) \
    RGL_SLOT(void, endList, rglEndList, ()) \
    RGL_SLOT(void, delLists, rglDelLists, (int, int)) \
    RGL_SLOT(void, setListBase, rglSetListBase, (int)) \
    RGL_SLOT(void, callList, rglCallList, (int)) \
    RGL_SLOT(void, callLists, rglCallLists, (int, unsigned char const*)) \
    RGL_SLOT(void, resetState, rglResetState, ()) \
    RGL_SLOT(void, setDefaultState, rglSetDefaultState, ()) \
    RGL_SLOT(void, setDefaultCaps, rglSetDefaultCaps, ()) \
    RGL_SLOT(void, dumpState, rglDumpState, (char const*, FILE*)) \
    RGL_SLOT(void, captureState, rglCaptureState, (glState*)) \
    RGL_EMPTY(empty73) \
    RGL_SLOT(bool, setCap, rglSetCap, (unsigned int, bool)) \
    RGL_SLOT(bool, getCap, rglGetCap, (BooleanCap)) \
    RGL_SLOT(bool, restoreCaps, rglRestoreCaps, (CapChanges*)) \
    RGL_SLOT(bool, ensureCaps, rglEnsureCaps, (BooleanCap const*, CapChanges*)) \
    RGL_SLOT(void, setDepthWrite, rglSetDepthWrite, (bool)) \
    RGL_SLOT(bool, getDepthWrite, rglGetDepthWrite, ()) \
    RGL_SLOT(void, setColourWrite, rglSetColourWrite, (bool, bool, bool, bool)) \
    RGL_SLOT(bool, getColourWrite, rglGetColourWrite, (int)) \
    RGL_SLOT(void, setDepthFunc, rglSetDepthFunc, (ComparisonFunc)) \
    RGL_SLOT(ComparisonFunc, getDepthFunc, rglGetDepthFunc, ()) \
    RGL_SLOT(void, setSrcBlend, rglSetSrcBlend, (unsigned int)) \
    RGL_SLOT(unsigned int, getSrcBlend, rglGetSrcBlend, ()) \
    RGL_SLOT(void, setDestBlend, rglSetDestBlend, (unsigned int)) \
    RGL_SLOT(unsigned int, getDestBlend, rglGetDestBlend, ()) \
    RGL_SLOT(void, setAlphaFunc, rglSetAlphaFunc, (ComparisonFunc)) \
    RGL_SLOT(ComparisonFunc, getAlphaFunc, rglGetAlphaFunc, ()) \
    RGL_SLOT(void, setAlphaRef, rglSetAlphaRef, (float)) \
    RGL_SLOT(float, getAlphaRef, rglGetAlphaRef, ()) \
    RGL_SLOT(bool, canUse, rglCanUse, (BooleanCap, bool)) \
    RGL_SLOT(bool, isEmulated, rglIsEmulated, (BooleanCap)) \
    RGL_SLOT(void, setPolyFill, rglSetPolyFill, (unsigned int)) \
    RGL_SLOT(unsigned int, getPolyFill, rglGetPolyFill, ()) \
    RGL_SLOT(void, setCullMode, rglSetCullMode, (unsigned int)) \
    RGL_SLOT(unsigned int, getCullMode, rglGetCullMode, ()) \
    RGL_SLOT(void, setLineWidth, rglSetLineWidth, (float)) \
    RGL_SLOT(float, getLineWidth, rglGetLineWidth, ()) \
    RGL_SLOT(void, setPointSize, rglSetPointSize, (float)) \
    RGL_SLOT(float, getPointSize, rglGetPointSize, ()) \
    RGL_SLOT(void, setPolygonOffset, rglSetPolygonOffset, (float, float)) \
    RGL_SLOT(void, getPolygonOffset, rglGetPolygonOffset, (float*, float*)) \
    RGL_SLOT(void, reapplyState, rglReapplyState, ()) \
    RGL_SLOT(void, setStencilMask, rglSetStencilMask, (unsigned int)) \
    RGL_SLOT(void, setStencilFunc, rglSetStencilFunc, (ComparisonFunc, unsigned int, unsigned int)) \
    RGL_SLOT(void, setStencilOp, rglSetStencilOp, (StencilOp, StencilOp, StencilOp)) \
    RGL_SLOT(TextureTarget, setTextureTarget, rglSetTextureTarget, (TextureTarget)) \
    RGL_SLOT(TextureTarget, getTextureTarget, rglGetTextureTarget, ()) \
    RGL_SLOT(unsigned int, getNumTextureUnits, rglGetNumTextureUnits, ()) \
    RGL_SLOT(void, setTextureUnit, rglSetTextureUnit, (unsigned int)) \
    RGL_SLOT(unsigned int, getTextureUnit, rglGetTextureUnit, ()) \
    RGL_SLOT(void, genTextures, rglGenTextures, (int, unsigned int*)) \
    RGL_SLOT(void, delTextures, rglDelTextures, (int, unsigned int*)) \
    RGL_SLOT(void, bindTexture, rglBindTexture, (unsigned int)) \
    RGL_SLOT(void, bindTextureToTextureUnit, rglBindTextureToTextureUnit, (int, unsigned int)) \
    RGL_SLOT(void, copyTextureData, rglCopyTextureData, (TextureFormat, int, int, int)) \
    RGL_SLOT(void, copySubTextureData, rglCopySubTextureData, (TextureFormat, int, int, int, int, int)) \
    RGL_SLOT(bool, setTextureData, rglSetTextureData, (TextureFormat, int, int, int, int, void const*, unsigned int&)) \
    RGL_SLOT(bool, setSubTextureData, rglSetSubTextureData, (TextureFormat, int, int, int, int, int, int, int, void const*, unsigned int&)) \
    RGL_SLOT(void, setTextureUnitMode, rglSetTextureUnitMode, (unsigned int)) \
    RGL_SLOT(unsigned int, getTextureUnitMode, rglGetTextureUnitMode, ()) \
    RGL_SLOT(void, setTextureFilter, rglSetTextureFilter, (TextureFilter, TextureFilter)) \
    RGL_SLOT(void, setTextureWrap, rglSetTextureWrap, (TextureWrap, TextureWrap, TextureWrap)) \
    RGL_SLOT(void, setTextureAnisotropy, rglSetTextureAnisotropy, (unsigned int)) \
    RGL_SLOT(void, setTextureMaxLevel, rglSetTextureMaxLevel, (unsigned int)) \
    RGL_SLOT(void, setTextureBaseLevel, rglSetTextureBaseLevel, (unsigned int)) \
    RGL_SLOT(void, setTexturePriority, rglSetTexturePriority, (unsigned int, float)) \
    RGL_SLOT(void, setTexgenMode, rglSetTexgenMode, (unsigned int, TexgenMode)) \
    RGL_SLOT(TexgenMode, getTexgenMode, rglGetTexgenMode, (unsigned int)) \
    RGL_SLOT(void, setTexgenPlane, rglSetTexgenPlane, (unsigned int, bool, vector4 const&)) \
    RGL_SLOT(unsigned int, textureWalk, rglTextureWalk, (unsigned int)) \
    RGL_SLOT(float, setTextureBias, rglSetTextureBias, (float)) \
    RGL_SLOT(float, getTextureBias, rglGetTextureBias, (int)) \
    RGL_SLOT(float, getMaxTextureBias, rglGetMaxTextureBias, ()) \
    RGL_SLOT(float, setTextureQuality, rglSetTextureQuality, (float)) \
    RGL_SLOT(float, getTextureQuality, rglGetTextureQuality, ()) \
    RGL_SLOT(void, displayFrame, rglDisplayFrame, ()) \
    RGL_SLOT(void, beginFrame, rglBeginFrame, ()) \
    RGL_SLOT(void, endFrame, rglEndFrame, ()) \
    RGL_SLOT(bool, setLight, rglSetLight, (int, bool)) \
    RGL_SLOT(bool, getLight, rglGetLight, (int)) \
    RGL_SLOT(void, setLightPosition, rglSetLightPosition, (int, vector4 const&)) \
    RGL_SLOT(vector4, getLightPosition, rglGetLightPosition, (int)) \
    RGL_SLOT(void, setMaterialProperty, rglSetMaterialProperty, (unsigned int, vector4 const&)) \
    RGL_SLOT(vector4, getMaterialProperty, rglGetMaterialProperty, (MaterialProperty)) \
    RGL_SLOT(void, setLightProperty, rglSetLightProperty, (int, MaterialProperty, vector4 const&)) \
    RGL_SLOT(void, setLightPropertyf, rglSetLightPropertyf, (int, LightProperty, float)) \
    RGL_SLOT(MaterialSide, setMaterialSide, rglSetMaterialSide, (MaterialSide)) \
    RGL_SLOT(MaterialSide, getMaterialSide, rglGetMaterialSide, ()) \
    RGL_SLOT(bool, setTwoSidedLighting, rglSetTwoSidedLighting, (bool)) \
    RGL_SLOT(bool, getTwoSidedLighting, rglGetTwoSidedLighting, ()) \
    RGL_SLOT(void, getSceneAmbient, rglGetSceneAmbient, (vector4&)) \
    RGL_SLOT(void, setSceneAmbient, rglSetSceneAmbient, (vector4 const&)) \
    RGL_SLOT(void, setFog, rglSetFog, (FogParam const&)) \
    RGL_SLOT(FogParam, getFog, rglGetFog, ()) \
    RGL_SLOT(void, getPixels, rglGetPixels, (int, int, int, int, PixelFormat, int, void*)) \
    RGL_SLOT(bool, initializeGlare, rglInitializeGlare, (unsigned int, unsigned int)) \
    RGL_SLOT(void, finalizeGlare, rglFinalizeGlare, ()) \
    RGL_SLOT(void, renderGlare, rglRenderGlare, (float)) \
    RGL_SLOT(void, combinerParameteriv, rglCombinerParameteriv, (unsigned int, int const*)) \
    RGL_SLOT(void, combinerParameterfv, rglCombinerParameterfv, (unsigned int, float const*)) \
    RGL_SLOT(void, combinerParameterf, rglCombinerParameterf, (unsigned int, float)) \
    RGL_SLOT(void, combinerParameteri, rglCombinerParameteri, (unsigned int, unsigned int)) \
    RGL_SLOT(void, combinerInput, rglCombinerInput, (unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int)) \
    RGL_SLOT(void, combinerOutput, rglCombinerOutput, (unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, bool, bool, bool)) \
    RGL_SLOT(void, finalCombinerInput, rglFinalCombinerInput, (unsigned int, unsigned int, unsigned int, unsigned int)) \
    RGL_SLOT(void, getCombinerInputParameterfv, rglGetCombinerInputParameterfv, (CombinerStage, unsigned int, CombinerVariable, CombinerInputParam, float*)) \
    RGL_SLOT(void, getCombinerInputParameteriv, rglGetCombinerInputParameteriv, (CombinerStage, unsigned int, CombinerVariable, CombinerInputParam, int*)) \
    RGL_SLOT(void, getCombinerOutputParameterfv, rglGetCombinerOutputParameterfv, (CombinerStage, unsigned int, CombinerOutputParam, float*)) \
    RGL_SLOT(void, getCombinerOutputParameteriv, rglGetCombinerOutputParameteriv, (CombinerStage, unsigned int, CombinerOutputParam, int*)) \
    RGL_SLOT(void, getFinalCombinerInputParameterfv, rglGetFinalCombinerInputParameterfv, (CombinerVariable, CombinerInputParam, float*)) \
    RGL_SLOT(void, getFinalCombinerInputParameteriv, rglGetFinalCombinerInputParameteriv, (CombinerVariable, CombinerInputParam, int*)) \
    RGL_SLOT(void, setCombineSource, rglSetCombineSource, (unsigned int, unsigned int, unsigned int, unsigned int)) \
    RGL_SLOT(void, setCombineFunction, rglSetCombineFunction, (unsigned int, unsigned int, float)) \
    RGL_SLOT(void, disableArrayElement, rglDisableArrayElement, (unsigned int)) \
    RGL_SLOT(void, enableArrayElement, rglEnableArrayElement, (unsigned int)) \
    RGL_SLOT(void, combinerStageParameterfv, rglCombinerStageParameterfv, (unsigned int, unsigned int, float const*)) \
    RGL_SLOT(void, getCombinerStageParameterfv, rglGetCombinerStageParameterfv, (CombinerStage, CombinerConstColor, float*)) \
    RGL_SLOT(bool, areStatsEnabled, rglAreStatsEnabled, ()) \
    RGL_SLOT(int, getStat, rglGetStat, (int)) \
    RGL_SLOT(void, clearStat, rglClearStat, (int)) \
    RGL_SLOT(void, clearAllStats, rglClearAllStats, ()) \
    RGL_SLOT(bool, progamString, rglProgamString, (eProgramType, char const*)) \
    RGL_SLOT(void, genPrograms, rglGenPrograms, (unsigned int, unsigned int*)) \
    RGL_SLOT(void, bindProgram, rglBindProgram, (eProgramType, unsigned int)) \
    RGL_SLOT(void, deletePrograms, rglDeletePrograms, (unsigned int, unsigned int const*)) \
    RGL_SLOT(bool, isProgram, rglIsProgram, (unsigned int)) \
    RGL_SLOT(void, setProgramEnvironmentVar, rglSetProgramEnvironmentVar, (eProgramType, unsigned int, vector4 const&)) \
    RGL_SLOT(void, setProgramLocalVar, rglSetProgramLocalVar, (eProgramType, unsigned int, vector4 const&)) \
    RGL_SLOT(void, getProgramEnvironmentVar, rglGetProgramEnvironmentVar, (eProgramType, unsigned int, vector4&)) \
    RGL_SLOT(void, getProgramLocalVar, rglGetProgramLocalVar, (eProgramType, unsigned int, vector4&)) \
    RGL_SLOT(void, getProgramInformation, rglGetProgramInformation, (eProgramType, eProgramQuerey, int*)) \
    RGL_SLOT(bool, programStringIsNative, rglProgramStringIsNative, (eProgramType, char const*)) \
    RGL_SLOT(void, vertexAttributePointer, rglVertexAttributePointer, (unsigned int, int, unsigned int, bool, uint32_t, void const*)) \
    RGL_SLOT(void, enableVertexAttribute, rglEnableVertexAttribute, (unsigned int)) \
    RGL_SLOT(void, disableVertexAttribute, rglDisableVertexAttribute, (unsigned int)) \
    RGL_SLOT(void, pushAttrib, rglPushAttrib, (unsigned int)) \
    RGL_SLOT(void, popAttrib, rglPopAttrib, ()) \
    RGL_SLOT(void, pushClientAttrib, rglPushClientAttrib, (unsigned int)) \
    RGL_SLOT(void, popClientAttrib, rglPopClientAttrib, ()) \
    RGL_SLOT(void, getInteger, rglGetInteger, (SystemSetting, int&)) \
    RGL_SLOT(void, clipPlane, rglClipPlane, (ClipPlane, float*)) \
    RGL_SLOT(void, checkDefaultState, rglCheckDefaultState, (char const*, DefaultOpenGLState)) \
    RGL_SLOT(void, scissor, rglScissor, (int, int, unsigned int, unsigned int)) \
    RGL_SLOT(PBuffer*, createPbuffer, rglCreatePbuffer, (unsigned int, unsigned int, PBufferTexture, unsigned int, unsigned int)) \
    RGL_SLOT(void, destroyPbuffer, rglDestroyPbuffer, (PBuffer*)) \
    RGL_SLOT(bool, applyContext, rglApplyContext, (PBuffer**)) \
    RGL_SLOT(bool, unapplyContext, rglUnapplyContext, (PBuffer*)) \
    RGL_SLOT(bool, bindAsTexture, rglBindAsTexture, (PBuffer&, PBufferTexture, bool)) \
    RGL_SLOT(bool, unbindAsTexture, rglUnbindAsTexture, (PBuffer&, PBufferTexture)) \
    RGL_EMPTY(empty212) \
    RGL_SLOT(bool, setVSync, rglSetVSync, (bool)) \
    RGL_SLOT(void, setCombineColour, rglSetCombineColour, (vector4 const&)) \
    RGL_SLOT(void, setCombineColourForTextureUnit, rglSetCombineColourForTextureUnit, (unsigned int, vector4 const&)) \
    RGL_SLOT(vector4, getCombineColour, rglGetCombineColour, ()) \
    RGL_SLOT(bool, fillVertexBufferDescriptor, rglFillVertexBufferDescriptor, (unsigned int, int, int&, int&, VertexBufferDescriptor&)) \
    RGL_SLOT(void, setVertexBufferDescriptorBase, rglSetVertexBufferDescriptorBase, (VertexBufferDescriptor&, void*)) \
    RGL_SLOT(unsigned int, createVBO, rglCreateVBO, ()) \
    RGL_SLOT(void, deleteVBO, rglDeleteVBO, (unsigned int)) \
    RGL_SLOT(bool, isValidVBO, rglIsValidVBO, (unsigned int)) \
    RGL_SLOT(void, bindVBO, rlgBindVBO, (unsigned int)) \
    RGL_SLOT(void, setDataVBO, rglSetDataVBO, (uint32_t, void const*, VertexBufferObjectUsage)) \
    RGL_SLOT(void, setSubDataVBO, rglSetSubDataVBO, (uint32_t, uint32_t, void const*)) \
    RGL_SLOT(void, getSubDataVBO, rglGetSubDataVBO, (uint32_t, uint32_t, void*)) \
    RGL_SLOT(void*, mapVBO, rglMapVBO, (VertexBufferObjectAccess)) \
    RGL_SLOT(bool, unMapVBO, rglUnMapVBO, ()) \
    RGL_SLOT(void, getBufferParameterivVBO, rglGetBufferParameterivVBO, (VertexBufferObjectPName, int*)) \
    RGL_SLOT(void, getBufferPointervVBO, rglGetBufferPointervVBO, (VertexBufferObjectPName, void**)) \
    RGL_SLOT(bool, applyVBO, rglApplyVBO, (unsigned int, VertexBufferDescriptor const&, int, int, bool)) \
    RGL_SLOT(bool, reapplyVBO, rglReapplyVBO, (unsigned int, VertexBufferDescriptor const&)) \
    RGL_SLOT(const char*, getFunctionName, rglGetFunctionName, (uintptr_t)) \
    RGL_SLOT(float, getVersion, rglGetVersion, (unsigned int&, unsigned int&, unsigned int&)) \
    RGL_SLOT(bool, needNewerDriver, rglNeedNewerDriver, ()) \
    RGL_SLOT(bool, workedAroundBadDrivers, rglWorkedAroundBadDrivers, ()) \
    RGL_SLOT(bool, disabledEmulatedFeatures, rglDisabledEmulatedFeatures, ()) \
    RGL_SLOT(bool, cardIsPCI, rglCardIsPCI, ()) \
    RGL_SLOT(bool, meetsMinSpec, rglMeetsMinSpec, (eMinSpec)) \
    RGL_SLOT(void, setGamma, rglSetGamma, (float)) \
    RGL_SLOT(float, getGamma, rglGetGamma, ()) \
    RGL_SLOT(bool, setCanUse, rglSetCanUse, (BooleanCap, bool))

// Turns a row into the prototype of its operation and ignores the slot name: the canUse row
// becomes "bool rglCanUse (BooleanCap, bool);". The parameter list carries its own parentheses in
// the row, so the commas inside it do not split it into further macro arguments.
#define RGL_DECLARE_OPERATION(result, slot, operation, parameters) result operation parameters;
// An empty position has no operation, so it expands to nothing here; the member macro below does
// give it a place in the record.
#define RGL_DECLARE_NOTHING(member)
// Each expanded row ends with its own semicolon, so none follows here. The prototypes have to
// agree exactly with the definitions in the source files: a definition with other parameters is a
// separate overload, and the declared function then stays undefined until the linker complains. To
// change a signature, edit the row and the definition together.
RGL_SLOT_LIST(RGL_DECLARE_OPERATION, RGL_DECLARE_NOTHING)
#undef RGL_DECLARE_OPERATION
#undef RGL_DECLARE_NOTHING

struct rndTable {
// The same row now becomes a function pointer member named after the slot: "bool(*canUse)
// (BooleanCap, bool);". Since prototype and member come from one row, the address of the operation
// fits the slot without a cast. Calls such as gl->canUse(...) go through the pointer, so a slot
// can also be compared with null before it is used.
#define RGL_MEMBER(result, slot, operation, parameters) result(*slot) parameters;
// A placeholder of pointer size that keeps the later members where they belong. Counting from 0,
// empty73 follows captureState at 72 and puts setCap at 74; without it setCap and all slots after
// it would move down by one.
#define RGL_EMPTY_MEMBER(member) void (*member)();
    // The members are laid out in the order of the list, so slot n lies n pointers from the start:
    // setCap at 74 is at byte 296 with 4-byte pointers and at 592 with 8-byte ones. Code that
    // shares a table must be built from the same list, as a moved row changes which function a
    // slot name reaches.
    RGL_SLOT_LIST(RGL_MEMBER, RGL_EMPTY_MEMBER)
#undef RGL_MEMBER
#undef RGL_EMPTY_MEMBER
};
// Catches a row that was added or lost: with 8-byte pointers the record must be 242 * 8 = 1936
// bytes, and one row more makes 1944. It compares the size alone, so two swapped rows or a changed
// signature still pass, and the order has to be watched by hand.
static_assert(sizeof(rndTable) == 242 * sizeof(void (*)()), "the table has 242 slots");

// The game's table.
extern rndTable gl;

// One diagnostic entry of the name registry.
struct NameReference {
    // A string of its own, so the entry does not depend on the lifetime of the text it was made
    // from.
    std::string name;
    // The operations have many signatures, so the address is kept under one common function type.
    // It serves to identify a function; to call it, the pointer must first be cast back to the
    // function's real type, as a call through the wrong type is undefined.
    void (*function)();
};
// Adding an entry can move the vector's storage, so a pointer or reference to an entry does not
// outlast a later insertion.
extern std::vector<NameReference> g_nameReference;

// The library's entry points, found by name through the platform's built-in library table.
extern "C" uint32_t GL_getLibraryID();
// The caller provides the record to be filled, and both sides must agree on the layout above. C
// linkage keeps the exported name free of parameter types, so it can be looked up as plain text,
// but the linker cannot notice a caller that declares other parameters.
extern "C" bool GL_setupFunctionTable(rndTable* table);
// The address comes back untyped. The caller has to cast it to the exact function type before
// calling, and nothing checks that cast.
void* GL_GetProcAddress(const char* name);
bool GL_LoadLibrary();
bool GL_FreeLibrary();
// Registers the "GL" row of the platform's library table (the application's renderer entry).
void GL_RegisterLibrary();

// The library's one error text: "<operation> : <reason>", read and emptied by getError.
void rglSetError(const char* where, const char* what);
// The driver status flags, set by the driver script and the attach, never cleared.
extern bool s_badDriversWorkedAround;
// A plain global without the prefix of its two neighbours; any file that includes this header can
// read or write it.
extern bool suppressDriverMessage;
extern bool s_disabledEmulatedFeatures;

// Module start and end, called by the default state and the library's free.
void rglStartupTexture();
// A shutdown takes no argument and returns nothing, like its startup. Whatever the pair shares is
// therefore kept by the module itself, and a caller learns nothing of a failure through this
// interface.
void rglShutdownTexture();
void rglStartupPrimitive();
void rglShutdownPrimitive();
void rglStartupVertexBuffer();
void rglShutdownVertexBuffer();
