slot_machine(NUMBER 2 FAMILY stacked BUILDS_ON 1)
