# The screenshot test starts the game binary under xvfb-run: build it first and tell the
# test where it is.
if(TARGET engine_render_tests AND TARGET marlowick)
    add_dependencies(engine_render_tests marlowick)
    target_compile_definitions(engine_render_tests PRIVATE
        MARLOWICK_GAME_BINARY="$<TARGET_FILE:marlowick>")
endif()
