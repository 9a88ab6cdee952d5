// Model files: the generated truck and prop files with every name the game takes out of them, a
// small hand-made file read exactly, a table of broken and hostile files that are refused with
// their reason, and the once-only loading with its one log line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/gfx/material.h"
#include "engine/res/model_file.h"
#include "engine/res/resources.h"

namespace zk::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A binary glTF container around a JSON text and a binary chunk.
std::string glb(const std::string& js_in, const std::string& bin_in) {
    // Chunks in a binary glTF are aligned to 4 bytes. The JSON is padded with spaces, which keep
    // it valid, and the binary part with zeros; the lengths written below include the padding.
    std::string js = js_in, bin = bin_in;
    while (js.size() % 4) js += ' ';
    while (bin.size() % 4) bin.push_back('\0');
    std::string out;
    auto put = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    put(0x46546C67u);
    put(2);
    // The total is 12 bytes of file header, plus 8 bytes of chunk header and the padded data for
    // each chunk. With Tri's 116 binary bytes that is 12 + 8 + JSON size + 8 + 116.
    put(static_cast<uint32_t>(12 + 8 + js.size() + (bin.empty() ? 0 : 8 + bin.size())));
    put(static_cast<uint32_t>(js.size()));
    put(0x4E4F534Au);
    out += js;
    // Without binary data the whole chunk is left out, header included, and the total above leaves
    // out its 8 bytes too.
    if (!bin.empty()) {
        put(static_cast<uint32_t>(bin.size()));
        put(0x004E4942u);
        out += bin;
    }
    return out;
}

// One triangle under a moved parent node, with uvs, tangents and a grey material.
struct Tri {
    // The document stays an editable tree until bytes() is called, so a test can spoil one value
    // and leave the rest valid.
    json j;
    std::string bin;
    Tri() {
        const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const float uv[6] = {0, 0, 1, 0, 0, 1};
        // The fourth component is the handedness. Only the last vertex has -1, so a reader that
        // drops the sign or reuses the first vertex's value is caught.
        const float tan[12] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, -1};
        // Three indices are used. The fourth fills the block to 8 bytes, making the buffer 116
        // bytes, a multiple of 4, while its view covers only 6.
        const uint16_t idx[4] = {0, 1, 2, 0};
        // The order of these appends fixes the byteOffset values in the JSON: positions at 0, uvs
        // at 36, tangents at 60, indices at 108. Changing a size or the order means changing the
        // views too.
        bin.append(reinterpret_cast<const char*>(pos), 36);
        bin.append(reinterpret_cast<const char*>(uv), 24);
        bin.append(reinterpret_cast<const char*>(tan), 48);
        bin.append(reinterpret_cast<const char*>(idx), 8);
        j = json::parse(R"({
          "asset": {"version": "2.0"},
          "buffers": [{"byteLength": 116}],
          "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                          {"buffer": 0, "byteOffset": 36, "byteLength": 24},
                          {"buffer": 0, "byteOffset": 60, "byteLength": 48},
                          {"buffer": 0, "byteOffset": 108, "byteLength": 6}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                         "min": [0, 0, 0], "max": [1, 1, 0]},
                        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
                        {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC4"},
                        {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}],
          "materials": [{"name": "paint_wc", "emissiveFactor": [1, 0, 0],
                         "pbrMetallicRoughness": {"baseColorFactor": [0.21404, 0.21404, 0.21404, 1],
                                                  "metallicFactor": 0.25, "roughnessFactor": 0.5}}],
          "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1, "TANGENT": 2},
                                                     "indices": 3, "material": 0}]}],
          "nodes": [{"name": "top", "children": [1], "translation": [1, 2, 3]},
                    {"name": "wc_body", "mesh": 0, "extras": {"wheel": true}}],
          "scenes": [{"nodes": [0]}], "scene": 0})");
    }
    // Lengths are computed from the current contents, so an edited model still gets a correct
    // container and is refused for the edit itself.
    std::string bytes() const { return glb(j.dump(), bin); }
};

