# The package as its users meet it, run as one test (cmake -P):
#  1. a plain cmake --install of the build tree into a fresh prefix holds the
#     library alone: exactly the intended headers, the libraries, the package;
#  2. the demo's component, installed on its own, holds the demo alone;
#  3. every installed header compiles alone, and the consumer project builds
#     and runs against the prefix;
#  4. a project that adds the source tree as a subdirectory configures with
#     GoogleTest and Google Benchmark out of reach: it needs neither.
# Inputs: BUILD_TREE, CONFIG, SOURCE_TREE, WORK, CXX, CXX_FLAGS, LINKER_FLAGS.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstallChecks.cmake)

set(Prefix ${WORK}/prefix)
set(DemoPrefix ${WORK}/demo)
file(REMOVE_RECURSE ${WORK})
run(${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${Prefix} --config ${CONFIG})
check_library_install(${Prefix})

run(${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${DemoPrefix} --config ${CONFIG} --component SmartGrid_Demo)
installed_files(DemoInstalled ${DemoPrefix})
expect_same_files("the demo's component" "${SMARTGRID_DEMO_FILES};${SMARTGRID_LICENSE_FILE}" "${DemoInstalled}")
check_demo_install(${DemoPrefix} ${WORK})

set(Flags -DCMAKE_BUILD_TYPE=${CONFIG} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
          "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
build_against(${Prefix} ${CMAKE_CURRENT_LIST_DIR}/headers ${WORK}/headers ${Flags})
build_against(${Prefix} ${CMAKE_CURRENT_LIST_DIR}/consumer ${WORK}/consumer ${Flags})
run(${WORK}/consumer/consumer)

file(WRITE ${WORK}/subdirectory/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.25)\n"
     "project(SubdirectoryUser LANGUAGES CXX)\n"
     "add_subdirectory(${SOURCE_TREE} smartgrid)\n"
     "add_executable(user ${CMAKE_CURRENT_LIST_DIR}/consumer/main.cpp)\n"
     "target_link_libraries(user PRIVATE SmartGrid::Grid SmartGrid::Widgets)\n")
run(${CMAKE_COMMAND} -S ${WORK}/subdirectory -B ${WORK}/subdirectory/build ${Flags} --no-warn-unused-cli
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
