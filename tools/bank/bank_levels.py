"""Per record its stored "Volume": the normalised level (0.001 steps) that bank_volumes measures.
Rewritten by bank_design.py --take-levels; the given records keep their own figures."""

VOLUME = {}
