// Lines about recoverable trouble (a texture the device refused, a bad render preset code)
// that the engine notes and then carries on from. They go to the standard error stream, or to
// the sink a test installs.
#pragma once

#include <functional>
#include <string>

void DebugLog(const std::string& line);

// Replaces the destination of the lines; an empty function restores the standard error stream.
void SetDebugLogSink(std::function<void(const std::string&)> sink);
