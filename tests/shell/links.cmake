# The instance tests start the real program as a second instance.
add_dependencies(${name} Tavoline)
target_compile_definitions(${name} PRIVATE TAVOLINE_EXE="$<TARGET_FILE:Tavoline>")
