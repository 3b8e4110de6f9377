# Shared compile settings: warnings as errors for everything we write.
add_library(lb_options INTERFACE)
target_compile_options(lb_options INTERFACE -Wall -Wextra -Werror)
# GCC 12 at -O3 reports overlapping copies inside std::string that cannot happen (its bug
# 105329); the warning stays visible in optimised builds but does not fail them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(lb_options INTERFACE $<$<CONFIG:Release>:-Wno-error=restrict>)
endif()
if(LETTERBREAK_PLATFORM STREQUAL "ios")
  target_compile_definitions(lb_options INTERFACE LETTERBREAK_PLATFORM_IOS=1)
else()
  target_compile_definitions(lb_options INTERFACE LETTERBREAK_PLATFORM_ANDROID=1)
endif()
if(LETTERBREAK_RELEASE)
  target_compile_definitions(lb_options INTERFACE LETTERBREAK_RELEASE=1)
endif()
# The checkout's and build's own folders, for programs that find assets beside their build
# (tests, tools, benchmarks, the desktop app). They live in a generated header included only
# where used, so compile lines are the same in every checkout and the compiler cache serves them.
add_library(lb_paths INTERFACE)
configure_file(${CMAKE_SOURCE_DIR}/cmake/LetterbreakPaths.h.in ${CMAKE_BINARY_DIR}/generated/LetterbreakPaths.h @ONLY)
target_include_directories(lb_paths INTERFACE ${CMAKE_BINARY_DIR}/generated)

# Every .cpp below DIR, newest files picked up at build time.
function(lb_glob_sources out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${files} PARENT_SCOPE)
endfunction()
