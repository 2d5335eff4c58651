# The asset test reads the generated rsrc/ folder: generate it first.
if(TARGET test_assets AND TARGET assets)
  add_dependencies(test_assets assets)
endif()
