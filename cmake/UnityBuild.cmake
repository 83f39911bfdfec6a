# Unity builds: CMake compiles a target's sources in batches, each batch one translation unit
# (Unity/unity_N_cxx.cxx in the target's build folder), so that the headers a batch shares are
# parsed once. On in every build of the tree (each preset, the browser and the fuzz builds), so
# that each builds the same way. -DCMAKE_UNITY_BUILD=OFF compiles each source alone, as an IDE
# does: a source includes what it uses. Included once, at the end of the top-level
# CMakeLists.txt, when every target exists.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile our targets' sources in batches (unity builds)")
endif()
# Sources a batch holds: fewer repeat the headers' parsing, more leave fewer batches to build
# side by side and rebuild more after a change. 16 costs no less than 8 in all. 0 puts a whole
# target in one batch, which shows every clash of names between its sources at once.
set(GLIMMER_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch (0: a whole target)")
set(GLIMMER_TEST_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of the test executable")

# Our targets: every compiled target of the folders of this source tree. Libraries built from
# other projects' sources (GoogleTest, pugixml) compile as their projects do, each source alone.
set(glimmerFolders ${CMAKE_SOURCE_DIR})
set(glimmerFolderIndex 0)
list(LENGTH glimmerFolders glimmerFolderCount)
while(glimmerFolderIndex LESS glimmerFolderCount)
  list(GET glimmerFolders ${glimmerFolderIndex} folder)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${subfolder} NORMALIZE ours)
    if(ours)
      list(APPEND glimmerFolders ${subfolder})
    endif()
  endforeach()
  list(LENGTH glimmerFolders glimmerFolderCount)
  math(EXPR glimmerFolderIndex "${glimmerFolderIndex} + 1")
endwhile()
foreach(folder ${glimmerFolders})
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND NOT target STREQUAL "pugixml_from_source")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ${CMAKE_UNITY_BUILD}
                                                 UNITY_BUILD_BATCH_SIZE ${GLIMMER_UNITY_BATCH_SIZE})
    endif()
  endforeach()
endforeach()
if(TARGET glimmer_tests)
  set_target_properties(glimmer_tests PROPERTIES UNITY_BUILD_BATCH_SIZE
                                                 ${GLIMMER_TEST_UNITY_BATCH_SIZE})
endif()
