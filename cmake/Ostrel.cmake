# Project-wide compiler settings and the library helper every folder uses.

# Sound results must not depend on the compiler fusing multiply and add.
add_compile_options(-ffp-contract=off)
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# Warnings stop our own builds (tools/build.sh, CI); a plain build with another compiler's new
# warnings still succeeds.
if(OSTREL_WERROR)
  add_compile_options(-Werror)
endif()

if(OSTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/Windows.cmake)
endif()

find_package(Threads REQUIRED)

# ostrel_add_library(NAME [SOURCES file...] [EXCLUDE file...] [DEPS lib...])
# A static library of the given SOURCES, else of every .cpp in the calling folder but those in
# EXCLUDE (an interface library while it has none). One folder may hold several libraries.
# Sources include each other by their path from the repository root: "engine/patch.h".
function(ostrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXCLUDE;DEPS" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded IN LISTS ARG_EXCLUDE)
      list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ostrel_add_gtest(NAME SOURCES... [DEPS lib...] [LABELS label...])
function(ostrel_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  # A program that needs the editor's libraries where they are not built: one skipped test says so.
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT OSTREL_EDITOR AND NOT TARGET ${dep} AND dep MATCHES "^ostrel_")
      add_test(NAME ${name}.not_built COMMAND ${CMAKE_COMMAND} -E echo
               "skipped on ${CMAKE_SYSTEM_NAME}: ${name} needs ${dep}, which this build leaves out")
      set_tests_properties(${name}.not_built PROPERTIES SKIP_REGULAR_EXPRESSION "skipped on")
      return()
    endif()
  endforeach()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # Every test program gets a private profile folder instead of the real home.
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/private_profile.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(WIN32)
    # The few POSIX calls the tests make, on the Windows C runtime.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/windows_compat.cpp)
    target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/windows_compat.h)
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS ${name})
  endif()
  # A parameterised case is named by its suite's name generator, never by a dump of its value.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "${ARG_LABELS}"
    ENVIRONMENT "OSTREL_BUILD_DIR=${PROJECT_BINARY_DIR}"
    ENVIRONMENT_MODIFICATION "OSTREL_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}")
endfunction()
