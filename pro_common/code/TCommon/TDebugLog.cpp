/*
 * Routes each debug line to the sink held in one function-local static, or, while that sink is
 * empty, to stderr with a newline.
 */
#include "pro_common/code/TCommon/TDebugLog.h"

#include <cstdio>

namespace {

std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

void DebugLog(const std::string& line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SetDebugLogSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }
