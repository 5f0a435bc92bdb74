// engine/render/Gl.h
// The one place that includes OpenGL. The desktop build links the system's libGL, which
// exports every core 3.3 entry point on Linux; the phone build uses the ES 3.0 header.
#pragma once

#ifdef MARLOWICK_GLES
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
