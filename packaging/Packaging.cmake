# Install rules for the program and its desktop integration, and the Debian
# package built from exactly these rules: `cmake --install` and `cpack -G DEB`
# put the same files in the same places.

set(SCRAWLPAD_APP_ID com.kestrelworks.Scrawlpad)
set(SCRAWLPAD_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/scrawlpad)
set(SCRAWLPAD_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(SCRAWLPAD_HOMEPAGE https://www.scrawlpad.example/)
# The source repository, published below the product's site; the AppStream
# file's screenshots are the ones kept in it.
set(SCRAWLPAD_REPOSITORY ${SCRAWLPAD_HOMEPAGE}source/scrawlpad/)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)

# The newest entry of the Debian changelog must be of the program's version;
# its date is the release's, in the AppStream file and the manual page.
file(READ ${PROJECT_SOURCE_DIR}/packaging/changelog SCRAWLPAD_CHANGELOG)
string(REGEX MATCH "^scrawlpad \\(([^)]+)\\)" _ "${SCRAWLPAD_CHANGELOG}")
if(NOT CMAKE_MATCH_1 STREQUAL "${SCRAWLPAD_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  message(FATAL_ERROR "packaging/changelog starts with version ${CMAKE_MATCH_1}, "
    "but the program is ${SCRAWLPAD_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
endif()
string(REGEX MATCH "\n -- [^\n]*, ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) "
  _ "${SCRAWLPAD_CHANGELOG}")
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(SCRAWLPAD_RELEASE_DATE ${year}-${month}-${day})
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
set(SCRAWLPAD_METAINFO ${PROJECT_BINARY_DIR}/${SCRAWLPAD_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/resources/${SCRAWLPAD_APP_ID}.metainfo.xml.in
  ${SCRAWLPAD_METAINFO} @ONLY)
install(FILES ${SCRAWLPAD_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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

# The manual the info box's help button opens: the README's parts for users
# in English, their German rendering in docs/manual.de.md.
set(SCRAWLPAD_MANUAL_BUILD_DIR ${PROJECT_BINARY_DIR}/manual)
set(manual_sources en ${PROJECT_SOURCE_DIR}/README.md de ${PROJECT_SOURCE_DIR}/docs/manual.de.md)
set(manual_pages "")
while(manual_sources)
  list(POP_FRONT manual_sources language source)
  set(page ${SCRAWLPAD_MANUAL_BUILD_DIR}/manual-${language}.html)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SCRAWLPAD_MANUAL_BUILD_DIR}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/manual.py ${language} ${source} ${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/manual.py ${source}
    VERBATIM)
  list(APPEND manual_pages ${page})
endwhile()
add_custom_target(scrawlpad_manual ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION ${SCRAWLPAD_MANUAL_DIR})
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
configure_file(${PROJECT_SOURCE_DIR}/docs/scrawlpad.1.in ${PROJECT_BINARY_DIR}/scrawlpad.1 @ONLY)
scrawlpad_gzipped(${PROJECT_BINARY_DIR}/scrawlpad.1 scrawlpad.1)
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
set(CPACK_PACKAGE_VERSION ${SCRAWLPAD_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SCRAWLPAD_HOMEPAGE})
# The libraries come from dpkg-shlibdeps; the fonts of the texts and stamps,
# the browser opener and the icon theme the icons go into are used without
# being linked. Qt's Wayland platform only helps: without it the program runs
# through XWayland on a Wayland desktop. There the screen is read through the
# desktop portal where the compositor has no read of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, xdg-utils, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, xdg-desktop-portal")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
