#pragma once
// The battle's audio seam served by the audio service: the sim talks to SfxService, this
// forwards every call to the Sfx node. World points go to the world-positioned pool.
#include "services/sfx.h"
#include "sim/sfx_service.h"

namespace zk {

class SfxLink : public SfxService {
public:
    explicit SfxLink(Sfx& sfx) : _sfx(sfx) {}

    void play(std::string_view name, double vol = 1.0, double pitch = 1.0,
              std::optional<V3> pos = std::nullopt) override;
    void set_loop(std::string_view name, double vol = 1.0, double fade = 1.2) override {
        _sfx.set_loop(name, vol, fade);
    }
    int loop(std::string_view name, double vol = 1.0) override { return _sfx.loop(name, vol); }
    void set_loop_vol(int number, double vol, double fade = 1.2) override { _sfx.set_loop_vol(number, vol, fade); }
    void stop_loop(int number, double fade = 0.8) override { _sfx.stop_loop(number, fade); }
    void music(std::string_view state) override { _sfx.music(state); }
    void music_anger(double anger) override { _sfx.music_anger(anger); }
    int tension() const override { return _sfx.tension(); }
    void duck(double depth = 0.45, double hold = 0.35, double back = 0.9) override {
        _sfx.duck(depth, hold, back);
    }

private:
    Sfx& _sfx;
};

}  // namespace zk
