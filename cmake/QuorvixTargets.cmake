# Warnings and sanitizers shared by every target of the project.
add_library(quorvix_options INTERFACE)
target_compile_options(quorvix_options INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(quorvix_options INTERFACE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
# Optimised builds are hardened as Debian builds its packages (dpkg-buildflags): checked buffer
# functions, stack protection, and a read-only relocation table bound at start.
if(NOT WIN32)
    set(quorvix_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    target_compile_definitions(quorvix_options INTERFACE $<${quorvix_optimised}:_FORTIFY_SOURCE=2>)
    target_compile_options(quorvix_options INTERFACE
        $<${quorvix_optimised}:-fstack-protector-strong -Wformat -Werror=format-security>)
    target_link_options(quorvix_options INTERFACE $<${quorvix_optimised}:LINKER:-z,relro,-z,now>)
endif()
if(QUORVIX_SANITIZE)
    target_compile_options(quorvix_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(quorvix_options INTERFACE -fsanitize=address,undefined)
endif()

# A static library of one subsystem: quorvix_add_library(name SOURCES ... LIBS ...)
# Headers are included by their library's folder ("core/db/Query.h", "data/CRUDChapa.h"), so the
# one include root is the source tree; scripts/check-layers.sh keeps each folder to the libraries
# it links.
function(quorvix_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC quorvix_options ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# Keeps the *_posix.cpp or the *_windows.cpp files of a source list, as the target system needs.
function(quorvix_keep_platform_sources list_name)
    set(sources ${${list_name}})
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
    endif()
    set(${list_name} ${sources} PARENT_SCOPE)
endfunction()

# A program of the installation folder.
function(quorvix_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quorvix_options ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${QUORVIX_INSTALL_DIR}")
endfunction()
