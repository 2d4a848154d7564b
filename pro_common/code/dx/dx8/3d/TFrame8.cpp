/*
 * Loads and shapes a tree of frames. Loading reads the whole file into plain records, checking
 * every count against the bytes left and the nesting against kMaxDepth, before any frame or mesh
 * is made. Each frame owns its children through counted pointers and keeps a raw parent pointer
 * that AddChild, RemoveChild and the destructor hold in step. A frame's matrix is its local one or
 * the output of its selected animation track set, and its world matrix chains these up to the
 * root; the turning and placing methods build a matrix in the frame's own axes and premultiply it
 * onto the local one.
 */
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

#include <algorithm>
#include <cfloat>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TDebugLog.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"

namespace {

// One folder shared by every Load; it is joined to the name as is, so any separator must end the
// folder.
std::string& FramePath() {
    static std::string path;
    return path;
}

// The fewest bytes a frame record can take: name count, matrix and three counts.
constexpr std::uint32_t kMinRecordBytes = 4 + 64 + 4 + 4 + 4;
// The fewest bytes of an embedded mesh body: name count, material count, vertex and face counts.
constexpr std::uint32_t kMinMeshBytes = 4 + 4 + 2 + 2;

// In D3DX matrices rows 0 to 2 carry the x, y and z axes and row 3 the translation; this reads the
// first three columns of one row.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

void SetRow(D3DXMATRIX& m, int row, const D3DXVECTOR3& v) {
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}

void ZeroTranslation(D3DXMATRIX& m) { m._41 = m._42 = m._43 = 0.0f; }

// (x, y, z, 1) x m, keeping x, y, z.
D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, &v, &m);
    return D3DXVECTOR3(r.x, r.y, r.z);
}

// Normalises in place; false when the result has no length.
bool Normalise(D3DXVECTOR3& v) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &v);
    v = n;
    return D3DXVec3Length(&v) > FLT_EPSILON;
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 r;
    D3DXVec3Cross(&r, &a, &b);
    return r;
}

// A rotation whose first three rows are the given axes.
D3DXMATRIX Rows(const D3DXVECTOR3& x, const D3DXVECTOR3& y, const D3DXVECTOR3& z) {
    D3DXMATRIX r;
    D3DXMatrixIdentity(&r);
    SetRow(r, 0, x);
    SetRow(r, 1, y);
    SetRow(r, 2, z);
    return r;
}

// Dividing instead of multiplying keeps the check from overflowing: with 100 bytes left and 80
// bytes per item, a count of 2 is refused.
std::uint32_t ReadCount(TFile& file, std::uint32_t minBytesEach) {
    std::uint32_t n = 0;
    if (!file.Read(&n, 4)) THROW_MY_ERROR("Frame file cut short: " + file.GetPath());
    // Whatever a count says, the items must fit in the rest of the file.
    if (n > file.Remaining() / minBytesEach) THROW_MY_ERROR("Frame file damaged: " + file.GetPath());
    return n;
}

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// One frame record as the file holds it, before any of it is made on the device.
struct FrameRecord {
    std::string name;
    D3DXMATRIX local;
    std::vector<TMeshFileData> meshes;
    std::vector<TCountedPtr<TAnimTrackSet8>> animations;
    std::vector<FrameRecord> children;
};

// Fields are read in file order: name, local matrix, meshes, animation sets, then children, each
// child one level deeper.
void ReadFrameRecord(TFile& file, FrameRecord& record, int depth) {
    if (depth >= TFrame8::kMaxDepth) THROW_MY_ERROR("Frame file nests too deep: " + file.GetPath());
    if (!file.ReadString(record.name) || !file.Read(&record.local, sizeof(D3DMATRIX)))
        THROW_MY_ERROR("Frame file cut short: " + file.GetPath());
    const std::uint32_t meshCount = ReadCount(file, kMinMeshBytes);
    for (std::uint32_t i = 0; i < meshCount; ++i)
        record.meshes.push_back(TMeshFile::ReadStatic(file, TFrame8::kMeshFvf));
    const std::uint32_t animationCount = ReadCount(file, 4);
    for (std::uint32_t i = 0; i < animationCount; ++i) record.animations.push_back(TAnimTrackSet8::Read(file));
    const std::uint32_t childCount = ReadCount(file, kMinRecordBytes);
    record.children.resize(childCount);
    for (FrameRecord& child : record.children) ReadFrameRecord(file, child, depth + 1);
}

