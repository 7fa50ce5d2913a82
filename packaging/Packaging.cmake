# Install rules for the program and its desktop integration, and the Debian
# package built from exactly these rules: `cmake --install` and `cpack -G DEB`
# put the same files in the same places.

set(SCRAWLPAD_APP_ID com.kestrelworks.Scrawlpad)
set(SCRAWLPAD_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/scrawlpad)
set(SCRAWLPAD_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS scrawlpad RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop file names the program by its full installed path: KWin grants
# its screenshot interface only to the executable a desktop file names so.
# The path is known only as the files are installed (`--prefix`, or the
# package's /usr), so the file is made then.
set(SCRAWLPAD_INSTALLED_DESKTOP_FILE ${PROJECT_BINARY_DIR}/installed/${SCRAWLPAD_APP_ID}.desktop)
install(CODE "
  set(SCRAWLPAD_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/scrawlpad\")
  configure_file(\"${PROJECT_SOURCE_DIR}/resources/${SCRAWLPAD_APP_ID}.desktop.in\"
    \"${SCRAWLPAD_INSTALLED_DESKTOP_FILE}\" @ONLY)")
install(FILES ${SCRAWLPAD_INSTALLED_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${SCRAWLPAD_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon/scrawlpad.svg
  DESTINATION ${SCRAWLPAD_ICON_DIR}/scalable/apps RENAME ${SCRAWLPAD_APP_ID}.svg)
foreach(size 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon/scrawlpad-${size}.png
    DESTINATION ${SCRAWLPAD_ICON_DIR}/${size}x${size}/apps RENAME ${SCRAWLPAD_APP_ID}.png)
endforeach()
# The program reads it from there when the user's language is not German and
# the user has no translation file of their own.
install(FILES ${PROJECT_SOURCE_DIR}/resources/translations/scrawlpad_translation_en.ini
  DESTINATION ${SCRAWLPAD_TRANSLATIONS_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${SCRAWLPAD_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME scrawlpad)

# Debian keeps manual pages and changelogs compressed; -n leaves the time
# stamp out of the gzip header, so the same sources give the same package.
set(SCRAWLPAD_GZIPPED_DIR ${CMAKE_CURRENT_BINARY_DIR}/gzipped)
function(scrawlpad_gzipped source name)
  add_custom_command(OUTPUT ${SCRAWLPAD_GZIPPED_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${SCRAWLPAD_GZIPPED_DIR}/${name}
    COMMAND gzip -9nf ${SCRAWLPAD_GZIPPED_DIR}/${name}
    DEPENDS ${source}
    VERBATIM)
endfunction()
scrawlpad_gzipped(${PROJECT_SOURCE_DIR}/docs/scrawlpad.1 scrawlpad.1)
scrawlpad_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog changelog.Debian)
add_custom_target(scrawlpad_gzipped_docs ALL DEPENDS
  ${SCRAWLPAD_GZIPPED_DIR}/scrawlpad.1.gz ${SCRAWLPAD_GZIPPED_DIR}/changelog.Debian.gz)
install(FILES ${SCRAWLPAD_GZIPPED_DIR}/scrawlpad.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SCRAWLPAD_GZIPPED_DIR}/changelog.Debian.gz DESTINATION ${SCRAWLPAD_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrawlpad)
set(CPACK_PACKAGE_VENDOR Kestrelworks)
set(CPACK_PACKAGE_CONTACT "Kestrelworks <info@scrawlpad.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "freeze the screen and mark it up")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Scrawlpad freezes the primary screen into a picture and lets you mark it up\n"
  "while the live desktop stays untouched underneath: highlighter and opaque\n"
  "colours, pen, eraser, lines, arrows, rectangles, ellipses, text and stamps,\n"
  "zoom view, magnifier and area measurement. The result can be saved as a\n"
  "PNG, JPEG or BMP file, copied to the clipboard or printed. A small tool\n"
  "palette stays on top of all windows; its texts are German for a German\n"
  "locale and English for any other.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.scrawlpad.example/)
# The libraries come from dpkg-shlibdeps; the fonts of the texts and stamps,
# the browser opener and Qt's Wayland platform are used without being linked.
# On a Wayland desktop the screen is read through the desktop portal.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-desktop-portal")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
