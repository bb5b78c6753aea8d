# The version and the commit quiver_app is built from: cmake/WriteBuildInfo.cmake runs at every
# build and rewrites generated/BuildInfo.cpp only when the commit (or a change to the tree) moved.
# QUIVER_COMMIT names the commit where there is no git checkout (a source package).
set(QUIVER_COMMIT "" CACHE STRING "The commit to report when the source tree is not a git checkout")
set(QUIVER_BUILD_INFO "${CMAKE_BINARY_DIR}/generated/BuildInfo.cpp")
set(QUIVER_BUILD_INFO_ARGS -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${QUIVER_BUILD_INFO}
    -DVERSION=${PROJECT_VERSION} -DCOMMIT=${QUIVER_COMMIT})
execute_process(COMMAND ${CMAKE_COMMAND} ${QUIVER_BUILD_INFO_ARGS} -P ${CMAKE_SOURCE_DIR}/cmake/WriteBuildInfo.cmake)
add_custom_target(quiver_build_info
  COMMAND ${CMAKE_COMMAND} ${QUIVER_BUILD_INFO_ARGS} -P ${CMAKE_SOURCE_DIR}/cmake/WriteBuildInfo.cmake
  BYPRODUCTS ${QUIVER_BUILD_INFO} VERBATIM)
target_sources(quiver_app PRIVATE ${QUIVER_BUILD_INFO})
add_dependencies(quiver_app quiver_build_info)
