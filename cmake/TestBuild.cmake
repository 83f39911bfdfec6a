# How the test executable is compiled. Its sources are many and each one parses GoogleTest's
# headers: they are parsed once, into a precompiled header every test source starts from.
# Only these library headers go in it, so a source still includes what it uses of ours.
target_precompile_headers(glimmer_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
