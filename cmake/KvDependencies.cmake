# Every outside library the project links; all come from Debian packages (scripts/install-deps.sh).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(OpenGL REQUIRED)
find_package(CURL REQUIRED)
find_package(Freetype REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FAUDIO REQUIRED IMPORTED_TARGET FAudio)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# The tools encode the demo music and test tracks (vorbisenc is part of libvorbis-dev).
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

# xWMA music: the audio engine in Debian has no WMA decoder, so those tracks are decoded to PCM here.
pkg_check_modules(AVCODEC REQUIRED IMPORTED_TARGET libavcodec libavutil)

# The desktop portal's file chooser is asked over the session bus.
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)

pkg_check_modules(MOJOSHADER REQUIRED IMPORTED_TARGET mojoshader)
add_library(kv_mojoshader INTERFACE)
target_link_libraries(kv_mojoshader INTERFACE PkgConfig::MOJOSHADER)

if(KV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(KV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Sharing: HMAC-SHA1 and base64 of the OAuth signatures (libcrypto), the access token in the desktop's
# keyring (libsecret), and a loopback HTTP/HTTPS server in the sharing tests (cpp-httplib).
find_package(OpenSSL REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
if(KV_BUILD_TESTS)
  pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
