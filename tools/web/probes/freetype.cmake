# The answers to a library's configure probes, for tools/web/build_libs.sh (cmake -C).
# Made by tools/web/make_probe_answers.sh from a configure that probed in full.
# key: emscripten 3.1.6~dfsg-5, freetype 2.12.1+dfsg-5+deb12u4, options 34d9cff97e2fe50a
set(HAVE_FCNTL_H "1" CACHE INTERNAL "Have include fcntl.h")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "Have include unistd.h")
