# Every library comes from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Only to keep ALSA quiet when SDL probes for a sound device.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
# Ogg Vorbis: the engine decodes with vorbisfile; the tools encode.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
# Outline fonts are baked into bitmap fonts by the tools only.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# The demo's SVG pictures are rasterized by the tools only.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
# Image codecs: JPEG and WebP files are decoded by the framework and written
# by the tools.
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
# SHA-256 of the wallet answers that the tools write.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
# A test's HTTPS server (libssl ships with libcrypto).
find_package(OpenSSL REQUIRED COMPONENTS SSL)
# The backend companion speaks HTTP through libcurl.
find_package(CURL REQUIRED)
