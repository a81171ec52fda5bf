// Menu commands, settings and sound effects of the game.
