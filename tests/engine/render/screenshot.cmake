# The screenshot test starts the game binary under xvfb-run.
marlowick_needs_game_binary(engine_render_tests)
