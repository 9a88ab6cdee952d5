/*
 * Picks an instance's material, tests its distance range, and takes things out of a world's lists.
 * remove matches by address, and dropping the list's shared pointer destroys the object if nobody
 * else holds it.
 */
#include "engine/gfx/render_world.h"

#include <algorithm>

namespace zk::engine {

std::shared_ptr<Material> InstanceBase::material_for(int surface, const std::shared_ptr<Material>& mesh_material) const {
    // A list that is too short or holds null for this surface falls through to the next choice.
    if (surface >= 0 && surface < static_cast<int>(surface_override.size()) && surface_override[surface])
        return surface_override[surface];
    if (material_override) return material_override;
    return mesh_material;
}

bool InstanceBase::in_visibility_range(float d) const {
    // With 10 and 50, distance 10 is drawn and 50 is not, so ranges that meet never overlap.
    if (vis_begin > 0.0f && d < vis_begin) return false;
    if (vis_end > 0.0f && d >= vis_end) return false;
    return true;
}

namespace {
template <class V, class T>
void erase_ptr(V& v, const T* p) {
    v.erase(std::remove_if(v.begin(), v.end(), [p](const auto& s) { return s.get() == p; }), v.end());
}
}  // namespace

void RenderWorld::remove(const MeshInstance* m) { erase_ptr(meshes, m); }
void RenderWorld::remove(const MultiMeshInstance* m) { erase_ptr(multimeshes, m); }
void RenderWorld::remove(const PointLight* l) { erase_ptr(point_lights, l); }

// time keeps its value.
void RenderWorld::clear() {
    meshes.clear();
    multimeshes.clear();
    point_lights.clear();
    sun.reset();
    directional_lights.clear();
    environment.reset();
}

}  // namespace zk::engine
