# Compiler settings every target of the project shares, as one interface
# target each of them links.

# The model's figures depend on exact IEEE arithmetic: no contraction into
# fused multiply-adds, no fast-math reassociation.
add_library(electron_options INTERFACE)
target_compile_options(electron_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                  -Wno-sign-conversion -ffp-contract=off)
