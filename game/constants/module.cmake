# Constants the whole game shares (scene names, start-up values, the modes' and characters'
# timings); header-only, below every other game module.
