# cmake --install: the four libraries, the headers smartgrid_headers() named
# under include/SmartGrid, and the CMake package that find_package(SmartGrid)
# reads. A program's include path is include/, so it writes
# #include <SmartGrid/SmartGridWidget.h>.
#
# Components: SmartGrid_Runtime (shared libraries, the licence) and
# SmartGrid_Development (headers, static libraries, the package) make a plain
# install; the demo program is SmartGrid_Demo, installed only when asked for
# (app/CMakeLists.txt).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SMARTGRID_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/SmartGrid)
get_property(SMARTGRID_RESOURCE_TARGETS GLOBAL PROPERTY SMARTGRID_RESOURCE_TARGETS)
get_property(SMARTGRID_INSTALLED_HEADERS GLOBAL PROPERTY SMARTGRID_INSTALLED_HEADERS)

install(TARGETS smartgrid_platform smartgrid smartgrid_widgets smartgrid_sources ${SMARTGRID_RESOURCE_TARGETS}
        EXPORT SmartGridTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT SmartGrid_Runtime
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT SmartGrid_Runtime
                NAMELINK_COMPONENT SmartGrid_Development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT SmartGrid_Development
        OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/smartgrid-objects COMPONENT SmartGrid_Development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${SMARTGRID_INSTALLED_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/SmartGrid
        COMPONENT SmartGrid_Development)
install(EXPORT SmartGridTargets NAMESPACE SmartGrid:: DESTINATION ${SMARTGRID_CMAKE_DIR}
        COMPONENT SmartGrid_Development)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/SmartGridConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/SmartGridConfig.cmake INSTALL_DESTINATION ${SMARTGRID_CMAKE_DIR})
# Before 1.0 a minor version may change the API.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(SMARTGRID_COMPATIBILITY SameMinorVersion)
else()
  set(SMARTGRID_COMPATIBILITY SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SmartGridConfigVersion.cmake
                                 COMPATIBILITY ${SMARTGRID_COMPATIBILITY})
install(FILES ${PROJECT_BINARY_DIR}/SmartGridConfig.cmake ${PROJECT_BINARY_DIR}/SmartGridConfigVersion.cmake
        DESTINATION ${SMARTGRID_CMAKE_DIR} COMPONENT SmartGrid_Development)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/smartgrid
        COMPONENT SmartGrid_Runtime)
