// Baked kind records: the file codec, the run-time tables derived from a kind (tint columns and
// their extras, throw window, glass twins, baking errors) and the manifest look-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "chars/crowd_renderer.h"
#include "chars/kind_rt.h"
#include "chars_fixture.h"
#include "engine/core/log.h"
#include "engine/core/user_files.h"

namespace zk::test {
namespace {

using engine::Json;

// Builds the smallest kind the tables accept: four pieces with three mesh levels each, one
// triangle at piece 0, level 2, and one idle clip. Each material takes three texels, and y of the
// second is its tint column counted from 1, with 0 for untinted. Pieces 1 and 3 are shields and
// piece 2 a throwable, which is what the twin and throw variants are derived from.
CrowdKindData tiny_kind(std::vector<std::string> tint_keys, std::vector<std::pair<std::string, int>> mats) {
    CrowdKindData k;
    k.kind = "tiny";
    k.pieces = {{"opaque", ""}, {"opaque", "held_shield"}, {"scissor", "throwable"}, {"opaque", "held_shield"}};
    k.meshes.resize(k.pieces.size() * 3);
    engine::MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.custom0 = {0, 1, 2};
    k.meshes[2] = m;
    k.anim_image = engine::Image(4, 2);
    k.tint_keys = std::move(tint_keys);
    for (const auto& [name, col] : mats) {
        k.mat_names.push_back(name);
        k.mat_texels.push_back({0.2f, 0.1f, 0.05f, 1.0f});
        k.mat_texels.push_back({0.5f, float(col), 0.0f, 0.0f});
        k.mat_texels.push_back({0.0f, 0.0f, 0.0f, 0.0f});
    }
    k.mat_rows = static_cast<int>(mats.size());
    k.clips = {{"idle", {{"row", 0}, {"frames", 2}, {"length", 2.0}, {"loop", true}}}};
    return k;
}

// The argument is taken by value, so passing a named kind copies it and the test can go on editing
// its own.
std::shared_ptr<const CrowdKindData> shared(CrowdKindData k) { return std::make_shared<const CrowdKindData>(std::move(k)); }

TEST(KindData, FileRoundTripKeepsMeshesAndRefusesBrokenArrays) {
    CrowdKindData k = tiny_kind({"top"}, {{"top", 1}});
    const auto back = CrowdKindData::from_json(k.to_json());
    ASSERT_TRUE(back);
    // Four pieces times three levels. Empty entries have to survive the round trip as empty, since
    // a mesh is found by its position, piece * 3 + level.
    ASSERT_EQ(back->meshes.size(), 12u);
    EXPECT_FALSE(back->meshes[0]);
    ASSERT_TRUE(back->meshes[2]);
    EXPECT_EQ(back->meshes[2]->custom0, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(back->anim_image.width(), 4);
    EXPECT_EQ(back->mat_rows, 1);

    // Each broken record starts from a new to_json, so just one thing is wrong at a time. Mesh 2
    // is the one that has arrays to break.
    Json bad = k.to_json();
    bad["meshes"][2]["idx"] = "BQAAAA==";  // index 5 of a three-vertex mesh
    std::string err;
    EXPECT_FALSE(CrowdKindData::from_json(bad, &err));
    bad = k.to_json();
    bad["anim_image"]["data"] = "not base64!";
    EXPECT_FALSE(CrowdKindData::from_json(bad, &err));
    // A document that is not an object at all must be refused through the return value too, not by
    // an exception from Json.
    EXPECT_FALSE(CrowdKindData::from_json(Json::array(), &err));
}

TEST(KindTables, ExtraTintsUseFreeColumnsOrExistingKeys) {
    // "baton" is already a tint key: the untinted baton material uses it, no extra default.
    KindRT rt;
    // "top" has column 1 and "baton" already exists as column 2, so the baton material is pointed
    // there. Gunmetal and walnut have no key of their own, so they append "gun_metal" and
    // "gun_wood" as columns 3 and 4.
    ASSERT_TRUE(KindRT::build(0, shared(tiny_kind({"top", "baton"}, {{"top", 1}, {"baton", 0}, {"gunmetal", 0}, {"walnut", 0}})), rt, nullptr));
    EXPECT_EQ(rt.tint_cols, (std::vector<std::string>{"top", "baton", "gun_metal", "gun_wood"}));
    // Index 1 * 3 + 1 is the second texel of material 1, whose y holds the tint column. The same
    // formula is used for materials 2 and 3 below.
    EXPECT_FLOAT_EQ(rt.mat_tab[1 * 3 + 1].y, 2.0f);  // baton -> column of "baton"
    EXPECT_FLOAT_EQ(rt.mat_tab[2 * 3 + 1].y, 3.0f);
    EXPECT_FLOAT_EQ(rt.mat_tab[3 * 3 + 1].y, 4.0f);
    EXPECT_EQ(rt.extra_defaults.count("baton"), 0u);
    // Its default is the baked colour in sRGB.
    EXPECT_EQ(rt.extra_defaults.at("gun_metal"), linear_to_hex({0.2f, 0.1f, 0.05f}));
    // The table has a fixed size of 48 materials with three texels each, however few the kind
    // uses, so that it fits the array in the shader.
    EXPECT_EQ(rt.mat_tab.size(), 144u);

    // Fifteen tint keys leave no room: gun and baton keep their baked colours.
    std::vector<std::string> keys;
    for (int i = 0; i < 15; i++) keys.push_back("t" + std::to_string(i));
    // rt still holds the tables from the build above. The empty extras afterwards show that build
    // starts over and does not add to what is there.
    ASSERT_TRUE(KindRT::build(0, shared(tiny_kind(keys, {{"gunmetal", 0}, {"baton", 0}})), rt, nullptr));
    EXPECT_EQ(rt.tint_cols.size(), 15u);
    EXPECT_TRUE(rt.extra_defaults.empty());
    // This is material 0's second texel; 0 keeps the gunmetal untinted.
    EXPECT_FLOAT_EQ(rt.mat_tab[1].y, 0.0f);
}

TEST(KindTables, ClipsThrowWindowAndGlassTwins) {
    CrowdKindData k = tiny_kind({}, {});
    KindRT rt;
    ASSERT_TRUE(KindRT::build(1, shared(k), rt, nullptr));
    // A kind without a throw clip gets -1 in the row and in both ends of the window, values that
    // no real row or clip time has.
    EXPECT_EQ(rt.throw_row, -1);
    EXPECT_EQ(rt.throw_win, glm::vec2(-1.0f));
    // Two held shields: two twin rows, in piece order, after the last piece.
    ASSERT_EQ(rt.rows.size(), 6u);
    // Twin rows are numbered on from the last piece, so pieces 1 and 3 get rows 4 and 5. Piece
    // indices themselves do not move, and source leads back from a twin to its piece.
    EXPECT_EQ(rt.twin_of.at(1), 4);
    EXPECT_EQ(rt.twin_of.at(3), 5);
    EXPECT_EQ(rt.rows[4].variant, "blend:glass");
    EXPECT_EQ(rt.rows[5].source, 3);
    EXPECT_EQ(rt.rows[2].variant, "scissor:throw");

    // The clip's row, 7, is taken over as it is, and the release event becomes the upper end of
    // the throw window. The same rt is built again, so the -1 values from before must be replaced.
    k.clips["throw"] = {{"row", 7}, {"frames", 3}, {"length", 1.8}, {"loop", false},
                        {"events", {{"pick", 0.5}, {"release", 1.1}}}};
    ASSERT_TRUE(KindRT::build(1, shared(k), rt, nullptr));
    EXPECT_EQ(rt.throw_row, 7);
    EXPECT_FLOAT_EQ(rt.throw_win.y, 1.1f);
    ASSERT_NE(rt.clip(Name("throw")), nullptr);
    EXPECT_FALSE(rt.clip(Name("throw"))->loop);
    EXPECT_EQ(rt.clip_index(Name("idle")), 0);
}

TEST(KindTables, BakingErrorsAreReported) {
    KindRT rt;
    std::string err;
    CrowdKindData grey = tiny_kind({}, {});
    // The size stays right and the pixel format alone is wrong, so the error can come from nothing
    // but the format check.
    grey.anim_image = engine::Image(4, 2, engine::ImageFormat::R8);
    EXPECT_FALSE(KindRT::build(0, shared(grey), rt, &err));
    EXPECT_EQ(err, "CrowdRenderer: re-bake (anim texture must be RGBA8 16-bit fixed)");

    // One more than the table's 48, the smallest count that must be refused. err still holds the
    // previous message and has to be overwritten.
    std::vector<std::pair<std::string, int>> many(49, {"m", 0});
    EXPECT_FALSE(KindRT::build(0, shared(tiny_kind({}, many)), rt, &err));
    EXPECT_EQ(err, "CrowdRenderer: more than 48 materials (raise mat_tab in crowd_common)");
}

// The manifest is written to a temporary root and the roots, which are global, are switched to it.
// The look-up must follow that switch, so a manifest read earlier under other roots may not be
// reused. The build content is put back at the end for the tests that come after.
TEST(KindManifest, FirstEntryOfAKindWinsAndMissingKindsAreEmpty) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "zk_chars_manifest";
    std::filesystem::create_directories(root / "assets/models");
    ASSERT_TRUE(engine::write_file_atomic((root / "assets/models/manifest.json").string(),
                                          R"({"assets":[{"id":"twice","skins":[{"id":"a"}]},)"
                                          R"({"id":"twice","skins":[{"id":"b"}]}]})"));
    engine::Resources::set_roots({root.string()});
    EXPECT_EQ(CrowdRenderer::entry("twice")["skins"][0]["id"], "a");
    EXPECT_TRUE(CrowdRenderer::entry("nobody").empty());
    use_build_content();
}

TEST(KindManifest, StandInKindsLoadWithTheirTables) {
    use_build_content();
    for (const char* kind : CrowdRenderer::KINDS) {
        const auto path = engine::Resources::resolve(CrowdRenderer::kind_path(kind));
        ASSERT_TRUE(path) << kind;
        auto data = CrowdKindData::load(*path);
        ASSERT_TRUE(data) << kind;
        KindRT rt;
        ASSERT_TRUE(KindRT::build(0, shared(*data), rt, nullptr));
        // Every animation the battle names has a clip.
        for (const char* a : {"idle", "walk", "run", "brace", "bang", "strike", "aim", "shoot", "toss", "chant", "throw",
                              "fall", "lie", "kneel", "cuffed_walk", "cuffed_idle", "flinch", "cough", "cough_knees",
                              "stagger"})
            EXPECT_NE(rt.clip(Name(a)), nullptr) << kind << " " << a;
        // A negative index would mean that the kind has no detail piece to show near the camera.
        EXPECT_GE(rt.data->detail_piece, 0);
        EXPECT_FALSE(CrowdRenderer::entry(kind).empty());
    }
}

// What the looks and the battle can ask of a stand-in kind, listed when missing: a clip per
// animation and carried variant, a piece per manifest option and gear item, a base per base
// option, meshes at every level for the bases, skins and normal maps, bones within the skeleton.
TEST(KindManifest, StandInKindsHaveEveryNamedPieceAndClip) {
    use_build_content();
    const char* anims[] = {"idle", "walk", "run", "brace", "bang", "strike", "aim", "shoot", "toss", "chant",
                           "throw", "fall", "lie", "kneel", "cuffed_walk", "cuffed_idle", "flinch", "cough",
                           "cough_knees", "stagger"};
    for (const char* kind : CrowdRenderer::KINDS) {
        const bool police = std::string(kind) == "police";
        const auto path = engine::Resources::resolve(CrowdRenderer::kind_path(kind));
        ASSERT_TRUE(path) << kind;
        const auto data = CrowdKindData::load(*path);
        ASSERT_TRUE(data) << kind;
        const CrowdKindData& k = *data;
        std::vector<std::string> missing;
        // Gaps are gathered instead of asserted one by one, so a single run names everything a
        // kind lacks.
        auto need = [&](bool ok, const std::string& what) {
            if (!ok) missing.push_back(what);
        };
        for (const char* a : anims) need(k.clips.contains(a), std::string("clip ") + a);
        // Officers have just the shotgun variant, while protesters have one for the pole and one
        // for each gear set. Only idle, walk and run are needed in these variants.
        const std::vector<std::string> variants =
            police ? std::vector<std::string>{"sg"} : std::vector<std::string>{"pole", "gs", "gb", "gsb", "gg"};
        for (const std::string& v : variants)
            for (const char* a : {"idle", "walk", "run"}) need(k.clips.contains(a + ("@" + v)), "clip " + (a + ("@" + v)));
        const Json entry = CrowdRenderer::entry(kind);
        const Json slots = entry.value("slots", Json::object()), skins = entry.value("skins", Json::array());
        for (const auto& [slot, rec] : slots.items()) {
            const Json labels = rec.value("labels", Json::object());
            // Options of a base slot are found in base_index by the option's name alone, the rest
            // in option_index by "slot/option". Looking in the wrong table would report pieces
            // that are there.
            const bool base = std::find(k.base_slots.begin(), k.base_slots.end(), slot) != k.base_slots.end();
            need(k.slots.contains(slot), "slot record " + slot);
            for (const auto& [option, label] : labels.items())
                need(base ? k.base_index.contains(option) : k.option_index.contains(slot + "/" + option),
                     "piece " + slot + "/" + option);
        }
        if (!police)
            for (const char* g : {"gear/shield", "gear/baton", "gear/gun", "gear/helmet"})
                need(k.option_index.contains(g), std::string("piece ") + g);
        // The base body is needed at all three levels, so no distance leaves a character without
        // one. Other pieces are not held to this.
        for (const auto& [key, piece] : k.base_index.items())
            for (int level = 0; level < CrowdKindData::LEVELS; level++)
                need(k.meshes[size_t(piece.get<int>()) * 3 + level].has_value(), "base " + key + " level " + std::to_string(level));
        for (const Json& s : skins)
            need(std::find(k.skins.begin(), k.skins.end(), s.value("id", "")) != k.skins.end(), "skin " + s.value("id", ""));
        need(k.skins.size() >= 6, "six skin tones or more");
        need(!k.normal_path.empty() && engine::Resources::exists(k.normal_path), "normal-map layers");
        for (const auto& m : k.meshes) {
            if (!m) continue;
            // Each word packs a bone in bits 0 to 7, a material in bits 8 to 15 and a second bone
            // in bits 16 to 23. For example 0x00020105 means bone 5, material 1 and bone 2. An
            // index past the end would read outside the skeleton or the material table.
            for (uint32_t w : m->custom0) {
                const bool ok = (w & 255u) < k.bone_names.size() && ((w >> 16) & 255u) < k.bone_names.size() &&
                                int((w >> 8) & 255u) < k.mat_rows;
                if (!ok) {
                    missing.push_back("vertex bone or material out of range");
                    // Leaves this mesh after its first bad vertex, so a broken mesh adds one line
                    // and not thousands; the next mesh is still checked.
                    break;
                }
            }
        }
        std::string list;
        for (const std::string& m : missing) list += "\n  " + m;
        EXPECT_TRUE(missing.empty()) << kind << " lacks:" << list;
    }
}

}  // namespace
}  // namespace zk::test

