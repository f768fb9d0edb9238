# How the project's libraries are built and linked.
#
# Every library folder is one library target named after its path ("engine/core" is engine_core,
# "game/player" is game_player), built from every .cpp in it; the project root is the include
# root, so headers are included as "engine/core/GameObject.h". A folder of headers only is an
# interface library. Libraries are static (the program and the benchmarks) or, in a build with
# tests, shared: each test executable then holds its own tests only, and every library is linked
# once. A shared library is linked with --no-undefined, so a dependency a library uses but does
# not declare fails the build.
#
# Nothing registers itself: each library has one registration function (see
# engine/content/Registries.h), and each program calls its topmost one, so the link line is an
# ordinary one.

# The declared dependencies of every library, for the layering check (tests/layering).
set_property(GLOBAL PROPERTY DREEVE_LIBRARIES "")

# dreeve_library(<target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# DEPS are public (headers of this library include theirs); PRIVATE_DEPS only its sources'.
function(dreeve_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    get_target_property(type ${target} TYPE)
    # (Not in the fuzz build: there the sanitizers' runtime lives in each fuzz target, so a
    # library leaves its calls into it open until the target loads it.)
    if(type STREQUAL "SHARED_LIBRARY" AND NOT DREEVE_FUZZ)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY DREEVE_LIBRARIES ${target})
  set_property(GLOBAL PROPERTY DREEVE_FOLDER_${target} ${folder})
  set_property(GLOBAL PROPERTY DREEVE_DEPS_${target} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
endfunction()

# dreeve_write_layering(<file>)
# Writes one line per project library and executable: "<target> <folder> <declared deps...>",
# the project's own targets only. The layering check reads it.
function(dreeve_write_layering file)
  get_property(libs GLOBAL PROPERTY DREEVE_LIBRARIES)
  set(text "")
  foreach(lib IN LISTS libs)
    get_property(folder GLOBAL PROPERTY DREEVE_FOLDER_${lib})
    get_property(deps GLOBAL PROPERTY DREEVE_DEPS_${lib})
    set(own "")
    foreach(dep IN LISTS deps)
      if(dep IN_LIST libs)
        list(APPEND own ${dep})
      endif()
    endforeach()
    list(JOIN own " " own)
    string(APPEND text "${lib} ${folder} ${own}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
endfunction()

# dreeve_test(<target> [DEPS <targets...>])
# One GoogleTest executable per tested folder, from every .cpp of the calling folder. DEPS name
# the libraries the folder's tests use. The folder's "TestRegistration.cpp" defines the one
# registration call of the program (see tests/support/TestMain.cpp).
function(dreeve_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} dreeve_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE DREEVE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
