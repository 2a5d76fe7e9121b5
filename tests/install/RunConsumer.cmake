# The package as its users meet it, run as one test (cmake -P):
#  1. cmake --install the build tree into a fresh prefix, which must hold
#     the public headers and not the platform's private ones;
#  2. configure, build and run the consumer project against that prefix alone;
#  3. configure a project that adds the source tree as a subdirectory, with
#     GoogleTest and Google Benchmark out of reach: it needs neither.
# Inputs: BUILD_TREE, CONFIG, SOURCE_TREE, CONSUMER, WORK, CXX, CXX_FLAGS, LINKER_FLAGS.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE Result)
  if(NOT Result EQUAL 0)
    list(JOIN ARGN " " Command)
    message(FATAL_ERROR "failed (${Result}): ${Command}")
  endif()
endfunction()

set(Prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
run(${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${Prefix} --config ${CONFIG})

foreach(Public SmartGrid.h SmartGridWidget.h SmartGridVersion.h DelimitedText.h Controls.h Forms.h)
  if(NOT EXISTS ${Prefix}/include/SmartGrid/${Public})
    message(FATAL_ERROR "the public header ${Public} was not installed")
  endif()
endforeach()
file(GLOB_RECURSE Installed RELATIVE ${Prefix} ${Prefix}/*)
foreach(Private WindowHost.h KeyMap.h GraphicsQt.h FormTokenizer.h StreamingSupport.h)
  foreach(F ${Installed})
    if(F MATCHES "(^|/)${Private}$")
      message(FATAL_ERROR "the private header ${Private} was installed: ${F}")
    endif()
  endforeach()
endforeach()

set(Flags -DCMAKE_BUILD_TYPE=${CONFIG} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
          "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run(${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/consumer ${Flags} -DCMAKE_PREFIX_PATH=${Prefix}
    -DEXPECTED_PREFIX=${Prefix})
run(${CMAKE_COMMAND} --build ${WORK}/consumer --parallel)
run(${WORK}/consumer/consumer)

file(WRITE ${WORK}/subdirectory/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.25)\n"
     "project(SubdirectoryUser LANGUAGES CXX)\n"
     "add_subdirectory(${SOURCE_TREE} smartgrid)\n"
     "add_executable(user ${CONSUMER}/main.cpp)\n"
     "target_link_libraries(user PRIVATE SmartGrid::Grid SmartGrid::Widgets)\n")
run(${CMAKE_COMMAND} -S ${WORK}/subdirectory -B ${WORK}/subdirectory/build ${Flags} --no-warn-unused-cli
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
