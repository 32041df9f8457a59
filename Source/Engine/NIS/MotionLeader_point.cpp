// The point a cinematic's leader moves, made with the leader (each edition makes it its own way).
#include "Source/Engine/NIS/MotionNode.h"

#include "Source/Engine/Volume.h"

MotionLeader::MotionLeader() : m_point(new QV2_Point("MotionLeader", vector3::zero, false)) {}
