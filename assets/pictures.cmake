# The slate pictures live in "img" of the installation folder. Choosing a picture copies it there
# and never creates the folder, so the build makes it.
add_custom_target(quorvix_img_folder
    COMMAND ${CMAKE_COMMAND} -E make_directory "${QUORVIX_INSTALL_DIR}/img"
    VERBATIM)
add_dependencies(quorvix_assets quorvix_img_folder)
