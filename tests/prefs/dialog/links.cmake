# The window tests click push buttons and send keys through Qt's test helpers (keys pass the shortcut map first,
# so menus open by their access keys).
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE Qt6::Test)
