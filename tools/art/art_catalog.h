#pragma once
// The stand-in screen pictures: every picture path the front end and the battle HUD look up that
// tools/art_gen draws, with the SVG document it is drawn from. One table serves the generator
// (which writes each entry into the build's content folder) and the tests (which fail when a
// screen logs one of these paths as missing), so a new picture is added here with its drawing.
//
// The style is the screens' own: dark teal-black panels, the armory teal #16e0cf, gold #d7a84c
// and ink #dce8e7, round-capped line drawings on a 24 x 24 grid for icons.
#include <string>
#include <vector>

namespace zk::art {

struct Picture {
    std::string path;  ///< below the content root, e.g. "assets/ui/logo.webp" (.webp or .png)
    std::string svg;   ///< the whole SVG document
    float scale = 1;   ///< rasterising scale of the document's own size
};

// Every stand-in picture, in a fixed order.
std::vector<Picture> catalog();

}  // namespace zk::art
