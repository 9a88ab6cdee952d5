// art_gen: draws the stand-in screen pictures of the front end and the battle HUD (the table of
// tools/art/art_catalog) into a content folder, as WebP or PNG by their file names, where the
// screens read them like the game package's own; real art replaces them file for file.
//
//   art_gen --out=DIR   (DIR is the folder that holds assets/)
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/args.h"
#include "engine/ui/ui_images.h"
#include "tools/art/art_catalog.h"
#include "tools/art/webp_out.h"

int main(int argc, char** argv) {
    const zk::engine::Args args(argc, argv);
    const std::filesystem::path root(args.value("out").value_or("."));
    int failed = 0;
    for (const zk::art::Picture& p : zk::art::catalog()) {
        const std::filesystem::path path = root / p.path;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        const zk::engine::Image img = zk::engine::ui_images::rasterize_svg(p.svg, p.scale);
        const bool ok = !img.empty() && (path.extension() == ".png" ? img.save_png(path.string())
                                                                    : zk::art::write_webp(img, path.string()));
        if (!ok) {
            std::fprintf(stderr, "art_gen: could not draw %s\n", p.path.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
