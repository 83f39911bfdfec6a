# How the test executable is compiled. Its sources are many and each one parses GoogleTest's
# headers: with clang they are parsed once, into a precompiled header every test source starts
# from. Only these library headers go in it, so a source still includes what it uses of ours.
# Not with GCC: from its precompiled header, GCC 12 reports -Warray-bounds inside the C++
# library's inlined code, which the warnings-as-errors build would take for faults.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_precompile_headers(glimmer_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endif()
