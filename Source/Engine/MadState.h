// The mesh animation states of a type (its .madState script). Stand-in: the record that the
// mesh-kind model owns, made from the script's path (opened when it exists, so a test sees it
// read); the ships issue completes it.
#pragma once

class RenderModel;

class MadStateStatic {
public:
    MadStateStatic() = default;
    MadStateStatic(const char* path, RenderModel* renderModel);
    virtual ~MadStateStatic() = default;
};
