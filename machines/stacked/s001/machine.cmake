slot_machine(NUMBER 1 FAMILY stacked)
