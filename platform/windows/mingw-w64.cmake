# Windows (64-bit) cross toolchain: Debian's mingw-w64 compilers, the "-posix" flavour, whose
# libstdc++ has std::thread and std::mutex (the default one has neither; the library decodes
# pictures ahead on a second thread).
# Configuration: T2D2_WIN_DEPS, the prefix holding the cross-built dependencies
# (platform/windows/dependencias.sh writes it); pkg-config and find_* look there and only there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(alvo x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${alvo}-gcc-posix)
set(CMAKE_CXX_COMPILER ${alvo}-g++-posix)
set(CMAKE_RC_COMPILER ${alvo}-windres)
set(CMAKE_AR ${alvo}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${alvo}-ranlib CACHE FILEPATH "")

# Try-compiles see the variable too (it names the dependencies' prefix).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES T2D2_WIN_DEPS)
if(NOT T2D2_WIN_DEPS AND DEFINED ENV{T2D2_WIN_DEPS})
  set(T2D2_WIN_DEPS $ENV{T2D2_WIN_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${alvo} ${T2D2_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(T2D2_WIN_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${T2D2_WIN_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
