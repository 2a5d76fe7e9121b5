# What an install must hold, shared by the package test and the README's
# install steps (cmake -P scripts). The header lists are the install's rule,
# written out here on their own: a header that the build installs and these do
# not name, or the reverse, fails the test.

# What a program includes as <SmartGrid/Name.h>.
set(SMARTGRID_API_HEADERS
    Accessibility.h ApplicationIcon.h CellSource.h Classes.h Controls.h DelimitedText.h Forms.h Graphics.h GridDefaults.h
    GridTypes.h ModelSource.h Screenshot.h SmartColumns.h SmartGrid.h SmartGridVersion.h SmartGridWidget.h SmartInplace.h
    SqlCellSource.h SqlTableSource.h StdCtrls.h Streaming.h Types.h)
# Not API: installed because SmartGrid.h includes them for the geometry value
# and the undo history its getters return. Each must be included by another
# installed header.
set(SMARTGRID_HEADERS_THE_API_NEEDS ColumnPositions.h Geometry.h UndoHistory.h)
set(SMARTGRID_DEMO_FILES bin/smartgrid-demo share/applications/smartgrid-demo.desktop)
foreach(S 16 32 48 64 96 128 256)
  list(APPEND SMARTGRID_DEMO_FILES share/icons/hicolor/${S}x${S}/apps/smartgrid-demo.png)
endforeach()
set(SMARTGRID_LICENSE_FILE share/doc/smartgrid/LICENSE)

# run(Command...): runs it, fails the test when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE Result)
  if(NOT Result EQUAL 0)
    list(JOIN ARGN " " Command)
    message(FATAL_ERROR "failed (${Result}): ${Command}")
  endif()
endfunction()

# installed_files(Out Prefix): every file under Prefix, relative and sorted.
function(installed_files Out Prefix)
  file(GLOB_RECURSE Files LIST_DIRECTORIES false RELATIVE ${Prefix} ${Prefix}/*)
  list(SORT Files)
  set(${Out} ${Files} PARENT_SCOPE)
endfunction()

# expect_same_files(What Expected Actual): fails naming what is missing and
# what is there besides.
function(expect_same_files What Expected Actual)
  set(Missing ${Expected})
  set(Extra ${Actual})
  if(Actual)
    list(REMOVE_ITEM Missing ${Actual})
  endif()
  if(Expected)
    list(REMOVE_ITEM Extra ${Expected})
  endif()
  if(Missing OR Extra)
    message(FATAL_ERROR "${What}:\n  missing: ${Missing}\n  not expected: ${Extra}")
  endif()
endfunction()

# check_headers(Prefix): include/ holds exactly the intended headers, each
# quoted include of an installed header is installed beside it, each header
# installed for the API's sake is included by one, and none but the widget's
# and the sources' include a Qt header (the grid and the platform
# link Qt privately).
function(check_headers Prefix)
  set(Expected ${SMARTGRID_API_HEADERS} ${SMARTGRID_HEADERS_THE_API_NEEDS})
  list(TRANSFORM Expected PREPEND include/SmartGrid/)
  installed_files(Installed ${Prefix}/include)
  list(TRANSFORM Installed PREPEND include/)
  expect_same_files("the installed headers" "${Expected}" "${Installed}")

  set(Included "")
  foreach(Header ${SMARTGRID_API_HEADERS} ${SMARTGRID_HEADERS_THE_API_NEEDS})
    file(STRINGS ${Prefix}/include/SmartGrid/${Header} Lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(Line ${Lines})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" Name "${Line}")
      if(NOT EXISTS ${Prefix}/include/SmartGrid/${Name})
        message(FATAL_ERROR "the installed ${Header} includes \"${Name}\", which is not installed beside it")
      endif()
      list(APPEND Included ${Name})
    endforeach()
    file(STRINGS ${Prefix}/include/SmartGrid/${Header} QtLines REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
    if(QtLines AND NOT Header MATCHES "^(SmartGridWidget|ModelSource|SqlTableSource|SqlCellSource)\\.h$")
      message(FATAL_ERROR "the installed ${Header} includes a Qt header: ${QtLines}")
    endif()
  endforeach()
  foreach(Header ${SMARTGRID_HEADERS_THE_API_NEEDS})
    if(NOT Header IN_LIST Included)
      message(FATAL_ERROR "${Header} is installed for the API's sake, but no installed header includes it")
    endif()
  endforeach()
endfunction()

# check_library_install(Prefix): the headers, the libraries, the package and
# the licence, and not one file of the demo.
function(check_library_install Prefix)
  check_headers(${Prefix})
  installed_files(Installed ${Prefix})
  foreach(F ${Installed})
    if(F IN_LIST SMARTGRID_DEMO_FILES)
      message(FATAL_ERROR "a library install installed the demo's ${F}")
    endif()
    if(NOT F MATCHES "^include/SmartGrid/[A-Za-z]+\\.h$"
       AND NOT F MATCHES "^lib[^/]*/(libsmartgrid[a-z_]*\\.(a|so[.0-9]*)|cmake/SmartGrid/[^/]+\\.cmake|smartgrid-objects/.+\\.o)$"
       AND NOT F STREQUAL SMARTGRID_LICENSE_FILE)
      message(FATAL_ERROR "a library install installed ${F}, which is none of the library's files")
    endif()
  endforeach()
  if(NOT EXISTS ${Prefix}/${SMARTGRID_LICENSE_FILE})
    message(FATAL_ERROR "a library install did not install the licence")
  endif()
endfunction()

# check_demo_install(Prefix WORK): the demo program, its desktop entry and
# icons are there, and the program starts from where it was installed.
function(check_demo_install Prefix Work)
  foreach(F ${SMARTGRID_DEMO_FILES})
    if(NOT EXISTS ${Prefix}/${F})
      message(FATAL_ERROR "the demo's install did not install ${F}")
    endif()
  endforeach()
  set(Shot ${Work}/installed-demo.png)
  file(REMOVE ${Shot})
  run(${Prefix}/bin/smartgrid-demo --screenshot ${Shot})
  if(NOT EXISTS ${Shot})
    message(FATAL_ERROR "the installed demo wrote no screenshot")
  endif()
endfunction()

# build_against(Prefix Project BuildDir Flags...): configures and builds a
# project against Prefix alone.
function(build_against Prefix Project BuildDir)
  run(${CMAKE_COMMAND} -S ${Project} -B ${BuildDir} ${ARGN} -DCMAKE_PREFIX_PATH=${Prefix}
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DEXPECTED_PREFIX=${Prefix})
  run(${CMAKE_COMMAND} --build ${BuildDir} --parallel 4)
endfunction()
