# The sound tests listen to the private sound server's output through libpulse.
target_link_libraries(${name} PRIVATE PkgConfig::PULSE)
# The preferences panels are clicked through Qt's test helpers.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE Qt6::Test)
# The recognition tests say their commands through flite's voice.
target_link_libraries(${name} PRIVATE ${FLITE_LIBRARIES})
# A start of the real program on the private sound server.
add_dependencies(${name} Tavoline)
target_compile_definitions(${name} PRIVATE TAVOLINE_EXE="$<TARGET_FILE:Tavoline>")
