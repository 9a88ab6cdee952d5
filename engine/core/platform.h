#pragma once
// What the build targets, fixed at compile time.

namespace zk::engine {

// A phone package (Android or iOS); desktops may still imitate a phone with --mobile.
inline constexpr bool PHONE_BUILD =
#if defined(__ANDROID__) || defined(ZK_PLATFORM_IOS)
    true;
#else
    false;
#endif

}  // namespace zk::engine
