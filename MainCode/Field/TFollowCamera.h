// The camera that trails its target at a set distance and height, easing toward the goal and
// backing away when the target comes too close.
#pragma once

#include <cstdint>
#include <string>

#include "MainCode/Field/TCamera.h"

class TFollowCamera : public TCamera {
public:
    TFollowCamera(TFrame8* root, TFrame8* target, TCamera8* engineCamera, float distance, float second, float height,
                  const std::string& name);
    ~TFollowCamera() override;
    void UpdateMode() override;

    float GetDistance() const { return distance_; }
    float GetHeight() const { return height_; }
    std::uint32_t GetFarTicks() const { return farTicks_; }

private:
    float distance_;
    float second_;
    float height_;
    // Ticks the camera has stayed far behind its goal; restarts after 60.
    std::uint32_t farTicks_ = 0;
};
