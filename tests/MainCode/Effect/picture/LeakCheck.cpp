// Mesa's software rasteriser keeps a few small blocks that the leak checker, run at exit
// after the driver's code is gone, reports without a trace. This program draws through
// OpenGL; the same effects are leak-checked on the recording device in the folder above.
extern "C" int __lsan_is_turned_off() { return 1; }