void ReadFrameFileRecords(const std::string& path, FrameRecord& root) {
    TFile file;
    if (!file.Open(true, GENERIC_READ, path)) THROW_MY_ERROR("Frame file not found: " + path);
    std::uint32_t header[2] = {};
    if (!file.Read(header, sizeof header)) THROW_MY_ERROR("Frame file cut short: " + path);
    ReadFrameRecord(file, root, 0);
}

// Makes the frames with their meshes; the meshes load their textures here.
TCountedPtr<TFrame8> MakeFrames(const FrameRecord& record, TFrame8* parent) {
    TCountedPtr<TFrame8> frame(new TFrame8(record.name, record.local, parent));
    for (const TMeshFileData& mesh : record.meshes) frame->AddMesh(TMesh8::FromData(mesh));
    for (const auto& animation : record.animations) frame->AddAnimation(animation);
    for (const FrameRecord& child : record.children) frame->AddChild(MakeFrames(child, frame.Get()));
    return frame;
}

// The message line of an error record.
std::string ErrorText(const my_error& e) {
    const std::string record = e.what();
    const std::size_t at = record.find("error : ");
    if (at == std::string::npos) return record;
    const std::size_t end = record.find("\r\n", at);
    // 8 is the length of the marker; a record holding "error : no file\r\n" gives "no file", and
    // one without the marker is returned whole.
    return record.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
}

}  // namespace

// The parent is only recorded here; it does not list the new frame until AddChild is called on it.
TFrame8::TFrame8(const std::string& name, const D3DXMATRIX& local, TFrame8* parent)
    : name_(name), local_(local), parent_(parent) {}

TFrame8::~TFrame8() {
    // A child held elsewhere survives as a root.
    for (auto& child : children_) child->parent_ = nullptr;
    children_.clear();
    meshes_.clear();
    animations_.clear();
}

const std::string& TFrame8::GetFramePath() { return FramePath(); }
void TFrame8::SetFramePath(const std::string& folder) { FramePath() = folder; }

// Reading errors are caught and turn into an empty root frame with no name, an identity matrix and
// nothing below it; errors raised while making the frames are not caught.
TCountedPtr<TFrame8> TFrame8::Load(const std::string& name) {
    const std::string path = FramePath() + name;
    FrameRecord root;
    try {
        ReadFrameFileRecords(path, root);
    } catch (const my_error& e) {
        // A missing or damaged frame file costs only its model. It is noted in the debug log:
        // the error log's size limit is kept for what ends the game.
        DebugLog("frame file " + path + ": " + ErrorText(e));
        return TCountedPtr<TFrame8>(new TFrame8(std::string(), Identity(), nullptr));
    }
    // What the file names must exist: a missing texture pack raises its error here.
    return MakeFrames(root, nullptr);
}

// Takes the full path without the frame folder and lets every error through to the caller.
TCountedPtr<TFrame8> TFrame8::ReadFrameFile(const std::string& path) {
    FrameRecord root;
    ReadFrameFileRecords(path, root);
    return MakeFrames(root, nullptr);
}

// The copy gets a copy of the mesh list, shares the animation track sets through their counted
// pointers, and clones the children recursively with the copy as their parent.
TCountedPtr<TFrame8> TFrame8::Clone(TFrame8* newParent) const {
    TCountedPtr<TFrame8> copy(new TFrame8(name_, local_, newParent));
    copy->meshes_ = meshes_;
    copy->animations_ = animations_;
    for (const auto& child : children_) copy->AddChild(child->Clone(copy.Get()));
    return copy;
}

bool TFrame8::IsAncestorOrSelf(const TFrame8* frame) const {
    for (const TFrame8* f = this; f; f = f->parent_)
        if (f == frame) return true;
    return false;
}

void TFrame8::AddChild(TCountedPtr<TFrame8> child) {
    // A frame cannot hang below itself: the tree would own itself and never end.
    if (!child || IsAncestorOrSelf(child.Get())) return;
    // The argument is a counted pointer held by value, so taking the child off its old parent
    // cannot free it; a child already under this frame is moved to the end.
    if (child->parent_) child->parent_->RemoveChild(child.Get());
    child->parent_ = this;
    children_.push_back(child);
}

