# The sample files, copied into "exemplo" of the installation folder, where the voter import's
# and the slate picture's file choosers open: an import list and a few slate pictures.
file(GLOB QUORVIX_SAMPLE_FILES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/exemplo/*")
set(sample_outputs "")
foreach(sample ${QUORVIX_SAMPLE_FILES})
    get_filename_component(sample_name "${sample}" NAME)
    set(sample_target "${QUORVIX_INSTALL_DIR}/exemplo/${sample_name}")
    add_custom_command(OUTPUT "${sample_target}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${QUORVIX_INSTALL_DIR}/exemplo"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${sample}" "${sample_target}"
        DEPENDS "${sample}"
        COMMENT "Copying the sample file ${sample_name}")
    list(APPEND sample_outputs "${sample_target}")
endforeach()
add_custom_target(quorvix_samples DEPENDS ${sample_outputs})
add_dependencies(quorvix_assets quorvix_samples)
