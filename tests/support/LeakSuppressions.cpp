// What the leak checker of the sanitizer build forgives: blocks that the libraries behind SDL's
// X11 video and Mesa's OpenGL drivers keep for the life of the process (the renderer parity
// tests draw through them). Nothing of ours is named here.
// The sanitizer runtime's hook, under the name it looks for.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(readability-identifier-naming)
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n";
}
