# Install rules and the Debian package (bash scripts/package.sh). Programs go to bin, the files
# they ship with to share/quorvix (DataFolder.h tells how the programs find them), the documents
# are opened from share/quorvix/documentos and linked from the package's documentation folder.
set(QUORVIX_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/quorvix")
set(QUORVIX_PACKAGE_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/quorvix")

install(TARGETS quorvix trelvane RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# Without the compilers' .comment and .note sections, as Debian strips (dh_strip).
if(CMAKE_OBJCOPY AND NOT WIN32)
    foreach(program quorvix trelvane)
        install(CODE "
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                COMMAND_ERROR_IS_FATAL ANY)")
    endforeach()
endif()
install(FILES
    "${QUORVIX_INSTALL_DIR}/void.sqlite"
    "${QUORVIX_INSTALL_DIR}/confirma.wav"
    "${QUORVIX_INSTALL_DIR}/license.txt"
    "${QUORVIX_INSTALL_DIR}/quorvix-mariadb.sql"
    DESTINATION "${QUORVIX_SHARE_DIR}")
install(DIRECTORY "${QUORVIX_INSTALL_DIR}/exemplo" "${QUORVIX_INSTALL_DIR}/documentos"
    DESTINATION "${QUORVIX_SHARE_DIR}")
if(EXISTS "${QUORVIX_INSTALL_DIR}/translate" OR QUORVIX_QTBASE_PT_BR)
    install(DIRECTORY "${QUORVIX_INSTALL_DIR}/translate" DESTINATION "${QUORVIX_SHARE_DIR}")
endif()
install(FILES packaging/quorvix.desktop packaging/quorvix-ferramentas.desktop
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${QUORVIX_ICON_DIR}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")

# Debian's documentation folder: copyright with the licence text, the compressed changelog, and
# links to the documents the programs open.
set(package_docs "${CMAKE_BINARY_DIR}/package-doc")
file(MAKE_DIRECTORY "${package_docs}")
file(READ "${PROJECT_SOURCE_DIR}/assets/licence/license.txt.in" licence)
string(CONFIGURE "${licence}" licence @ONLY)
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
string(REGEX REPLACE "\n $" "\n" licence "${licence}")
configure_file(packaging/copyright.in "${package_docs}/copyright" @ONLY)
file(APPEND "${package_docs}/copyright" " ${licence}")
add_custom_command(OUTPUT "${package_docs}/changelog.gz"
    COMMAND gzip -9nc "${PROJECT_SOURCE_DIR}/packaging/changelog" > "${package_docs}/changelog.gz"
    DEPENDS packaging/changelog
    VERBATIM)
foreach(page quorvix trelvane)
    add_custom_command(OUTPUT "${package_docs}/${page}.1.gz"
        COMMAND gzip -9nc "${PROJECT_SOURCE_DIR}/packaging/${page}.1" > "${package_docs}/${page}.1.gz"
        DEPENDS packaging/${page}.1
        VERBATIM)
    install(FILES "${package_docs}/${page}.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()
add_custom_target(quorvix_package_docs ALL
    DEPENDS "${package_docs}/changelog.gz" "${package_docs}/quorvix.1.gz" "${package_docs}/trelvane.1.gz")
install(FILES "${package_docs}/copyright" "${package_docs}/changelog.gz"
    DESTINATION "${QUORVIX_PACKAGE_DOC_DIR}")
foreach(name ${QUORVIX_DOCUMENT_NAMES})
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUORVIX_PACKAGE_DOC_DIR}\")
        file(CREATE_LINK \"../../quorvix/documentos/${name}.pdf\"
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUORVIX_PACKAGE_DOC_DIR}/${name}.pdf\"
            SYMBOLIC)")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvix)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_VENDOR "${QUORVIX_DEVELOPER_NAME}")
set(CPACK_PACKAGE_CONTACT "${QUORVIX_DEVELOPER_NAME} <${QUORVIX_DEVELOPER_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "school elections with a voting booth and tally")
# CPack puts the summary above this text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvix runs school elections on ordinary desktop computers: the school
registers its slates, voters and poll workers, prints the zero report,
releases one voter at a time to a voting booth with a numeric keypad and
prints the tally at the close. A second program keeps backups and prepares
the next election. The interface and the documents are in Brazilian
Portuguese. The database is an SQLite file or a MariaDB server.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${QUORVIX_DEVELOPER_SITE}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries alone do not name: Qt's database drivers, screen and sound plugins, its
# Portuguese texts and the house font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-mysql, qt6-qpa-plugins, qt6-translations-l10n, fonts-crosextra-carlito")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, evince | pdf-viewer")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