bool TFrame8::RemoveChild(const TFrame8* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.Get() == child; });
    if (it == children_.end()) return false;
    (*it)->parent_ = nullptr;
    children_.erase(it);
    return true;
}

bool TFrame8::Detach() { return parent_ ? parent_->RemoveChild(this) : false; }

void TFrame8::RemoveAllChildren() {
    for (auto& child : children_) child->parent_ = nullptr;
    children_.clear();
}

void TFrame8::AddMesh(const TMesh8& mesh) { meshes_.push_back(mesh); }

// Matches by address, not by name, so the pointer must point into this frame's own list, as
// FindMesh returns.
bool TFrame8::RemoveMesh(const TMesh8* mesh) {
    for (auto it = meshes_.begin(); it != meshes_.end(); ++it) {
        if (&*it == mesh) {
            meshes_.erase(it);
            return true;
        }
    }
    return false;
}

void TFrame8::ClearMeshes() { meshes_.clear(); }

// Searches depth first: this frame's meshes in order, then each child's subtree in child order,
// returning the first name match.
TMesh8* TFrame8::FindMesh(const std::string& name, bool recursive) {
    for (auto& mesh : meshes_)
        if (mesh.GetName() == name) return &mesh;
    if (recursive) {
        for (auto& child : children_)
            if (TMesh8* found = child->FindMesh(name, true)) return found;
    }
    return nullptr;
}

void TFrame8::SetMaterialColor(float r, float g, float b, float a, bool recursive, bool enabledOnly) {
    if (enabledOnly && !enabled_) return;
    for (auto& mesh : meshes_) mesh.SetMaterialColor(r, g, b, a);
    // Unlike the other setters, this descends only from an enabled frame and passes enabledOnly
    // false, so a disabled child still takes the colour but its own children are left alone.
    if (recursive && enabled_)
        for (auto& child : children_) child->SetMaterialColor(r, g, b, a, recursive, false);
}

void TFrame8::SetMaterialRGB(float r, float g, float b, bool recursive, bool enabledOnly) {
    if (enabledOnly && !enabled_) return;
    for (auto& mesh : meshes_) mesh.SetMaterialRGB(r, g, b);
    // Children are always reached with enabledOnly true, so a disabled descendant and its whole
    // subtree are skipped.
    if (recursive)
        for (auto& child : children_) child->SetMaterialRGB(r, g, b, recursive, true);
}

void TFrame8::SetMaterialAlpha(float a, bool recursive, bool enabledOnly) {
    if (enabledOnly && !enabled_) return;
    for (auto& mesh : meshes_) mesh.SetMaterialAlpha(a);
    if (recursive)
        for (auto& child : children_) child->SetMaterialAlpha(a, recursive, true);
}

void TFrame8::SetMaterialPreset(std::uint16_t code, bool recursive, bool enabledOnly) {
    if (enabledOnly && !enabled_) return;
    for (auto& mesh : meshes_) mesh.SetMaterialPreset(code);
    if (recursive)
        for (auto& child : children_) child->SetMaterialPreset(code, recursive, true);
}

void TFrame8::AddAnimation(const TCountedPtr<TAnimTrackSet8>& animation) { animations_.push_back(animation); }

// The same index and time reach the whole subtree; a frame with fewer animation sets than the
// index falls back to its local matrix.
void TFrame8::SetAnimationIndex(int index) {
    animationIndex_ = index;
    for (auto& child : children_) child->SetAnimationIndex(index);
}

void TFrame8::SetAnimationTime(float time) {
    animationTime_ = time;
    for (auto& child : children_) child->SetAnimationTime(time);
}

// Position and axes here come from the local matrix, not the animated one.
void TFrame8::GetPosition(D3DXVECTOR3* out) const { *out = Row(local_, 3); }
void TFrame8::SetPosition(const D3DXVECTOR3& p) { SetRow(local_, 3, p); }
void TFrame8::SetPositionXYZ(float x, float y, float z) { SetRow(local_, 3, D3DXVECTOR3(x, y, z)); }

// Adds to the translation row, so the move is in the parent's axes whatever the frame's rotation.
void TFrame8::AddPosition(float x, float y, float z) {
    local_._41 += x;
    local_._42 += y;
    local_._43 += z;
}

// Axis 1 to 3 picks the x, y or z row, with any scale it has; other values give a zero vector.
void TFrame8::GetLocalAxis(D3DXVECTOR3* out, int axis) const {
    *out = axis >= 1 && axis <= 3 ? Row(local_, axis - 1) : D3DXVECTOR3(0, 0, 0);
}