// On refusal the result is empty and why holds the reason.
std::optional<ModelData> read(const std::string& b, std::string* why) {
    return ModelData::read_glb(reinterpret_cast<const uint8_t*>(b.data()), b.size(), why);
}

TEST(ModelFile, ReadsNodesMeshesAndMaterialsExactly) {
    std::string why;
    auto m = read(Tri().bytes(), &why);
    ASSERT_TRUE(m) << why;
    ASSERT_EQ(m->roots.size(), 1u);
    // Roots and children are indices into the one nodes list, not nodes themselves.
    const ModelData::Node& top = m->nodes[static_cast<size_t>(m->roots[0])];
    EXPECT_EQ(top.name, "top");
    // glm matrices are stored by column, so column 3 holds the translation.
    EXPECT_EQ(glm::vec3(top.local[3]), glm::vec3(1, 2, 3));
    const ModelData::Node& body = m->nodes[static_cast<size_t>(top.children.at(0))];
    EXPECT_TRUE(body.wheel);
    const MeshData& d = m->meshes.at(0).primitives.at(0).data;
    ASSERT_EQ(d.positions.size(), 3u);
    EXPECT_EQ(d.uvs[1], glm::vec2(1, 0));
    // Reads the one negative handedness, that of the third vertex.
    EXPECT_EQ(d.tangents[2].w, -1.0f);
    // Counter-clockwise in the file, clockwise in the game.
    EXPECT_EQ(d.indices, (std::vector<uint32_t>{0, 2, 1}));
    const ModelData::Material& mat = m->materials.at(0);
    EXPECT_EQ(mat.name, "paint_wc");
    // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4 = 0.21404, so the file's 0.21404 must come
    // back as 0.5.
    EXPECT_NEAR(mat.base_color.r, 0.5f, 0.002f);  // linear in the file, sRGB in the game
    EXPECT_FLOAT_EQ(mat.metallic, 0.25f);
    EXPECT_FLOAT_EQ(mat.roughness, 0.5f);
    EXPECT_NEAR(mat.emissive.r, 1.0f, 1e-5f);

    auto scene = ModelScene::from(*m);
    const ModelScene::Node* n = scene->root.find("wc_body");
    ASSERT_TRUE(n && n->mesh);
    // Names are keyed by the material's address, so the surface must point at the very object the
    // scene registered and not at an equal copy.
    EXPECT_EQ(scene->material_names.at(n->mesh->surface(0).material.get()), "paint_wc");
}

