// The device over OpenGL 3.3 core: every target (the back buffer included) is a texture
// drawn through a framebuffer object with rows top down; Present stretches the back buffer
// over the window.
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/d3d8_recording.h"
#include "platform/render_stats.h"
#include "platform/unseen_frames.h"
#include "platform/internal/d3d8_device.h"
#include "platform/internal/d3d8_formats.h"
#include "platform/internal/d3d8_gl.h"
#include "platform/internal/d3d8_gl_kept_frames.h"
#include "platform/internal/d3d8_gl_shader.h"
#include "platform/internal/gl_functions.h"
#include "platform/internal/window.h"

namespace platform::gl {

bool Functions::Load() {
    bool ok = true;
#define KV_GL_LOAD(type, name)                                                              \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                       \
    if (!name) {                                                                            \
        std::fprintf(stderr, "OpenGL function gl%s missing\n", #name);                      \
        ok = false;                                                                         \
    }
    KV_GL_FUNCTIONS(KV_GL_LOAD)
#undef KV_GL_LOAD
    return ok;
}

}  // namespace platform::gl

namespace platform::d3d {

namespace {

float FloatOf(DWORD v) { return std::bit_cast<float>(v); }

void ColorToFloats(D3DCOLOR c, float out[4]) {
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

GLenum BlendFactor(DWORD b) {
    switch (b) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ONE;
    }
}

GLenum CompareFunc(DWORD f) {
    switch (f) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

GLenum AddressMode(DWORD a) {
    switch (a) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
        case D3DTADDRESS_MIRRORONCE: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        default: return GL_REPEAT;
    }
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE t) {
    switch (t) {
        case D3DPT_POINTLIST: return GL_POINTS;
        case D3DPT_LINELIST: return GL_LINES;
        case D3DPT_LINESTRIP: return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
        default: return GL_TRIANGLES;
    }
}

// How many vertices from the first a draw from memory reaches.
UINT UsedVertices(const DrawCall& call) {
    const UINT count = VerticesForPrimitives(call.type, call.primitiveCount);
    return call.indexed ? MaxIndex(call.userIndices, call.indexFormat, count) + 1 : count;
}

// Whether each of count vertices has an alpha of alpha in its colour at an offset.
bool ColourAlphasAre(const BYTE* vertices, UINT count, UINT stride, int offset, BYTE alpha) {
    for (UINT i = 0; i < count; ++i)
        if (vertices[static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(offset) + 3] != alpha) return false;
    return true;
}

// Whether a blend weighs the source or the destination by the source's alpha.
bool BlendReadsSourceAlpha(DWORD src, DWORD dst) {
    auto reads = [](DWORD f) {
        return f == D3DBLEND_SRCALPHA || f == D3DBLEND_INVSRCALPHA || f == D3DBLEND_BOTHSRCALPHA ||
               f == D3DBLEND_BOTHINVSRCALPHA || f == D3DBLEND_SRCALPHASAT;
    };
    return reads(src) || reads(dst);
}

// The context whose objects the attachments below delete.
SDL_GLContext g_current = nullptr;

RenderStats g_stats;
bool g_countPixels = false;
bool g_leaveOutBackBuffer = false;
bool g_readLeftOut = false;
// The stencil of a depth surface lacks what a draw or clear left out, until it is cleared whole.
bool g_stencilLeftOut = false;
std::uint64_t g_wholeClears = 0;

class GlDevice;

// A texture object: the storage of a texture (all its levels) or of a render-target surface.
struct GlTexture : GpuObject {
    GlTexture(const gl::Functions& f) : gl(f) { gl.GenTextures(1, &name); }
    ~GlTexture() override { gl.DeleteTextures(1, &name); }
    const gl::Functions& gl;
    GLuint name = 0;
    std::vector<std::uint64_t> uploaded;  // version of each level's bits in the object
    std::vector<char> opaque;             // each level's uploaded bits all have an alpha of 255
};

struct GlRenderbuffer : GpuObject {
    GlRenderbuffer(const gl::Functions& f) : gl(f) { gl.GenRenderbuffers(1, &name); }
    ~GlRenderbuffer() override { gl.DeleteRenderbuffers(1, &name); }
    const gl::Functions& gl;
    GLuint name = 0;
};

struct GlBuffer : GpuObject {
    GlBuffer(const gl::Functions& f) : gl(f) { gl.GenBuffers(1, &name); }
    ~GlBuffer() override { gl.DeleteBuffers(1, &name); }
    const gl::Functions& gl;
    GLuint name = 0;
    std::uint64_t uploaded = 0;
    // Whether every vertex's colour at an offset has an alpha of 255, for the bits of a
    // version read with a stride; worked out again when any of them changes.
    struct OpaqueColours {
        std::uint64_t version = 0;
        UINT stride = 0;
        int offset = -1;
        bool opaque = false;
    } opaqueColours;
};

class GlDirect3D;

class GlDevice final : public DeviceBase {
    struct Uniforms {
        GLint Viewport, DepthRange, WorldView, Proj, MatEmissive, MatAmbient, MatDiffuse, AmbientLight, FogParams,
            FogColor, Tex0, Tex1, TFactor, AlphaRef;
    };
    struct Program {
        GLuint name = 0;
        Uniforms u{};
    };

    // The program bound to the driver and the key whose states were applied with it. Unless
    // the states are dirty, the bound program is the one of the remembered key, with its
    // uniforms and the driver's states set from the device's states: binding any program
    // leaves them dirty until its states are applied, and so does anything that changes the
    // driver's states behind them, or the device's (which all come through StateChanged).
    class BoundProgram {
    public:
        explicit BoundProgram(const gl::Functions& gl) : gl_(gl) {}

        // Whether a draw of a key finds its program bound with its states applied.
        bool Holds(const ShaderKey& key) const { return !dirty_ && key == key_; }
        // Binds a program, whose states are then still to apply.
        void Bind(Program& program) {
            dirty_ = true;
            if (program_ == &program) return;
            gl_.UseProgram(program.name);
            program_ = &program;
            ++g_stats.programChanges;
        }
        // The states of a key applied with the program bound for it.
        void Applied(const ShaderKey& key) {
            key_ = key;
            dirty_ = false;
        }
        void Dirty() { dirty_ = true; }

    private:
        const gl::Functions& gl_;
        Program* program_ = nullptr;
        ShaderKey key_{};
        bool dirty_ = true;
    };

    // A draw as the decisions below read it.
    struct DrawInput {
        const DrawCall& call;
        VertexLayout layout;
        UINT used;  // the vertices from memory it reaches; 0 for a draw from buffers
    };

public:
    GlDevice(IDirect3D8* d3d, const D3DDEVICE_CREATION_PARAMETERS& creation, const D3DPRESENT_PARAMETERS& p,
             SDL_Window* window, SDL_GLContext context, HWND hwnd)
        : DeviceBase(d3d, creation, p), window_(window), context_(context), hwnd_(hwnd) {}

