# Two copies of the built game on the test program's own X server and session bus (the AT-SPI tests' desktop),
# worked through their windows by drive.py (python3-pyatspi, xdotool).
add_dependencies(${name} Tavoline)
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ui/atspi/desktop.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ui/atspi)
target_compile_definitions(${name} PRIVATE TAVOLINE_EXE="$<TARGET_FILE:Tavoline>"
  TAVOLINE_DRIVE="${dir}/drive.py")
# A session plays whole games, one where the cards fly. The sessions run in one process, with one desktop,
# in scripts/test's whole runs.
set(test_timeout 300)
set(test_whole_only TRUE)
