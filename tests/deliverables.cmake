# The bundle and package tests run the built programs and package the install rules: build
# what they run first, and tell them the project's version and source folder.
foreach(t test_bundle test_packages)
  if(TARGET ${t})
    target_compile_definitions(${t} PRIVATE ZENTRIVO_VERSION="${PROJECT_VERSION}"
                               ZENTRIVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               ZENTRIVO_LIBDIR="${CMAKE_INSTALL_LIBDIR}")
    foreach(d zentrivo zentrivo_mac zentrivo_installed bundle_resources icons assets)
      if(TARGET ${d})
        add_dependencies(${t} ${d})
      endif()
    endforeach()
  endif()
endforeach()
