/*
 * Keeps pixels in memory and sends them to the device only when a handle is asked for. Changes
 * mark the texture as dirty or as needing new storage, and handle() then creates, updates or
 * simply returns the device texture. A texture made for a render target instead borrows its handle
 * and uploads nothing.
 */
#include "engine/gfx/texture.h"

#include <algorithm>

#include "engine/gfx/device.h"

namespace zk::engine {

Texture::~Texture() { release(); }

void Texture::release() {
    // A borrowed handle is only forgotten here, since its render target owns it.
    if (Device::alive(_dev) && _handle && _owned) _dev->destroy_texture(_handle);
    _handle = 0;
}

std::shared_ptr<Texture> Texture::from_image(const Image& img, const TextureParams& p) {
    auto t = std::make_shared<Texture>();
    t->_params = p;
    t->set_image(img);
    return t;
}

std::shared_ptr<Texture> Texture::array_from_images(const std::vector<Image>& layers, const TextureParams& p) {
    auto t = std::make_shared<Texture>();
    t->_params = p;
    t->_is_array = true;
    if (layers.empty() || layers[0].empty()) return t;
    t->_w = layers[0].width();
    t->_h = layers[0].height();
    t->_format = layers[0].format();
    t->_layers = static_cast<int>(layers.size());
    t->_image = layers[0];
    // Bytes in one layer, one per channel: 64 x 64 with 4 channels gives 16384. Layers lie back to
    // back, so each must add exactly this many.
    const size_t per = static_cast<size_t>(t->_w) * t->_h * layers[0].channels();
    t->_array_px.reserve(per * layers.size());
    for (const Image& l : layers) {
        // Layers of another size or format are made to fit, never read past their end.
        Image c = l.converted(t->_format);
        std::vector<uint8_t> px = c.data();
        if (c.width() != t->_w || c.height() != t->_h) px = c.region(0, 0, t->_w, t->_h).data();
        px.resize(per, 0);
        t->_array_px.insert(t->_array_px.end(), px.begin(), px.end());
    }
    return t;
}

std::shared_ptr<Texture> Texture::array_from_image(const Image& img, int columns, int rows, const TextureParams& p) {
    std::vector<Image> layers;
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    // Whole cells only: 100 pixels in 3 columns give cells 33 wide and leave the last pixel column
    // out. Cells are taken row by row, so with 4 columns the cell at column 1, row 2 becomes layer
    // 9.
    const int cw = img.width() / columns, ch = img.height() / rows;
    if (cw > 0 && ch > 0) {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < columns; c++) layers.push_back(img.region(c * cw, r * ch, cw, ch));
    }
    return array_from_images(layers, p);
}

std::shared_ptr<Texture> Texture::of_target(TextureHandle h, int w, int h_px) {
    auto t = std::make_shared<Texture>();
    t->_handle = h;
    t->_owned = false;
    t->_dirty = false;
    t->_realloc = false;
    t->_flipped = true;
    t->_w = w;
    t->_h = h_px;
    return t;
}

void Texture::rebind_target(TextureHandle h, int w, int h_px) {
    if (_owned) return;
    _handle = h;
    _w = w;
    _h = h_px;
}

// Replaces the pixels at unchanged size and format, so the storage can be kept. Bytes beyond the
// needed count are ignored, and arrays are refused because their pixels are held in _array_px.
bool Texture::set_data(const uint8_t* bytes, size_t size) {
    if (!_owned || _is_array) return false;
    const size_t need = static_cast<size_t>(_w) * _h * _image.channels();
    if (!bytes || size < need || need == 0) return false;
    std::copy(bytes, bytes + need, _image.data().begin());
    _dirty = true;
    return true;
}

void Texture::set_image(const Image& img) {
    if (!_owned) return;
    // A pending reallocation must survive later calls: after going from 64 to 128 wide, a second
    // 128-wide image compares equal, yet the device texture is still 64.
    _realloc = _realloc || img.width() != _w || img.height() != _h || img.format() != _format;
    _image = img;
    _w = img.width();
    _h = img.height();
    _format = img.format();
    _dirty = true;
}

TextureHandle Texture::handle(Device& dev) {
    if (!_owned) return _handle;
    if (_w <= 0 || _h <= 0) return 0;
    if (_dev && _dev != &dev) {
        // Must run before _dev changes, as the old handle has to be destroyed on the device that
        // made it.
        release();
        _realloc = true;
    }
    _dev = &dev;
    const uint8_t* px = _is_array ? _array_px.data() : _image.data().data();
    if (_realloc || !_handle) {
        release();
        TextureDesc d;
        d.w = _w;
        d.h = _h;
        d.layers = _layers;
        d.array = _is_array;
        d.format = _format == ImageFormat::R8 ? TextureFormat::R8 : TextureFormat::RGBA8;
        d.filter = _params.filter;
        d.mipmaps = _params.mipmaps;
        d.repeat = _params.repeat;
        _handle = dev.create_texture(d, px);
        _realloc = false;
        // Creation already passed the current pixels, so no separate update is due.
        _dirty = false;
        _uploads++;
    } else if (_dirty) {
        dev.update_texture(_handle, 0, 0, 0, _w, _h, px);
        _dirty = false;
        _uploads++;
    }
    return _handle;
}

}  // namespace zk::engine
