# Shared build settings and the helpers each folder's CMakeLists uses.

add_library(stonequay_warnings INTERFACE)
target_compile_options(stonequay_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  -Woverloaded-virtual)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(stonequay_warnings INTERFACE -Wshadow=local)
else()
  target_compile_options(stonequay_warnings INTERFACE -Wshadow-uncaptured-local)
endif()
if(STONEQUAY_WERROR)
  target_compile_options(stonequay_warnings INTERFACE -Werror)
endif()

if(STONEQUAY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 cannot emit its function-type check for inline and template coroutines
    # ("Cannot represent a difference across sections"); the rest of UBSan stays on.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# stonequay_module(NAME DEPS...): a static library of every .cpp in the calling folder
# (recursively), with the repository's engine/ and game/ roots on the include path.
function(stonequay_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE stonequay_warnings)
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
endfunction()

# stonequay_test(NAME DEPS...): one GoogleTest program of every .cpp in the calling folder.
function(stonequay_test name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} stonequay_test_support GTest::gtest_main GTest::gmock
    stonequay_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "STONEQUAY_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# stonequay_bench(NAME DEPS...): one Google Benchmark program of every .cpp in the calling folder.
function(stonequay_bench name)
  find_package(benchmark REQUIRED)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark_main stonequay_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
