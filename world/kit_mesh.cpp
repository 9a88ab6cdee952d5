/*
 * Packs the two city vertex words and turns a KitMesh into a byte string and back. Writer and
 * Reader mirror each other: encode emits the fields in one fixed order and decode consumes them in
 * that order, so a change to one side needs the same change in the other and a new version byte.
 * Reader remembers the first failed read, which lets decode run through most fields without
 * checking each one, then verify array lengths and indices before it hands out a piece.
 */
#include "world/kit_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/user_files.h"

namespace zk {

namespace KitWord {

// The masks keep every field in its own bits, and flags stop at bit 29, so they can never touch
// BIT or bit 31. Layer 3, roughness 0.5, metalness 0 and flags 2 give 0x42007F03.
uint32_t material(int layer, double roughness, double metalness, int flags) {
    // The cast truncates, so 0.5 becomes 127 and only 1.0 or more reaches 255.
    const auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0); };
    return BIT | (static_cast<uint32_t>(layer) & 255u) | (byte(roughness) << 8) | (byte(metalness) << 16) |
           ((static_cast<uint32_t>(flags) & 63u) << 24);
}

// The id is split because tone and rust take the middle bytes: id 300 stores 44 in bits 0-7 and 1
// in bits 24-29. Negative ids become 0. Ids must stop at 16127, whose high part is 62; a high part
// of 63 together with a rust of 128 or more would set all exponent bits, and the word would no
// longer be a finite float.
uint32_t building(int bid, int tone, int rust) {
    const auto id = static_cast<uint32_t>(std::max(bid, 0));
    return BIT | (id & 255u) | ((static_cast<uint32_t>(tone) & 255u) << 8) |
           ((static_cast<uint32_t>(rust) & 255u) << 16) | (((id >> 8) & 63u) << 24);
}

// Masking with 63 after the shift drops BIT, which would otherwise land in the id as bit 14.
int bid_of(uint32_t c1) {
    return static_cast<int>((c1 & 255u) | (((c1 >> 24) & 63u) << 8));
}

}  // namespace KitWord

// The flag only saves a second pass, since OR-ing the bit twice changes nothing. It is not part of
// the file form, so a decoded piece starts with it false.
void KitMesh::mark_bit30() {
    if (bit30) return;
    for (auto& [cls, v] : data)
        for (uint32_t& w : v.c0) w |= KitWord::BIT;
    bit30 = true;
}

// ---------------------------------------------------------------------------------------------
// File form: "ZKKIT" + version byte, then length-prefixed fields. Every count is checked against
// the bytes left before anything is allocated, so a damaged file reads as missing.

