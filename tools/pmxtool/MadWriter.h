// Mesh animation files (.mad), written with the project's chunk writer: a string table built from
// the names used, the curves and the animations with their joint bindings. The model tool writes
// the demo data's with it; the tests write their fixtures.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tools/pmxtool/PMXWriter.h"

namespace MadFile {

// One key: time, value, in-tangent x and y, out-tangent x and y.
struct Key {
    float time;
    float value;
    float inTanX;
    float inTanY;
    float outTanX;
    float outTanY;
};

struct Curve {
    std::string name;  // joint name, underscore, channel
    std::vector<Key> keys;
    int32_t pre = 0;
    int32_t post = 0;
    bool weighted = false;
};

struct Binding {
    std::string joint;
    std::vector<uint32_t> curves;
};

struct Animation {
    std::string name;
    float start = 0.0f;
    float end = 1.0f;
    float loopStart = 0.0f;
    float loopEnd = 1.0f;
    std::vector<Binding> bindings;
};

struct File {
    std::vector<Curve> curves;
    std::vector<Animation> animations;
    bool infoFirst = true;  // false writes STRI before INFO (a broken file)
    // The legacy edition's curves: a 32-bit key count and no flag word (its curves are never
    // weighted, so nothing follows a curve's infinities).
    bool legacyCurves = false;
};

// A constant curve: one key.
inline Curve Constant(const std::string& name, float value) { return Curve{name, {{0.0f, value, 1, 0, 1, 0}}}; }

inline std::vector<uint8_t> Write(const File& file)
{
    std::string strings;
    std::map<std::string, uint32_t> offsets;
    auto offset = [&](const std::string& text) {
        auto found = offsets.find(text);
        if (found != offsets.end())
            return found->second;
        const uint32_t at = static_cast<uint32_t>(strings.size());
        strings += text;
        strings.push_back('\0');
        offsets[text] = at;
        return at;
    };
    for (const Curve& curve : file.curves)
        offset(curve.name);
    uint32_t bindings = 0;
    uint32_t indices = 0;
    for (const Animation& animation : file.animations) {
        offset(animation.name);
        for (const Binding& binding : animation.bindings) {
            offset(binding.joint);
            ++bindings;
            indices += static_cast<uint32_t>(binding.curves.size());
        }
    }
    PMXWrite::ChunkWriter w;
    w.beginForm(PMXWrite::Id("MAD "));
    w.beginChunk(PMXWrite::Id("VERS"));
    w.u32(1);
    w.end();
    auto info = [&] {
        w.beginChunk(PMXWrite::Id("INFO"));
        w.i32(30);
        w.i32(static_cast<int32_t>(file.animations.size()));
        w.i32(static_cast<int32_t>(file.curves.size()));
        w.i32(static_cast<int32_t>(bindings));
        w.i32(static_cast<int32_t>(indices));
        w.end();
    };
    if (file.infoFirst)
        info();
    w.beginChunk(PMXWrite::Id("STRI"));
    w.bytes(strings.data(), strings.size());
    w.end();
    if (!file.infoFirst)
        info();
    w.beginChunk(PMXWrite::Id("CURV"));
    for (const Curve& curve : file.curves) {
        w.u32(offset(curve.name));
        if (file.legacyCurves) {
            w.u32(static_cast<uint32_t>(curve.keys.size()));
        } else {
            w.i16(static_cast<int16_t>(curve.keys.size()));
            w.i16(curve.weighted ? 1 : 0);
        }
        for (const Key& key : curve.keys) {
            const double time = key.time;
            const double value = key.value;
            w.bytes(&time, 8);
            w.bytes(&value, 8);
            w.f32(key.inTanX);
            w.f32(key.inTanY);
            w.f32(key.outTanX);
            w.f32(key.outTanY);
        }
        w.i32(curve.pre);
        w.i32(curve.post);
        if (curve.weighted && !file.legacyCurves) {
            for (size_t k = 0; k < curve.keys.size(); ++k)
                w.u16(0);
        }
    }
    w.end();
    w.beginChunk(PMXWrite::Id("MARK"));
    for (const Animation& animation : file.animations) {
        w.u32(offset(animation.name));
        w.f32(animation.start);
        w.f32(animation.end);
        w.f32(animation.loopStart);
        w.f32(animation.loopEnd);
        w.i32(static_cast<int32_t>(animation.bindings.size()));
        for (const Binding& binding : animation.bindings) {
            w.u32(offset(binding.joint));
            w.u32(static_cast<uint32_t>(binding.curves.size()));
            for (uint32_t index : binding.curves)
                w.u32(index);
        }
    }
    w.end();
    w.end();
    return w.finish();
}

}  // namespace MadFile
