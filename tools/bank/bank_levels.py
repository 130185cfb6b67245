"""Per record: its stored "Volume" (the normalised level, 0.001 steps) and the register it is
auditioned in (LowRegister: basses, kicks, toms, low drones)."""

LOW_REGISTER = {
    "Soviet Monster Bass", "Duo Bass + Lead", "Drone Machine", "Kick 1982",
}

# name -> "Volume" as bank_volumes recomputes it; the given records keep their own figures.
VOLUME = {}
