#pragma once
// The OpenGL 3.3 core entry points, straight from the system's GL library (Mesa exports them,
// so no loader is needed).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