void TFrame8::GetWorldAxis(D3DXVECTOR3* out, int axis) const {
    D3DXMATRIX w;
    GetWorldMatrix(&w);
    *out = axis >= 1 && axis <= 3 ? Row(w, axis - 1) : D3DXVECTOR3(0, 0, 0);
}

void TFrame8::GetFrameMatrix(D3DXMATRIX* out) const {
    // An index that names no animation of this frame counts as none.
    if (animationIndex_ >= 0 && static_cast<std::size_t>(animationIndex_) < animations_.size()) {
        animations_[static_cast<std::size_t>(animationIndex_)]->GetMatrix(out, animationTime_, &local_);
    } else {
        *out = local_;
    }
}

void TFrame8::GetWorldMatrix(D3DXMATRIX* out) const {
    D3DXMatrixIdentity(out);
    UpdateWorldMatrix(out);
}

// Each step right-multiplies by the next frame up, so m ends as m × F(this) × F(parent) × … ×
// F(root); a row-vector point passes through the frame's own matrix first.
void TFrame8::UpdateWorldMatrix(D3DXMATRIX* m) const {
    for (const TFrame8* f = this; f; f = f->parent_) {
        D3DXMATRIX frame;
        f->GetFrameMatrix(&frame);
        D3DXMatrixMultiply(m, m, &frame);
    }
}

void TFrame8::GetWorldPosition(D3DXVECTOR3* out) const {
    D3DXMATRIX w;
    GetWorldMatrix(&w);
    *out = Row(w, 3);
}

// A singular world matrix yields identity and false; without translation the inverse turns
// directions only.
bool TFrame8::GetInverseWorldMatrix(D3DXMATRIX* out, bool withTranslation) const {
    D3DXMATRIX w;
    GetWorldMatrix(&w);
    if (!withTranslation) ZeroTranslation(w);
    if (!D3DXMatrixInverse(out, nullptr, &w)) {
        D3DXMatrixIdentity(out);
        return false;
    }
    return true;
}

bool TFrame8::WorldToLocal(D3DXVECTOR3* out, const D3DXVECTOR3& in, bool withTranslation) const {
    D3DXMATRIX inverse;
    if (!GetInverseWorldMatrix(&inverse, withTranslation)) return false;
    *out = Transform(in, inverse);
    return true;
}

// W(this) × inverse W(space) places this frame in space's coordinates; a null space means the
// world, and a space with a singular matrix fails.
bool TFrame8::GetMatrixIn(const TFrame8* space, D3DXMATRIX* out) const {
    D3DXMATRIX w;
    GetWorldMatrix(&w);
    if (!space) {
        *out = w;
        return true;
    }
    D3DXMATRIX inverse;
    if (!space->GetInverseWorldMatrix(&inverse, true)) return false;
    D3DXMatrixMultiply(out, &w, &inverse);
    return true;
}

bool TFrame8::GetPositionIn(const TFrame8* space, D3DXVECTOR3* out) const {
    D3DXMATRIX m;
    if (!GetMatrixIn(space, &m)) return false;
    *out = Row(m, 3);
    return true;
}

// out is written only for axis 1 to 3; the result tells only whether the matrix was found.
bool TFrame8::GetAxisIn(const TFrame8* space, D3DXVECTOR3* out, int axis) const {
    D3DXMATRIX m;
    if (!GetMatrixIn(space, &m)) return false;
    if (axis >= 1 && axis <= 3) *out = Row(m, axis - 1);
    return true;
}

// With pre the matrix acts first, in the frame's own axes: Translate(0, 0, 1, true) moves along
// the frame's z, with false along the parent's z.
void TFrame8::MultiplyMatrix(const D3DXMATRIX& m, bool pre) {
    if (pre) {
        D3DXMatrixMultiply(&local_, &m, &local_);
    } else {
        D3DXMatrixMultiply(&local_, &local_, &m);
    }
}

void TFrame8::Rotate(const D3DXVECTOR3& axis, float angle, bool pre) {
    D3DXMATRIX r;
    D3DXMatrixRotationAxis(&r, &axis, angle);
    MultiplyMatrix(r, pre);
}

void TFrame8::Translate(float x, float y, float z, bool pre) {
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, x, y, z);
    MultiplyMatrix(t, pre);
}

