# Run by `cmake --install` after the library is copied: the installed library is stripped, and its
# debug information goes to LIBRARY.debug beside the built LIBRARY, which the stripped copy names
# (a debugger finds it through that link or with `symbol-file`). INSTALLED is the copy's path.
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${LIBRARY} ${LIBRARY}.debug COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OBJCOPY} --strip-all --add-gnu-debuglink=${LIBRARY}.debug ${INSTALLED}
                COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD ${INSTALLED} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
message(STATUS "Stripped: ${INSTALLED} (debug information: ${LIBRARY}.debug)")
