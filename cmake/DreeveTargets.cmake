# dreeve_library(<target> [DEPS <targets...>])
# One static library per folder, built from every .cpp in it; the project root is the include root,
# so headers are included as "engine/core/GameObject.h".
function(dreeve_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY DREEVE_LIBRARIES ${target})
endfunction()

# dreeve_link_whole(<target>)
# Links every project library into an executable whole. Content types and injection methods are
# registered by static initialisers in the libraries; a plain static link would drop any object
# file that nothing references, and its registrations with it.
function(dreeve_link_whole target)
  get_property(all_libs GLOBAL PROPERTY DREEVE_LIBRARIES)
  dreeve_link_archives_whole(${target} PRIVATE ${all_libs})
endfunction()

# dreeve_link_archives_whole(<target> <PRIVATE|PUBLIC> <libraries...>)
# Every member of the given static libraries goes into the target, ahead of its own objects, so
# that no member is pulled in once normally and then again whole.
function(dreeve_link_archives_whole target visibility)
  set(files)
  foreach(lib IN LISTS ARGN)
    list(APPEND files $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_options(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive)
  target_link_libraries(${target} ${visibility} ${ARGN})
endfunction()

# dreeve_whole_game()
# One shared library holding every project library whole, and the program's own library, for the
# test executables. Linked once, it keeps each test executable down to its own test code: a
# sanitised build with every library linked statically into each of them takes gigabytes.
function(dreeve_whole_game)
  get_property(all_libs GLOBAL PROPERTY DREEVE_LIBRARIES)
  # Written only when its text changes, so that a reconfigure does not relink every test.
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/dreeve_whole.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "// Every object of the game comes from the project's libraries, linked whole.\n")
  add_library(dreeve_whole SHARED ${stub})
  # Public, for the include paths and the outside libraries; a test links this library first, so
  # the static copies after it on the link line are never pulled in.
  dreeve_link_archives_whole(dreeve_whole PUBLIC ${all_libs} dreeve_app)
endfunction()

# dreeve_test(<target> [DEPS <targets...>])
# One GoogleTest executable per tested folder; every .cpp of the calling folder. DEPS name what the
# folder tests, after the whole-game library that every project object comes from.
function(dreeve_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE dreeve_whole ${ARG_DEPS} dreeve_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE DREEVE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
