# The tray tests start the real program as a second instance, on their own X server with a tray.
add_dependencies(${name} Tavoline)
target_compile_definitions(${name} PRIVATE TAVOLINE_EXE="$<TARGET_FILE:Tavoline>")
