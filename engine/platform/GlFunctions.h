/*
 * Keeps the program's OpenGL calls in one macro list, from which the function pointers are
 * declared, filled and cleared, so the three can't drift apart. A window's context has to be made
 * current first; then Load fills the pointers and the rest of the program calls them as pm::gl
 * functions. Before Load, after a failed Load and after Unload they are null, and calling one
 * would crash. Code that owns GPU objects can compare Generation with the number it noted when it
 * made them, and ask Loaded before freeing them.
 */
#pragma once
// OpenGL 3.3 core / OpenGL ES 3.0 entry points, loaded at run time through SDL from whatever context
// the window made. Only the subset both APIs share is listed, so the same calls work on a phone.
#include <cstdint>
#include <string>

#include <GL/glcorearb.h>

// Each row gives the pointer's type, its name inside pm::gl and the driver's symbol, which Load
// turns into text for the lookup. The row for Clear, for example, declares gl::Clear and fills it
// from "glClear". A new row is enough to have a function declared, loaded and cleared, but it also
// becomes required: Load fails on a driver that lacks it. The order of the rows decides which
// missing symbol is reported first. Each row but the last must end in a backslash, and a line
// comment inside the list would swallow the rows after it.
#define PM_GL_FUNCTIONS(X)                                                        \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                    \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                                 \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                           \
    X(PFNGLCLEARPROC, Clear, glClear)                                             \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                              \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                    \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                       \
    X(PFNGLENABLEPROC, Enable, glEnable)                                          \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                       \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)         \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                 \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                 \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                    \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                                 \
    X(PFNGLCOLORMASKPROC, ColorMask, glColorMask)                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                           \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                              \
    X(PFNGLFINISHPROC, Finish, glFinish)                                          \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                           \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                  \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                           \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                              \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                     \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)                  \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                              \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                              \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                              \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)      \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)   \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                        \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                           \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)            \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                        \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                        \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)      \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                        \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                              \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)      \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                 \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                 \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                 \
    X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                 \
    X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)            \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                        \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                              \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)      \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D) \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus) \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)            \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers)   \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)            \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample, glRenderbufferStorageMultisample) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)              \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers, glDrawBuffers)                          \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)

namespace pm::gl {

// The variables are inline so that the header can be included in many source files and still give
// one shared pointer per function; with static ones, Load would fill only the copies of its own
// source file. The row for Clear expands to: inline PFNGLCLEARPROC Clear = nullptr;
#define PM_GL_DECLARE(type, name, symbol) inline type name = nullptr;
PM_GL_FUNCTIONS(PM_GL_DECLARE)
#undef PM_GL_DECLARE

// Fills every entry point from the current context. Returns the name of the first one the driver
// lacks, or an empty string when all are there.
std::string Load();
// True between a successful Load and Unload (the window's context is alive): GPU objects may be freed.
bool Loaded();
// Sets the pointers back to null and makes Loaded return false. It frees nothing on the GPU, and
// the Delete functions are null afterwards too, so owners must release their objects first. Load
// also calls it to undo a partial load. Generation doesn't change here; it moves at the next
// successful Load.
void Unload();
// Grows with every context loaded: GPU objects made under an older one are gone and must be remade
// (tests open several windows in turn; a phone may lose its context on pause).
uint64_t Generation();

}  // namespace pm::gl
