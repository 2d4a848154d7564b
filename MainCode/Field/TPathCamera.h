// The camera that blends between the map's camera points: the two nearest to the target
// decide the eye.
#pragma once

#include <vector>

#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TCameraPoint.h"

class TPathCamera : public TCamera {
public:
    TPathCamera(TFrame8* root, TFrame8* target, TCamera8* engineCamera, const std::vector<TCameraPoint>& points);
    ~TPathCamera() override;
    // The frame is already turned by the mode step.
    void LookAtTarget() override;
    void UpdateMode() override;

    const std::vector<TCameraPoint>& GetPoints() const { return points_; }

private:
    std::vector<TCameraPoint> points_;
};
