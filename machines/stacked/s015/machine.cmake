slot_machine(NUMBER 15 FAMILY stacked)
