# Install rules and the Debian package. The executable goes to <prefix>/bin and its content to
# <prefix>/share/zarmouk; the generated content is installed as a whole folder, so whatever the
# generators write into ${CMAKE_BINARY_DIR}/assets is packaged without an edit here.
install(TARGETS zarmouk RUNTIME DESTINATION bin)
install(DIRECTORY ${ZK_CONTENT_DIR}/ DESTINATION ${ZK_CONTENT_SUBDIR} PATTERN assets EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${ZK_CONTENT_SUBDIR}/assets
        PATTERN .stamp EXCLUDE)

set(CPACK_PACKAGE_NAME zarmouk)
set(CPACK_PACKAGE_VENDOR "ZARMOUK")
set(CPACK_PACKAGE_CONTACT "ZARMOUK developers <zarmouk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Touch-first real-time tactics game (Persian and English)")
set(CPACK_PACKAGE_DESCRIPTION
    "You are the President: in a generated city district a crowd gathers, arms itself and marches on three key sites; you command police squads, a water-cannon truck and ten special operations until the stage timer runs out.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the executable links (SDL2, libepoxy, FreeType, HarfBuzz, FriBidi, libwebp,
# librsvg, OpenAL Soft, libsndfile ...) are named from the binary by dpkg-shlibdeps; the GL
# libraries and their driver are loaded at run time, so they are named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
