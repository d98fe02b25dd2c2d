"""The Puzzle Zoo content pipeline: turns the emoji set, speech, synthesis and note lists into assets/."""
