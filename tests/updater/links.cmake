# The update manager's logic and window; its buttons are clicked through Qt's test helpers.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE updater_logic Qt6::Test)
