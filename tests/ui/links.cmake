# The window tests click the tutorial's push buttons through Qt's test helpers.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE Qt6::Test)
