// Any bytes given to the kit-piece reader: it refuses what it cannot read; what it accepts has
// vertex arrays of one length, whole triangles whose indices stay inside them, and writes back to
// the same piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "world/kit_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zk;
    const auto kit = KitMesh::decode(std::string(reinterpret_cast<const char*>(data), size));
    if (!kit) return 0;
    for (const auto& [name, v] : kit->data) {
        const size_t n = v.size();
        if (v.nrm.size() != n || v.uv.size() != n || v.col.size() != n || v.c0.size() != n) std::abort();
        auto inside = [n](const std::vector<uint32_t>& list) {
            for (uint32_t i : list)
                if (i >= n) return false;
            return list.size() % 3 == 0;
        };
        if (!inside(v.idx)) std::abort();
        for (const auto* m : {&kit->idx_lo, &kit->idx_far, &kit->idx_bare}) {
            const auto it = m->find(name);
            if (it != m->end() && !inside(it->second)) std::abort();
        }
    }
    const auto again = KitMesh::decode(kit->encode());
    if (!again || again->encode() != kit->encode()) std::abort();
    return 0;
}
