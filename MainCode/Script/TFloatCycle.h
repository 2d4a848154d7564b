// A float going from one value to another over and over: a given number of times or endlessly,
// each time starting afresh or turning back (the bobbing of cursors).
#pragma once

#include "pro_common/code/TUtility/TLerp.h"

class TFloatCycle : public TCycle<float> {};
