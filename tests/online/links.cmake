# The hostile peer: a program of its own that speaks the protocol and lies to the link under test; the link
# peer: the real link in a process of its own, as the other player's copy.
if(NOT TARGET hostilepeer)
  add_executable(hostilepeer ${CMAKE_SOURCE_DIR}/tests/support/hostilepeer.cpp)
  target_link_libraries(hostilepeer PRIVATE Qt6::Network)
  add_executable(linkpeer ${CMAKE_SOURCE_DIR}/tests/support/linkpeer.cpp)
  target_link_libraries(linkpeer PRIVATE tavoline_core)
  # The game peer: one player's copy of the game in an online game, in a process of its own.
  add_executable(gamepeer ${CMAKE_SOURCE_DIR}/tests/support/gamepeer.cpp)
  target_link_libraries(gamepeer PRIVATE tavoline_core)
  # It prints every round and game as the scoring records them (tests/support/gamepeer.cpp).
  target_link_options(gamepeer PRIVATE -Wl,--wrap=_Z20AddRoundToScoreboardii -Wl,--wrap=_Z19AddGameToScoreboardiii)
endif()
add_dependencies(${name} hostilepeer linkpeer gamepeer)
target_compile_definitions(${name} PRIVATE HOSTILE_PEER="$<TARGET_FILE:hostilepeer>" LINK_PEER="$<TARGET_FILE:linkpeer>"
  GAME_PEER="$<TARGET_FILE:gamepeer>")
# The online windows' tests click their buttons and boxes through Qt's test helpers.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE Qt6::Test)
# The forum peer: one player's copy of the game that meets another on a forum and plays, in a process of its own.
if(NOT TARGET forumpeer)
  add_executable(forumpeer ${CMAKE_SOURCE_DIR}/tests/support/forumpeer.cpp)
  target_link_libraries(forumpeer PRIVATE tavoline_core)
endif()
add_dependencies(${name} forumpeer)
target_compile_definitions(${name} PRIVATE FORUM_PEER="$<TARGET_FILE:forumpeer>")
