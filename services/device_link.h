#pragma once
// What the save store needs of the device service: the present tier, whether the device is a
// phone, and the tier override. The device service (node "Device" under the tree's root)
// implements it; tests put a small fake there.

namespace zk {

class DeviceLink {
  public:
    virtual ~DeviceLink() = default;
    virtual int tier() const = 0;                  // 0 low, 1 middle, 2 high
    virtual bool is_mobile() const = 0;            // phones and tablets
    virtual void set_tier_override(int tier) = 0;  // 0..2 forces a tier, -1 returns to automatic
};

}  // namespace zk
