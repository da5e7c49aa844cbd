# Strict warnings for our own targets; third-party headers come in as SYSTEM.
function(tervanelo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()

# GCC's -fsanitize=undefined leaves out float-cast-overflow, and the drawing
# converts computed coordinates to pixels everywhere.
function(tervanelo_float_cast_checks target)
  if(TERVANELO_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow)
    target_link_options(${target} PUBLIC -fsanitize=float-cast-overflow)
  endif()
endfunction()
