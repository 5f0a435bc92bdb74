# The store screenshot test starts the game binary under xvfb-run: build it first and tell
# the test where it is.
if(TARGET game_Scenes_tests AND TARGET marlowick)
    add_dependencies(game_Scenes_tests marlowick)
    target_compile_definitions(game_Scenes_tests PRIVATE
        MARLOWICK_GAME_BINARY="$<TARGET_FILE:marlowick>")
endif()
