# Key events reach the menus through Qt's test library (it passes them through the shortcut map first).
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE Qt6::Test)
