# Helpers shared by every folder of src/ and tests/.

set(ZQ_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)
set(ZQ_CXX_FLAGS -fno-exceptions -fno-rtti)

# zq_library(NAME DEPENDS lib...): one library per top folder of src/, made of
# every source below that folder, so that packages add files without touching a list.
function(zq_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(zq_${name} STATIC ${sources})
  target_include_directories(zq_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)
  target_compile_options(zq_${name} PRIVATE ${ZQ_WARNINGS}
                         $<$<COMPILE_LANGUAGE:CXX>:${ZQ_CXX_FLAGS}>)
  foreach(dep ${ARG_DEPENDS})
    target_link_libraries(zq_${name} PUBLIC zq_${dep})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(zq_${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# zq_test(NAME DEPENDS lib...): one GoogleTest program per top folder of tests/.
function(zq_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  # Tests derive from library classes, which carry no type information: build them the same way.
  target_compile_options(test_${name} PRIVATE ${ZQ_WARNINGS} -fno-rtti)
  target_link_libraries(test_${name} PRIVATE zq_test_support GTest::gtest_main)
  foreach(dep ${ARG_DEPENDS})
    target_link_libraries(test_${name} PRIVATE zq_${dep})
  endforeach()
  add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