namespace zk::test {
namespace {

TEST(KindManifest, MissingKindsAreReportedAndRefused) {
    engine::Resources::set_roots({ZK_SOURCE_DIR});  // shaders, but no baked kinds
    std::vector<std::string> lines;
    auto old = engine::set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    engine::RenderWorld world;
    CrowdRenderer crowd(&world);
    crowd.ensure_loaded();
    const int id = crowd.spawn(Name("police"), engine::Json::object());
    // The log sink and the roots are global, so both are restored before any ASSERT can return
    // early and leave them changed for later tests.
    engine::set_log_sink(old);
    use_build_content();
    EXPECT_EQ(id, -1);
    EXPECT_EQ(crowd.kind_rt(0), nullptr);
    // At least one line for each of the three kinds that failed to load, plus one for the refused
    // spawn.
    ASSERT_GE(lines.size(), 4u);
    // rfind with position 0 tests for a prefix. What follows the bracket is left open and printed
    // if the check fails.
    EXPECT_EQ(lines[0].rfind("CrowdRenderer: missing baked data assets/gen/chars/police.res (", 0), 0u) << lines[0];
    EXPECT_EQ(lines.back(), "CrowdRenderer.spawn: unknown kind police");
    // Clip questions then have no answers: the sim uses its own.
    EXPECT_DOUBLE_EQ(crowd.clip_length(Name("police"), Name("walk")), 0.0);
    EXPECT_TRUE(crowd.event_times(Name("protester_male"), Name("throw")).empty());
}

}  // namespace
}  // namespace zk::test
