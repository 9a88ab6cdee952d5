// camo_gen: writes stand-in pictures of the three picture camouflage patterns ("urban", "night",
// "navy") as WebP files under DIR/gen/meta/camo/, where the look service reads them like the game
// package's own. They are drawn with the procedural patterns in fitting colours; real pictures
// replace them file for file.
//
//   camo_gen --out=DIR
#include <webp/encode.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/args.h"
#include "engine/core/user_files.h"
#include "engine/ui/rich_label.h"
#include "services/camo_painter.h"

namespace {

struct Picture {
    const char* id;
    const char* pattern;  // the procedural pattern it is drawn with
    const char* base;
};

constexpr Picture PICTURES[] = {
    {"urban", "splinter", "#6c727a"},  // grey shards of concrete and asphalt
    {"night", "digital", "#1b1f24"},   // near-black pixels
    {"navy", "digital", "#2b3a55"},    // blue pixels
};

}  // namespace

int main(int argc, char** argv) {
    const zk::engine::Args args(argc, argv);
    const std::filesystem::path dir =
        std::filesystem::path(args.value("out").value_or(".")) / "gen/meta/camo";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failed = 0;
    for (const Picture& p : PICTURES) {
        const int size = zk::CamoPainter::PICTURE_SIZE;
        const zk::engine::Image img =
            zk::CamoPainter::draw(p.pattern, zk::engine::parse_hex_color(p.base), size);
        uint8_t* out = nullptr;
        const size_t n = WebPEncodeLosslessRGBA(img.data().data(), size, size, size * 4, &out);
        const std::string path = (dir / (std::string("camo_") + p.id + ".webp")).string();
        std::string err;
        if (n == 0 ||
            !zk::engine::write_file_atomic(path, std::string(reinterpret_cast<char*>(out), n), &err)) {
            std::fprintf(stderr, "camo_gen: cannot write %s %s\n", path.c_str(), err.c_str());
            ++failed;
        }
        WebPFree(out);
    }
    return failed == 0 ? 0 : 1;
}
