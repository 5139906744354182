# Compiler settings every target of the project shares.

# The model's figures depend on exact IEEE arithmetic: no contraction into
# fused multiply-adds, no fast-math reassociation.
function(electron_target_settings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                             -Wconversion -Wno-sign-conversion
                                             -ffp-contract=off)
  elseif(MSVC)
    target_compile_options(${target} PRIVATE /W4 /fp:strict /utf-8)
  endif()
endfunction()
