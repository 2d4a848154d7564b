/*
 * Keeps one folder for weapon meshes, set by SetMeshPath and prefixed to every name. Load only
 * checks that the file opens, throwing my_error if not, and keeps the name.
 */
#include "MainCode/Data/TWeponMesh.h"

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {
std::string g_meshFolder;
}

void TWeponMesh::SetMeshPath(const std::string& folder) { g_meshFolder = folder; }

TWeponMesh TWeponMesh::Load(const std::string& name) {
    TFile file;
    if (!file.Open(true, GENERIC_READ, g_meshFolder + name)) THROW_MY_ERROR("mesh file cannot be opened: " + g_meshFolder + name);
    TWeponMesh mesh;
    mesh.name_ = name;
    return mesh;
}
