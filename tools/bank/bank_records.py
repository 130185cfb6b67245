"""The designed records: name -> (description, pairs without "Volume"); "Volume" comes from the
levels table (bank_levels.py), always as the last pair."""

DESIGNED = {}
