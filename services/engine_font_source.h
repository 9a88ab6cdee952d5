#pragma once
// The language service's fonts on the platform text stack: each description becomes an
// engine::Font (a face at its weight, its spacing, its fallbacks). Faces of one file share its
// bytes across weights.
#include <map>
#include <memory>
#include <string>

#include "engine/text/font.h"
#include "services/font_source.h"

namespace zk {

class EngineFontSource : public FontSource {
  public:
    // root: the folder the package paths are relative to (the working folder when empty).
    explicit EngineFontSource(std::string root = {}) : _root(std::move(root)) {}

    bool has_file(const std::string& path) const override;
    std::shared_ptr<engine::Font> build(const FontDesc& desc) override;

    // The platform font of a description; nullptr when none was built.
    static std::shared_ptr<engine::Font> font_of(const FontRef& f) { return f ? f->handle : nullptr; }

  private:
    std::string full(const std::string& path) const { return _root.empty() ? path : _root + "/" + path; }

    std::string _root;
    std::map<std::string, std::shared_ptr<engine::FontFace>> _faces;  // first face loaded per file
};

}  // namespace zk
