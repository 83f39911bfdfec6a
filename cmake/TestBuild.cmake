# How the test executable is compiled. Its sources are many and each parses GoogleTest; the
# code they check (engine, game, desktop) is compiled as the build type says.
#
# GoogleTest's headers are parsed once, into a precompiled header every test source starts
# from. Only these library headers go in it, so a source still includes what it uses of ours.
target_precompile_headers(glimmer_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
# An optimising build compiles the tests' own code at -O1, which compiles much faster than
# -O2 or -O3; the time a test runs goes mostly to the code it checks, at the build's level.
target_compile_options(glimmer_tests PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)