void TFrame8::Scale(float x, float y, float z, bool pre) {
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, x, y, z);
    MultiplyMatrix(s, pre);
}

void TFrame8::Premultiply(const D3DXMATRIX& r) { D3DXMatrixMultiply(&local_, &r, &local_); }

bool TFrame8::SetWorldPosition(const D3DXVECTOR3& point) { return SetWorldPositionIn(nullptr, point); }

// The point is carried from space into the world, then into this frame's coordinates, and a
// translation by that offset moves the frame's origin onto it: an unrotated, unscaled root at (1,
// 0, 0) with point (3, 0, 0) gets offset (2, 0, 0).
bool TFrame8::SetWorldPositionIn(const TFrame8* space, const D3DXVECTOR3& point) {
    D3DXVECTOR3 world = point;
    if (space) {
        D3DXMATRIX s;
        space->GetWorldMatrix(&s);
        world = Transform(point, s);
    }
    D3DXMATRIX inverse;
    if (!GetInverseWorldMatrix(&inverse, true)) return false;
    const D3DXVECTOR3 p = Transform(world, inverse);
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, p.x, p.y, p.z);
    Premultiply(t);
    return true;
}

bool TFrame8::SetDirection(const D3DXVECTOR3& direction, const D3DXVECTOR3& up) {
    return SetDirectionIn(nullptr, direction, up);
}

// direction and up are in space's axes, taken without translation since they are directions, then
// into this frame's axes.
bool TFrame8::SetDirectionIn(const TFrame8* space, const D3DXVECTOR3& direction, const D3DXVECTOR3& up) {
    D3DXVECTOR3 d = direction;
    D3DXVECTOR3 u = up;
    if (space) {
        D3DXMATRIX s;
        space->GetWorldMatrix(&s);
        ZeroTranslation(s);
        d = Transform(d, s);
        u = Transform(u, s);
    }
    D3DXMATRIX inverse;
    if (!GetInverseWorldMatrix(&inverse, false)) return false;
    d = Transform(d, inverse);
    u = Transform(u, inverse);
    if (!Normalise(d) || !Normalise(u)) return false;
    // The rows x = up × d, y = d × x, z = d form an orthonormal turn whose z points along
    // direction; a zero vector, or up parallel to it, fails before anything changes.
    D3DXVECTOR3 x = Cross(u, d);
    if (!Normalise(x)) return false;
    D3DXVECTOR3 y = Cross(d, x);
    if (!Normalise(y)) return false;
    Premultiply(Rows(x, y, d));
    return true;
}

bool TFrame8::SpaceIn(const TFrame8* space, D3DXMATRIX* out) const {
    if (space) return space->GetMatrixIn(this, out);
    // The world's own axes, seen from this frame.
    return GetInverseWorldMatrix(out, true);
}

// The unit vector from this frame's origin toward the world point (x, y, z), in this frame's
// coordinates.
bool TFrame8::WorldPointDirection(D3DXVECTOR3* out, float x, float y, float z) const {
    D3DXVECTOR3 p;
    if (!WorldToLocal(&p, D3DXVECTOR3(x, y, z), true)) return false;
    // Rows of unit length only: a turn must never scale the frame.
    if (!Normalise(p)) return false;
    *out = p;
    return true;
}

