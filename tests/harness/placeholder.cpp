// Replaced by the pseudo-terminal harness.
