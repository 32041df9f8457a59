// Writes cinematic motion files (native 0x100 and first-game 0x200) and event files from records
// in memory or from a small text description. Tests, fuzz seeds and the demo data are made with it.
//
// The text description, one statement a line ('#' starts a comment), words separated by blanks,
// named values as key=value with lists as comma-separated values:
//   version 0x100 | 0x200
//   chunks VERS,INFO,...                              (native) the chunks written, in this order;
//                                                     all of them in the loader's order when not given
//   info fps=30 start=0 end=299                       (native)
//   info length=10                                    (first game)
//   nurb NAME degree=3                                then lines:  cv X Y Z W  and  knot K
//   anim NAME [weighted] [pre=N] [post=N]            then lines:  key T V [IX IY OX OY]
//   path NAME curve=NURB [position=ANIM] [twist=ANIM] start=S end=E [follow] [parametric]
//        [axis=N] [up=N]                             then lines:  segment L
//   lead NAME [path=PATH] [t=X,Y,Z] [r=X,Y,Z] [order=XYZ] [tcurves=A,B,C] [rcurves=A,B,C]
//   folw NAME [leader=LEAD] type=WORD object=NAME [t=..] [r=..] [order=..] [tcurves=..] [rcurves=..]
//        (order=omitted leaves the rotate order out of the record, as files that end a chunk
//        without it do; order=none writes code 0)
//   cmra NAME [eye=FOLW] [target=FOLW] [focalcurve=ANIM] [lens=F,A,T]
//   camera                                            (first game) then lines:  key T TENS CONT BIAS C0 C1 C2 C3 C4 C5
//   object NAME type=N [instance=N] [centre]          (first game) then key lines as above
//   event TEXT...                                     a line of the event file, as written
// An empty part of a curve list (tcurves=,B,) names no curve.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace NISFile {

struct Nurb {
    std::string name;
    int32_t degree = 3;
    std::vector<std::array<double, 4>> cvs;
    std::vector<double> knots;  // without the repeated end knots
};

struct AnimKey {
    double time = 0.0;
    double value = 0.0;
    float tangents[4] = {1.0f, 0.0f, 1.0f, 0.0f};
};

struct Anim {
    std::string name;
    bool weighted = false;
    uint32_t pre = 0;
    uint32_t post = 0;
    std::vector<AnimKey> keys;
};

struct Path {
    std::string name;
    bool follow = false;
    uint32_t frontAxis = 2;
    uint32_t upAxis = 1;
    std::string positionCurve;
    std::string twistCurve;
    double start = 0.0;
    double end = 0.0;
    std::string curve;
    bool parametric = false;
    std::vector<double> segments;
};

struct Node {
    std::string name;
    std::string parent;  // path of a leader, leader of a follower
    std::string typeWord;
    std::string objectName;
    std::string translationCurves[3];
    std::string rotationCurves[3];
    double translation[3] = {0.0, 0.0, 0.0};
    double rotation[3] = {0.0, 0.0, 0.0};
    uint32_t rotateOrder = 0x58595A20;  // "XYZ "
    bool writeRotateOrder = true;
};

struct Camera {
    std::string name;
    std::string eye;
    std::string target;
    std::string focalCurve;
    double lens[3] = {35.0, 24.0, 0.0};
};

struct QV1Key {
    float time = 0.0f;
    float shape[3] = {0.0f, 0.0f, 0.0f};
    float channels[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

struct QV1Path {
    std::string name;  // objects only
    uint32_t instance = 0;
    int32_t type = 0;
    std::vector<QV1Key> keys;
};

struct Motion {
    uint32_t version = 0x100;
    int32_t fps = 30;
    int32_t start = 0;
    int32_t end = 0;
    float length = 0.0f;  // first game
    std::vector<Nurb> nurbs;
    std::vector<Anim> anims;
    std::vector<Path> paths;
    std::vector<Node> leaders;
    std::vector<Node> followers;
    std::vector<Camera> cameras;
    std::vector<QV1Path> qv1Cameras;
    std::vector<QV1Path> qv1Objects;
    std::vector<std::string> events;
    // Native: the chunks written and their order (empty: all, in the loader's order).
    std::vector<std::string> chunkOrder;
};

// The four characters of a rotate order ("XYZ") packed first-character-high, blank last.
uint32_t RotateOrderCode(const std::string& letters);

// The motion file: FORM "NIS " with VERS, INFO and the chunks the version uses, in the order the
// loader needs them.
std::vector<uint8_t> WriteMotion(const Motion& motion);
// The event file: the events, one a line.
std::string WriteScript(const Motion& motion);

// Reads a description; false with a message naming the line.
bool ParseDescription(const std::string& text, Motion& out, std::string& error);

// Little-endian field writers, for tests that build a file byte by byte.
class Bytes {
public:
    void u8(uint8_t v) { data.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v);
    void f64(double v);
    void str(const std::string& s);
    void raw(const void* p, size_t n);
    // A chunk header (id and length big-endian) and its body.
    void chunk(const char* id, const Bytes& body);
    std::vector<uint8_t> data;
};

}  // namespace NISFile