    ~GlDevice() override {
        kept_.Drop();
        MakeCurrent();
        DropAttachments();
        for (auto& [key, program] : programs_) gl_.DeleteProgram(program->name);
        if (vao_) gl_.DeleteVertexArrays(1, &vao_);
        GLuint buffers[2] = {streamVbo_, streamIbo_};
        gl_.DeleteBuffers(2, buffers);
        gl_.DeleteFramebuffers(1, &fbo_);
        gl_.DeleteFramebuffers(1, &readFbo_);
        gl_.DeleteSamplers(2, samplers_);
        gl_.DeleteQueries(2, pixelQueries_);
        if (g_current == context_) g_current = nullptr;
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }

    bool Init(const D3DPRESENT_PARAMETERS& p) {
        MakeCurrent();
        // The program of the initial states, to learn early that the driver takes the sources.
        if (!gl_.Load() || !ProgramFor(KeyOf(VertexLayoutOf(State().fvf)))) return false;
        gl_.GenVertexArrays(1, &vao_);
        gl_.BindVertexArray(vao_);
        gl_.GenBuffers(1, &streamVbo_);
        gl_.GenBuffers(1, &streamIbo_);
        gl_.GenFramebuffers(1, &fbo_);
        gl_.GenFramebuffers(1, &readFbo_);
        gl_.GenSamplers(2, samplers_);
        gl_.GenQueries(2, pixelQueries_);
        gl_.FrontFace(GL_CCW);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
        ApplyWindowMode(p);
        BuildSwapChain(p);
        return true;
    }

protected:
    HRESULT CooperativeLevel() override {
        if (!Parameters().Windowed && (IsIconic(hwnd_) || !IsWindowVisible(hwnd_))) lost_ = true;
        if (!lost_) return D3D_OK;
        return Parameters().Windowed || (!IsIconic(hwnd_) && IsWindowVisible(hwnd_)) ? D3DERR_DEVICENOTRESET
                                                                                    : D3DERR_DEVICELOST;
    }

    HRESULT ResetDevice(const D3DPRESENT_PARAMETERS& p) override {
        if (!p.Windowed && (IsIconic(hwnd_) || !IsWindowVisible(hwnd_))) return D3DERR_DEVICELOST;
        if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || BytesPerPixel(p.BackBufferFormat) == 0)
            return D3DERR_INVALIDCALL;
        MakeCurrent();
        kept_.Forget();  // the new back buffer holds no frame
        ApplyWindowMode(p);
        lost_ = false;
        return D3D_OK;
    }

    HRESULT PresentFrame() override {
        if (kept_.EndFrame()) ++g_stats.framesRepeated;
        if (CooperativeLevel() != D3D_OK) return D3DERR_DEVICELOST;
        MakeCurrent();
        CountPixelsOfFrame();
        Surface* bb = BackBuffer();
        boundTargets_ = false;
        bound_.Dirty();
        ++g_stats.frames;
        // A window nobody can see is not drawn: the frame stays in the back buffer for whoever
        // reads it, and goes to the driver now as a shown one's would.
        if (WindowUnseen()) {
            gl_.Flush();
            return D3D_OK;
        }
        GlTexture* t = SurfaceTexture(*bb);
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
        gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name, 0);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        gl_.Disable(GL_SCISSOR_TEST);
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_.Viewport(0, 0, w, h);
        // The stretch below covers the whole window, so nothing of an earlier picture stays.
        const GLint bw = static_cast<GLint>(bb->desc.Width), bh = static_cast<GLint>(bb->desc.Height);
        gl_.BlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                            bw == w && bh == h ? GL_NEAREST : GL_LINEAR);
        g_stats.pixelsPresented += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
        SDL_GL_SwapWindow(window_);
        return D3D_OK;
    }

    void ClearTarget(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override {
        const bool whole = ClearsWhole(count, rects);
        if (RenderTarget() == BackBuffer() && whole && (flags & D3DCLEAR_TARGET)) ++g_wholeClears;
        if (kept_.HoldClear(KeepsCalls(), State(), whole, count, rects, flags, color, z, stencil)) {
            // The marks the clear would leave.
            RenderTarget()->drawnSinceRead = true;
            if (whole) RenderTarget()->leftOut = false;
            return;
        }
        ClearNow(count, rects, flags, color, z, stencil);
    }

    void ClearNow(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
        Surface* rt = RenderTarget();
        Surface* ds = DepthStencil();
        const bool whole = ClearsWhole(count, rects);
        if (LeavingOut()) {
            if (flags & D3DCLEAR_TARGET) rt->leftOut = rt->drawnSinceRead = true;
            if (ds && (flags & D3DCLEAR_ZBUFFER)) ds->leftOut = true;
            if (ds && (flags & D3DCLEAR_STENCIL)) g_stencilLeftOut = true;
            return;
        }
        if (whole && (flags & D3DCLEAR_TARGET)) rt->leftOut = false;
        const bool wholeDepth = whole && ds && ds->desc.Width == rt->desc.Width && ds->desc.Height == rt->desc.Height;
        if (wholeDepth && (flags & D3DCLEAR_ZBUFFER)) ds->leftOut = false;
        if (wholeDepth && (flags & D3DCLEAR_STENCIL)) g_stencilLeftOut = false;
        MakeCurrent();
        BindTargets(ds && (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)));
        StartPixelCount();
        float c[4];
        ColorToFloats(color, c);
        if (!HasAlpha(rt->desc.Format)) c[3] = 1.0f;
        gl_.ClearColor(c[0], c[1], c[2], c[3]);
        gl_.ClearDepth(z);
        gl_.ClearStencil(static_cast<GLint>(stencil));
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_.DepthMask(GL_TRUE);
        GLbitfield mask = 0;
        if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
        if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
        // The device draws no stencil test, so nothing reads the stencil bits: a depth clear
        // writes them too, which fills the depth surface's words whole instead of changing
        // the depth bits of each word and keeping the rest.
        if (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) mask |= GL_STENCIL_BUFFER_BIT;
        const D3DVIEWPORT8& vp = State().viewport;
        gl_.Enable(GL_SCISSOR_TEST);
        for (DWORD i = 0; i < (count ? count : 1); ++i) {
            LONG x1 = static_cast<LONG>(vp.X), y1 = static_cast<LONG>(vp.Y);
            LONG x2 = x1 + static_cast<LONG>(vp.Width), y2 = y1 + static_cast<LONG>(vp.Height);
            if (count) {
                x1 = std::max(x1, rects[i].x1);
                y1 = std::max(y1, rects[i].y1);
                x2 = std::min(x2, rects[i].x2);
                y2 = std::min(y2, rects[i].y2);
            }
            if (x2 <= x1 || y2 <= y1) continue;
            gl_.Scissor(x1, y1, x2 - x1, y2 - y1);
            gl_.Clear(mask);
            ++g_stats.clears;
            g_stats.pixelsCleared += static_cast<std::uint64_t>(x2 - x1) * static_cast<std::uint64_t>(y2 - y1);
        }
        gl_.Disable(GL_SCISSOR_TEST);
        if (flags & D3DCLEAR_TARGET) rt->drawnSinceRead = true;
        bound_.Dirty();
    }

