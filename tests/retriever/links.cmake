# The downloader's logic and window.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name} PRIVATE retriever_logic Qt6::Test)
