// The leak checker's defaults for this program: the system GL driver keeps a few allocations
// until exit, listed (system libraries only) in tests/lsan_system_gl.supp. Set here because the
// test environment cannot carry a second variable through test discovery. The fast unwinder
// is kept: the slow one deadlocks inside the driver's shader compiler.
extern "C" const char* __lsan_default_options() { return "suppressions=" ZK_SOURCE_DIR "/tests/lsan_system_gl.supp"; }
