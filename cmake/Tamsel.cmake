# Shared build settings and the two helpers every layer and test folder uses.

set(TAMSEL_SOURCE_ROOT ${PROJECT_SOURCE_DIR})
# Reference data (code tables, Unicode data, real records) lives beside the project.
set(TAMSEL_SHARED_DATA ${PROJECT_SOURCE_DIR}/../shared/data CACHE PATH "Folder of the shared reference data")

add_library(tamsel_warnings INTERFACE)
target_compile_options(tamsel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)

if(TAMSEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# tamsel_add_library(<layer> SOURCES ... DEPENDS ...)
# Makes the target tamsel_<layer> with include root src/, so headers are included
# as "layer/header.h".
function(tamsel_add_library layer)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(tamsel_${layer} STATIC ${ARG_SOURCES})
  target_include_directories(tamsel_${layer} PUBLIC ${TAMSEL_SOURCE_ROOT}/src)
  target_link_libraries(tamsel_${layer} PUBLIC ${ARG_DEPENDS} PRIVATE tamsel_warnings)
endfunction()

# tamsel_add_test(<name> SOURCES ... DEPENDS ...)
# One GoogleTest program per subsystem; TAMSEL_SHARED_DATA and TAMSEL_TEST_DATA
# tell the tests where the shared records and the small fixtures are.
function(tamsel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main tamsel_warnings)
  target_compile_definitions(${name} PRIVATE
    TAMSEL_SHARED_DATA="${TAMSEL_SHARED_DATA}"
    TAMSEL_TEST_DATA="${TAMSEL_SOURCE_ROOT}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TAMSEL_CONFIG_DIR=${CMAKE_CURRENT_BINARY_DIR}/config")
endfunction()
