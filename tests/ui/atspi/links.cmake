# The AT-SPI walk runs the tree reader beside the tests (python3-pyatspi) against the program's own desktop.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE Qt6::Test)
target_compile_definitions(${name} PRIVATE TAVOLINE_ATSPI_WALK="${dir}/walk.py")
