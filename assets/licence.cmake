# The licence text "license.txt" that the start menu's "Licença" shows, with the developer's
# branding settings (widgets/CMakeLists.txt) filled in.
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/licence/license.txt.in"
    "${QUORVIX_INSTALL_DIR}/license.txt" @ONLY NEWLINE_STYLE CRLF)