namespace {

// The last byte is the version. It is compared together with the letters, so a file of another
// version is refused at once.
constexpr char MAGIC[6] = {'Z', 'K', 'K', 'I', 'T', 1};

// Numbers are copied straight from memory, so the bytes have the little-endian order of the file
// form only on a little-endian machine.
struct Writer {
    std::string out;
    void raw(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
    void u32(uint32_t v) { raw(&v, 4); }
    void f32(float v) { raw(&v, 4); }
    void str(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        raw(s.data(), s.size());
    }
    // The count is in elements, not bytes, and T is written as it lies in memory, so it must be
    // trivially copyable. Three vec3 take 4 + 36 bytes.
    template <class T>
    void vec(const std::vector<T>& v) {
        u32(static_cast<uint32_t>(v.size()));
        raw(v.data(), v.size() * sizeof(T));
    }
    void lists(const std::map<std::string, std::vector<uint32_t>>& m) {
        u32(static_cast<uint32_t>(m.size()));
        for (const auto& [k, v] : m) {
            str(k);
            vec(v);
        }
    }
    void groups(const std::map<std::string, SideGroups>& m) {
        u32(static_cast<uint32_t>(m.size()));
        for (const auto& [k, v] : m) {
            str(k);
            vec(v);
        }
    }
};

// Holds a reference, so the input string must outlive the reader. The position never passes the
// end of the input, which keeps the unsigned subtraction in the bounds checks from wrapping. Once
// ok is false it stays false and later reads yield zeros or empty values.
struct Reader {
    const std::string& in;
    size_t at = 0;
    bool ok = true;
    bool raw(void* p, size_t n) {
        // Compares with the bytes left instead of adding n to the position, because that sum could
        // overflow.
        if (!ok || n > in.size() - at) return ok = false;
        if (n == 0) return true;  // an empty array has no storage to copy into
        std::memcpy(p, in.data() + at, n);
        at += n;
        return true;
    }
    uint32_t u32() {
        uint32_t v = 0;
        raw(&v, 4);
        return v;
    }
    float f32() {
        float v = 0;
        raw(&v, 4);
        return v;
    }
    std::string str() {
        const uint32_t n = u32();
        std::string s;
        if (!ok || n > in.size() - at) {
            ok = false;
            return s;
        }
        s.assign(in.data() + at, n);
        at += n;
        return s;
    }
    template <class T>
    std::vector<T> vec() {
        const uint32_t n = u32();
        std::vector<T> v;
        // Dividing the bytes left avoids overflow in n * sizeof(T). With 40 bytes left and 4-byte
        // elements, a count above 10 is refused before resize allocates.
        if (!ok || n > (in.size() - at) / sizeof(T)) {
            ok = false;
            return v;
        }
        v.resize(n);
        raw(v.data(), n * sizeof(T));
        return v;
    }
    template <class V>
    std::map<std::string, V> table() {
        std::map<std::string, V> m;
        const uint32_t n = u32();
        // Nothing is reserved from n, so a huge count costs nothing: the loop ends at the first
        // read past the end.
        for (uint32_t i = 0; ok && i < n; i++) {
            std::string k = str();
            m[k] = vec<typename V::value_type>();
        }
        return m;
    }
};

}  // namespace

std::string KitMesh::encode() const {
    Writer w;
    w.raw(MAGIC, sizeof(MAGIC));
    w.str(id);
    for (int i = 0; i < 3; i++) w.f32(lo[i]);
    for (int i = 0; i < 3; i++) w.f32(hi[i]);
    w.u32(static_cast<uint32_t>(tris));
    w.u32(static_cast<uint32_t>(tris_lo));
    w.u32(static_cast<uint32_t>(tris_far));
    w.u32(static_cast<uint32_t>(data.size()));
    for (const auto& [cls, v] : data) {
        w.str(cls);
        w.vec(v.pos);
        w.vec(v.nrm);
        w.vec(v.uv);
        w.vec(v.col);
        w.vec(v.c0);
        w.vec(v.idx);
    }
    w.lists(idx_lo);
    w.lists(idx_far);
    w.lists(idx_bare);
    w.groups(grp_bare);
    w.groups(grp_lo);
    w.groups(grp_far);
    return w.out;
}

std::optional<KitMesh> KitMesh::decode(const std::string& bytes) {
    if (bytes.size() < sizeof(MAGIC) || std::memcmp(bytes.data(), MAGIC, sizeof(MAGIC)) != 0)
        return std::nullopt;
    Reader r{bytes, sizeof(MAGIC)};
    KitMesh k;
    k.id = r.str();
    for (int i = 0; i < 3; i++) k.lo[i] = r.f32();
    for (int i = 0; i < 3; i++) k.hi[i] = r.f32();
    k.tris = static_cast<int>(r.u32());
    k.tris_lo = static_cast<int>(r.u32());
    k.tris_far = static_cast<int>(r.u32());
    const uint32_t classes = r.u32();
    for (uint32_t i = 0; r.ok && i < classes; i++) {
        const std::string cls = r.str();
        KitVerts v;
        v.pos = r.vec<glm::vec3>();
        v.nrm = r.vec<glm::vec3>();
        v.uv = r.vec<glm::vec2>();
        v.col = r.vec<glm::vec4>();
        v.c0 = r.vec<uint32_t>();
        v.idx = r.vec<uint32_t>();
        const size_t n = v.pos.size();
        if (v.nrm.size() != n || v.uv.size() != n || v.col.size() != n || v.c0.size() != n)
            return std::nullopt;
        k.data[cls] = std::move(v);
    }
    k.idx_lo = r.table<std::vector<uint32_t>>();
    k.idx_far = r.table<std::vector<uint32_t>>();
    k.idx_bare = r.table<std::vector<uint32_t>>();
    k.grp_bare = r.table<SideGroups>();
    k.grp_lo = r.table<SideGroups>();
    k.grp_far = r.table<SideGroups>();
    // One check covers the header, the classes and the tables, because a failed read is never
    // forgotten.
    if (!r.ok) return std::nullopt;
    // An index past its class's vertices would read outside the arrays when merged.
    auto fits = [&](const std::map<std::string, std::vector<uint32_t>>& lists) {
        for (const auto& [cls, l] : lists) {
            auto it = k.data.find(cls);
            // A class without geometry counts as zero vertices, so any index listed for it is
            // refused while an empty list passes.
            const size_t n = it == k.data.end() ? 0 : it->second.size();
            if (l.size() % 3 != 0 || std::any_of(l.begin(), l.end(), [n](uint32_t i) { return i >= n; }))
                return false;
        }
        return true;
    };
    // Every vertex array is read at every position index, and lists hold whole triangles.
    for (const auto& [cls, v] : k.data) {
        const size_t n = v.size();
        if (v.nrm.size() != n || v.uv.size() != n || v.col.size() != n || v.c0.size() != n) return std::nullopt;
        if (v.idx.size() % 3 != 0 || std::any_of(v.idx.begin(), v.idx.end(), [n](uint32_t i) { return i >= n; }))
            return std::nullopt;
    }
    if (!fits(k.idx_lo) || !fits(k.idx_far) || !fits(k.idx_bare)) return std::nullopt;
    return k;
}

// An unreadable file and a malformed one give the same empty result, so callers cannot tell them
// apart.
std::optional<KitMesh> KitMesh::load(const std::string& path) {
    std::string bytes;
    if (!engine::read_file(path, bytes)) return std::nullopt;
    return decode(bytes);
}

bool KitMesh::save(const std::string& path, std::string* err) const {
    return engine::write_file_atomic(path, encode(), err);
}

}  // namespace zk
