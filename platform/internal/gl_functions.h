// The OpenGL 3.3 core functions the drawing device calls, loaded through SDL.
#pragma once

#include <GL/glcorearb.h>

namespace platform::gl {

// Lists each OpenGL function the device may call as X(pointer type, name). The type is the
// function-pointer typedef that glcorearb.h declares for the function, and the name is the GL
// entry point without its gl prefix, so X(PFNGLCLEARPROC, Clear) stands for glClear. The list is
// used by passing it a two-argument macro, which turns every entry into code. Entries have no
// separators, so that macro must supply its own. The whole list is one macro definition, so no
// comment may go between entries: lines are spliced before comments are removed, and a // would
// swallow every entry after it.
#define KV_GL_FUNCTIONS(X)                                                                     \
    X(PFNGLGETSTRINGPROC, GetString)                                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                       \
    X(PFNGLGETERRORPROC, GetError)                                                             \
    X(PFNGLENABLEPROC, Enable)                                                                 \
    X(PFNGLDISABLEPROC, Disable)                                                               \
    X(PFNGLVIEWPORTPROC, Viewport)                                                             \
    X(PFNGLDEPTHRANGEPROC, DepthRange)                                                         \
    X(PFNGLSCISSORPROC, Scissor)                                                               \
    X(PFNGLCLEARPROC, Clear)                                                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                         \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                                         \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                                     \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                           \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                           \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                           \
    X(PFNGLCULLFACEPROC, CullFace)                                                             \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                           \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                                                       \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                           \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                                   \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                       \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                         \
    X(PFNGLFINISHPROC, Finish)                                                                 \
    X(PFNGLFLUSHPROC, Flush)                                                                   \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                       \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                         \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                   \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                       \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                 \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                       \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                           \
    X(PFNGLSAMPLERPARAMETERFVPROC, SamplerParameterfv)                                         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                         \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                         \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                   \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                         \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                               \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                       \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                                 \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                         \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)                                 \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                 \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                             \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                       \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                     \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                     \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                   \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                       \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                             \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                   \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                       \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                           \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                           \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                           \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                         \
    X(PFNGLUNIFORM4IVPROC, Uniform4iv)                                                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                             \
    X(PFNGLGENQUERIESPROC, GenQueries)                                                         \
    X(PFNGLDELETEQUERIESPROC, DeleteQueries)                                                   \
    X(PFNGLBEGINQUERYPROC, BeginQuery)                                                         \
    X(PFNGLENDQUERYPROC, EndQuery)                                                             \
    X(PFNGLGETQUERYOBJECTUI64VPROC, GetQueryObjectui64v)

// Holds one function pointer per entry of the list, and every pointer starts as null. Calling one
// before it is set would call through a null pointer, so a Functions value is usable only after
// Load has returned true. Load needs a context to be current before it runs. Members are reached
// by the list's short names, for example functions.Clear(GL_COLOR_BUFFER_BIT) for glClear.
// Appending an entry after the last one also means adding a backslash to the line that was last.
struct Functions {
// Turns one entry into a member declaration that defaults to null: X(PFNGLGETERRORPROC, GetError)
// becomes PFNGLGETERRORPROC GetError = nullptr;. The macro is undefined right after its one use,
// which leaves the name free for another expansion of the same list.
#define KV_GL_DECLARE(type, name) type name = nullptr;
    // Expands the list in place, giving the struct its members in the order the list names them. A
    // function added to or removed from the list therefore adds or removes its member here with no
    // other edit to this struct, and any other expansion of the list sees the same change.
    KV_GL_FUNCTIONS(KV_GL_DECLARE)
#undef KV_GL_DECLARE
    // Loads every function from the current context; false when one is missing.
    bool Load();
};

}  // namespace platform::gl
