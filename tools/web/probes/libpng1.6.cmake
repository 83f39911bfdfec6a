# The answers to a library's configure probes, for tools/web/build_libs.sh (cmake -C).
# Made by tools/web/make_probe_answers.sh from a configure that probed in full.
# key: emscripten 3.1.6~dfsg-5, libpng1.6 1.6.39-2+deb12u5, options 4b9c051d2feb73bc
set(HAVE_LD_VERSION_SCRIPT "1" CACHE INTERNAL "Test HAVE_LD_VERSION_SCRIPT")
