# A program includes the library as <SmartGrid/Name.h>, built against the
# build tree (add_subdirectory, the examples) or an installed one alike.
#
# Each library names its headers with smartgrid_headers(): the API a program
# includes, and the headers these include that are not API (installed only
# because a public header needs them to compile). In the build tree every API
# header gets a one-line forwarding header under include/SmartGrid/, and the
# library's own folder stays on the include path, so the in-tree sources keep
# writing "SmartGrid.h". An install (SmartGridInstall.cmake) copies the named
# headers themselves into include/SmartGrid/ and nothing else.
set(SMARTGRID_BUILD_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)

# smartgrid_headers(Target DIRECTORY Dir API Name... [INCLUDED_BY_API Name...])
function(smartgrid_headers Target)
  cmake_parse_arguments(PARSE_ARGV 1 Arg "" "DIRECTORY" "API;INCLUDED_BY_API")
  if(Arg_UNPARSED_ARGUMENTS OR NOT Arg_DIRECTORY OR NOT Arg_API)
    message(FATAL_ERROR "smartgrid_headers(${Target} DIRECTORY Dir API Name... [INCLUDED_BY_API Name...])")
  endif()
  target_include_directories(${Target} PUBLIC $<BUILD_INTERFACE:${Arg_DIRECTORY}>)
  get_target_property(Dirs ${Target} INTERFACE_INCLUDE_DIRECTORIES)
  if(NOT "$<BUILD_INTERFACE:${SMARTGRID_BUILD_INCLUDE_DIR}>" IN_LIST Dirs)
    target_include_directories(${Target} PUBLIC $<BUILD_INTERFACE:${SMARTGRID_BUILD_INCLUDE_DIR}>)
  endif()

  foreach(Name ${Arg_API} ${Arg_INCLUDED_BY_API})
    if(NOT EXISTS ${Arg_DIRECTORY}/${Name})
      message(FATAL_ERROR "smartgrid_headers(${Target}): ${Arg_DIRECTORY}/${Name} does not exist")
    endif()
    set_property(GLOBAL APPEND PROPERTY SMARTGRID_INSTALLED_HEADERS ${Arg_DIRECTORY}/${Name})
  endforeach()
  foreach(Name ${Arg_API})
    set_property(GLOBAL APPEND PROPERTY SMARTGRID_FORWARDED_HEADERS ${SMARTGRID_BUILD_INCLUDE_DIR}/SmartGrid/${Name})
    # Written only when it changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${SMARTGRID_BUILD_INCLUDE_DIR}/SmartGrid/${Name}
         CONTENT "// Generated: <SmartGrid/${Name}> in the build tree.\n#pragma once\n#include \"${Arg_DIRECTORY}/${Name}\"\n" @ONLY)
  endforeach()
endfunction()

# Once every library has named its headers: removes the forwarding headers of
# names that are no longer API, so the build tree offers what an install does.
function(smartgrid_remove_stale_forwarding_headers)
  get_property(Current GLOBAL PROPERTY SMARTGRID_FORWARDED_HEADERS)
  file(GLOB Present ${SMARTGRID_BUILD_INCLUDE_DIR}/SmartGrid/*)
  foreach(F ${Present})
    if(NOT F IN_LIST Current)
      file(REMOVE ${F})
    endif()
  endforeach()
endfunction()