TEST(ModelFile, BrokenAndHostileFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        // Called only when its case runs, and returns the complete bytes of the file to refuse.
        std::function<std::string()> make;
        const char* reason;  // part of the reason
    };
    // Wraps an edit into a maker that starts from a fresh Tri at each call, so no case sees the
    // damage done by another.
    auto edit = [](std::function<void(Tri&)> f) {
        return [f] {
            Tri t;
            f(t);
            return t.bytes();
        };
    };
    const std::string good = Tri().bytes();
    // Each edit breaks one rule. A count of 1000 positions needs 12000 bytes where the view has
    // 36. Byte 110 is the low byte of the second index (108 + 2), so that index becomes 7 with
    // only three vertices. Making node 0 a child of node 1 closes a loop, since node 1 is already
    // a child of node 0.
    const std::vector<Case> cases = {
        {"empty", [] { return std::string(); }, "truncated"},
        {"truncated", [good] { return good.substr(0, good.size() / 2); }, "truncated"},
        {"length beyond the file", [good] {
             std::string b = good;
             const uint32_t big = 1u << 30;
             // The total length sits at byte 8 of the header. It now claims 1 GiB for a file of a
             // few kilobytes at most, and must be checked against the real size before it is
             // relied on.
             std::memcpy(&b[8], &big, 4);
             return b;
         }, "truncated"},
        {"not glTF", [] { return std::string(64, 'x'); }, "not a binary glTF"},
        {"JSON that does not parse", [] { return glb("{\"asset\": ", ""); }, ""},
        {"count past the buffer", edit([](Tri& t) { t.j["accessors"][0]["count"] = 1000; }), "runs past"},
        {"accessor out of range", edit([](Tri& t) { t.j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 9; }),
         "accessor 9"},
        {"view past the buffer", edit([](Tri& t) { t.j["bufferViews"][1]["byteOffset"] = 4000; }), ""},
        {"huge stride", edit([](Tri& t) { t.j["bufferViews"][0]["byteStride"] = 4000; }), ""},
        {"index past the vertices", edit([](Tri& t) { t.bin[110] = 7; }), "points past"},
        {"node cycle", edit([](Tri& t) { t.j["nodes"][1]["children"] = {0}; }), "parent"},
        {"missing mesh", edit([](Tri& t) { t.j["nodes"][1]["mesh"] = 5; }), "missing mesh"},
        {"texture that does not decode", edit([](Tri& t) {
             // The new view is number 4 and covers the vertex positions, which are no PNG picture.
             // The image, texture and material entries below link up so that the paint really uses
             // it.
             t.j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}});
             t.j["images"] = {{{"bufferView", 4}, {"mimeType", "image/png"}}};
             t.j["textures"] = {{{"source", 0}}};
             t.j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         }), "image"},
        {"buffer climbing out", edit([](Tri& t) { t.j["buffers"][0]["uri"] = "../../../etc/passwd"; }), "climbs out"},
        {"absolute buffer path", edit([](Tri& t) { t.j["buffers"][0]["uri"] = "/etc/passwd"; }), "climbs out"},
        {"external image", edit([](Tri& t) {
             t.j["images"] = {{{"uri", "http://example.com/x.png"}}};
             t.j["textures"] = {{{"source", 0}}};
             t.j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         }), "external uri"},
    };
    for (const Case& c : cases) {
        // The reason starts empty for each case, so a text found in it was written by this very
        // read.
        std::string why;
        EXPECT_FALSE(read(c.make(), &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

// Resource roots, the model cache and the log sink are shared by the whole process, so each test
// sets them up and puts them back. The cache is cleared at both ends, because a result or a
// remembered failure from one test would otherwise answer a request in the next.
struct ModelsFixture : ::testing::Test {
    fs::path root;
    // What was logged during the test, one entry per call of the sink.
    std::vector<std::string> lines;
    LogSink old;
    void SetUp() override {
        root = fs::temp_directory_path() / ("zk_models_" + std::to_string(::getpid()));
        fs::create_directories(root / "assets/models");
        // Files written by a test are found under the first root; the generated models are not
        // written here and come from the build folder.
        Resources::set_roots({root.string(), ZK_BINARY_DIR});
        Models::clear();
        // The text is copied because the view is only good during the call. The sink holds this,
        // so TearDown removes it before the fixture goes away.
        old = set_log_sink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        set_log_sink(old);
        Models::clear();
        Resources::set_roots({});
        fs::remove_all(root);
    }
};

TEST_F(ModelsFixture, GeneratedFilesHoldEveryNamedNodeAndMaterial) {
    auto truck = Models::get("assets/models/vehicles/water_cannon.glb");
    ASSERT_TRUE(truck);
    for (const char* n : {"wc_body", "wc_head", "wc_barrel"}) {
        const ModelScene::Node* node = truck->root.find(n);
        ASSERT_TRUE(node && node->mesh) << n;
    }
    // Here the node marked as a wheel has no mesh requirement of its own; the mesh is looked for
    // in its first child.
    const ModelScene::Node* wheel = truck->root.find("wc");
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->wheel);
    ASSERT_FALSE(wheel->children.empty());
    EXPECT_TRUE(wheel->children[0].mesh);
    std::set<std::string> names;
    const StandardMaterial* paint = nullptr;
    for (const auto& [m, name] : truck->material_names) {
        names.insert(name);
        // The cast gives null if the paint is some other kind of material, which the check after
        // the loop turns into a failure.
        if (name == "paint_wc") paint = dynamic_cast<const StandardMaterial*>(m);
    }
    for (const char* n : {"paint_wc", "wc_white", "paint_wc_dark", "wc_frame", "paint_wc_roof", "wc_blue",
                          "wc_strobe_a", "wc_strobe_b"})
        EXPECT_TRUE(names.count(n)) << n;
    ASSERT_TRUE(paint);
    EXPECT_TRUE(paint->albedo_texture);  // the tank's own panel texture

    auto blocks = Models::get("assets/models/city/blocks.glb");
    ASSERT_TRUE(blocks);
    for (const char* n : {"city__jersey_barrier", "city__crowd_barrier", "city__traffic_cone"}) {
        const ModelScene::Node* node = blocks->root.find(n);
        ASSERT_TRUE(node && node->mesh) << n;
        // Standing on the ground, within the footprint the game gives the prop.
        const Aabb& b = node->mesh->aabb();
        EXPECT_NEAR(b.lo.y, 0.0f, 0.01f) << n;
        EXPECT_LT(b.hi.y, 1.2f) << n;
    }
    // Loading both files must be silent, since a line is logged when a model is refused.
    EXPECT_TRUE(lines.empty());
}

TEST_F(ModelsFixture, MissingOrRefusedFilesLogOneLineAndStayRefused) {
    std::ofstream(root / "assets/models/bad.glb", std::ios::binary) << std::string(40, 'x');
    // The second round repeats the same two failures. Four calls but only two lines show that a
    // failure is remembered and not reported again.
    for (int k = 0; k < 2; k++) {
        EXPECT_FALSE(Models::get("assets/models/bad.glb"));
        EXPECT_FALSE(Models::get("assets/models/none.glb"));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("assets/models/bad.glb"), std::string::npos);
    EXPECT_NE(lines[0].find("not a binary glTF"), std::string::npos);
    EXPECT_NE(lines[1].find("assets/models/none.glb"), std::string::npos);
    EXPECT_EQ(Models::status("assets/models/bad.glb"), LoadStatus::Failed);
}

TEST_F(ModelsFixture, BackgroundLoadIsTakenOverOnPoll) {
    {
        // The inner block closes the stream, so the file is complete on disk before the background
        // load is requested.
        std::ofstream f(root / "assets/models/tri.glb", std::ios::binary);
        f << Tri().bytes();
    }
    {
        Tri t;
        // 99 positions of 12 bytes need 1188 bytes, far more than the 36 in the view.
        t.j["accessors"][0]["count"] = 99;
        std::ofstream f(root / "assets/models/broken.glb", std::ios::binary);
        f << t.bytes();
    }
    Models::request("assets/models/tri.glb");
    Models::request("assets/models/broken.glb");
    // A requested model does not show up in cached() until poll() has taken it over, however
    // quickly the load itself finishes.
    EXPECT_FALSE(Models::cached("assets/models/tri.glb"));
    // Waiting first makes the polls below independent of how fast the background work runs.
    Models::wait("assets/models/tri.glb");
    Models::wait("assets/models/broken.glb");
    auto scene = Models::poll("assets/models/tri.glb");
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->root.find("wc_body"));
    // Compares pointers: the cache must hand out the same scene that poll() returned, not a second
    // load of it.
    EXPECT_EQ(Models::cached("assets/models/tri.glb"), scene);
    EXPECT_FALSE(Models::poll("assets/models/broken.glb"));
    EXPECT_EQ(Models::status("assets/models/broken.glb"), LoadStatus::Failed);
    // Only the broken file logs, and its reason from the background load still arrives in the
    // line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("assets/models/broken.glb"), std::string::npos);
    EXPECT_NE(lines[0].find("runs past"), std::string::npos);
}

}  // namespace
}  // namespace zk::engine
