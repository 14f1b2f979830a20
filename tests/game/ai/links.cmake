# The recorded decisions of the computer player that the golden test replays.
target_compile_definitions(${name} PRIVATE TAVOLINE_GOLDEN_DECISIONS="${dir}/golden_decisions.txt")
