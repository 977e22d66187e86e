slot_machine(NUMBER 12 FAMILY stacked)
