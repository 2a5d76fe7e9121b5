# cmake --install: the three libraries, their public headers under
# include/SmartGrid, and the CMake package that find_package(SmartGrid) reads.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SMARTGRID_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/SmartGrid)
get_property(SMARTGRID_RESOURCE_TARGETS GLOBAL PROPERTY SMARTGRID_RESOURCE_TARGETS)

install(TARGETS smartgrid_platform smartgrid smartgrid_widgets ${SMARTGRID_RESOURCE_TARGETS}
        EXPORT SmartGridTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/smartgrid-objects
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/SmartGrid)
install(EXPORT SmartGridTargets NAMESPACE SmartGrid:: DESTINATION ${SMARTGRID_CMAKE_DIR})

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
        DESTINATION ${SMARTGRID_CMAKE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/smartgrid)
