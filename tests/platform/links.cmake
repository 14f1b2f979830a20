# The loader's tests open libsodium and a flite voice by the versioned names the game uses.
target_compile_definitions(${name} PRIVATE TAVOLINE_SODIUM_LIBRARY="${SODIUM_SONAME}"
  TAVOLINE_FLITE_SOVERSION="${FLITE_SOVERSION}")
