# The async layer stands alone: the engine core builds on it, not the other way round.
