find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
# OpenSSL: the stand-in store signs its receipts and the game checks them; the tests also
# check object-storage signatures with it.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
if(LETTERBREAK_SDL)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
  # SDL_image's header only: picture files load the library when first needed (SdlImageLibrary).
  pkg_check_modules(SDL2_IMAGE REQUIRED sdl2 SDL2_image)
  # SDL_mixer's header only: the sound output loads the library when it opens the device.
  pkg_check_modules(SDL2_MIXER REQUIRED sdl2 SDL2_mixer)
endif()
