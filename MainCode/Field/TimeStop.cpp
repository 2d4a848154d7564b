#include "MainCode/Field/TimeStop.h"

bool IsTimeStopped() { return false; }
