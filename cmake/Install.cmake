# Installing like a desktop game: `cmake --install` lays out GNUInstallDirs' tree (the binary, its
# content in share/quiver, the desktop entry, the hicolor icons, the AppStream metainfo, the man
# page), and `cpack -G DEB` makes the same tree into a Debian package under /usr.

# The desktop's id for the entry, the icon and the metainfo: reverse-DNS and lower case, as
# AppStream asks. The domain is a stand-in until the game has its own.
set(QUIVER_APP_ID "org.quivergame.quiver")
set(QUIVER_RELEASE_DATE "2027-01-02") # of PROJECT_VERSION, for the metainfo's release list
set(QUIVER_ICON_SIZES 16 32 48 64 128 256 512)
set(dist "${CMAKE_BINARY_DIR}/dist")

# Writes the icons and the man page from the program's own code.
add_executable(quiver_dist packaging/quiver_dist.cpp)
target_compile_options(quiver_dist PRIVATE ${QUIVER_WARNINGS})
target_link_libraries(quiver_dist PRIVATE quiver_core)

set(dist_files)
foreach(size ${QUIVER_ICON_SIZES})
  set(icon "${dist}/icons/${size}x${size}/${QUIVER_APP_ID}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dist}/icons/${size}x${size}"
    COMMAND quiver_dist icon ${size} "${icon}"
    DEPENDS quiver_dist VERBATIM)
  list(APPEND dist_files "${icon}")
  install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
# Debian keeps man pages compressed; man reads them either way.
add_custom_command(OUTPUT "${dist}/quiver.6.gz"
  COMMAND quiver_dist man ${PROJECT_VERSION} "${dist}/quiver.6"
  COMMAND gzip -9nf "${dist}/quiver.6"
  DEPENDS quiver_dist VERBATIM)
list(APPEND dist_files "${dist}/quiver.6.gz")
add_custom_target(quiver_dist_files ALL DEPENDS ${dist_files})
configure_file(packaging/quiver.desktop.in "${dist}/${QUIVER_APP_ID}.desktop" @ONLY)
configure_file(packaging/quiver.metainfo.xml.in "${dist}/${QUIVER_APP_ID}.metainfo.xml" @ONLY)

install(TARGETS quiver RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY assets/ DESTINATION "${CMAKE_INSTALL_DATADIR}/quiver")
install(FILES "${dist}/${QUIVER_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${dist}/${QUIVER_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${dist}/quiver.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# Installed into a temporary DESTDIR, moved elsewhere and played for a minute: every file it reads
# must come from the moved tree, none from this source tree; the desktop files must validate.
add_test(NAME InstallTest.RelocatedTreePlaysFromItsOwnContent
         COMMAND bash "${CMAKE_SOURCE_DIR}/tests/install/relocated-install" "${CMAKE_BINARY_DIR}"
                 "${CMAKE_SOURCE_DIR}" "${QUIVER_APP_ID}")
set_tests_properties(InstallTest.RelocatedTreePlaysFromItsOwnContent PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quiver)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D archery duel")
set(CPACK_PACKAGE_DESCRIPTION "Two stick-figure archers face each other across a meadow: drag to draw
the bow and aim, let go to shoot. A campaign of computer archers and bosses,
a two-player mode on one screen, bows and outfits to collect.")
set(CPACK_PACKAGE_CONTACT "Quiver developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the binary links (SDL2 and its ttf/image, Box2D, SQLite, the C++ runtime)
# come from dpkg-shlibdeps with their versions. fontconfig, SDL2_mixer, libcurl and FFmpeg are
# opened with dlopen by SONAME (libSDL2_mixer-2.0.so.0, libcurl.so.4, libavformat.so.59,
# libavcodec.so.59, libswscale.so.6, libavutil.so.57) and the font is a file, so dpkg-shlibdeps
# cannot see those: they are named here. SDL2_mixer 2.6 is the first with Mix_PlayChannel as a
# function; libcurl 7.85 the first with the protocol lists the transfers are held to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei, libfontconfig1, \
libsdl2-mixer-2.0-0 (>= 2.6.0), libcurl4 (>= 7.85.0), \
libavformat59 (>= 7:5.1), libavcodec59 (>= 7:5.1), libswscale6 (>= 7:5.1), libavutil57 (>= 7:5.1)")
include(CPack)
