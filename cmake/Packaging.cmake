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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentrivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zentrivo developers <zentrivo@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME zentrivo)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_GAME_DESCRIPTION
  "arcade game: steer a nano-robot along a blood vessel\n\
Zentrivo is a 2D arcade game: the map of a blood vessel scrolls past a nano-robot that the player\n\
steers up and down, while a beating heart pushes it back. Vessel walls and drifting particles\n\
end the attempt on contact; reaching the end of the vessel before the time bar runs out wins.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtorvex2d2-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
  "libsdl1.2-dev, libsdl-image1.2-dev, libsdl-mixer1.2-dev, libgl-dev, libpugixml-dev, libzstd-dev, zlib1g-dev, pkgconf | pkg-config")
set(CPACK_COMPONENT_DEV_DESCRIPTION
  "Torvex2D 2 game library (static libraries and headers)\n\
Torvex2D 2 is a small SDL 1.2 game library: start-up, frame pacing, sprite sets and drawing\n\
(OpenGL or software), pixel-exact collision, keyboard and mouse input, bitmap fonts, and the\n\
Torvex Audio 2 sound effects and music. Both variants are included: the Windows-build library\n\
and the newer macOS-build one. Use pkg-config torvex2d2 or find_package(Torvex2D2).")

include(CPack)
