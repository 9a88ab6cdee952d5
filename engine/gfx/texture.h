#pragma once
// A texture: pixels kept on the CPU side and uploaded to the device when first used or when
// changed. 2D textures, texture arrays sliced from one image, and pictures of off-screen targets.
#include <memory>
#include <vector>

#include "engine/gfx/gfx_types.h"
#include "engine/gfx/image.h"

namespace zk::engine {

class Device;

struct TextureParams {
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = false;
    bool repeat = false;
};

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> from_image(const Image& img, const TextureParams& p = {});
    // An array of layers cut from one image: columns x rows equal cells, read row by row.
    static std::shared_ptr<Texture> array_from_image(const Image& img, int columns, int rows, const TextureParams& p = {});
    static std::shared_ptr<Texture> array_from_images(const std::vector<Image>& layers, const TextureParams& p = {});
    // The picture of an off-screen target (owned by the target; bottom row first).
    static std::shared_ptr<Texture> of_target(TextureHandle h, int w, int h_px);

    // Points a target picture at a new device texture (its target was remade).
    void rebind_target(TextureHandle h, int w, int h_px);
    // Replaces all pixels from raw bytes of the texture's format (w * h * channels); a short
    // buffer is refused. Uploaded on the next use, so calling it every frame costs one upload.
    bool set_data(const uint8_t* bytes, size_t size);
    // Replaces the whole image (size and format may change).
    void set_image(const Image& img);
    const Image& image() const { return _image; }  // layer 0 for arrays

    int width() const { return _w; }
    int height() const { return _h; }
    int layers() const { return _layers; }
    bool is_array() const { return _is_array; }
    // Target pictures hold their bottom row first: samplers flip v.
    bool flipped_y() const { return _flipped; }
    const TextureParams& params() const { return _params; }

    // The device texture, uploaded first if needed; 0 when there is nothing to show.
    TextureHandle handle(Device& dev);
    int uploads() const { return _uploads; }

private:
    void release();
    Device* _dev = nullptr;
    TextureHandle _handle = 0;
    bool _owned = true;
    bool _dirty = true;
    bool _realloc = true;
    bool _is_array = false;
    bool _flipped = false;
    int _w = 0, _h = 0, _layers = 1;
    ImageFormat _format = ImageFormat::RGBA8;
    TextureParams _params;
    Image _image;
    std::vector<uint8_t> _array_px;  // all layers stacked, for arrays
    int _uploads = 0;
};

}  // namespace zk::engine
