# The answers to a library's configure probes, for tools/web/build_libs.sh (cmake -C).
# Made by tools/web/make_probe_answers.sh from a configure that probed in full.
# key: emscripten 3.1.6~dfsg-5, libjpeg-turbo 1:2.1.5-2, options a0a393475772ce41
set(HAVE_BUILTIN_CTZL "1" CACHE INTERNAL "Test HAVE_BUILTIN_CTZL")
set(HAVE_STDDEF_H "1" CACHE INTERNAL "Have include stddef.h")
set(HAVE_STDINT_H "1" CACHE INTERNAL "Have include stdint.h")
set(HAVE_SYS_TYPES_H "1" CACHE INTERNAL "Have include sys/types.h")
set(HAVE_VERSION_SCRIPT "1" CACHE INTERNAL "Test HAVE_VERSION_SCRIPT")
set(INLINE_WORKS "1" CACHE INTERNAL "Test INLINE_WORKS")
