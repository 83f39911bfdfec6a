# The installed desktop game: where its files go, its window icon, its man page and its
# Debian package (cpack -G DEB, which ./dev package runs).
include(GNUInstallDirs)

set(GLIMMER_APP_ID org.glimmerfind.Glimmerfind)
set(GLIMMER_DESKTOP_DATA ${CMAKE_SOURCE_DIR}/desktop/data)

# An installed game reads the resources in its data folder, found relative to its own folder; a
# binary in the build tree's folder of executables reads the source tree's.
file(RELATIVE_PATH GLIMMER_INSTALLED_RESOURCES ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/glimmerfind/Resources)
target_compile_definitions(glimmerfind PRIVATE
  GLIMMER_INSTALLED_RESOURCES="${GLIMMER_INSTALLED_RESOURCES}"
  GLIMMER_BUILD_FOLDER="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
  GLIMMER_BUILD_RESOURCES="${CMAKE_SOURCE_DIR}/Resources"
  GLIMMER_APP_ID="${GLIMMER_APP_ID}"
  GLIMMER_VERSION="${PROJECT_VERSION}")

# The window icon, built into the executable from the desktop icon's 128 px picture.
set(GLIMMER_WINDOW_ICON ${GLIMMER_DESKTOP_DATA}/icons/hicolor/128x128/apps/${GLIMMER_APP_ID}.png)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GLIMMER_WINDOW_ICON})
file(READ ${GLIMMER_WINDOW_ICON} GLIMMER_WINDOW_ICON_HEX HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," GLIMMER_WINDOW_ICON_BYTES
       "${GLIMMER_WINDOW_ICON_HEX}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/WindowIcon.cpp CONTENT [[
// Made by cmake/DesktopInstall.cmake from @GLIMMER_WINDOW_ICON@.
#include "WindowIcon.h"

namespace {
const uint8_t kPng[] = {@GLIMMER_WINDOW_ICON_BYTES@};
}  // namespace

std::span<const uint8_t> WindowIcon::png() {
    return kPng;
}
]] @ONLY)
target_sources(glimmerfind PRIVATE ${CMAKE_BINARY_DIR}/generated/WindowIcon.cpp)

# The man page, made by help2man from the game's own --help and --version.
find_program(GLIMMER_HELP2MAN help2man DOC "help2man, which makes the man page from --help")
if(GLIMMER_HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(GLIMMER_MAN_PAGE ${CMAKE_BINARY_DIR}/glimmerfind.6)
  add_custom_command(
    OUTPUT ${GLIMMER_MAN_PAGE}.gz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${GLIMMER_HELP2MAN} --no-info --section=6 --name "a seek-and-find puzzle game"
            --output ${GLIMMER_MAN_PAGE} $<TARGET_FILE:glimmerfind>
    COMMAND gzip -9nf ${GLIMMER_MAN_PAGE}
    DEPENDS glimmerfind
    COMMENT "Making the man page from glimmerfind --help"
    VERBATIM)
  add_custom_target(glimmerfind_man_page ALL DEPENDS ${GLIMMER_MAN_PAGE}.gz)
  install(FILES ${GLIMMER_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "No man page: help2man is not installed (Debian: help2man) or the build "
                 "cannot run the game")
endif()

# The Debian changelog, compressed as Debian keeps it.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nc ${GLIMMER_DESKTOP_DATA}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${GLIMMER_DESKTOP_DATA}/changelog)
add_custom_target(glimmerfind_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)

install(TARGETS glimmerfind RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/glimmerfind/Resources)
# What desktops look for stays in share/ whatever the data folder (Debian's games put their data
# in share/games).
install(FILES ${GLIMMER_DESKTOP_DATA}/${GLIMMER_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${GLIMMER_DESKTOP_DATA}/${GLIMMER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
# The icon in the hicolor sizes (tools/make_content.sh icons makes them).
install(DIRECTORY ${GLIMMER_DESKTOP_DATA}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${GLIMMER_DESKTOP_DATA}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/glimmerfind)

# The Debian package. Its libraries' packages come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerfind)
set(CPACK_PACKAGE_VENDOR "The Glimmerfind developers")
set(CPACK_PACKAGE_CONTACT "The Glimmerfind developers <developers@glimmerfind.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seek-and-find puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
    "Each level is a large illustrated scene with small items hidden in its
clutter. Pan and zoom the picture and tap the items asked for, shown as
words or as pictures, against a countdown.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://glimmerfind.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
