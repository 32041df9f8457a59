-- The driver configuration script the legacy renderer runs at each attach ("bin:driverConfig.lua").
-- The renderer has decided its features from the driver's strings; this script corrects them for
-- drivers known to claim what they cannot do. It sees the GL_ functions and the eCan* numbers.

-- Mesa's software rasteriser names every extension it has, and draws what it names: nothing to
-- correct there, but pbuffers are emulated over framebuffer objects.
if GL_isRenderer("llvmpipe") == 1 or GL_isRenderer("softpipe") == 1 then
    GL_setEmulated(eCanPbuffer, 1)
end

-- A driver that names register combiners without the second set cannot run the shadow path.
if GL_haveExtension("GL_NV_register_combiners") == 1 and GL_haveExtension("GL_NV_register_combiners2") == 0 then
    GL_setCan(eCanRegisterCombiner2, 0)
end

-- The driver library the game was last tuned against: the system's own OpenGL.
function GetAssumedLatestDll()
    GL_setAssumedDriverDLL("opengl32.dll")
end

function GetAssumedLatestDllVersion()
    GL_setAssumedDriverVersion(GL_getOpenGLVersion())
end
