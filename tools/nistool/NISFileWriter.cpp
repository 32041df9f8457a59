/*
 * Turns a text description into motion records, and motion records into the bytes of a chunked
 * file. ParseDescription fills a Motion one line at a time; WriteMotion and WriteScript only read
 * it, so a Motion built in memory works just as well. Writing goes from the inside out: a chunk
 * body is collected in its own Bytes, then copied behind an id and a length, because the length
 * precedes the body and must be known first. Fields are little-endian and chunk lengths
 * big-endian, whatever the byte order of the host.
 */
#include "tools/nistool/NISFileWriter.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace NISFile {

void Bytes::u16(uint16_t v)
{
    u8(uint8_t(v));
    u8(uint8_t(v >> 8));
}

void Bytes::u32(uint32_t v)
{
    // Shifting takes the low byte first, so 0x12345678 is stored as 78 56 34 12 on hosts of either
    // byte order.
    for (int i = 0; i < 4; ++i) u8(uint8_t(v >> (8 * i)));
}

void Bytes::f32(float v)
{
    uint32_t bits;
    // Copying the bits keeps the exact float pattern; a cast to uint32_t would convert the value
    // and drop its fraction.
    std::memcpy(&bits, &v, 4);
    u32(bits);
}

void Bytes::f64(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // The low half goes first, which with u32 makes the eight bytes one little-endian value.
    u32(uint32_t(bits));
    u32(uint32_t(bits >> 32));
}

// A four-byte length and then the characters, with no terminator: "AB" becomes 02 00 00 00 41 42.
// An empty string is just four zero bytes.
void Bytes::str(const std::string& s)
{
    u32(uint32_t(s.size()));
    raw(s.data(), s.size());
}

// The source must not lie inside this object's own data, since the insert may reallocate or shift
// the vector while it is being read.
void Bytes::raw(const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
}

void Bytes::chunk(const char* id, const Bytes& body)
{
    // Four bytes are read from id with no length check, so it must have at least four characters;
    // a longer id is cut to four.
    raw(id, 4);
    const uint32_t n = uint32_t(body.data.size());
    // Unlike u32, this runs from the high byte down: a body of 300 bytes gets the length 00 00 01
    // 2C. The length counts the body only, not the eight header bytes.
    for (int i = 3; i >= 0; --i) u8(uint8_t(n >> (8 * i)));
    raw(body.data.data(), body.data.size());
}

// "XYZ" gives 0x58, 0x59, 0x5A and a blank 0x20, so 0x58595A20. Shorter names are filled up with
// blanks and letters after the fourth are ignored. Written through u32, the code appears in the
// file with its last character first.
uint32_t RotateOrderCode(const std::string& letters)
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = i < int(letters.size()) ? letters[size_t(i)] : ' ';
        code = code << 8 | uint8_t(c);
    }
    return code;
}

namespace {

// Leaders and followers share one layout, except that a follower has two more strings after the
// parent. For a leader, typeWord and objectName are not written even when they are set.
void writeNode(Bytes& b, const Node& node, bool follower)
{
    b.str(node.name);
    b.str(node.parent);
    if (follower) {
        b.str(node.typeWord);
        b.str(node.objectName);
    }
    for (const auto& c : node.translationCurves) b.str(c);
    for (const auto& c : node.rotationCurves) b.str(c);
    for (double v : node.translation) b.f64(v);
    for (double v : node.rotation) b.f64(v);
    // Nothing in the record marks a left-out rotate order; the record is simply four bytes
    // shorter, and whatever follows starts that much earlier.
    if (node.writeRotateOrder) b.u32(node.rotateOrder);
}

// Keys are not stored one after another: the times of all keys come first, then three shape values
// key by key, then each channel across all keys. Two keys give t0 t1, six shape values, then c0 of
// both keys, c1 of both and so on, 20 floats or 80 bytes. The key count is not written here, so
// the caller must write it beforehand.
void writeKeys(Bytes& b, const std::vector<QV1Key>& keys)
{
    for (const auto& k : keys) b.f32(k.time);
    for (const auto& k : keys) {
        for (float s : k.shape) b.f32(s);
    }
    for (int c = 0; c < 6; ++c) {
        for (const auto& k : keys) b.f32(k.channels[c]);
    }
}

}  // namespace

