# The forum communicator's tests: its library, and the real program they start.
target_link_libraries(${name} PRIVATE lobbyhost_lib)
add_dependencies(${name} Lobbyhost)
target_compile_definitions(${name} PRIVATE LOBBYHOST_EXE="$<TARGET_FILE:Lobbyhost>")
