// icon_gen: writes stand-in command icons of the battle HUD's command bar under DIR/ui/icons/,
// where the HUD reads them like the game package's own: SVG documents for the names that are
// vector files and 128 px PNG pictures for the others. White line drawings on a 24 x 24 grid, so
// the HUD can tint them; real icons replace them file for file.
//
// It also writes the water-cannon squad's card picture DIR/ui/portraits/water_cannon.png, the
// truck in a 128 px square the card crops to a circle (the officers' portraits come from the
// character generator, which draws them from the battle's own faces).
//
//   icon_gen --out=DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/args.h"
#include "engine/gfx/image.h"
#include "engine/ui/ui_images.h"

namespace {

struct Icon {
    const char* file;
    const char* body;  // inner elements of a 24 x 24 SVG document
};

// Five officer dots laid out as each formation stands.
constexpr Icon ICONS[] = {
    {"all.png",
     "<circle cx='6' cy='9' r='2.2'/><circle cx='12' cy='7.5' r='2.4'/><circle cx='18' cy='9' r='2.2'/>"
     "<path d='M2.5 18c0-3 1.6-5 3.5-5s3.5 2 3.5 5M8.5 17c0-3.5 1.6-6 3.5-6s3.5 2.5 3.5 6"
     "M14.5 18c0-3 1.6-5 3.5-5s3.5 2 3.5 5'/>"},
    {"hold.png", "<circle cx='12' cy='5' r='2.5'/><path d='M12 8v7M8 11h8M12 15l-3 6M12 15l3 6'/>"},
    {"shieldwall.png",
     "<rect x='2.5' y='6' width='5.5' height='12' rx='1'/><rect x='9.25' y='6' width='5.5' height='12' rx='1'/>"
     "<rect x='16' y='6' width='5.5' height='12' rx='1'/>"},
    {"aim.png", "<circle cx='12' cy='12' r='6.5'/><path d='M12 2.5v5M12 16.5v5M2.5 12h5M16.5 12h5'/>"},
    {"charge.png", "<path d='M5 19 17 7M15 5l4 4M4 9.5c1.5-2 3.5-3.5 6-4M14.5 18.5c2.5-.5 4.5-2 6-4'/>"},
    {"teargas_cmd.svg",
     "<rect x='4' y='10' width='6' height='10' rx='1.5'/><path d='M5.5 10V7.5h3V10'/>"
     "<path d='M13 13a3 3 0 0 1 3-4 3.5 3.5 0 0 1 6 1.5 2.5 2.5 0 0 1-1 4.5h-6.5a2 2 0 0 1-1.5-2z'/>"},
    {"smoke_cmd.svg",
     "<circle cx='8' cy='14' r='4'/><circle cx='14.5' cy='10' r='4.5'/><circle cx='17' cy='16' r='3.5'/>"
     "<path d='M4 20h16'/>"},
    {"fire_cmd.svg",
     "<path d='M12 2.5v5M12 16.5v5M2.5 12h5M16.5 12h5M5.3 5.3l3.2 3.2M15.5 15.5l3.2 3.2"
     "M18.7 5.3l-3.2 3.2M8.5 15.5l-3.2 3.2'/>"},
    {"arrest.svg", "<circle cx='7' cy='14' r='4'/><circle cx='17' cy='14' r='4'/><path d='M10 10.5 12 8l2 2.5'/>"},
    {"shield_bang.svg",
     "<path d='M10 3 4 5.5V11c0 4 2.5 7.5 6 9 3.5-1.5 6-5 6-9V5.5z'/><path d='M18.5 8.5c1 1 1.5 2.2 1.5 3.5"
     "s-.5 2.5-1.5 3.5M21 6c1.6 1.6 2.5 3.7 2.5 6s-.9 4.4-2.5 6'/>"},
    {"f_line.png",
     "<circle cx='3.5' cy='12' r='1.8'/><circle cx='7.75' cy='12' r='1.8'/><circle cx='12' cy='12' r='1.8'/>"
     "<circle cx='16.25' cy='12' r='1.8'/><circle cx='20.5' cy='12' r='1.8'/>"},
    {"f_square.png",
     "<circle cx='5' cy='8.5' r='1.8'/><circle cx='12' cy='8.5' r='1.8'/><circle cx='19' cy='8.5' r='1.8'/>"
     "<circle cx='5' cy='15.5' r='1.8'/><circle cx='12' cy='15.5' r='1.8'/><circle cx='19' cy='15.5' r='1.8'/>"},
    {"f_wedge.png",
     "<circle cx='12' cy='6' r='1.8'/><circle cx='8' cy='11' r='1.8'/><circle cx='16' cy='11' r='1.8'/>"
     "<circle cx='4' cy='16' r='1.8'/><circle cx='20' cy='16' r='1.8'/>"},
    {"regroup.png",
     "<circle cx='9' cy='4.5' r='1.8'/><circle cx='15' cy='4.5' r='1.8'/><circle cx='9' cy='12' r='1.8'/>"
     "<circle cx='15' cy='12' r='1.8'/><circle cx='9' cy='19.5' r='1.8'/><circle cx='15' cy='19.5' r='1.8'/>"},
    {"f_circle.png",
     "<circle cx='12' cy='4.5' r='1.8'/><circle cx='19.1' cy='9.7' r='1.8'/><circle cx='16.4' cy='18.1' r='1.8'/>"
     "<circle cx='7.6' cy='18.1' r='1.8'/><circle cx='4.9' cy='9.7' r='1.8'/>"},
};

// The water-cannon truck seen from the front and a little side: cab, tank, turret and its jet.
constexpr const char* TRUCK_DOC =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64' width='64' height='64'>"
    "<rect width='64' height='64' fill='#263a44'/>"
    "<rect x='8' y='26' width='34' height='20' rx='3' fill='#dfe6e9'/>"
    "<path d='M42 30h8l6 8v8H42z' fill='#c9d2d6'/>"
    "<path d='M44 32h5l4 6h-9z' fill='#3b6f8f'/>"
    "<rect x='8' y='36' width='48' height='4' fill='#1f5fa8'/>"
    "<rect x='20' y='20' width='10' height='6' rx='1.5' fill='#7f8c8d'/>"
    "<path d='M28 21l10-7' stroke='#7f8c8d' stroke-width='3' stroke-linecap='round'/>"
    "<path d='M39 13c5-3 10-3 16 0' fill='none' stroke='#6ec6ff' stroke-width='2' stroke-linecap='round'/>"
    "<circle cx='17' cy='47' r='5' fill='#1b1f22'/><circle cx='17' cy='47' r='2' fill='#7f8c8d'/>"
    "<circle cx='47' cy='47' r='5' fill='#1b1f22'/><circle cx='47' cy='47' r='2' fill='#7f8c8d'/>"
    "<rect x='46' y='27' width='4' height='2.5' rx='1' fill='#ff5a36'/>"
    "</svg>";

bool write_png(const std::string& doc, float scale, const std::string& path) {
    const zk::engine::Image img = zk::engine::ui_images::rasterize_svg(doc, scale);
    return !img.empty() && img.save_png(path);
}

std::string document(const char* body) {
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' width='24' height='24' "
                       "fill='none' stroke='#ffffff' stroke-width='1.8' stroke-linecap='round' "
                       "stroke-linejoin='round'>") +
           body + "</svg>";
}

bool ends_with(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const zk::engine::Args args(argc, argv);
    const std::filesystem::path dir = std::filesystem::path(args.value("out").value_or(".")) / "ui/icons";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failed = 0;
    for (const Icon& icon : ICONS) {
        const std::string path = (dir / icon.file).string();
        const std::string doc = document(icon.body);
        bool ok = false;
        if (ends_with(path, ".svg")) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << doc;
            ok = static_cast<bool>(out);
        } else {
            ok = write_png(doc, 128.0f / 24.0f, path);
        }
        if (!ok) {
            std::fprintf(stderr, "icon_gen: could not write %s\n", path.c_str());
            ++failed;
        }
    }
    const std::filesystem::path faces = std::filesystem::path(args.value("out").value_or(".")) / "ui/portraits";
    std::filesystem::create_directories(faces, ec);
    auto portrait = [&](const std::string& doc, const std::string& file) {
        const std::string path = (faces / file).string();
        if (!write_png(doc, 2.0f, path)) {
            std::fprintf(stderr, "icon_gen: could not write %s\n", path.c_str());
            ++failed;
        }
    };
    portrait(TRUCK_DOC, "water_cannon.png");
    return failed == 0 ? 0 : 1;
}
