# The toolkit's own texts in Portuguese, from Qt's translations (Debian: qt6-translations-l10n),
# copied into "translate" of the installation folder. Without the file the programs keep Qt's
# English texts, so a build machine without it just skips the copy.
find_file(QUORVIX_QTBASE_PT_BR qtbase_pt_BR.qm
    HINTS "${QUORVIX_QT_TRANSLATIONS_DIR}" /usr/share/qt6/translations
          "${Qt6_DIR}/../../../../share/qt6/translations" "${Qt6_DIR}/../../../translations"
    NO_DEFAULT_PATH)
if(QUORVIX_QTBASE_PT_BR)
    set(translation_target "${QUORVIX_INSTALL_DIR}/translate/qtbase_pt_BR.qm")
    add_custom_command(OUTPUT "${translation_target}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${QUORVIX_INSTALL_DIR}/translate"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${QUORVIX_QTBASE_PT_BR}" "${translation_target}"
        DEPENDS "${QUORVIX_QTBASE_PT_BR}"
        COMMENT "Copying the toolkit's Portuguese texts")
    add_custom_target(quorvix_translations DEPENDS "${translation_target}")
    add_dependencies(quorvix_assets quorvix_translations)
else()
    message(STATUS "qtbase_pt_BR.qm not found: the programs will show Qt's texts in English")
endif()
