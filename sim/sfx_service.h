#pragma once
// What the battle needs of the audio service. The sim is silent without one. An operation a
// service does not offer keeps its default (nothing happens, loop numbers are -1).
#include <optional>
#include <string_view>

#include "sim/v3.h"

namespace zk {

class SfxService {
public:
    virtual ~SfxService() = default;
    // One-shot; pos none = non-positional.
    virtual void play(std::string_view name, double vol = 1.0, double pitch = 1.0,
                      std::optional<V3> pos = std::nullopt) = 0;
    virtual bool offers_set_loop() const { return true; }
    virtual void set_loop(std::string_view /*name*/, double /*vol*/ = 1.0, double /*fade*/ = 1.2) {}
    // For services without set_loop.
    virtual int loop(std::string_view /*name*/, double /*vol*/ = 1.0) { return -1; }
    virtual void set_loop_vol(int /*number*/, double /*vol*/, double /*fade*/ = 1.2) {}
    virtual void stop_loop(int /*number*/, double /*fade*/ = 0.8) {}
    virtual bool offers_music() const { return true; }
    virtual bool offers_music_anger() const { return true; }
    virtual void music(std::string_view /*state*/) {}
    virtual void music_anger(double /*anger*/) {}
    virtual int tension() const { return 1; }
    virtual void duck(double /*depth*/ = 0.45, double /*hold*/ = 0.35, double /*back*/ = 0.9) {}
};

}  // namespace zk
