# The web build: the same game compiled by Emscripten, linked against the libraries
# tools/web-deps builds from Debian's source packages into KAGURA_WEB_DEPS. The
# header-only libraries are the system's own, seen through a folder of links, since
# the compiler must not see the rest of /usr/include.
set(KAGURA_WEB_DEPS ${CMAKE_BINARY_DIR}/deps/prefix CACHE PATH "Prefix of the libraries built for the web")
set(KAGURA_WEB_SOURCE ${PROJECT_SOURCE_DIR}/src/platform/web)

set(headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${headers})
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS ${headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${headers}/${dir} SYMBOLIC)
  endif()
endforeach()
foreach(lib nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED)
  target_include_directories(${lib} SYSTEM INTERFACE ${headers})
endforeach()

set(sdl_libs)
foreach(lib SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
  if(NOT EXISTS ${KAGURA_WEB_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "${KAGURA_WEB_DEPS}/lib/lib${lib}.a is missing: tools/web-deps builds it")
  endif()
  list(APPEND sdl_libs ${KAGURA_WEB_DEPS}/lib/lib${lib}.a)
endforeach()
add_library(kagura_web_sdl INTERFACE)
target_include_directories(kagura_web_sdl SYSTEM INTERFACE ${KAGURA_WEB_DEPS}/include ${KAGURA_WEB_DEPS}/include/SDL2)
target_link_libraries(kagura_web_sdl INTERFACE ${sdl_libs})
target_link_options(kagura_web_sdl INTERFACE -lGL)

# Emscripten's libc++ names its coroutines std::experimental (its clang warns of the day it
# will not), and a coroutine that hands over to another is a tail call, which WebAssembly
# has as a feature of its own (Chrome 112, Firefox 121, Safari 18.2). Without USE_SDL=0
# Emscripten's own SDL 1 headers come before every other folder.
include_directories(SYSTEM ${KAGURA_WEB_SOURCE}/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine -sUSE_SDL=0 -mtail-call)
add_link_options(-mtail-call)
add_link_options(-sUSE_SDL=0)

# The one font the page carries: the system's Japanese font cut down to the characters of
# the game's own texts (data/ and the sources), so the download stays small.
set(KAGURA_WEB_FONT ${CMAKE_BINARY_DIR}/font/japanese.otf)
file(GLOB_RECURSE KAGURA_TEXT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${KAGURA_WEB_FONT}
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/web-font ${KAGURA_WEB_FONT} ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/src
  DEPENDS ${KAGURA_DATA_FILES} ${KAGURA_TEXT_SOURCES} ${PROJECT_SOURCE_DIR}/tools/web-font
  COMMENT "Cutting the font down to the game's texts")
add_custom_target(kagura_web_font DEPENDS ${KAGURA_WEB_FONT})

# SDL's own audio and event code calls these helpers of Emscripten's (named in a file: the
# shell would take their "$" for its own).
file(WRITE ${CMAKE_BINARY_DIR}/sdl-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

function(kagura_web_page target)
  add_dependencies(${target} kagura_web_font)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${KAGURA_WEB_SOURCE}/shell.html ${KAGURA_WEB_SOURCE}/pre.js ${KAGURA_WEB_FONT})
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-helpers.json
    -lidbfs.js
    -sMINIFY_HTML=0 --shell-file ${KAGURA_WEB_SOURCE}/shell.html --pre-js ${KAGURA_WEB_SOURCE}/pre.js
    --preload-file ${KAGURA_WEB_FONT}@/fonts/japanese.otf)
endfunction()
