// Measures memory and processor when the drawer manager starts. Nothing reads the results;
// the clock-rate measurement costs one second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TSystemInfo {
public:
    TSystemInfo();
    virtual ~TSystemInfo();

    std::size_t GetPhysicalMemory() const { return physicalMemory_; }
    const std::string& GetVendor() const { return vendor_; }
    std::uint32_t GetSignature() const { return signature_; }
    std::uint32_t GetFeatures() const { return features_; }
    // Time-stamp counter ticks in one second; 0 without a counter.
    std::uint64_t GetClockTicks() const { return clockTicks_; }

private:
    void Probe();

    std::size_t physicalMemory_ = 0;
    std::string vendor_;
    std::uint32_t signature_ = 0;
    std::uint32_t features_ = 0;
    std::uint64_t clockTicks_ = 0;
};