std::vector<uint8_t> WriteMotion(const Motion& m)
{
    Bytes form;
    // The form type is raw text at the head of the FORM body, without a length of its own, so the
    // FORM length includes these four bytes.
    form.raw("NIS ", 4);
    Bytes vers;
    vers.u32(m.version);
    Bytes info;
    // Only exactly 0x200 selects this layout; any other version number takes the native branch and
    // is still written to VERS as given. The order here is fixed and chunkOrder has no effect.
    if (m.version == 0x200) {
        form.chunk("VERS", vers);
        info.u32(0);
        info.f32(m.length);
        info.u32(0);
        info.u32(uint32_t(m.qv1Objects.size()));
        info.u32(uint32_t(m.qv1Cameras.size()));
        info.u32(0);
        form.chunk("INFO", info);
        Bytes cmra;
        cmra.u32(uint32_t(m.qv1Cameras.size()));
        for (const auto& c : m.qv1Cameras) {
            cmra.u32(0);
            cmra.u32(uint32_t(c.keys.size()));
            cmra.u32(0);
            writeKeys(cmra, c.keys);
        }
        form.chunk("CMRA", cmra);
        Bytes curv;
        // CURV carries no object count of its own; the number of records is found only in INFO, so
        // both must come from the same list.
        for (const auto& o : m.qv1Objects) {
            curv.str(o.name);
            curv.u32(o.instance);
            curv.u32(0);
            curv.u32(0);
            curv.i32(o.type);
            curv.u32(uint32_t(o.keys.size()));
            curv.u32(0);
            writeKeys(curv, o.keys);
        }
        form.chunk("CURV", curv);
    } else {
        // Native bodies are collected under their ids before anything reaches the form, so that
        // chunkOrder can pick and arrange them at the end.
        std::vector<std::pair<std::string, Bytes>> chunks;
        chunks.emplace_back("VERS", vers);
        info.i32(m.fps);
        info.i32(m.start);
        info.i32(m.end);
        chunks.emplace_back("INFO", info);
        Bytes nurb;
        nurb.u32(uint32_t(m.nurbs.size()));
        for (const auto& n : m.nurbs) {
            nurb.str(n.name);
            nurb.i32(n.degree);
            nurb.u32(0);
            nurb.i32(int32_t(n.cvs.size()));
            for (const auto& cv : n.cvs) {
                for (double v : cv) nurb.f64(v);
            }
            nurb.i32(int32_t(n.knots.size()));
            for (double k : n.knots) nurb.f64(k);
        }
        chunks.emplace_back("NURB", nurb);
        Bytes anim;
        anim.u32(uint32_t(m.anims.size()));
        for (const auto& a : m.anims) {
            anim.str(a.name);
            // The count field is 16 bits wide, so a curve must have at most 65535 keys for the
            // count to match the keys that follow.
            anim.u16(uint16_t(a.keys.size()));
            anim.u16(a.weighted ? 1 : 0);
            for (const auto& k : a.keys) {
                anim.f64(k.time);
                anim.f64(k.value);
                for (float t : k.tangents) anim.f32(t);
            }
            anim.u32(a.pre);
            anim.u32(a.post);
            // A weighted curve has one more 16-bit value per key, placed after pre and post and
            // not beside the keys: three keys add six bytes. An unweighted curve ends at post.
            if (a.weighted) {
                for (size_t i = 0; i < a.keys.size(); ++i) anim.u16(0x0101);
            }
        }
        chunks.emplace_back("ANIM", anim);
        Bytes path;
        path.u32(uint32_t(m.paths.size()));
        for (const auto& p : m.paths) {
            path.str(p.name);
            path.u8(p.follow ? 1 : 0);
            path.u32(p.frontAxis);
            path.u32(p.upAxis);
            path.str(p.positionCurve);
            path.str(p.twistCurve);
            // Two strings with no counterpart in Path; their zero lengths must still be written to
            // keep the later fields in position.
            path.str("");
            path.str("");
            path.f64(p.start);
            path.f64(p.end);
            path.str(p.curve);
            path.u8(p.parametric ? 1 : 0);
            path.i32(int32_t(p.segments.size()));
            for (double s : p.segments) path.f64(s);
        }
        chunks.emplace_back("PATH", path);
        Bytes lead;
        lead.u32(uint32_t(m.leaders.size()));
        for (const auto& l : m.leaders) writeNode(lead, l, false);
        chunks.emplace_back("LEAD", lead);
        Bytes folw;
        folw.u32(uint32_t(m.followers.size()));
        for (const auto& f : m.followers) writeNode(folw, f, true);
        chunks.emplace_back("FOLW", folw);
        Bytes cmra;
        cmra.u32(uint32_t(m.cameras.size()));
        for (const auto& c : m.cameras) {
            cmra.str(c.name);
            cmra.str(c.eye);
            cmra.str(c.target);
            cmra.str("");
            cmra.str(c.focalCurve);
            for (double v : c.lens) cmra.f64(v);
            cmra.f64(0.0);
            cmra.f64(0.0);
        }
        chunks.emplace_back("CMRA", cmra);
        // Without a chunkOrder the order of the emplace_back calls above is the file order, so
        // moving one of those blocks changes the file.
        if (m.chunkOrder.empty()) {
            for (const auto& [id, body] : chunks) form.chunk(id.c_str(), body);
        } else {
            // Only listed chunks are written: "INFO,VERS" gives those two, in that order. A name
            // that matches no chunk is passed over without an error, and a name listed twice
            // writes its chunk twice.
            for (const auto& wanted : m.chunkOrder) {
                for (const auto& [id, body] : chunks) {
                    if (id == wanted) form.chunk(id.c_str(), body);
                }
            }
        }
    }
    Bytes file;
    file.chunk("FORM", form);
    return file.data;
}

