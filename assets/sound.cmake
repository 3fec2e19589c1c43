# The booth's confirmation sound "confirma.wav", synthesised at build time by a host program of
# our own (no recorded audio ships with the programs).
add_executable(quorvix_make_confirm_sound "${CMAKE_CURRENT_SOURCE_DIR}/tools/MakeConfirmSound.cpp")
target_compile_options(quorvix_make_confirm_sound PRIVATE -Wall -Wextra -Wpedantic)

set(QUORVIX_CONFIRM_SOUND "${QUORVIX_INSTALL_DIR}/confirma.wav")
add_custom_command(OUTPUT "${QUORVIX_CONFIRM_SOUND}"
    COMMAND quorvix_make_confirm_sound "${QUORVIX_CONFIRM_SOUND}"
    DEPENDS quorvix_make_confirm_sound
    COMMENT "Synthesising the confirmation sound confirma.wav"
    VERBATIM)
add_custom_target(quorvix_confirm_sound DEPENDS "${QUORVIX_CONFIRM_SOUND}")
add_dependencies(quorvix_assets quorvix_confirm_sound)
