# The stored digest form of a password, as TFilesEDCrypt::EncryptMD5 writes it: MD5, each byte in
# upper-case hex without a leading zero.
function(quorvix_password_digest out text)
    string(MD5 hex "${text}")
    string(TOUPPER "${hex}" hex)
    set(digest "")
    foreach(offset RANGE 0 30 2)
        string(SUBSTRING "${hex}" ${offset} 2 byte)
        string(REGEX REPLACE "^0(.)$" "\\1" byte "${byte}")
        string(APPEND digest "${byte}")
    endforeach()
    set(${out} "${digest}" PARENT_SCOPE)
endfunction()
