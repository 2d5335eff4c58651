# A program outside the build, compiled against the installed headers with pkg-config.
add_test(NAME pkgconfig_demo
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/pkgconfig_demo.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
