// The view's hooks into the simulation, every group at once: each group's installer belongs to the
// part of the view that answers it (Source/Engine/SimHooks/README.md).
#include "Source/Engine/CameraHooks.h"
#include "Source/Engine/Graphics/DrawingHooks.h"
#include "Source/Engine/InterfaceHooks.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Engine/SimVis/EffectHooks.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/SoundManager/SoundHooks.h"

void SimView::install()
{
    installVisuals();
    installScars();
    installEffectHooks();
    installDrawingHooks();
    installInterfaceHooks();
    installSoundHooks();
    installCameraHooks();
    SagaViewHooks::install();
}

void SimView::uninstall()
{
    SimHooks::visuals() = SimHooks::Visuals();
    SimHooks::effects() = SimHooks::Effects();
    SimHooks::drawing() = SimHooks::Drawing();
    uninstallInterfaceHooks();
    SimHooks::sound() = SimHooks::Sound();
    SimHooks::camera() = SimHooks::Camera();
    SagaViewHooks::uninstall();
}
