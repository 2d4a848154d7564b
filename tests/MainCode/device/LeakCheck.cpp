// These tests start the game window on the OpenGL device: Mesa's software rasteriser keeps a
// few small blocks that the leak checker, run at exit after the driver's code is gone,
// reports without a trace. The game window's own code is leak-checked in tests/MainCode.
extern "C" int __lsan_is_turned_off() { return 1; }
