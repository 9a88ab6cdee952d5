#pragma once
// The fonts the language service hands out, described independently of the text stack: a font
// file at a weight and a glyph spacing, with fallbacks for the characters it lacks. A FontSource
// says which files the game package holds and turns a description into the platform's font.
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font.h"

namespace zk {

struct FontDesc;
using FontRef = std::shared_ptr<const FontDesc>;

struct FontDesc {
    std::string file;                      // package path of the font file
    int weight = 400;                      // the "wght" axis (variable files) or the file's own weight
    int spacing = 0;                       // extra pixels added to every glyph's advance
    bool missing = false;                  // the file is not in the package: the engine's default draws
    std::vector<FontRef> fallbacks;        // tried in order for characters the file lacks
    std::shared_ptr<engine::Font> handle;  // the platform font, when the source built one
};

class FontSource {
  public:
    virtual ~FontSource() = default;
    virtual bool has_file(const std::string& path) const = 0;
    // The platform font for desc (whose fallbacks are built already); null when there is none.
    virtual std::shared_ptr<engine::Font> build(const FontDesc& /*desc*/) { return nullptr; }
};

// Files under a folder on disk (the project root by default); builds no platform fonts.
class FileFontSource : public FontSource {
  public:
    explicit FileFontSource(std::string root = {}) : _root(std::move(root)) {}
    bool has_file(const std::string& path) const override;

  private:
    std::string _root;
};

}  // namespace zk
