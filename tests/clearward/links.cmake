# The uninstaller's logic and window; the update manager and the downloader make the files it removes.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE clearward_logic retriever_logic Qt6::Test)
