# Outside libraries, all from Debian's packages (tools/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
# HTTP for the WinHttp emulation; USB for reading wired pads.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)
find_package(ZLIB REQUIRED)
# Screenshot files are JPEG.
find_package(JPEG REQUIRED)
# OpenGL's entry points for the current edition's renderer (never linked by the legacy edition's
# own targets).
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
# The processor's identification for the online service's hardware report (current edition).
pkg_check_modules(CPUID REQUIRED IMPORTED_TARGET libcpuid)
# The bitmap-font tool rasterises scalable fonts (the engine reads only its .tgf output).
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Movies: VP8 pictures (libvpx, its encoder for the movie writer), Vorbis sound (libvorbis, libvorbisenc
# for the writer, libogg's packet record) and the WebM container's element parser (libwebm, which
# ships no pkg-config file).
pkg_check_modules(VPX REQUIRED IMPORTED_TARGET vpx)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis vorbisenc ogg)
find_library(QV_WEBM_LIBRARY webm REQUIRED)
find_path(QV_WEBM_INCLUDE webm/webm_parser.h REQUIRED)
# Header-only parts of Boost (shared_ptr).
find_package(Boost REQUIRED)

if(QV_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()

if(QV_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