    HRESULT Draw(const DrawCall& call) override {
        const DrawInput in{call, VertexLayoutOf(State().fvf), call.userVertices ? UsedVertices(call) : 0};
        if (in.layout.position < 0 || in.layout.size > call.stride) return D3DERR_INVALIDCALL;
        const std::optional<HRESULT> held =
            kept_.HoldDraw(KeepsCalls(), State(), DepthStencil() != nullptr, call, in.used);
        if (held) {
            RenderTarget()->drawnSinceRead = true;  // the mark the draw would leave
            return *held;
        }
        return kept_.Answered(DrawNow(in));
    }

    HRESULT DrawNow(const DrawInput& in) {
        MakeCurrent();
        const DeviceState& s = State();
        const DrawCall& call = in.call;
        ShaderKey key = KeyOf(in.layout);
        // Whether the draw's alpha is 1 at every pixel, worked out once and only when asked.
        std::optional<bool> alphaOne;
        auto alphaIsOne = [&] {
            if (!alphaOne) alphaOne = AlphaIsOne(key, AlphaInputsOf(in, key));
            return *alphaOne;
        };
        const ScreenVertices screen = ScreenVerticesOf(in);
        key[ShaderKey::kTexelsOneToOne] = key[ShaderKey::kHasTex0] && !key[ShaderKey::kHasTex1] &&
                                          TexelsOneToOne(screen) && !TexelProductShows(screen);
        // An alpha test that cannot fail is left out of the program of a draw in the scene, so
        // that the program discards nothing and the driver can write depth as it tests it
        // rather than after shading.
        if (key[ShaderKey::kAlphaFunc] != 8 && !in.layout.pretransformed &&
            AlphaTestPassesOpaque(s.renderStates[D3DRS_ALPHAFUNC], s.renderStates[D3DRS_ALPHAREF]) && alphaIsOne())
            key[ShaderKey::kAlphaFunc] = 8;
        Surface* rt = RenderTarget();
        Surface* ds = DepthStencil();
        const bool depthTest = ds && s.renderStates[D3DRS_ZENABLE] != D3DZB_FALSE;
        const bool stencilTest = ds && s.renderStates[D3DRS_STENCILENABLE];
        if (LeavingOut()) {
            // Answered as a drawn one would be, the program made as it would be.
            if (!ProgramFor(key)) return D3DERR_INVALIDCALL;
            rt->leftOut = rt->drawnSinceRead = true;
            if (depthTest && s.renderStates[D3DRS_ZWRITEENABLE]) ds->leftOut = true;
            if (stencilTest) g_stencilLeftOut = true;
            return D3D_OK;
        }
        if (ChangesNoPixel(in, key, depthTest, stencilTest)) {
            // Answered as a drawn one would be.
            return ProgramFor(key) ? D3D_OK : D3DERR_INVALIDCALL;
        }
        if ((depthTest && ds->leftOut) || (stencilTest && g_stencilLeftOut) || TextureLeftOut(0) || TextureLeftOut(1)) {
            rt->leftOut = true;
            if (depthTest && s.renderStates[D3DRS_ZWRITEENABLE]) ds->leftOut = true;
        }
        BindTargets(depthTest || stencilTest || !SharesOneW(screen));
        StartPixelCount();
        if (!bound_.Holds(key)) {
            Program* program = ProgramFor(key);
            if (!program) return D3DERR_INVALIDCALL;
            ApplyStates(*program, key);
            ++g_stats.stateApplies;
        }
        // A blend that weighs the source by its alpha and the destination by the rest writes
        // a source whose alpha is 1 at every pixel as it is: drawn unblended, the pixels are
        // the same at less cost, and llvmpipe drops what the draw covers whole (the clear under
        // a full-screen picture).
        if (BlendIsSourceOver() && alphaIsOne()) {
            gl_.Disable(GL_BLEND);
            bound_.Dirty();  // the next draw's states blend again
        }
        BindTextures();

        const UINT count = VerticesForPrimitives(call.type, call.primitiveCount);
        GLintptr vertexBase = 0;
        if (call.userVertices) {
            gl_.BindBuffer(GL_ARRAY_BUFFER, streamVbo_);
            gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(in.used) * call.stride, call.userVertices,
                           GL_STREAM_DRAW);
        } else {
            UploadBuffer(*static_cast<VertexBuffer*>(s.stream.Get()), GL_ARRAY_BUFFER);
        }
        SetAttributes(in.layout, call.stride, vertexBase);
        GLenum mode = PrimitiveMode(call.type);
        if (!call.indexed) {
            gl_.DrawArrays(mode, static_cast<GLint>(call.startVertex), static_cast<GLsizei>(count));
        } else {
            GLenum type = call.indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
            UINT size = call.indexFormat == D3DFMT_INDEX32 ? 4 : 2;
            if (call.userIndices) {
                gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
                gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * size, call.userIndices,
                               GL_STREAM_DRAW);
                gl_.DrawElementsBaseVertex(mode, static_cast<GLsizei>(count), type, nullptr, 0);
            } else {
                UploadBuffer(*static_cast<IndexBuffer*>(s.indices.Get()), GL_ELEMENT_ARRAY_BUFFER);
                gl_.DrawElementsBaseVertex(mode, static_cast<GLsizei>(count), type,
                                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.startIndex) * size),
                                           static_cast<GLint>(call.baseVertex));
            }
        }
        rt->drawnSinceRead = true;
        ++g_stats.drawCalls;
        return D3D_OK;
    }

    // A draw from memory whose every vertex has a diffuse alpha of 0, through stages whose alpha
    // follows it, leaves every target as it was when its pixels are either all rejected by the
    // alpha test or blended in at a weight of 0 onto the full destination without writing depth
    // or stencil: a finished fade or a faded-out sprite still drawn over the screen every frame.
    bool ChangesNoPixel(const DrawInput& in, const ShaderKey& key, bool depthTest, bool stencilTest) const {
        if (!in.call.userVertices || in.layout.diffuse < 0 || !AlphaFollowsZeroDiffuse(key)) return false;
        auto rs = [&](D3DRENDERSTATETYPE t) { return State().renderStates[t]; };
        const DWORD func = rs(D3DRS_ALPHATESTENABLE) ? rs(D3DRS_ALPHAFUNC) : D3DCMP_ALWAYS;
        const DWORD ref = rs(D3DRS_ALPHAREF) & 0xFF;
        const bool testRejectsZero = func == D3DCMP_NEVER || func == D3DCMP_GREATER ||
                                     (func == D3DCMP_LESS && ref == 0) || (func == D3DCMP_EQUAL && ref != 0) ||
                                     (func == D3DCMP_NOTEQUAL && ref == 0) || (func == D3DCMP_GREATEREQUAL && ref != 0);
        if (!testRejectsZero) {
            if (!rs(D3DRS_ALPHABLENDENABLE) || (depthTest && rs(D3DRS_ZWRITEENABLE)) || stencilTest) return false;
            const DWORD src = rs(D3DRS_SRCBLEND), dst = rs(D3DRS_DESTBLEND), op = rs(D3DRS_BLENDOP);
            const bool addsNothing = src == D3DBLEND_BOTHSRCALPHA ||
                                     ((src == D3DBLEND_ZERO || src == D3DBLEND_SRCALPHA) &&
                                      (dst == D3DBLEND_ONE || dst == D3DBLEND_INVSRCALPHA));
            const bool adds = op != D3DBLENDOP_SUBTRACT && op != D3DBLENDOP_REVSUBTRACT && op != D3DBLENDOP_MIN &&
                              op != D3DBLENDOP_MAX;
            if (!addsNothing || !adds) return false;
        }
        return ColourAlphasAre(in.call.userVertices, in.used, in.call.stride, in.layout.diffuse, 0);
    }

    // Whether the draw blends the source weighed by its alpha over the destination weighed
    // by the rest.
    bool BlendIsSourceOver() const {
        auto rs = [&](D3DRENDERSTATETYPE t) { return State().renderStates[t]; };
        if (!rs(D3DRS_ALPHABLENDENABLE) || rs(D3DRS_BLENDOP) != D3DBLENDOP_ADD) return false;
        const DWORD src = rs(D3DRS_SRCBLEND), dst = rs(D3DRS_DESTBLEND);
        return src == D3DBLEND_BOTHSRCALPHA || (src == D3DBLEND_SRCALPHA && dst == D3DBLEND_INVSRCALPHA);
    }

    // llvmpipe's linear path multiplies a texel by the vertex colour in a coarser step than
    // its general path: where the texels are translucent, a sprite whose vertices are
    // translucent or tinted (any colour but white) comes out a step apart in a few pixels in a
    // thousand wherever the product reaches the picture: its alpha through a blend that weighs
    // by it or into a target that keeps it, its colour through a blend that weighs it by that
    // alpha. Such a draw keeps the clamp that holds it on the general path. The vertices of a
    // draw whose texels lie one to one share a colour.
    bool TexelProductShows(const ScreenVertices& v) const {
        const BYTE* colour = v.data + v.diffuse;  // blue, green, red, alpha
        const bool translucent = colour[3] != 0xFF;
        const bool tinted = colour[0] != 0xFF || colour[1] != 0xFF || colour[2] != 0xFF;
        if ((!translucent && !tinted) || TextureOpaque(0)) return false;
        auto rs = [&](D3DRENDERSTATETYPE t) { return State().renderStates[t]; };
        const bool weighs = rs(D3DRS_ALPHABLENDENABLE) && BlendReadsSourceAlpha(rs(D3DRS_SRCBLEND), rs(D3DRS_DESTBLEND));
        return weighs ||
               (translucent && HasAlpha(RenderTarget()->desc.Format) && (rs(D3DRS_COLORWRITEENABLE) & 8) != 0);
    }

    // The vertices of a pre-transformed draw from memory; none for any other.
    ScreenVertices ScreenVerticesOf(const DrawInput& in) const {
        const VertexLayout& layout = in.layout;
        ScreenVertices v;
        if (!layout.pretransformed || !in.call.userVertices) return v;
        v.data = in.call.userVertices;
        v.count = in.used;
        v.stride = in.call.stride;
        v.position = layout.position;
        v.diffuse = layout.diffuse;
        const DeviceState& s = State();
        auto* tex = static_cast<Texture*>(s.textures[0].Get());
        const int set = static_cast<int>(s.stageStates[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
        if (tex && !tex->levels.empty() && set < layout.texCount && layout.texComponents[set] >= 2) {
            v.texCoord = layout.texOffset[set];
            v.texWidth = tex->levels[0]->desc.Width;
            v.texHeight = tex->levels[0]->desc.Height;
        }
        return v;
    }

    // Which alphas a draw feeds its stages are 1 at every vertex and texel.
    AlphaInputs AlphaInputsOf(const DrawInput& draw, const ShaderKey& key) {
        const DeviceState& s = State();
        const VertexLayout& layout = draw.layout;
        auto opaque = [&](int offset) { return offset < 0 || VertexColoursOpaque(draw, offset); };
        AlphaInputs in;
        if (key[ShaderKey::kLighting]) {
            switch (key[ShaderKey::kDiffuseSource]) {
                case 1: in.diffuse = opaque(layout.diffuse); break;
                case 2: in.diffuse = opaque(layout.specular); break;
                default: in.diffuse = s.material.Diffuse.a >= 1.0f; break;
            }
        } else {
            in.diffuse = opaque(layout.diffuse);  // without colours the vertices are white
        }
        in.specular = layout.specular < 0;
        for (int i = 0; i < 2; ++i) in.texture[i] = TextureOpaque(i);
        in.factor = (s.renderStates[D3DRS_TEXTUREFACTOR] >> 24) == 0xFF;
        return in;
    }

    // Whether every texel a stage's texture can give has an alpha of 1: a format without
    // alpha, or levels whose uploaded texels all have one (looked at as they went up; a
    // texture not yet up counts as not known). A border outside the texture has a colour
    // of its own.
    bool TextureOpaque(int stage) const {
        const DeviceState& s = State();
        auto* tex = static_cast<Texture*>(s.textures[stage].Get());
        if (!tex || tex->levels.empty()) return false;
        const DWORD* t = s.stageStates[stage].data();
        if (t[D3DTSS_ADDRESSU] == D3DTADDRESS_BORDER || t[D3DTSS_ADDRESSV] == D3DTADDRESS_BORDER) return false;
        if (!HasAlpha(tex->levels[0]->desc.Format)) return true;
        const auto* g = static_cast<const GlTexture*>(tex->gpu.get());
        if (!g) return false;
        for (std::size_t i = 0; i < tex->levels.size(); ++i)
            if (g->uploaded[i] != tex->levels[i]->version || !g->opaque[i]) return false;
        return true;
    }

    // Whether every vertex a draw can reach has an alpha of 255 in its colour at an offset.
    bool VertexColoursOpaque(const DrawInput& in, int offset) {
        const DrawCall& call = in.call;
        if (call.userVertices) return ColourAlphasAre(call.userVertices, in.used, call.stride, offset, 0xFF);
        auto& vb = *static_cast<VertexBuffer*>(State().stream.Get());
        if (!vb.gpu) vb.gpu = std::make_unique<GlBuffer>(gl_);
        GlBuffer::OpaqueColours& known = static_cast<GlBuffer*>(vb.gpu.get())->opaqueColours;
        if (known.version != vb.version || known.stride != call.stride || known.offset != offset) {
            const std::size_t size = vb.data.size();
            const std::size_t reach = static_cast<std::size_t>(offset) + 4;
            const UINT count = size < reach ? 0 : static_cast<UINT>((size - reach) / call.stride + 1);
            known = {vb.version, call.stride, offset, ColourAlphasAre(vb.data.data(), count, call.stride, offset, 0xFF)};
        }
        return known.opaque;
    }

    void ReadBackSurface(Surface& surface) override {
        if (surface.bits.empty() || !surface.IsRenderTarget()) return;
        if (&surface == BackBuffer()) kept_.DrawHeld();
        if (surface.leftOut) g_readLeftOut = true;
        MakeCurrent();
        GlTexture* t = SurfaceTexture(surface);
        if (!t) return;
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
        gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name,
                                 static_cast<GLint>(surface.owner ? surface.level : 0));
        const UINT w = surface.desc.Width, h = surface.desc.Height;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        gl_.Finish();
        ++g_stats.readBacks;
        gl_.ReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE,
                       pixels.data());
        UINT bpp = BytesPerPixel(surface.desc.Format);
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                WritePixel(surface.desc.Format, surface.bits.data() + static_cast<std::size_t>(y) * surface.pitch + x * bpp,
                           pixels[static_cast<std::size_t>(y) * w + x]);
        boundTargets_ = false;
    }

    // Every change of the device's states comes here, a swap for a held call's included.
    void StateChanged() override { bound_.Dirty(); }
    // The held calls are drawn into the back buffer while it is still the target.
    void TargetsChanging() override { kept_.DrawHeld(); }
    void SurfaceWriting(Surface& surface) override {
        if (&surface == BackBuffer()) kept_.Forget();
        else kept_.DrawHeld();  // the held draws may read it
    }
    void TargetsChanged() override {
        boundTargets_ = false;
        bound_.Dirty();
    }

