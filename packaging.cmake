# The Debian package (scripts/package runs cpack): the installed tree of resources/CMakeLists.txt,
# with the library dependencies read from the programs by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillane-editor)
set(CPACK_PACKAGE_VERSION ${QUILLANE_VERSION})
set(CPACK_PACKAGE_VENDOR "Brenvale Software")
# The maintainer address is a placeholder until the team has a public one.
set(CPACK_PACKAGE_CONTACT "Brenvale Software <quillane@brenvale.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for single-stroke fonts (plotters, engravers, CNC)")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillane Editor designs single-stroke fonts: the centre-line fonts that pen plotters,\n"
    "engravers, laser cutters and CNC machines draw. Characters are drawn and edited with\n"
    "snaps, a command line and undo, built from TrueType fonts or imported from DXF\n"
    "drawings, and saved as plain-text .chr character sets. The quillane-cli tool does\n"
    "the same work in batches from the shell.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The menu, the file type and the icons take effect through these packages' triggers (the
# desktop, MIME and icon caches are rebuilt on install and removal), so no maintainer scripts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, shared-mime-info, desktop-file-utils")
include(CPack)
