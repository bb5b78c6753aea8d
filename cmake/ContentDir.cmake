# The binary finds its content relative to itself: installed, in ../share/quiver beside bin/ (the
# relative path from GNUInstallDirs' bindir to datadir/quiver); in a build folder, through a file
# beside the binaries naming the source tree's assets/. Neither is an absolute path in the program.
file(RELATIVE_PATH QUIVER_CONTENT_FROM_BINARY "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/quiver")
target_compile_definitions(quiver_game_content PRIVATE
                           QUIVER_CONTENT_FROM_BINARY="${QUIVER_CONTENT_FROM_BINARY}")
set(QUIVER_BUILD_CONTENT_DIRS "${CMAKE_BINARY_DIR}")
if(QUIVER_FUZZ)
  list(APPEND QUIVER_BUILD_CONTENT_DIRS "${CMAKE_BINARY_DIR}/fuzz")
endif()
foreach(dir ${QUIVER_BUILD_CONTENT_DIRS})
  file(CONFIGURE OUTPUT "${dir}/quiver-content-dir" CONTENT "${CMAKE_SOURCE_DIR}/assets\n")
endforeach()
