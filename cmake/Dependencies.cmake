# The libraries the engine links, as the same target names on both platforms: Debian's packages on the
# desktop; on the web, the header-only ones from the same packages and Bullet, SQLite, FreeType and
# HarfBuzz built for wasm by scripts/web-deps.sh.
# stb's image reader and writer: velkaro_stb is what the renderer links (the system's library on the
# desktop), velkaro_stb_compiled the same code compiled from the headers (the browser build).
function(velkaro_stb_targets headers)
  add_library(velkaro_stb_compiled STATIC ${PROJECT_SOURCE_DIR}/cmake/stb/StbLibraries.cpp)
  target_include_directories(velkaro_stb_compiled SYSTEM PUBLIC ${headers})
  target_link_libraries(velkaro_stb_compiled PRIVATE velkaro_options)
  add_library(velkaro_stb INTERFACE)
  if(EMSCRIPTEN)
    target_link_libraries(velkaro_stb INTERFACE velkaro_stb_compiled)
  else()
    target_link_libraries(velkaro_stb INTERFACE PkgConfig::STB)
  endif()
endfunction()

if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  find_package(spdlog REQUIRED)
  find_package(fmt REQUIRED)
  find_package(nlohmann_json REQUIRED)
  find_package(glm REQUIRED)
  find_package(SQLite3 REQUIRED)
  find_package(SDL2 REQUIRED)
  find_package(CURL REQUIRED)
  pkg_check_modules(BULLET REQUIRED bullet)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
  # Text: FreeType draws the glyphs, HarfBuzz shapes the lines.
  add_library(velkaro_text INTERFACE)
  target_link_libraries(velkaro_text INTERFACE PkgConfig::FREETYPE PkgConfig::HARFBUZZ)
  add_library(velkaro_bullet INTERFACE)
  target_include_directories(velkaro_bullet INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(velkaro_bullet INTERFACE BulletCollision LinearMath)
  add_library(velkaro_gl INTERFACE)
  target_link_libraries(velkaro_gl INTERFACE PkgConfig::EPOXY)
  target_compile_definitions(velkaro_gl INTERFACE "VELKARO_GL_HEADER=<epoxy/gl.h>")
  velkaro_stb_targets("${STB_INCLUDE_DIRS}")
  return()
endif()

# The engine reports bad data by exceptions (scene files, routines); the browser's own are the smallest
# and fastest kind.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

set(VELKARO_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built by scripts/web-deps.sh")
foreach(library sqlite3 bullet-collision freetype harfbuzz)
  if(NOT EXISTS "${VELKARO_WEB_DEPS}/lib/lib${library}.a")
    message(FATAL_ERROR "${VELKARO_WEB_DEPS} has no lib${library}.a: run scripts/web-deps.sh first")
  endif()
endforeach()

# Header-only packages, each through a folder of its own so the host's C library headers stay out.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(folder nlohmann glm spdlog fmt stb)
  file(MAKE_DIRECTORY "${host_headers}")
  if(NOT EXISTS "${host_headers}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${host_headers}/${folder}" SYMBOLIC)
  endif()
endforeach()

function(velkaro_header_target name)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()
velkaro_header_target(nlohmann_json::nlohmann_json "${host_headers}")
velkaro_header_target(glm::glm "${host_headers}")
velkaro_header_target(fmt::fmt "${host_headers}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
velkaro_header_target(spdlog::spdlog "${host_headers}")
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
velkaro_stb_targets("${host_headers}/stb")
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${VELKARO_WEB_DEPS}/lib/libsqlite3.a"
                                                  INTERFACE_INCLUDE_DIRECTORIES "${VELKARO_WEB_DEPS}/include")
add_library(velkaro_bullet STATIC IMPORTED)
set_target_properties(velkaro_bullet PROPERTIES IMPORTED_LOCATION "${VELKARO_WEB_DEPS}/lib/libbullet-collision.a"
                                                INTERFACE_INCLUDE_DIRECTORIES "${VELKARO_WEB_DEPS}/include")
add_library(velkaro_freetype STATIC IMPORTED)
set_target_properties(velkaro_freetype PROPERTIES IMPORTED_LOCATION "${VELKARO_WEB_DEPS}/lib/libfreetype.a"
                                                  INTERFACE_INCLUDE_DIRECTORIES "${VELKARO_WEB_DEPS}/include/freetype2")
add_library(velkaro_harfbuzz STATIC IMPORTED)
set_target_properties(velkaro_harfbuzz PROPERTIES IMPORTED_LOCATION "${VELKARO_WEB_DEPS}/lib/libharfbuzz.a"
                                                  INTERFACE_INCLUDE_DIRECTORIES "${VELKARO_WEB_DEPS}/include/harfbuzz")
add_library(velkaro_text INTERFACE)
target_link_libraries(velkaro_text INTERFACE velkaro_harfbuzz velkaro_freetype)
# WebGL2 comes with emscripten's own GL library.
add_library(velkaro_gl INTERFACE)
target_link_options(velkaro_gl INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
target_compile_definitions(velkaro_gl INTERFACE "VELKARO_GL_HEADER=<GLES3/gl3.h>")
