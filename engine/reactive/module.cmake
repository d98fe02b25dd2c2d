# The reactive library stands alone; the engine core builds on it.