bool TFrame8::LookAtFrame(const TFrame8* space, const TFrame8* target, int mode) {
    if (!target) return false;
    // Mode 8 faces only along +z or −z of space: +z when this frame lies at negative z in the
    // target's coordinates.
    if (mode == 8) {
        D3DXVECTOR3 p;
        if (!GetPositionIn(target, &p)) return false;
        const D3DXVECTOR3 direction(0.0f, 0.0f, p.z < 0.0f ? 1.0f : -1.0f);
        return SetDirectionIn(space, direction, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    }
    D3DXVECTOR3 d;
    const bool found = target->GetPositionIn(this, &d);
    return TurnToward(space, found, d, mode);
}

bool TFrame8::LookAtPoint(const TFrame8* space, const D3DXVECTOR3& point, int mode) {
    if (mode == 8) {
        D3DXVECTOR3 position;
        GetWorldPosition(&position);
        const D3DXVECTOR3 direction(0.0f, 0.0f, point.z > position.z ? 1.0f : -1.0f);
        return SetDirectionIn(space, direction, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    }
    D3DXVECTOR3 d;
    const bool found = WorldToLocal(&d, point, true);
    return TurnToward(space, found, d, mode);
}

// d is a local direction; the mode picks which axis is held while the frame turns, and the result
// is premultiplied onto the local matrix.
bool TFrame8::TurnToward(const TFrame8* space, bool found, D3DXVECTOR3 d, int mode) {
    // With no usable direction, because the position could not be found or lies at the origin, the
    // frame turns toward the world point (0, 0, 1).
    if (!found || !Normalise(d)) {
        if (!WorldPointDirection(&d, 0.0f, 0.0f, 1.0f)) return false;
    }
    D3DXMATRIX axes;
    const bool haveAxes = SpaceIn(space, &axes);
    D3DXMATRIX r;
    // Odd modes hold space's x axis, or the direction toward world (1, 0, 0) when space gives
    // none: z becomes d with its x part removed, so the frame tilts about x only.
    if (mode & 1) {
        D3DXVECTOR3 x = Row(axes, 0);
        const bool ownX = haveAxes && Normalise(x);
        if (!ownX && !WorldPointDirection(&x, 1.0f, 0.0f, 0.0f)) return false;
        D3DXVECTOR3 y = Cross(d, x);
        if (!Normalise(y)) return false;
        D3DXVECTOR3 z = Cross(x, y);
        if (!Normalise(z)) return false;
        if (mode == 3 && haveAxes) {
            // Keep the frame's z on the side of space's z.
            D3DXVECTOR3 s = Row(axes, 2);
            if (Normalise(s) && D3DXVec3Dot(&s, &z) < 0.0f) {
                x = -x;
                y = -y;
            }
        }
        r = Rows(x, y, z);
    } else if (mode == 4) {
        // Mode 4 holds space's y axis in the same way, so the frame turns about y only toward d.
        D3DXVECTOR3 y = Row(axes, 1);
        const bool ownY = haveAxes && Normalise(y);
        if (!ownY && !WorldPointDirection(&y, 0.0f, 1.0f, 0.0f)) return false;
        D3DXVECTOR3 x = Cross(y, d);
        if (!Normalise(x)) return false;
        D3DXVECTOR3 z = Cross(x, y);
        if (!Normalise(z)) return false;
        r = Rows(x, y, z);
    } else if (mode == 12) {
        D3DXVECTOR3 y(0.0f, 1.0f, 0.0f);
        if (haveAxes) {
            y = Row(axes, 1);
            if (!Normalise(y) && !WorldPointDirection(&y, 0.0f, 1.0f, 0.0f)) return false;
        }
        // Looking straight along up: another up is needed.
        const float c = D3DXVec3Dot(&d, &y);
        // With d within FLT_EPSILON of up or its opposite the cross product would vanish, so up is
        // replaced by the direction toward world (1, 0, 0) or (−1, 0, 0).
        if (c >= 1.0f - FLT_EPSILON && c <= 1.0f + FLT_EPSILON) {
            if (!WorldPointDirection(&y, 1.0f, 0.0f, 0.0f)) return false;
        } else if (c >= -1.0f - FLT_EPSILON && c <= -1.0f + FLT_EPSILON) {
            if (!WorldPointDirection(&y, -1.0f, 0.0f, 0.0f)) return false;
        }
        D3DXVECTOR3 x = Cross(y, d);
        if (!Normalise(x)) return false;
        y = Cross(d, x);
        if (!Normalise(y)) return false;
        r = Rows(x, y, d);
    } else {
        r = Rows(D3DXVECTOR3(1.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f), d);
    }
    Premultiply(r);
    return true;
}

// parentWorld is the world matrix of the parent; children get this frame's world and are queued
// before its own meshes.
void TFrame8::Draw(TCamera8* camera, const D3DXMATRIX* parentWorld) {
    D3DXMATRIX frame, world;
    GetFrameMatrix(&frame);
    D3DXMatrixMultiply(&world, &frame, parentWorld);
    for (auto& child : children_) child->Draw(camera, &world);
    for (auto& mesh : meshes_) {
        TMeshSphere sphere;
        mesh.GetBoundingSphere(&sphere, &world);
        // A mesh is queued only when its bounding sphere, moved to world space, is visible to the
        // camera.
        if (camera->IsSphereVisible(sphere.centre, sphere.radius)) mesh.QueueDraw(world, camera);
    }
}
