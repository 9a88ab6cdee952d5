// chars_gen: writes stand-in character content in the game's formats: the three baked kinds
// DIR/gen/chars/{police,protester_male,protester_female}.res with their albedo, skin and
// normal-map layers, the character manifest DIR/models/manifest.json, and the pictures of the
// same people for the squad cards, the loading screen's cast and the briefing. Bodies are smooth
// low-poly meshes skinned to a 19-bone skeleton; every clip the battle names is keyframed
// procedurally. Real baked kinds replace these file for file.
//
//   chars_gen --out=DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/args.h"
#include "engine/core/user_files.h"
#include "tools/chars/body.h"
#include "tools/chars/paint.h"
#include "tools/chars/portrait.h"

namespace {

bool write(const std::string& path, const std::string& text) {
    std::string err;
    if (zk::engine::write_file_atomic(path, text, &err)) return true;
    std::fprintf(stderr, "chars_gen: cannot write %s %s\n", path.c_str(), err.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zk::chars_gen;
    const zk::engine::Args args(argc, argv);
    const std::filesystem::path root(args.value("out").value_or("."));
    const std::filesystem::path dir = root / "gen/chars";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::create_directories(root / "models", ec);
    const zk::CrowdKindData kinds[] = {police_kind(), protester_kind(false), protester_kind(true)};
    bool ok = true;
    for (const zk::CrowdKindData& k : kinds) ok &= write((dir / (k.kind + ".res")).string(), zk::engine::dump_json(k.to_json()));
    ok &= write((root / "models/manifest.json").string(), zk::engine::dump_json(manifest(), 1));
    const zk::engine::Image albedo = albedo_layers(), skin = skin_layers(), normal = normal_layers();
    ok &= albedo.save_png((dir / "albedo.png").string());
    ok &= skin.save_png((dir / "skin.png").string());
    ok &= normal.save_png((dir / "normal.png").string());
    ok &= write_portraits(root, kinds, albedo, skin);
    return ok ? 0 : 1;
}
