/*
 * Makes parentless frames owned by counted pointers, from a name and a local matrix or from the
 * identity matrix.
 */
#include "MainCode/Field/CreateFrame.h"

void CreateFrame(TCountedPtr<TFrame8>* out, const std::string& name, const D3DXMATRIX& local) {
    *out = TCountedPtr<TFrame8>(new TFrame8(name, local, nullptr));
}

TCountedPtr<TFrame8> CreateFrame(const std::string& name, const D3DXMATRIX& local) {
    return TCountedPtr<TFrame8>(new TFrame8(name, local, nullptr));
}

TCountedPtr<TFrame8> CreateFrame(const std::string& name) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return CreateFrame(name, identity);
}
