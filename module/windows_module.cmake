# The Windows bundle: Ostrel.vst3/Contents/x86_64-win/Ostrel.vst3 (the DLL) and Contents/Resources/.
set(OSTREL_BUNDLE_DIR ${PROJECT_BINARY_DIR}/Ostrel.vst3 CACHE INTERNAL "")
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/module_anchor.cpp
     CONTENT "// The module's code lives in the static libraries; the exports are pulled in below.\n")
# Exactly the three entry points a Windows host looks up, unmangled.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/Ostrel.def
     CONTENT "LIBRARY Ostrel.vst3\nEXPORTS\n  GetPluginFactory\n  InitDll\n  ExitDll\n")
add_library(Ostrel MODULE ${CMAKE_CURRENT_BINARY_DIR}/module_anchor.cpp
            ${CMAKE_CURRENT_BINARY_DIR}/Ostrel.def)
target_link_libraries(Ostrel PRIVATE ostrel_entry)
target_link_options(Ostrel PRIVATE
  -Wl,--undefined=GetPluginFactory -Wl,--undefined=InitDll -Wl,--undefined=ExitDll
  -Wl,--no-undefined)
set_target_properties(Ostrel PROPERTIES
  PREFIX ""
  OUTPUT_NAME Ostrel
  SUFFIX ".vst3"
  LIBRARY_OUTPUT_DIRECTORY ${OSTREL_BUNDLE_DIR}/Contents/x86_64-win)
add_custom_command(TARGET Ostrel POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${OSTREL_BUNDLE_DIR}/Contents/Resources)
if(TARGET ostrel_resources)
  add_dependencies(Ostrel ostrel_resources)
endif()