private:
    void MakeCurrent() {
        if (g_current != context_) {
            SDL_GL_MakeCurrent(window_, context_);
            g_current = context_;
        }
    }

    // The count of shaded pixels runs from a frame's first draw to its present; a frame's count
    // is read at the next present, when the driver has long finished it, so that counting
    // does not wait for the frame.
    void StartPixelCount() {
        if (!g_countPixels || pixelQueryRunning_ || !pixelQueriesWork_) return;
        gl_.GetError();
        gl_.BeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, pixelQueries_[pixelQuery_]);
        if (gl_.GetError() != GL_NO_ERROR) {
            pixelQueriesWork_ = false;  // the driver cannot count them
            return;
        }
        pixelQueryRunning_ = true;
    }

    void CountPixelsOfFrame() {
        const bool counted = pixelQueryRunning_;
        if (pixelQueryRunning_) {
            gl_.EndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
            pixelQueryRunning_ = false;
        }
        const int previous = pixelQuery_ ^ 1;
        if (pixelQueryPending_[previous]) {
            GLuint64 n = 0;
            gl_.GetQueryObjectui64v(pixelQueries_[previous], GL_QUERY_RESULT, &n);
            g_stats.pixelsShaded += n;
            g_stats.pixelsShadedCounted = true;
            pixelQueryPending_[previous] = false;
        }
        pixelQueryPending_[pixelQuery_] = counted;
        pixelQuery_ = previous;
    }

    bool LeavingOut() const { return g_leaveOutBackBuffer && RenderTarget() == BackBuffer(); }

    // Whether calls can be kept now (d3d8_gl_kept_frames.h): into the back buffer, drawn.
    bool KeepsCalls() const { return RenderTarget() == BackBuffer() && !LeavingOut() && !g_countPixels; }

    // Makes a call held back by the kept frames, with the states it was made with.
    void MakeHeld(KeptCall& c) {
        SwapState(c.state);
        if (c.clear) {
            ClearNow(static_cast<DWORD>(c.rects.size()), c.rects.data(), c.flags, c.color, c.z, c.stencil);
        } else {
            const DrawCall call = c.Draw();
            DrawNow({call, VertexLayoutOf(State().fvf), UsedVertices(call)});
        }
        SwapState(c.state);
    }

    // Whether the texture of a stage has a level that lacks pixels left out.
    bool TextureLeftOut(int stage) const {
        auto* tex = static_cast<Texture*>(State().textures[stage].Get());
        if (!tex) return false;
        return std::any_of(tex->levels.begin(), tex->levels.end(), [](const auto& l) { return l->leftOut; });
    }

    // Whether a clear reaches every pixel of the render target: the viewport covers it, and so
    // does one of the rectangles when there are any.
    bool ClearsWhole(DWORD count, const D3DRECT* rects) const {
        const Surface* rt = RenderTarget();
        const auto w = static_cast<LONG>(rt->desc.Width), h = static_cast<LONG>(rt->desc.Height);
        const D3DVIEWPORT8& vp = State().viewport;
        if (vp.X != 0 || vp.Y != 0 || static_cast<LONG>(vp.Width) < w || static_cast<LONG>(vp.Height) < h) return false;
        if (count == 0) return true;
        for (DWORD i = 0; i < count; ++i)
            if (rects[i].x1 <= 0 && rects[i].y1 <= 0 && rects[i].x2 >= w && rects[i].y2 >= h) return true;
        return false;
    }

    // No screen under the video driver, or the window hidden or minimised.
    bool WindowUnseen() const {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
    }

    void ApplyWindowMode(const D3DPRESENT_PARAMETERS& p) {
        bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!p.Windowed && !fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (p.Windowed && fullscreen) SDL_SetWindowFullscreen(window_, 0);
    }

    // The program for a key, compiled and linked the first time it is asked for; null when
    // the driver rejects it.
    Program* ProgramFor(const ShaderKey& key) {
        auto found = programs_.find(key);
        if (found != programs_.end()) return found->second.get();
        auto compile = [&](GLenum kind, const std::string& text) -> GLuint {
            GLuint sh = gl_.CreateShader(kind);
            const char* source = text.c_str();
            gl_.ShaderSource(sh, 1, &source, nullptr);
            gl_.CompileShader(sh);
            GLint ok = 0;
            gl_.GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                char log[2048];
                gl_.GetShaderInfoLog(sh, sizeof log, nullptr, log);
                std::fprintf(stderr, "shader: %s\n", log);
                gl_.DeleteShader(sh);
                return 0;
            }
            return sh;
        };
        GLuint vs = compile(GL_VERTEX_SHADER, VertexShaderSource(key));
        GLuint fs = compile(GL_FRAGMENT_SHADER, FragmentShaderSource(key));
        if (!vs || !fs) {
            if (vs) gl_.DeleteShader(vs);
            if (fs) gl_.DeleteShader(fs);
            return nullptr;
        }
        auto program = std::make_unique<Program>();
        GLuint name = gl_.CreateProgram();
        program->name = name;
        gl_.AttachShader(name, vs);
        gl_.AttachShader(name, fs);
        gl_.LinkProgram(name);
        gl_.DeleteShader(vs);
        gl_.DeleteShader(fs);
        GLint ok = 0;
        gl_.GetProgramiv(name, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            gl_.GetProgramInfoLog(name, sizeof log, nullptr, log);
            std::fprintf(stderr, "program: %s\n", log);
            gl_.DeleteProgram(name);
            return nullptr;
        }
        bound_.Bind(*program);  // to set its samplers below
        ++g_stats.programsBuilt;
        // A uniform the program does not read has no location; setting it does nothing.
        Uniforms& u = program->u;
