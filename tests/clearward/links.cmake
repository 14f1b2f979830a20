# The uninstaller's logic and window.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE clearward_logic Qt6::Test)
