# Shared build settings and the two helpers every layer and test folder uses.

set(TAMSEL_SOURCE_ROOT ${PROJECT_SOURCE_DIR})
# Reference data (code tables, Unicode data, real records) lives beside the project.
set(TAMSEL_SHARED_DATA ${PROJECT_SOURCE_DIR}/../shared/data CACHE PATH "Folder of the shared reference data")

add_library(tamsel_warnings INTERFACE)
target_compile_options(tamsel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wimplicit-fallthrough
  # GCC 12 reports false -Wrestrict overlaps inside std::string concatenation
  # at -O2 (GCC bug 105329).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

if(TAMSEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# tamsel_add_layer(<layer> DEPENDS <lower layers> [LIBRARIES <outside libraries>])
# Makes the target tamsel_<layer> from every .cpp file of the folder (generated
# tables included), with include root src/, so headers are included as
# "layer/header.h". A folder without sources yet makes no target, and lower
# layers that have no target yet are left out of the link.
function(tamsel_add_layer layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBRARIES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(tamsel_${layer} STATIC ${sources})
  target_include_directories(tamsel_${layer} PUBLIC ${TAMSEL_SOURCE_ROOT}/src)
  foreach(dep IN LISTS ARG_DEPENDS)
    if(TARGET tamsel_${dep})
      target_link_libraries(tamsel_${layer} PUBLIC tamsel_${dep})
    endif()
  endforeach()
  target_link_libraries(tamsel_${layer} PUBLIC ${ARG_LIBRARIES} PRIVATE tamsel_warnings)
endfunction()

# tamsel_add_test(<name> DEPENDS <targets>)
# One GoogleTest program per subsystem folder, from every *.cpp of the folder
# and the shared main of tests/support (a fresh configuration folder for the
# run); the helpers that several test folders use are headers in
# tests/support, included by their bare name. TAMSEL_SHARED_DATA and
# TAMSEL_TEST_DATA tell the tests where the shared records and the small
# fixtures are. The tests are listed when CTest runs them, not at build time:
# a sanitizer build lists slowly on a busy machine, and a listing that runs
# out of time must not fail the build before any test has run.
function(tamsel_add_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${TAMSEL_SOURCE_ROOT}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest tamsel_warnings)
  target_include_directories(${name} PRIVATE ${TAMSEL_SOURCE_ROOT}/tests/support)
  target_compile_definitions(${name} PRIVATE
    TAMSEL_SHARED_DATA="${TAMSEL_SHARED_DATA}"
    TAMSEL_TEST_DATA="${TAMSEL_SOURCE_ROOT}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 600)
endfunction()
