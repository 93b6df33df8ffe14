# Compiler set-up shared by every target: ccache when present, warnings,
# sanitizers.

find_program(PAIRHEAP_CCACHE ccache)
if(PAIRHEAP_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${PAIRHEAP_CCACHE}")
endif()

add_library(ph_warnings INTERFACE)
target_compile_options(ph_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  $<$<BOOL:${PAIRHEAP_WERROR}>:-Werror>)

# GCC 12 reports -Wrestrict inside libstdc++'s own std::string code at -O2 and
# above for plain concatenations (GCC bug 105329); the warning is noise there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ph_warnings INTERFACE -Wno-restrict)
endif()

if(PAIRHEAP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