#define KV_UNIFORM(n) u.n = gl_.GetUniformLocation(name, "u" #n);
        KV_UNIFORM(Viewport) KV_UNIFORM(DepthRange) KV_UNIFORM(WorldView) KV_UNIFORM(Proj)
        KV_UNIFORM(MatEmissive) KV_UNIFORM(MatAmbient) KV_UNIFORM(MatDiffuse) KV_UNIFORM(AmbientLight)
        KV_UNIFORM(FogParams) KV_UNIFORM(FogColor) KV_UNIFORM(Tex0) KV_UNIFORM(Tex1) KV_UNIFORM(TFactor)
        KV_UNIFORM(AlphaRef)
#undef KV_UNIFORM
        gl_.Uniform1i(u.Tex0, 0);
        gl_.Uniform1i(u.Tex1, 1);
        return programs_.emplace(key, std::move(program)).first->second.get();
    }

    // The texture object that holds a surface's pixels on the device.
    GlTexture* SurfaceTexture(Surface& s) {
        if (s.owner) return TextureObject(*s.owner);
        if (!s.gpu) {
            auto t = std::make_unique<GlTexture>(gl_);
            gl_.BindTexture(GL_TEXTURE_2D, t->name);
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            // Unsized, so that the driver keeps the pixels in the order they are given (blue,
            // green, red, alpha), which is the window's: presenting the back buffer is then a
            // plain copy rather than a pass that converts every pixel. The pictures are the same.
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(s.desc.Width),
                           static_cast<GLsizei>(s.desc.Height), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            s.gpu = std::move(t);
        }
        return static_cast<GlTexture*>(s.gpu.get());
    }

    // A texture's object with every level's bits uploaded that changed since the last time.
    GlTexture* TextureObject(Texture& tex) {
        if (!tex.gpu) {
            auto t = std::make_unique<GlTexture>(gl_);
            t->uploaded.assign(tex.levels.size(), 0);
            t->opaque.assign(tex.levels.size(), 0);
            gl_.BindTexture(GL_TEXTURE_2D, t->name);
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(tex.levels.size()) - 1);
            tex.gpu = std::move(t);
        }
        auto* t = static_cast<GlTexture*>(tex.gpu.get());
        for (std::size_t i = 0; i < tex.levels.size(); ++i) {
            Surface& level = *tex.levels[i];
            if (t->uploaded[i] == level.version) continue;
            const UINT w = level.desc.Width, h = level.desc.Height;
            // Pixels of the device's own order go up as they are stored; others are converted.
            const void* data = level.bits.data();
            std::vector<std::uint32_t> pixels;
            if (level.desc.Format != D3DFMT_A8R8G8B8 || level.pitch != w * 4) {
                pixels.resize(static_cast<std::size_t>(w) * h);
                UINT bpp = BytesPerPixel(level.desc.Format);
                for (UINT y = 0; y < h; ++y)
                    for (UINT x = 0; x < w; ++x)
                        pixels[static_cast<std::size_t>(y) * w + x] = ReadPixel(
                            level.desc.Format, level.bits.data() + static_cast<std::size_t>(y) * level.pitch + x * bpp);
                data = pixels.data();
            }
            gl_.BindTexture(GL_TEXTURE_2D, t->name);
            // Unsized, as the render targets are: the driver keeps the pixels in the order given.
            gl_.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA, static_cast<GLsizei>(w),
                           static_cast<GLsizei>(h), 0, GL_BGRA, GL_UNSIGNED_BYTE, data);
            t->uploaded[i] = level.version;
            // What is drawn into a target never comes from its bits.
            const auto* p = static_cast<const std::uint32_t*>(data);
            t->opaque[i] = !level.IsRenderTarget() &&
                           std::all_of(p, p + static_cast<std::size_t>(w) * h, [](std::uint32_t c) { return c >> 24 == 0xFF; });
        }
        return t;
    }

    template <class B>
    void UploadBuffer(B& buffer, GLenum target) {
        if (!buffer.gpu) buffer.gpu = std::make_unique<GlBuffer>(gl_);
        auto* b = static_cast<GlBuffer*>(buffer.gpu.get());
        gl_.BindBuffer(target, b->name);
        if (b->uploaded != buffer.version) {
            gl_.BufferData(target, static_cast<GLsizeiptr>(buffer.data.size()), buffer.data.data(), GL_STATIC_DRAW);
            b->uploaded = buffer.version;
        }
    }

    // The depth surface is left off the framebuffer for clears that do not reach it and for
    // flat screen draws that neither test nor write depth or stencil (sprites, text, the title
    // picture): llvmpipe rasterises rectangles on its much cheaper linear path only into a
    // framebuffer without one. A 3D draw keeps it attached even when it does not test depth:
    // without one the rasteriser skips clipping at the window's edges, which moves values of
    // clipped triangles by a step.
    void BindTargets(bool useDepth) {
        Surface* rt = RenderTarget();
        Surface* ds = useDepth ? DepthStencil() : nullptr;
        GLuint depth = 0;
        if (ds) {
            if (!ds->gpu) {
                auto r = std::make_unique<GlRenderbuffer>(gl_);
                gl_.BindRenderbuffer(GL_RENDERBUFFER, r->name);
                gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(ds->desc.Width),
                                        static_cast<GLsizei>(ds->desc.Height));
                ds->gpu = std::move(r);
            }
            depth = static_cast<GlRenderbuffer*>(ds->gpu.get())->name;
        }
        if (boundTargets_ && depth == boundDepth_) return;
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
        if (!boundTargets_) {
            GlTexture* color = SurfaceTexture(*rt);
            gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color->name,
                                     static_cast<GLint>(rt->owner ? rt->level : 0));
        }
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        boundDepth_ = depth;
        boundTargets_ = true;
    }

    ShaderKey KeyOf(const VertexLayout& layout) {
        const DeviceState& s = State();
        ShaderStates states;
        states.pretransformed = layout.pretransformed;
        states.hasDiffuse = layout.diffuse >= 0;
        states.hasSpecular = layout.specular >= 0;
        states.renderStates = s.renderStates.data();
        const auto* rs = s.renderStates.data();
        states.writesDepthOrStencil = DepthStencil() != nullptr &&
                                      ((rs[D3DRS_ZENABLE] != D3DZB_FALSE && rs[D3DRS_ZWRITEENABLE]) ||
                                       rs[D3DRS_STENCILENABLE]);
        for (int i = 0; i < 2; ++i) {
            states.hasTexture[i] = s.textures[i].Get() != nullptr;
            states.stageStates[i] = s.stageStates[i].data();
        }
        return MakeShaderKey(states);
    }

    // Binds a key's program and sets its uniforms and the driver's states from the device's.
    void ApplyStates(Program& program, const ShaderKey& key) {
        const DeviceState& s = State();
        auto rs = [&](D3DRENDERSTATETYPE t) { return s.renderStates[t]; };
        bound_.Bind(program);
        const Uniforms& u = program.u;
        const D3DVIEWPORT8& vp = s.viewport;
        gl_.Viewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
                     static_cast<GLsizei>(vp.Height));
        gl_.DepthRange(vp.MinZ, vp.MaxZ);
        gl_.Uniform4f(u.Viewport, static_cast<float>(vp.X), static_cast<float>(vp.Y), static_cast<float>(vp.Width),
                      static_cast<float>(vp.Height));
        gl_.Uniform2f(u.DepthRange, vp.MinZ, vp.MaxZ);

        // World x view on the processor; both go to the shader as they are stored, which
        // multiplies column vectors by the transpose: the same as row vectors by the matrix.
        const D3DMATRIX& world = s.transforms[TransformSlot(D3DTS_WORLD)];
        const D3DMATRIX& view = s.transforms[TransformSlot(D3DTS_VIEW)];
        D3DMATRIX wv{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                wv.m[i][j] = world.m[i][0] * view.m[0][j] + world.m[i][1] * view.m[1][j] +
                             world.m[i][2] * view.m[2][j] + world.m[i][3] * view.m[3][j];
        gl_.UniformMatrix4fv(u.WorldView, 1, GL_FALSE, &wv._11);
        gl_.UniformMatrix4fv(u.Proj, 1, GL_FALSE, &s.transforms[TransformSlot(D3DTS_PROJECTION)]._11);

        // Lighting with no lights: emissive plus ambient, alpha from the diffuse source.
        gl_.Uniform4fv(u.MatEmissive, 1, &s.material.Emissive.r);
        gl_.Uniform4fv(u.MatAmbient, 1, &s.material.Ambient.r);
        gl_.Uniform4fv(u.MatDiffuse, 1, &s.material.Diffuse.r);
        float c[4];
        ColorToFloats(rs(D3DRS_AMBIENT), c);
        gl_.Uniform4fv(u.AmbientLight, 1, c);

        gl_.Uniform4f(u.FogParams, FloatOf(rs(D3DRS_FOGSTART)), FloatOf(rs(D3DRS_FOGEND)),
                      FloatOf(rs(D3DRS_FOGDENSITY)), 0.0f);
        ColorToFloats(rs(D3DRS_FOGCOLOR), c);
        gl_.Uniform4fv(u.FogColor, 1, c);
        ColorToFloats(rs(D3DRS_TEXTUREFACTOR), c);
        gl_.Uniform4fv(u.TFactor, 1, c);
        gl_.Uniform1f(u.AlphaRef, static_cast<float>(rs(D3DRS_ALPHAREF) & 0xFF));

        for (int i = 0; i < 2; ++i) {
            const auto& t = s.stageStates[i];
            GLuint sm = samplers_[i];
            DWORD mip = t[D3DTSS_MIPFILTER];
            bool minLinear = t[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
            GLenum minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
            if (mip == D3DTEXF_POINT) minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
            if (mip >= D3DTEXF_LINEAR) minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
            gl_.SamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
            gl_.SamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, t[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
            gl_.SamplerParameteri(sm, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressMode(t[D3DTSS_ADDRESSU])));
            gl_.SamplerParameteri(sm, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressMode(t[D3DTSS_ADDRESSV])));
            ColorToFloats(t[D3DTSS_BORDERCOLOR], c);
            gl_.SamplerParameterfv(sm, GL_TEXTURE_BORDER_COLOR, c);
        }

        bool depth = DepthStencil() != nullptr && rs(D3DRS_ZENABLE) != D3DZB_FALSE;
        if (depth) {
            gl_.Enable(GL_DEPTH_TEST);
            gl_.DepthFunc(CompareFunc(rs(D3DRS_ZFUNC)));
        } else {
            gl_.Disable(GL_DEPTH_TEST);
        }
        gl_.DepthMask(depth && rs(D3DRS_ZWRITEENABLE) ? GL_TRUE : GL_FALSE);

        // Rows are drawn top down, so Direct3D's clockwise front faces come out
        // counter-clockwise here.
        switch (rs(D3DRS_CULLMODE)) {
            case D3DCULL_CCW: gl_.Enable(GL_CULL_FACE); gl_.CullFace(GL_BACK); break;
            case D3DCULL_CW: gl_.Enable(GL_CULL_FACE); gl_.CullFace(GL_FRONT); break;
            default: gl_.Disable(GL_CULL_FACE); break;
        }

        if (rs(D3DRS_ALPHABLENDENABLE)) {
            gl_.Enable(GL_BLEND);
            DWORD src = rs(D3DRS_SRCBLEND), dst = rs(D3DRS_DESTBLEND);
            if (src == D3DBLEND_BOTHSRCALPHA) src = D3DBLEND_SRCALPHA, dst = D3DBLEND_INVSRCALPHA;
            if (src == D3DBLEND_BOTHINVSRCALPHA) src = D3DBLEND_INVSRCALPHA, dst = D3DBLEND_SRCALPHA;
            gl_.BlendFunc(BlendFactor(src), BlendFactor(dst));
            switch (rs(D3DRS_BLENDOP)) {
                case D3DBLENDOP_SUBTRACT: gl_.BlendEquation(GL_FUNC_SUBTRACT); break;
                case D3DBLENDOP_REVSUBTRACT: gl_.BlendEquation(GL_FUNC_REVERSE_SUBTRACT); break;
                case D3DBLENDOP_MIN: gl_.BlendEquation(GL_MIN); break;
                case D3DBLENDOP_MAX: gl_.BlendEquation(GL_MAX); break;
                default: gl_.BlendEquation(GL_FUNC_ADD); break;
            }
        } else {
            gl_.Disable(GL_BLEND);
        }
        DWORD write = rs(D3DRS_COLORWRITEENABLE);
        bool alphaTarget = HasAlpha(RenderTarget()->desc.Format);
        gl_.ColorMask((write & 1) != 0, (write & 2) != 0, (write & 4) != 0, alphaTarget && (write & 8) != 0);
        DWORD fill = rs(D3DRS_FILLMODE);
        gl_.PolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
        bound_.Applied(key);
    }

    void BindTextures() {
        const DeviceState& s = State();
        for (int i = 0; i < 2; ++i) {
            auto* tex = static_cast<Texture*>(s.textures[i].Get());
            gl_.ActiveTexture(GL_TEXTURE0 + i);
            gl_.BindSampler(static_cast<GLuint>(i), samplers_[i]);
            if (tex) {
                GlTexture* t = TextureObject(*tex);
                gl_.BindTexture(GL_TEXTURE_2D, t->name);
            } else {
                gl_.BindTexture(GL_TEXTURE_2D, 0);
            }
        }
        gl_.ActiveTexture(GL_TEXTURE0);
    }

    void SetAttributes(const VertexLayout& l, UINT stride, GLintptr base) {
        auto at = [&](int offset) { return reinterpret_cast<const void*>(base + offset); };
        const auto st = static_cast<GLsizei>(stride);
        gl_.EnableVertexAttribArray(0);
        gl_.VertexAttribPointer(0, l.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE, st, at(l.position));
        auto color = [&](GLuint index, int offset, float r, float g, float b, float a) {
            if (offset >= 0) {
                gl_.EnableVertexAttribArray(index);
                gl_.VertexAttribPointer(index, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, st, at(offset));
            } else {
                gl_.DisableVertexAttribArray(index);
                gl_.VertexAttrib4f(index, r, g, b, a);
            }
        };
        color(1, l.diffuse, 1, 1, 1, 1);
        color(2, l.specular, 0, 0, 0, 1);
        const DeviceState& s = State();
        for (GLuint i = 0; i < 2; ++i) {
            int set = static_cast<int>(s.stageStates[i][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
            if (set < l.texCount) {
                gl_.EnableVertexAttribArray(3 + i);
                gl_.VertexAttribPointer(3 + i, l.texComponents[set], GL_FLOAT, GL_FALSE, st, at(l.texOffset[set]));
            } else {
                gl_.DisableVertexAttribArray(3 + i);
                gl_.VertexAttrib4f(3 + i, 0, 0, 0, 1);
            }
        }
    }


    gl::Functions gl_;
    SDL_Window* window_;
    SDL_GLContext context_;
    HWND hwnd_;
    std::unordered_map<ShaderKey, std::unique_ptr<Program>, ShaderKeyHash> programs_;
    BoundProgram bound_{gl_};
    KeptFrames kept_{[this](KeptCall& c) { MakeHeld(c); }};
    GLuint vao_ = 0, streamVbo_ = 0, streamIbo_ = 0, fbo_ = 0, readFbo_ = 0;
    GLuint samplers_[2] = {};
    GLuint pixelQueries_[2] = {};
    int pixelQuery_ = 0;  // the one the frame being drawn counts into
    bool pixelQueryPending_[2] = {};
    bool pixelQueryRunning_ = false;
    bool pixelQueriesWork_ = true;
    bool lost_ = false;
    bool boundTargets_ = false;
    GLuint boundDepth_ = 0;  // the depth surface attached to the framebuffer, 0 for none
};

class GlDirect3D final : public Direct3DBase {
public:
    GlDirect3D() {
        int w = 640, h = 480;
        SDL_DisplayMode mode;
        if (platform::detail::EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            w = mode.w;
            h = mode.h;
        }
        adapters.push_back(StandardAdapter(static_cast<UINT>(w), static_cast<UINT>(h)));
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags, D3DPRESENT_PARAMETERS* p,
                         IDirect3DDevice8** out) override {
        if (!out || !p) return D3DERR_INVALIDCALL;
        *out = nullptr;
        if (!Adapter(adapter, type)) return D3DERR_NOTAVAILABLE;
        HWND hwnd = p->hDeviceWindow ? p->hDeviceWindow : focus;
        SDL_Window* window = platform::detail::SdlWindowOf(hwnd);
        if (!window) return D3DERR_INVALIDCALL;
        D3DPRESENT_PARAMETERS params = *p;
        if (params.Windowed && (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            if (params.BackBufferWidth == 0) params.BackBufferWidth = static_cast<UINT>(std::max(1L, static_cast<long>(rc.right - rc.left)));
            if (params.BackBufferHeight == 0) params.BackBufferHeight = static_cast<UINT>(std::max(1L, static_cast<long>(rc.bottom - rc.top)));
        }
        if (params.BackBufferCount == 0) params.BackBufferCount = 1;
        if (params.BackBufferCount > 3) {
            p->BackBufferCount = 3;
            return D3DERR_INVALIDCALL;
        }
        if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0 || BytesPerPixel(params.BackBufferFormat) == 0)
            return D3DERR_INVALIDCALL;
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            std::fprintf(stderr, "OpenGL context: %s\n", SDL_GetError());
            return D3DERR_NOTAVAILABLE;
        }
        g_current = context;
        // Presenting waits for the display's refresh, as a composited desktop paces every
        // window, so a window does not draw as fast as it can; a full screen told to present
        // immediately does not wait. Where the display offers no such wait, presenting goes on
        // unpaced.
        const bool wait = params.Windowed || params.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
        SDL_GL_SetSwapInterval(wait ? 1 : 0);
        D3DDEVICE_CREATION_PARAMETERS creation{adapter, type, focus, flags};
        auto* device = new GlDevice(this, creation, params, window, context, hwnd);
        if (!device->Init(params)) {
            device->Release();
            return D3DERR_NOTAVAILABLE;
        }
        *p = params;
        *out = device;
        return D3D_OK;
    }
};

}  // namespace

IDirect3D8* CreateGlDirect3D() { return new GlDirect3D; }

}  // namespace platform::d3d

namespace platform {

RenderStats GetRenderStats() { return d3d::g_stats; }

void CountShadedPixels(bool on) { d3d::g_countPixels = on; }

void LeaveOutBackBuffer(bool on) { d3d::g_leaveOutBackBuffer = on; }

bool ReadLeftOutPixels() { return std::exchange(d3d::g_readLeftOut, false); }

std::uint64_t BackBufferWholeClears() { return d3d::g_wholeClears; }

}  // namespace platform