std::string WriteScript(const Motion& m)
{
    std::string text;
    // The last event gets a line break too, and no events give an empty text.
    for (const auto& e : m.events) text += e + "\n";
    return text;
}

namespace {

// Empty parts are kept, which lets a list leave a position blank: ",B," gives "", "B" and "". An
// empty text gives one empty part, not an empty list.
std::vector<std::string> splitList(const std::string& s)
{
    std::vector<std::string> out;
    std::string part;
    for (char c : s) {
        if (c == ',') {
            out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    out.push_back(part);
    return out;
}

// Succeeds only when the whole word is used up, so "3x" is refused. strtod also reads hexadecimal,
// so 0x200 gives 512. v may be overwritten even on failure, and callers must not rely on its old
// value.
bool number(const std::string& s, double& v)
{
    // On an empty word strtod converts nothing and leaves end on the terminator, which the test
    // below would take for success.
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    if (end && *end == '\0') return true;
    const long long i = std::strtoll(s.c_str(), &end, 0);
    v = double(i);
    return end && *end == '\0';
}

// One statement split into words. A word without '=' goes into both args and flags, and the first
// such word is also the name.
struct Line {
    std::string word;
    std::string name;
    std::vector<std::string> flags;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> args;
    // The first of repeated keys wins. The fallback covers only a missing key; "key=" returns its
    // empty value, which callers using the default fallback cannot tell from a missing one.
    std::string find(const std::string& key, const std::string& fallback = "") const
    {
        for (const auto& [k, v] : values) {
            if (k == key) return v;
        }
        return fallback;
    }
    bool has(const std::string& flag) const
    {
        for (const auto& f : flags) {
            if (f == flag) return true;
        }
        return false;
    }
};

}  // namespace

// Records are appended to m, which is not cleared first. On failure the statements read before the
// bad line stay in m; error is written only then.
bool ParseDescription(const std::string& text, Motion& m, std::string& error)
{
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    // Tells which list's last record takes the cv, knot, key and segment lines that follow. It is
    // set right after a record is pushed, so back() has an element to return. chunks, version,
    // info and event lines leave it as it is, while lead, folw and cmra close it.
    enum class Open { None, Nurb, Anim, Path, QV1Camera, QV1Object } open = Open::None;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        // getline leaves the carriage return of a CRLF line in place, and it would otherwise end
        // up in event text, which is copied from raw.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        {
            std::istringstream probe(raw);
            std::string first;
            probe >> first;
            // Events are taken from the raw line before comments are cut and words split, so '#',
            // '=' and inner blanks survive: "event  A # b" stores "A # b". A bare "event" stores
            // an empty line.
            if (first == "event") {
                const size_t at = raw.find("event") + 5;
                size_t from = raw.find_first_not_of(" \t", at);
                m.events.push_back(from == std::string::npos ? std::string() : raw.substr(from));
                continue;
            }
        }
        const size_t hash = raw.find('#');
        const std::string body = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream words(body);
        Line line;
        if (!(words >> line.word)) continue;
        std::string w;
        while (words >> w) {
            // Only the first '=' splits, so "a=b=c" is key a with value "b=c". Such words never
            // reach args, so a statement made only of them has an empty name.
            const size_t eq = w.find('=');
            if (eq != std::string::npos) {
                line.values.emplace_back(w.substr(0, eq), w.substr(eq + 1));
            } else {
                line.args.push_back(w);
                line.flags.push_back(w);
            }
        }
        if (!line.args.empty()) line.name = line.args.front();
        // Words that are not numbers are left out, so nums can be shorter than args, and the count
        // checks below see numbers only.
        std::vector<double> nums;
        for (const auto& a : line.args) {
            double v;
            if (number(a, v)) nums.push_back(v);
        }
        // A missing or empty value counts as success and leaves the record's defaults; any part
        // count other than three fails. A bad later part leaves the earlier ones already stored,
        // so the caller must drop the record.
        auto vec3 = [&](const std::string& key, double (&out)[3]) {
            const std::string v = line.find(key);
            if (v.empty()) return true;
            const auto parts = splitList(v);
            if (parts.size() != 3) return false;
            for (int i = 0; i < 3; ++i) {
                if (!number(parts[size_t(i)], out[i])) return false;
            }
            return true;
        };
        auto curves3 = [&](const std::string& key, std::string (&out)[3]) {
            const std::string v = line.find(key);
            if (v.empty()) return true;
            const auto parts = splitList(v);
            if (parts.size() != 3) return false;
            for (int i = 0; i < 3; ++i) out[i] = parts[size_t(i)];
            return true;
        };
        auto num = [&](const std::string& key, double fallback) {
            double v = fallback;
            const std::string s = line.find(key);
            // number may have overwritten v, so the fallback is put back. A malformed value here
            // gives the default, not an error.
            if (!s.empty() && !number(s, v)) v = fallback;
            return v;
        };
        if (line.word == "chunks") {
            if (line.args.size() != 1) return fail("chunks takes one list of chunk names");
            m.chunkOrder = splitList(line.args.front());
        } else if (line.word == "version") {
            if (nums.size() != 1) return fail("version takes one number");
            m.version = uint32_t(nums[0]);
        } else if (line.word == "info") {
            // Each info line sets all four fields, so a second one puts those it does not name
            // back to these defaults: "info end=299" followed by "info length=10" leaves end at 0.
            m.fps = int32_t(num("fps", 30));
            m.start = int32_t(num("start", 0));
            m.end = int32_t(num("end", 0));
            m.length = float(num("length", 0));
        } else if (line.word == "nurb") {
            Nurb n;
            n.name = line.name;
            n.degree = int32_t(num("degree", 3));
            m.nurbs.push_back(n);
            open = Open::Nurb;
        } else if (line.word == "cv") {
            if (open != Open::Nurb || nums.size() != 4) return fail("cv takes X Y Z W after a nurb");
            m.nurbs.back().cvs.push_back({nums[0], nums[1], nums[2], nums[3]});
        } else if (line.word == "knot") {
            if (open != Open::Nurb || nums.size() != 1) return fail("knot takes one value after a nurb");
            m.nurbs.back().knots.push_back(nums[0]);
        } else if (line.word == "anim") {
            Anim a;
            a.name = line.name;
            a.weighted = line.has("weighted");
            a.pre = uint32_t(num("pre", 0));
            a.post = uint32_t(num("post", 0));
            m.anims.push_back(a);
            open = Open::Anim;
        } else if (line.word == "key" && open == Open::Anim) {
            if (nums.size() != 2 && nums.size() != 6) return fail("key takes T V [IX IY OX OY]");
            AnimKey k;
            k.time = nums[0];
            k.value = nums[1];
            // With only time and value given, the tangents keep the AnimKey defaults 1, 0, 1, 0.
            if (nums.size() == 6) {
                for (int i = 0; i < 4; ++i) k.tangents[i] = float(nums[size_t(2 + i)]);
            }
            m.anims.back().keys.push_back(k);
        } else if (line.word == "key" && (open == Open::QV1Camera || open == Open::QV1Object)) {
            if (nums.size() != 10) return fail("key takes T TENSION CONTINUITY BIAS and six channel values");
            QV1Key k;
            k.time = float(nums[0]);
            for (int i = 0; i < 3; ++i) k.shape[i] = float(nums[size_t(1 + i)]);
            // The ten numbers split as index 0 for time, 1 to 3 for shape and 4 to 9 for the
            // channels.
            for (int i = 0; i < 6; ++i) k.channels[i] = float(nums[size_t(4 + i)]);
            (open == Open::QV1Camera ? m.qv1Cameras : m.qv1Objects).back().keys.push_back(k);
        } else if (line.word == "path") {
            Path p;
            p.name = line.name;
            p.curve = line.find("curve");
            p.positionCurve = line.find("position");
            p.twistCurve = line.find("twist");
            p.start = num("start", 0);
            p.end = num("end", 0);
            p.follow = line.has("follow");
            p.parametric = line.has("parametric");
            p.frontAxis = uint32_t(num("axis", 2));
            p.upAxis = uint32_t(num("up", 1));
            m.paths.push_back(p);
            open = Open::Path;
        } else if (line.word == "segment") {
            if (open != Open::Path || nums.size() != 1) return fail("segment takes one length after a path");
            m.paths.back().segments.push_back(nums[0]);
        } else if (line.word == "lead" || line.word == "folw") {
            Node n;
            n.name = line.name;
            n.parent = line.find(line.word == "lead" ? "path" : "leader");
            n.typeWord = line.find("type");
            n.objectName = line.find("object");
            if (!vec3("t", n.translation) || !vec3("r", n.rotation)) return fail("t= and r= take X,Y,Z");
            if (!curves3("tcurves", n.translationCurves) || !curves3("rcurves", n.rotationCurves)) {
                return fail("tcurves= and rcurves= take three names");
            }
            const std::string order = line.find("order");
            // Three cases: "omitted" drops the field from the record, "none" writes it as 0, and
            // other text is packed into a code. Without order= the default code for XYZ stays.
            if (order == "omitted") {
                n.writeRotateOrder = false;
            } else if (!order.empty()) {
                n.rotateOrder = order == "none" ? 0 : RotateOrderCode(order);
            }
            (line.word == "lead" ? m.leaders : m.followers).push_back(n);
            open = Open::None;
        } else if (line.word == "cmra") {
            Camera c;
            c.name = line.name;
            c.eye = line.find("eye");
            c.target = line.find("target");
            c.focalCurve = line.find("focalcurve");
            if (!vec3("lens", c.lens)) return fail("lens= takes F,A,T");
            m.cameras.push_back(c);
            open = Open::None;
        } else if (line.word == "camera") {
            m.qv1Cameras.push_back(QV1Path());
            open = Open::QV1Camera;
        } else if (line.word == "object") {
            QV1Path o;
            o.name = line.name;
            o.type = int32_t(num("type", 0));
            // The flag is a bit added to the type number: type=3 with centre is stored as 0x8003.
            if (line.has("centre")) o.type |= 0x8000;
            o.instance = uint32_t(num("instance", 0));
            m.qv1Objects.push_back(o);
            open = Open::QV1Object;
        } else {
            return fail("unknown statement '" + line.word + "'");
        }
    }
    return true;
}

}  // namespace NISFile
