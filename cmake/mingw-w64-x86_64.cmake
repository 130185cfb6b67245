# Cross-builds the Windows x64 module with Debian's mingw-w64 (the -posix compilers give C++20
# threads and std::mutex through winpthreads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OSTREL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OSTREL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OSTREL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${OSTREL_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${OSTREL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must answer for the cross prefix only, never with the build machine's own Linux
# libraries. Libraries cross-built elsewhere give their pkgconfig folders (":"-separated) in
# OSTREL_MINGW_PKG_CONFIG_DIRS.
set(ostrel_pkg_config_dirs "${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig:${CMAKE_FIND_ROOT_PATH}/share/pkgconfig")
if(OSTREL_MINGW_PKG_CONFIG_DIRS)
  set(ostrel_pkg_config_dirs "${OSTREL_MINGW_PKG_CONFIG_DIRS}:${ostrel_pkg_config_dirs}")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${ostrel_pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
