# hunt_module(NAME [DIRS dir...] [PUBLIC libs...] [PRIVATE libs...])
# Builds engine/<NAME>/*.cpp, its sub-folders' *.cpp (engine/render/gl, ...) and any extra DIRS
# into the static library hunt_<NAME>.
# Headers are included as "engine/<NAME>/File.h" from the source root.
function(hunt_module name)
  cmake_parse_arguments(M "" "" "DIRS;PUBLIC;PRIVATE" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR} ${M_DIRS})
  set(sources)
  foreach(d ${dirs})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*/*.cpp)
    list(APPEND sources ${s})
  endforeach()
  add_library(hunt_${name} STATIC ${sources})
  target_include_directories(hunt_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(hunt_${name} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE})
endfunction()

# hunt_test_dir(NAME DIR LIBS...): every tests/<DIR>/*.cpp into one GoogleTest executable.
function(hunt_test_dir name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    HUNT_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/fixtures"
    HUNT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
