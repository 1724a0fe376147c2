# The Debian package: `cpack -G DEB` in a build folder. Installs under /usr; the shared libraries the
# programs link are found by dpkg-shlibdeps, and what they start or load by name is listed here.
set(CPACK_PACKAGE_NAME yarrowleaf)
set(CPACK_PACKAGE_VENDOR "The Yarrowleaf team")
set(CPACK_PACKAGE_CONTACT "The Yarrowleaf team <yarrowleaf@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web-novel catalogue search and book downloader")
set(CPACK_PACKAGE_DESCRIPTION
  "Yarrowleaf searches the bookstore catalogue of a web-novel site page by page, lists the books in a\n"
  "grid, marks the books that are new or grew since the last search, and downloads whole books as\n"
  "TXT, CHM or EPUB. Includes yarrowleaf-cli, a headless companion, and yarrowleaf-site, a bundled\n"
  "catalogue site for trying the program out.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so not found by dpkg-shlibdeps: Qt's platform plugins (the window cannot open without
# one) and xdg-open, which the about and exit commands start to open the author's page.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, xdg-utils")
# The window's texts are Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei")
include(CPack)
