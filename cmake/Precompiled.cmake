# Precompiled headers: the standard and outside headers most files include are parsed once per build
# instead of once per file. Every library shares one header, every test program another, built by two
# small targets with the flags all of them use; a target's own definitions come on top of it.
# Clang only: gcc 12 drops the standard library's own diagnostic pragmas from a precompiled header, and
# its false warnings inside std::string then fail a warnings-as-errors build. The gcc build keeps plain
# includes, so a file that forgets an include still fails there.
option(VELKARO_PCH "Precompile the headers most files include (clang)" ON)

set(VELKARO_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstring> <filesystem> <fstream>
  <functional> <limits> <map> <memory> <mutex> <optional> <set> <span> <sstream> <string> <string_view>
  <thread> <unordered_map> <utility> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

if(VELKARO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(pch_source "${CMAKE_BINARY_DIR}/pch_holder.cpp")
  file(CONFIGURE OUTPUT "${pch_source}" CONTENT "// Compiles only the precompiled header.\n")
  add_library(velkaro_pch STATIC "${pch_source}")
  target_link_libraries(velkaro_pch PRIVATE spdlog::spdlog fmt::fmt nlohmann_json::nlohmann_json glm::glm velkaro_options)
  if(EMSCRIPTEN)
    # The web library's missing pieces come first, as in every web file.
    set(compat "${PROJECT_SOURCE_DIR}/src/backends/web/compat")
    target_include_directories(velkaro_pch SYSTEM PRIVATE "${compat}")
    target_compile_options(velkaro_pch PRIVATE -Wno-deprecated-experimental-coroutine)
    list(PREPEND VELKARO_PCH_HEADERS "${compat}/WebCompat.h")
  endif()
  target_precompile_headers(velkaro_pch PRIVATE ${VELKARO_PCH_HEADERS})
endif()

# Gives target the libraries' precompiled header, or with TESTS the test programs' one (the libraries'
# headers and the test framework), built on first use.
function(velkaro_precompile target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(NOT TARGET velkaro_pch)
    return()
  endif()
  if(NOT ARG_TESTS)
    target_precompile_headers(${target} REUSE_FROM velkaro_pch)
    return()
  endif()
  if(NOT TARGET velkaro_test_pch)
    add_library(velkaro_test_pch STATIC "${CMAKE_BINARY_DIR}/pch_holder.cpp")
    target_link_libraries(velkaro_test_pch PRIVATE spdlog::spdlog fmt::fmt nlohmann_json::nlohmann_json glm::glm
                          GTest::gtest GTest::gmock velkaro_options)
    target_precompile_headers(velkaro_test_pch PRIVATE ${VELKARO_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM velkaro_test_pch)
endfunction()
