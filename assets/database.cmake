# The database template "void.sqlite" and the MariaDB schema, both carrying the administrator
# row whose password digest follows QUORVIX_INITIAL_ADMIN_PASSWORD.

set(QUORVIX_SQLITE_SCRIPT "${CMAKE_CURRENT_BINARY_DIR}/quorvix-sqlite.sql")
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/sql/quorvix-sqlite.sql.in" "${QUORVIX_SQLITE_SCRIPT}" @ONLY)
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/sql/quorvix-mariadb.sql.in"
    "${QUORVIX_INSTALL_DIR}/quorvix-mariadb.sql" @ONLY)

# A host program of our own builds the template, so the build needs no sqlite3 tool.
# It stays out of the sanitizer options: it runs during the build.
add_executable(quorvix_make_void_database
    "${CMAKE_CURRENT_SOURCE_DIR}/tools/MakeVoidDatabase.cpp"
    "${PROJECT_SOURCE_DIR}/core/db/SqlScript.cpp")
target_include_directories(quorvix_make_void_database PRIVATE "${PROJECT_SOURCE_DIR}")
target_compile_options(quorvix_make_void_database PRIVATE -Wall -Wextra -Wpedantic)
target_link_libraries(quorvix_make_void_database PRIVATE Qt6::Core Qt6::Sql)

set(QUORVIX_VOID_DATABASE "${QUORVIX_INSTALL_DIR}/void.sqlite")
add_custom_command(OUTPUT "${QUORVIX_VOID_DATABASE}"
    COMMAND quorvix_make_void_database "${QUORVIX_SQLITE_SCRIPT}" "${QUORVIX_VOID_DATABASE}"
    DEPENDS quorvix_make_void_database "${QUORVIX_SQLITE_SCRIPT}"
    COMMENT "Building the empty database template void.sqlite"
    VERBATIM)
add_custom_target(quorvix_void_database DEPENDS "${QUORVIX_VOID_DATABASE}")
add_dependencies(quorvix_assets quorvix_void_database)
