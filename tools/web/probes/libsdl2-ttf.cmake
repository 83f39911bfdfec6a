# The answers to a library's configure probes, for tools/web/build_libs.sh (cmake -C).
# Made by tools/web/make_probe_answers.sh from a configure that probed in full.
# key: emscripten 3.1.6~dfsg-5, libsdl2-ttf 2.20.1+dfsg-2, options 0b82e93f5de1deee
set(LIBC_IS_GLIBC "" CACHE INTERNAL "Have symbol __GLIBC__")
