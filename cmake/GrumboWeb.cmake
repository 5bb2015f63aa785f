# The web build's dependencies: the libraries tools/web/build-deps.sh made from Debian source packages under
# GRUMBO_WEB_PREFIX, under the same target names that the desktop build finds, so every library and the game
# build from the same target lists.

# An imported target of include folders and libraries (a macro would expand the arguments too early).
function(grumbo_web_target name)
  cmake_parse_arguments(T "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${T_LIBS}"
                                           INTERFACE_COMPILE_DEFINITIONS "${T_DEFINES}"
                                           INTERFACE_COMPILE_OPTIONS "${T_OPTIONS}"
                                           # -I, ahead of emcc's own SDL 1 headers on its system path
                                           IMPORTED_NO_SYSTEM TRUE)
endfunction()

macro(grumbo_find_web_dependencies)
  if(NOT GRUMBO_WEB_PREFIX)
    message(FATAL_ERROR "GRUMBO_WEB_PREFIX must name the web libraries' folder (make web sets it)")
  endif()
  set(_web ${GRUMBO_WEB_PREFIX})
  grumbo_web_target(PkgConfig::SDL2 INCLUDES ${_web}/include/SDL2 ${_web}/include LIBS ${_web}/lib/libSDL2.a)
  grumbo_web_target(PkgConfig::SDL2_MIXER INCLUDES ${_web}/include/SDL2 LIBS ${_web}/lib/libSDL2_mixer.a)
  # WebGL2 is the GLES3 of the browser: emscripten's own headers and library.
  grumbo_web_target(PkgConfig::GLESV2)
  grumbo_web_target(PkgConfig::STB INCLUDES ${_web}/include/stb LIBS ${_web}/lib/libstb.a)
  grumbo_web_target(SQLite::SQLite3 INCLUDES ${_web}/include LIBS ${_web}/lib/libsqlite3.a)
  grumbo_web_target(nlohmann_json::nlohmann_json INCLUDES ${_web}/include)
  grumbo_web_target(CLI11::CLI11 INCLUDES ${_web}/include)
  # The browser runs the game on one thread: no pthreads, so no cross-origin isolation is needed.
  grumbo_web_target(Threads::Threads)
  add_library(grumbo_bullet INTERFACE)
  target_include_directories(grumbo_bullet SYSTEM INTERFACE ${_web}/include/bullet)
  target_link_libraries(grumbo_bullet INTERFACE ${_web}/lib/libBulletDynamics.a ${_web}/lib/libBulletCollision.a
                                                ${_web}/lib/libLinearMath.a)
  add_library(grumbo_glm INTERFACE)
  target_include_directories(grumbo_glm SYSTEM INTERFACE ${_web}/include)
  target_compile_definitions(grumbo_glm INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
  add_library(grumbo_tweeny INTERFACE)
  target_include_directories(grumbo_tweeny SYSTEM INTERFACE ${_web}/include/tweeny)
  # The standard coroutine names over the toolchain's experimental ones.
  include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
  # Exceptions in wasm's own instructions (the JavaScript kind wraps every call that may unwind in a call out
  # to the page), optimised across the whole game at link, with wasm's vector instructions; the libraries are
  # built the same way (tools/web/build-deps.sh). The coroutines need tail calls.
  add_compile_options(-Wno-deprecated-experimental-coroutine -mtail-call -fwasm-exceptions -flto -msimd128)
  add_link_options(-mtail-call -fwasm-exceptions -flto -msimd128)
endmacro()

# The page: grumbo.html with its .js, .wasm and .data (the assets and the font cut to the game's texts,
# preloaded), the icons, the web app manifest and the offline worker, each with compressed copies beside it.
function(grumbo_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  find_program(GRUMBO_PYFTSUBSET pyftsubset REQUIRED)
  find_program(GRUMBO_PYTHON3 python3 REQUIRED)
  set(full_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
  set(font ${CMAKE_BINARY_DIR}/page/font.ttf)
  set(chars ${CMAKE_BINARY_DIR}/page/font-chars.txt)
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json ${PROJECT_SOURCE_DIR}/assets/*.txt
       ${PROJECT_SOURCE_DIR}/src/game/*.cpp ${PROJECT_SOURCE_DIR}/src/game/*.h)
  # The characters are listed at every build (a cheap walk) and the font is cut again only when they change.
  add_custom_target(${target}_font_chars BYPRODUCTS ${chars}
    COMMAND ${GRUMBO_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/web/font_text.py ${chars} ${PROJECT_SOURCE_DIR}/assets
            ${PROJECT_SOURCE_DIR}/src/game
    DEPENDS ${texts} ${PROJECT_SOURCE_DIR}/tools/web/font_text.py)
  add_custom_command(OUTPUT ${font}
    COMMAND ${GRUMBO_PYFTSUBSET} ${full_font} --font-number=0 --text-file=${chars} --output-file=${font}
            --no-hinting
    DEPENDS ${chars} ${target}_font_chars VERBATIM)
  set(icons ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png ${CMAKE_BINARY_DIR}/favicon.ico)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${GRUMBO_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/web/gen_icon.py ${CMAKE_BINARY_DIR}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/gen_icon.py ${PROJECT_SOURCE_DIR}/tools/gen_sprites.py VERBATIM)
  # The page's title and messages come from the language tables.
  set(shell ${CMAKE_BINARY_DIR}/page/shell.html)
  file(GLOB tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/texts/*.json)
  add_custom_command(OUTPUT ${shell}
    COMMAND ${GRUMBO_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/web/page_texts.py
            ${PROJECT_SOURCE_DIR}/src/app/web/shell.html ${shell} ${PROJECT_SOURCE_DIR}/assets/texts
    DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/shell.html ${tables} ${PROJECT_SOURCE_DIR}/tools/web/page_texts.py
    VERBATIM)
  add_custom_target(${target}_page_files DEPENDS ${font} ${icons} ${shell})
  add_dependencies(${target} ${target}_page_files)
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sMINIFY_HTML=0 -sENVIRONMENT=web,node -sEXIT_RUNTIME=0 -lidbfs.js
    # SDL2's audio calls these emscripten functions (the list is in a file: its names start with $)
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/sdl-audio-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=[\"UTF8ToString\"]"
    "SHELL:--shell-file ${shell}"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/pre.js"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/engine/storage/web/BrowserStorage.js"
    # The cut font stands where the game looks for the whole one.
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${font}@${full_font}")
  foreach(file src/app/web/shell.html src/app/web/pre.js src/app/web/sw.js src/app/web/manifest.webmanifest
               src/engine/storage/web/BrowserStorage.js)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${font} ${shell})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${GRUMBO_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/web/finish_page.py ${CMAKE_BINARY_DIR}
            ${PROJECT_SOURCE_DIR}/src/app/web VERBATIM)
endfunction()
