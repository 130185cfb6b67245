# The Windows x64 build (mingw-w64, cmake/mingw-w64-x86_64.cmake): one self-contained DLL, the
# C and C++ runtimes linked in, so the module imports only what every Windows has.

# GCC keeps no 32-byte stack alignment on Windows: an aligned AVX move of a spilled vector would
# fault. The assembler turns every aligned vector move into its unaligned form.
add_compile_options(-Wa,-muse-unaligned-vector-move)
add_link_options(-static -static-libgcc -static-libstdc++)
# UTF-16 names everywhere; no code-page calls by accident.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# M_PI and its kin, which glibc gives by default and the Windows runtime only when asked.
add_compile_definitions(_USE_MATH_DEFINES)

# Highway is header-only here, but its headers sit among the build machine's own in
# /usr/include: give the cross compiler a folder that holds Highway and nothing else.
set(OSTREL_HWY_SOURCE_DIR /usr/include/hwy CACHE PATH "Highway's header folder")
if(NOT EXISTS ${OSTREL_HWY_SOURCE_DIR}/highway.h)
  message(FATAL_ERROR "Missing ${OSTREL_HWY_SOURCE_DIR}/highway.h: install libhwy-dev")
endif()
set(OSTREL_HWY_INCLUDE_DIR ${PROJECT_BINARY_DIR}/hwy-include)
file(MAKE_DIRECTORY ${OSTREL_HWY_INCLUDE_DIR})
file(CREATE_LINK ${OSTREL_HWY_SOURCE_DIR} ${OSTREL_HWY_INCLUDE_DIR}/hwy SYMBOLIC)

# GoogleTest from Debian's sources, built by the cross compiler (it names its targets GTest::*);
# find_package(GTest) then finds them through a small configuration file of our own.
if(OSTREL_BUILD_TESTS)
  set(OSTREL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's source folder")
  if(NOT EXISTS ${OSTREL_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "Missing ${OSTREL_GTEST_SOURCE_DIR}: install googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  # GoogleTest's own sources are not ours to hold to -Werror.
  add_subdirectory(${OSTREL_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(lib gtest gtest_main gmock gmock_main)
    if(TARGET ${lib})
      target_compile_options(${lib} PRIVATE -Wno-error)
    endif()
  endforeach()
  set(gtest_config_dir ${PROJECT_BINARY_DIR}/gtest-config)
  file(WRITE ${gtest_config_dir}/GTestConfig.cmake
       "# The targets come from the source build above.\nset(GTest_FOUND TRUE)\n")
  set(GTest_DIR ${gtest_config_dir} CACHE PATH "" FORCE)
  list(APPEND CMAKE_FIND_ROOT_PATH ${gtest_config_dir})
endif()

# Cross-built programs run under Wine, in a prefix of the build tree's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/wine/wine-run.sh)
