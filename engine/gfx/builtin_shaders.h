#pragma once
// GLSL that ships inside the engine: the stage preludes the renderer puts before every shader,
// the lighting include for lit custom shaders, the built-in materials and the post pass.
#include <optional>
#include <string>

namespace zk::engine {

// Built-in include files by path ("zk/lighting.glsl", "zk/standard.glsl", "zk/unshaded.glsl");
// nullopt for any other path.
std::optional<std::string> builtin_shader(const std::string& path);

// Put before a shader's code in each stage. Inputs of the vertex stage: a_position, a_normal,
// a_uv, a_color, a_custom0 and a_custom1 (uint, bit-exact), and per instance i_xform0..2,
// i_color, i_custom; helpers zk_world_matrix(), zk_transform(), zk_instance_color(),
// zk_instance_custom(). Both stages see zk_model, zk_view, zk_projection, zk_camera_pos,
// zk_time and zk_viewport; the fragment stage writes zk_frag (linear colour and alpha).
const char* vertex_prelude();
const char* fragment_prelude();
// The vertex stage of full-rect draws (2D targets): gives v_uv to the fragment stage.
const char* full_rect_vertex();
// The post passes, one program per define: POST_BRIGHT, POST_DOWN and POST_UP (glow),
// POST_SSAO (ambient occlusion), POST_FINAL (exposure, occlusion, tone mapping, glow, colour
// adjustment into the output).
const char* post_shader();

}  // namespace zk::engine
