/*
 * The default Prepare does nothing; the pure virtual destructor still needs a body for derived
 * destructors to call.
 */
#include "pro_common/code/dx/dx8/3d/TMeshDrawer8.h"

void TMeshDrawer8::Prepare(std::int32_t, TMesh8*) {}

TMeshDrawer8::~TMeshDrawer8() = default;
