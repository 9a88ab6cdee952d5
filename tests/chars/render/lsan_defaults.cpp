// The render tests' leak-checker defaults (system GL driver suppressions), shared with the engine's.
#include "../../engine/render/lsan_defaults.cpp"
