# The CMake package configuration of the library, and the Debian packages made by CPack:
#   zentrivo          the game (component game): program, assets, desktop entry, icons
#   libtorvex2d2-dev  the library (component dev): both variants' static libraries, headers,
#                     torvex2d2.pc and the CMake package configuration
# Build them with: cpack --config build/CPackConfig.cmake -B <folder>
# Installing and packaging take what is built and never build it themselves: a package made
# inside a test must not start a build of everything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

include(CMakePackageConfigHelpers)
set(TORVEX2D2_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Torvex2D2)
install(EXPORT Torvex2D2Targets NAMESPACE Torvex2D2:: DESTINATION ${TORVEX2D2_CMAKEDIR}
        COMPONENT dev)
configure_package_config_file(cmake/Torvex2D2Config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/Torvex2D2Config.cmake INSTALL_DESTINATION ${TORVEX2D2_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/Torvex2D2ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Torvex2D2Config.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/Torvex2D2ConfigVersion.cmake
        DESTINATION ${TORVEX2D2_CMAKEDIR} COMPONENT dev)

# ---- What Debian's package checker asks of every package ----------------------------------
# The maintainer, the project's licence and the release date, in one place.
set(ZENTRIVO_MAINTAINER "Zentrivo developers <zentrivo@torvex2d.org>"
    CACHE STRING "The packages' maintainer, name <address>")
set(ZENTRIVO_HOMEPAGE "https://torvex2d.org/zentrivo" CACHE STRING "The project's home page")
set(ZENTRIVO_RELEASE_DATE 2026-12-17)
set(ZENTRIVO_CHANGELOG_DATE "Thu, 17 Dec 2026 00:00:00 +0000")
set(ZENTRIVO_COPYRIGHT "2026 Zentrivo developers")
# The zlib licence covers the code and the generated pictures and sounds; its text is LICENSE.
set(ZENTRIVO_LICENSE_NAME "Zlib")
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
  message(FATAL_ERROR "LICENSE is missing from the top of the tree")
endif()
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE licenca)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
set(ZENTRIVO_LICENSE_TEXT "")
foreach(linha IN LISTS licenca)
  if(linha STREQUAL "")
    string(APPEND ZENTRIVO_LICENSE_TEXT " .\n")
  else()
    string(APPEND ZENTRIVO_LICENSE_TEXT " ${linha}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" ZENTRIVO_LICENSE_TEXT "${ZENTRIVO_LICENSE_TEXT}")

# Each package's copyright and compressed changelog (gzip -n: no time stamp, so the same
# sources give the same package), made at configure time and installed into its doc folder.
set(doc_debian ${CMAKE_CURRENT_BINARY_DIR}/debian)
foreach(par "game;zentrivo" "dev;libtorvex2d2-dev")
  list(GET par 0 componente)
  list(GET par 1 PACOTE)
  set(VERSAO ${PROJECT_VERSION})
  set(DATA ${ZENTRIVO_CHANGELOG_DATE})
  configure_file(cmake/debian/copyright.in ${doc_debian}/${PACOTE}/copyright @ONLY)
  configure_file(cmake/debian/changelog.in ${doc_debian}/${PACOTE}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${doc_debian}/${PACOTE}/changelog
                  RESULT_VARIABLE gz)
  if(NOT gz EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${doc_debian}/${PACOTE}/changelog")
  endif()
  install(FILES ${doc_debian}/${PACOTE}/copyright ${doc_debian}/${PACOTE}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PACOTE} COMPONENT ${componente})
endforeach()

# The AppStream description that software centres list the game by.
configure_file(game/org.torvex2d.zentrivo.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/org.torvex2d.zentrivo.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/org.torvex2d.zentrivo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentrivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZENTRIVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTRIVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZENTRIVO_HOMEPAGE}")
# Programs go in stripped; static libraries keep their symbols and lose their debug sections.
# No -dbgsym package: the one CPack 3.25 makes lists its staging paths in md5sums, which
# Debian's checker refuses.
set(CPACK_STRIP_FILES ON)
set(CPACK_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/strip-static.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A native package: the project packages itself, so the version has no Debian revision and the
# changelog is changelog.gz.

set(CPACK_DEBIAN_GAME_PACKAGE_NAME zentrivo)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_GAME_DESCRIPTION
  "arcade game: steer a nano-robot along a blood vessel\n\
Zentrivo is a 2D arcade game: the map of a blood vessel scrolls past a\n\
nano-robot that the player steers up and down, while a beating heart pushes\n\
it back. Vessel walls and drifting particles end the attempt on contact;\n\
reaching the end of the vessel before the time bar runs out wins.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtorvex2d2-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
  "libsdl1.2-dev, libsdl-image1.2-dev, libsdl-mixer1.2-dev, libgl-dev, libpugixml-dev, libzstd-dev, zlib1g-dev, pkgconf | pkg-config")
set(CPACK_COMPONENT_DEV_DESCRIPTION
  "Torvex2D 2 game library (static libraries and headers)\n\
Torvex2D 2 is a small SDL 1.2 game library: start-up, frame pacing, sprite\n\
sets and drawing (OpenGL or software), pixel-exact collision, keyboard and\n\
mouse input, bitmap fonts, and the Torvex Audio 2 sound effects and music.\n\
Both variants are included: the Windows-build library and the newer\n\
macOS-build one, with its tile maps, actors, joysticks and drawing\n\
primitives. Use pkg-config torvex2d2 (or torvex2d2_macos) or\n\
find_package(Torvex2D2). The HTML reference is in the package's doc folder.")

include(CPack)
