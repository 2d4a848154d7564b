// Mesa's software rasteriser keeps a few small blocks that the leak checker, run at exit
// after the driver's code is gone, reports without a trace. This program only draws through
// OpenGL; the device code it shares with the recording device is leak-checked in
// tests/platform/d3d8 instead.
extern "C" int __lsan_is_turned_off() { return 1; }
