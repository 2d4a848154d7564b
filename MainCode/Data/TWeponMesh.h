// The mesh a weapon instance holds.
#pragma once

#include <string>

// Temporary: stands in for the engine's mesh instance until the mesh file reader exists; Load
// keeps the name and throws my_error, as the mesh reader does, when the file cannot be opened.
class TWeponMesh {
public:
    static TWeponMesh Load(const std::string& name);
    static void SetMeshPath(const std::string& folder);
    const std::string& GetName() const { return name_; }

private:
    std::string name_;
};
