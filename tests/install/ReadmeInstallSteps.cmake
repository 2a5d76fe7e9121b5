# README's install steps, run as written in a fresh copy of the source tree
# (what a clone holds: the folders .gitignore leaves out stay out), as one
# test (cmake -P). The steps are the ```sh blocks of README's "### Installing"
# section: the first installs the library, the second adds the demo. They
# install into "$HOME/.local", so HOME is a folder of the test's own.
# Then: the library install holds the library alone, the consumer project
# builds and runs against it, and the demo's step adds the demo.
# Inputs: SOURCE_TREE, BUILD_TREE (left out of the copy too), WORK.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstallChecks.cmake)

# Writes the ```sh blocks of README's section Heading to Dir/1.sh, 2.sh, ...
function(write_readme_blocks Heading Dir)
  file(MAKE_DIRECTORY ${Dir})
  run(awk -v "heading=${Heading}" -v "dir=${Dir}" -f ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ReadmeBlocks.awk
      ${SOURCE_TREE}/README.md)
endfunction()

# Runs one block with sh -e in the copy, as a user's shell would.
function(run_steps Script)
  file(READ ${Script} Steps)
  message(STATUS "README's steps:\n${Steps}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${Home} sh -e ${Script} WORKING_DIRECTORY ${Clone}
                  RESULT_VARIABLE Result)
  if(NOT Result EQUAL 0)
    message(FATAL_ERROR "README's install steps failed (${Result}):\n${Steps}")
  endif()
endfunction()

set(Clone ${WORK}/clone)
set(Home ${WORK}/home)
set(Prefix ${Home}/.local)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${Home})
# Left out like .gitignore leaves them out, and the build tree wherever it lies.
foreach(Tree SOURCE_TREE BUILD_TREE)
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" ${Tree}_PATTERN "${${Tree}}")
endforeach()
file(COPY ${SOURCE_TREE}/ DESTINATION ${Clone} REGEX "^${SOURCE_TREE_PATTERN}/(\\.git|build[^/]*)$" EXCLUDE
     REGEX "^${BUILD_TREE_PATTERN}$" EXCLUDE)

set(Steps ${WORK}/steps)
write_readme_blocks("### Installing" ${Steps})
file(GLOB Blocks ${Steps}/*.sh)
list(LENGTH Blocks Count)
if(NOT Count EQUAL 2)
  message(FATAL_ERROR "README's \"### Installing\" section has ${Count} ```sh blocks, not two: the library's steps and the demo's")
endif()

run_steps(${Steps}/1.sh)
check_library_install(${Prefix})
build_against(${Prefix} ${CMAKE_CURRENT_LIST_DIR}/consumer ${WORK}/consumer)
run(${WORK}/consumer/consumer)

run_steps(${Steps}/2.sh)
check_demo_install(${Prefix} ${WORK})
