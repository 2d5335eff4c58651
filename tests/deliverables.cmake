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

# Packing takes seconds and the package tests only read the packages: one step packs each
# component once per ctest run, before them (run alone, the test program packs for itself).
if(TARGET test_packages)
  set(debs ${CMAKE_BINARY_DIR}/tests/debs)
  set(cpack_de "cpack --config '${CMAKE_BINARY_DIR}/CPackConfig.cmake' -B '${debs}'")
  add_test(NAME pacotes_feitos COMMAND sh -c
    "rm -rf '${debs}' && ${cpack_de} -D CPACK_COMPONENTS_ALL=game && ${cpack_de} -D CPACK_COMPONENTS_ALL=dev")
  set_tests_properties(pacotes_feitos PROPERTIES FIXTURES_SETUP pacotes TIMEOUT 600)
endif()
